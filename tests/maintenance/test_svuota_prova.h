#pragma once
// The world of the emptying tests: a program folder with its settings, the database
// dati/Quinterell.mdb open exclusively as the daily connection (as the main window leaves it
// before the emptying window opens), the working operator A/123, and the small archive of
// test_svuota_archivio.h.
#include <filesystem>
#include <string>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/text/clock.h"
#include "test_svuota_archivio.h"

namespace vordan::testing {

class ArchivioSvuotamento : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    std::filesystem::create_directories(percorso.parent_path());
    database::prova::copiaBaseDatiCorrente(percorso);
    writeBytes(cartella / "Vordan.INI", "[Installazione]\r\nTipo=Multiutenza\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
    fileINI().setNomeFile("Vordan.INI");
    stato().gPercorsoDB = percorso.string();
    stato().gTipoInstallazione = "Multiutenza";
    stato().gGrupOpe = "A";
    stato().gOperatore = "123";
    // 5 March 2014, 09:07:03.
    text::setClock([] { return *Date::fromParts(2014, 3, 5, 9, 7, 3); });
    connessione().open(percorso, PasswordBaseDati, db::Mode::Exclusive);
    riempi();
  }
  void TearDown() override {
    text::setClock({});
    resetStato();  // closes the connections while the folder still exists
    ProgrammaDiProva::TearDown();
  }

  // The archive again as SetUp left it, for the next case of a table: no copies, the
  // settings and the working state as they were, the record of messages empty.
  void ricomincia() {
    connessione().close();
    for (const auto& voce : std::filesystem::directory_iterator(cartella.path()))
      if (voce.path().filename().string().rfind("VordanBU", 0) == 0) std::filesystem::remove(voce.path());
    std::filesystem::remove(percorso);
    database::prova::copiaBaseDatiCorrente(percorso);
    stato().gTipoInstallazione = "Multiutenza";
    connessione().open(percorso, PasswordBaseDati, db::Mode::Exclusive);
    riempi();
    rt.clearRecord();
    rt.onMessage = nullptr;
  }

  static void esegui(const std::string& sql) { connessione().execute(sql); }
  static database::prova::Righe righe(const std::string& sql) {
    return database::prova::righe(connessione(), sql);
  }
  static database::prova::Righe documenti() {
    return righe(
        "SELECT GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, ImportoParzialeEuro,"
        " printf('%.2f', ImportoParziale)"
        " FROM ElencoGiustif ORDER BY GrupOpe, ProgrGiustificativo, AnnualitaCif");
  }
  static database::prova::Righe quote() {
    return righe(
        "SELECT GrupOpe, ProgrGiustificativo, AnnualitaCif, IdAttivita, CodVoceSpesa, CodSottoVoceSpesa,"
        " QuotaParteEuro FROM GiustifCorsi ORDER BY GrupOpe, ProgrGiustificativo, AnnualitaCif, IdAttivita,"
        " CodVoceSpesa, CodSottoVoceSpesa");
  }
  static database::prova::Righe quoteSede() {
    return righe("SELECT ProgrGiustificativo, AnnualitaCif, QuotaParteEuro FROM GiustifSede ORDER BY 1, 2");
  }

  static void riempi() { riempiArchivioSvuotamento(connessione()); }

  // The database in a folder of its own, so that the program folder, where the copies go,
  // can be made read-only without making the database so.
  std::filesystem::path percorso = cartella / "dati" / "Quinterell.mdb";
};

}  // namespace vordan::testing
