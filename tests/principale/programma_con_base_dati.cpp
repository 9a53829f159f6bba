/*
 * Prepares a program folder and its test database so that the start-up road can run in a test, and
 * undoes that preparation afterwards. SetUp installs the overrides (computer name, date format,
 * first-installation dialogs, version-control factory), copies a current database, seeds one
 * operator with its installation and writes the settings file. TearDown clears them again after
 * closing every connection that was opened. esegui and valore reach the file through a private
 * connection and close it after each statement, so the program's own opening finds the database
 * free.
 */
#include "programma_con_base_dati.h"

#include <utility>

#include "base_dati_prova.h"
#include "servizio_versione_corrente.h"

#include "core/connessioni.h"
#include "core/frm_impostazioni.h"
#include "core/impostazioni_installazione.h"
#include "core/modifica_schema.h"
#include "principale/avvio.h"
#include "principale/mdi_main.h"
#include "platform/settings/computer_name.h"
#include "server/controllo_trasferimento.h"

namespace vordan::testing {

void ProgrammaConBaseDati::SetUp() {
  ProgrammaDiProva::SetUp();
  // Fixes the name that the start reads as its workstation, which the tests check as gPostazione
  // "POSTAZIONE1".
  settings::setComputerNameOverride("POSTAZIONE1");
  impostaFonteFormatoData([] { return std::string("%d/%m/%Y"); });
  registraDialoghiPrimaInstallazione();
  impostaFabbricaControllo([] { return std::make_unique<ServizioVersioneCorrente>(); });
  // The copy must be in place before the two inserts, which land in it.
  database::prova::copiaBaseDatiCorrente(percorsoBaseDati());
  esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, 'Ente')");
  esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 123, 77)");
  // Defaults: a StandAlone SERVER with an empty [Impostazioni], so no dossier selection is saved.
  scriviINI();
}

void ProgrammaConBaseDati::TearDown() {
  // The test's own connection is closed first, then the program's, before the overrides are
  // cleared.
  diretta_.close();
  chiudiCornicePrincipale();
  if (stato().gConnessione) stato().gConnessione->close();
  if (stato().gDatabaseDAO) stato().gDatabaseDAO->close();
  impostaDialogoPrimaInstallazione(nullptr);
  impostaFabbricaControllo(nullptr);
  impostaFonteFormatoData(nullptr);
  // nullopt drops the override so later code reads the real computer name again.
  settings::setComputerNameOverride(std::nullopt);
  ProgrammaDiProva::TearDown();
}

std::string ProgrammaConBaseDati::percorsoBaseDati() const {
  return (cartella / "Quinterell.mdb").string();
}

void ProgrammaConBaseDati::scriviINI(const std::string& impostazioni, const std::string& tipo,
                                     const std::string& ruolo) {
  // The tests locate the NREG address in this text and replace it, so its exact form matters to
  // them.
  writeBytes(cartella / "Vordan.INI",
             "[Installazione]\r\nTipo=" + tipo +
                 "\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\nVersione=" + ruolo + "\r\n"
                 "[BaseDati]\r\nDatabase=" + percorsoBaseDati() +
                 "\r\nNFileDB=Quinterell.mdb\r\n"
                 "[CONNESSIONE]\r\nNREG=http://127.0.0.1:8765/fp/serVordan_NReg.jsp\r\n"
                 "[APPRENDISTATO]\r\nNON_INTEST_LISTAPRATICHE=http://x/y\r\n"
                 "[Versione320]\r\nAnnualitaCIF=2006\r\nDATICOMMITTENTI=http://x/z\r\n"
                 "[Impostazioni]\r\n" + impostazioni);
}

db::Connection& ProgrammaConBaseDati::diretta() {
  if (!diretta_.isOpen()) diretta_.open(percorsoBaseDati(), PasswordBaseDati);
  return diretta_;
}

void ProgrammaConBaseDati::esegui(const std::string& sql, const std::vector<Variant>& parametri) {
  diretta().execute(sql, parametri);
  // Closed after every statement: a StandAlone start ends when another connection holds the
  // database.
  diretta_.close();
}

Variant ProgrammaConBaseDati::valore(const std::string& sql,
                                     const std::vector<Variant>& parametri) {
  Variant v = diretta().scalar(sql, parametri);
  diretta_.close();
  return v;
}

// True only when load returns; EndProgram gives false, and any other exception leaves this method.
bool ProgrammaConBaseDati::avvia() {
  bool arrivato = false;
  try {
    Avvio avvio;
    avvio.load();
    arrivato = true;
  } catch (const forms::EndProgram&) {
  }
  // As at the end of the run: the file is free again for the test's own queries.
  if (stato().gConnessione) stato().gConnessione->close();
  if (stato().gDatabaseDAO) stato().gDatabaseDAO->close();
  return arrivato;
}

std::vector<std::string> ProgrammaConBaseDati::testiMessaggi() const {
  std::vector<std::string> testi;
  // Texts are kept in the order the messages were recorded.
  for (const auto& m : rt.messages) testi.push_back(m.text);
  return testi;
}

}  // namespace vordan::testing
