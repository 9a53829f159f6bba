#pragma once
// The world of the main window's tests: the program folder and database of the start-up
// road, a working dossier (directive 5 of 2006, dossier P1, one activity) restored as the
// road restores it, the daily connection open, and per-user settings kept in a folder of
// the test's own.
#include <QSettings>
#include <QString>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cfileini.h"
#include "core/connessioni.h"
#include "core/impostazioni_installazione.h"
#include "core/operatore.h"
#include "core/selezione_lavoro.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "programma_con_base_dati.h"

namespace vordan::testing {

// What the workstation and the dossier look like when a command runs.
struct Postazione {
  std::string ruolo = "SERVER";
  bool clientConnesso = false;      // another workstation holds the database
  bool praticaCaricata = true;      // a working dossier is restored
  bool senzaPercorso = false;       // an activity lacks its course path code
  bool senzaObbligo = false;        // the directive does not require documents
  bool sceltaCIFMancante = false;   // the directive asks for the CIF choice, none made
  std::string rigaComando;
};

class MondoMain : public ProgrammaConBaseDati {
 protected:
  void SetUp() override {
    ProgrammaConBaseDati::SetUp();
    ::setenv("XDG_CONFIG_HOME", cartellaUtente.path().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(cartellaUtente.path().string()));
    // One opening of the file for all: each opening derives the key again, which is slow.
    esegui(
        "INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione, TipoAttRendiconto) "
        "VALUES (5, '2006', 'D', 'C');"
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "NumDetermina, DataDetermina, CodPercorso, TipoAttivita) "
        "VALUES (1, 'A', 123, 5, '2006', 'P1', 'D12', '01/02/2006', 1, 'C');"
        "INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('q', 'CIF');"
        "INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, "
        "CostoIndirettoFunzionamento) VALUES ('q', 5, '2006', 'S');");
  }

  void TearDown() override {
    altraPostazione_.close();
    ProgrammaConBaseDati::TearDown();
  }

  // Sets the workstation up as the start-up road leaves it, then forgets what was shown.
  void prepara(const Postazione& p) {
    std::string modifiche;
    if (p.senzaPercorso) modifiche += "UPDATE Corsi SET CodPercorso = NULL;";
    if (p.senzaObbligo) modifiche += "UPDATE Direttiva SET ObbligoGiustificativi = 'N';";
    if (p.sceltaCIFMancante) modifiche += "UPDATE Direttiva SET FlagForfaitCIF = 'S';";
    if (!modifiche.empty()) esegui(modifiche);
    scriviINI(p.praticaCaricata ? "GrupOpe=A\r\nOperatore=123\r\nCodDiret=5\r\nAnnGest=2006\r\n"
                                  "NumPratica=P1\r\n"
                                : "",
              "Multiutenza");
    StatoGlobale& s = stato();
    s.gRigaComando = p.rigaComando;
    s.gPostazione = "POSTAZIONE1";
    s.gPercorsoDB = percorsoBaseDati();
    LeggiImpostazioniInstallazione();
    s.gRuoloPostazione = p.ruolo;
    ConnettiDB("ADO");
    LeggiOperatore();
    LeggiImpostazioni();
    // The download menu checks the version once per run; the commands are tried here, not
    // that check.
    s.gVersioneControllata = true;
    if (p.clientConnesso) altraPostazione_.open(percorsoBaseDati(), PasswordBaseDati);
    rt.clearRecord();
  }

  // The daily connection is open, in the given mode, and answers.
  static bool connessioneUsabile(db::Mode modo) {
    const auto& c = stato().gConnessione;
    return c && c->isOpen() && c->mode() == modo &&
           c->scalar("SELECT count(*) FROM Operatore").number() == 1;
  }

  TempFolder cartellaUtente;

 private:
  db::Connection altraPostazione_;
};

}  // namespace vordan::testing
