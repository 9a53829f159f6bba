#include "programma_con_base_dati.h"

#include <utility>

#include "base_dati_prova.h"

#include "core/connessioni.h"
#include "core/frm_impostazioni.h"
#include "core/impostazioni_installazione.h"
#include "core/modifica_schema.h"
#include "principale/avvio.h"
#include "principale/mdi_main.h"
#include "platform/settings/computer_name.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"
#include "server/controllo_versione.h"

namespace vordan::testing {

namespace {

// The administration's version service as the main window's tests see it: this version
// is the latest, with no notice; the reply comes as soon as the request goes out.
class ServizioVersioneCorrente final : public transfer::TransferControl {
 public:
  void execute(const std::string&, const std::string&, const std::string&,
               const std::string&) override {
    risposta_ = "0.0.0#" + TestoVersioneProgramma() + "#N#\r\n";
    if (cambio_) cambio_(transfer::ResponseCompleted);
  }
  bool stillExecuting() const override { return false; }
  long responseCode() const override { return 0; }
  std::string responseInfo() const override { return ""; }
  std::string getChunk(std::size_t) override { return std::exchange(risposta_, ""); }
  void setStateChanged(std::function<void(int)> cambio) override { cambio_ = std::move(cambio); }
  void setRequestTimeout(long) override {}

 private:
  std::string risposta_;
  std::function<void(int)> cambio_;
};

}  // namespace

void ProgrammaConBaseDati::SetUp() {
  ProgrammaDiProva::SetUp();
  settings::setComputerNameOverride("POSTAZIONE1");
  impostaFonteFormatoData([] { return std::string("%d/%m/%Y"); });
  registraDialoghiPrimaInstallazione();
  impostaFabbricaControllo([] { return std::make_unique<ServizioVersioneCorrente>(); });
  database::prova::copiaBaseDatiCorrente(percorsoBaseDati());
  esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 123, 'Ente')");
  esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 123, 77)");
  scriviINI();
}

void ProgrammaConBaseDati::TearDown() {
  diretta_.close();
  chiudiCornicePrincipale();
  if (stato().gConnessione) stato().gConnessione->close();
  if (stato().gDatabaseDAO) stato().gDatabaseDAO->close();
  impostaDialogoPrimaInstallazione(nullptr);
  impostaFabbricaControllo(nullptr);
  impostaFonteFormatoData(nullptr);
  settings::setComputerNameOverride(std::nullopt);
  ProgrammaDiProva::TearDown();
}

std::string ProgrammaConBaseDati::percorsoBaseDati() const {
  return (cartella / "Quinterell.mdb").string();
}

void ProgrammaConBaseDati::scriviINI(const std::string& impostazioni, const std::string& tipo,
                                     const std::string& ruolo) {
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
  diretta_.close();
}

Variant ProgrammaConBaseDati::valore(const std::string& sql,
                                     const std::vector<Variant>& parametri) {
  Variant v = diretta().scalar(sql, parametri);
  diretta_.close();
  return v;
}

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
  for (const auto& m : rt.messages) testi.push_back(m.text);
  return testi;
}

}  // namespace vordan::testing
