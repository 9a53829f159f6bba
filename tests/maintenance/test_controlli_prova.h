#pragma once
// The world of the start-up checks: a program folder holding a current database and a
// settings file that names the provider (the exclusive reopenings read it), the daily
// connection open shared as on a multi-user installation, the clock pinned, the scripted
// run time; with helpers that write activities, documents and shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/text/clock.h"

namespace vordan::testing {

class ControlliProva : public ProgrammaDiProva {
 protected:
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    database::prova::copiaBaseDatiCorrente(percorso);
    stato().gPercorsoDB = percorso.string();
    stato().gNomeFileDB = "Quinterell.mdb";
    stato().gTipoInstallazione = "Multiutenza";
    writeBytes(cartella / "Vordan.INI",
               "[Installazione]\r\nTipo=Multiutenza\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n");
    fileINI().setNomeFile("Vordan.INI");
    text::setClock([] { return *Date::fromParts(2026, 12, 10, 14, 5, 9); });
    ConnettiDB("ADO");
  }
  void TearDown() override {
    text::setClock({});
    resetStato();  // closes the connections while the folder still exists
    ProgrammaDiProva::TearDown();
  }

  static void esegui(const std::string& sql, const std::vector<Variant>& parametri = {}) {
    connessione().execute(sql, parametri);
  }
  static database::prova::Righe righe(const std::string& sql) {
    return database::prova::righe(connessione(), sql);
  }

  static void direttiva(int codDiret, const std::string& annGest, const Variant& tipi,
                        const Variant& flagForfait = std::string("N")) {
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto, FlagForfaitCIF)"
           " VALUES (?1, ?2, ?3, ?4)",
           {codDiret, annGest, tipi, flagForfait});
  }
  static void attivita(long id, const std::string& numPratica, int codDiret,
                       const std::string& annGest, const std::string& tipo = "C",
                       int tipoPor = 4, const Variant& certificato = Variant(Null{})) {
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, CodDiret, AnnGest,"
           " TipoAttivita, TipoPOR, Certificato633) VALUES (?1, 'A', 123, ?2, ?3, ?4, ?5, ?6, ?7)",
           {id, numPratica, codDiret, annGest, tipo, tipoPor, certificato});
  }
  // A document of operator A/123; its shares need it.
  static void documento(const std::string& progr, const std::string& annualita) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif) VALUES ('A', 123, ?1, ?2, 1)",
           {progr, annualita});
  }
  struct Quota {
    std::string progr = "000001";
    std::string annualita = "9999";
    long idAttivita = 1;
    std::string voce = "a";
    int sottoVoce = 1;
    double euro = 10;
    Variant consuntivo = std::string("N");
    Variant revisore = std::string("N");
    bool r1 = false;
  };
  static void quota(const Quota& q) {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, ConsuntivoStampato,"
           " RevisoreRichiesto, TXconR1) VALUES ('A', 123, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
           {q.progr, q.annualita, q.idAttivita, q.voce, q.sottoVoce, q.euro, q.consuntivo,
            q.revisore, q.r1 ? -1 : 0});
  }

  // A golden file of this folder, written by hand.
  static std::string golden(const std::string& nome) {
    return readBytes(std::filesystem::path(GOLDEN_MANUTENZIONE) / nome);
  }

  // The files of the program folder other than the database, its lock and the settings.
  std::vector<std::string> fileScritti() const {
    std::vector<std::string> nomi;
    for (const auto& voce : std::filesystem::recursive_directory_iterator(cartella.path())) {
      const std::string nome = voce.path().filename().string();
      if (nome == "Quinterell.mdb" || voce.path().extension() == ".ldb" || nome == "Vordan.INI")
        continue;
      nomi.push_back(std::filesystem::relative(voce.path(), cartella.path()).string());
    }
    return nomi;
  }

  std::filesystem::path percorso = cartella / "Quinterell.mdb";
};

}  // namespace vordan::testing
