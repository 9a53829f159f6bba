// The client-company request against the stand-in server: a bundle loaded with its mark
// and the working dossier settled; the server's error text, an error page and a dropped
// connection reported with nothing loaded; a bundle that lacks one of its four files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/cfileini.h"
#include "core/stato_globale.h"
#include "dossiers/scarica_committenti.h"
#include "mondo_server.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"
#include "server/gestore_trasferimento.h"
#include "server/stato_richiesta.h"
#include "testi_esterni_grandi.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using dossiers::PraticaCommittenti;
using forms::Icon;

// Dossier number, year and directive code match the activity and the mark that SetUp inserts.
const PraticaCommittenti Pratica{"2001/0047", "2001", 5};

const std::string RigaAzienda =
    "#100#,#10.0.0.1#,#7#,#A#,#1234#,#Alfa Srl#,#0#,#Alfa#,#CF0000000000001#,#PMI#,"
    "#1500.50#,#200#,#1700.50#,#01#,#12#,#3#,#S#,#4#,#10#,#1#,#S#,#2001/0047#,#2001#";

// The bundle of the four files, less the one named in `senza`.
std::string pacchetto(const std::string& senza = "") {
  // Each file is its name line, one record and a blank line. The file named in senza is skipped,
  // and "EOF" closes the bundle.
  const std::vector<std::pair<std::string, std::string>> file = {
      {"CorsiCodPercorso.txt", "#100#,#1#"},
      {"AziendeCorsi.txt", RigaAzienda},
      {"Caratteristiche.txt", "#100#,#x#"},
      {"Verbali.txt", "#100#,#v#"},
  };
  std::string testo;
  for (const auto& [nome, riga] : file)
    if (nome != senza) testo += nome + "\r\n" + riga + "\r\n\r\n";
  return testo + "EOF\r\n";
}

// Activity 100 of the dossier, an old company row 99 and a ScaricoAziendeCorsi mark are in place
// before each test, so nienteToccato can show that a failed request left them as they were.
class ScaricoCommittenti : public MondoServer {
 protected:
  void SetUp() override {
    MondoServer::SetUp();
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1234, 'Ente')");
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto) VALUES (5, '2001', 'F')");
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "NumDetermina, DataDetermina) VALUES (100, 'A', 1234, 5, '2001', '2001/0047', 'D1', "
        "'01/02/2001')");
    // What an earlier download left: one company of the dossier and its mark.
    esegui(
        "INSERT INTO AziendeCorsi (IdAttivita, NumPratica, AnnGest, AzIpAddress, AzCodice, "
        "AzGruppoOperatore, AzCodOperatore, AzCompSubCodice, StatoAvanzamento) "
        "VALUES (99, '2001/0047', '2001', 'old', 1, 'B', 9, 0, 0)");
    esegui("INSERT INTO ScaricoAziendeCorsi (NumPratica, CodDiret, AnnGest) VALUES "
           "('2001/0047', 5, '2001')");
  }

  // Must run before scarica: it places the reply under the dossier's path with "/" turned into
  // "-", starts the server with the options, and points DATICOMMITTENTI in Versione320 at the
  // server.
  void avvia(const std::string& risposta, const std::vector<std::string>& opzioni = {}) {
    fixtureFile("pratiche/2001-0047/daticommittenti.txt", risposta);
    const std::string servizi = avviaServer(opzioni);
    scriviINI("[Versione320]\r\nDATICOMMITTENTI=" + servizi + "daticommittenti.jsp\r\n");
  }

  // A new transfer control and handler are made on each call around the fixture's richiesta, so
  // the error code can be read after the call.
  bool scarica() {
    const auto controllo = NuovoControlloTrasferimento();
    GestoreTrasferimento gestore(*controllo, richiesta, VarianteListaPratiche());
    return dossiers::ScaricaDatiCommittenti(connessione(), gestore, richiesta, cartella.path(),
                                            Pratica);
  }

  static Righe aziende() {
    return righe("SELECT IdAttivita, AzIpAddress, ContribPubblico FROM AziendeCorsi "
                 "ORDER BY IdAttivita");
  }
  static Righe marchi() { return righe("SELECT NumPratica, CodDiret, AnnGest FROM ScaricoAziendeCorsi"); }
  // Returns "-" when the working dossier was not saved.
  static std::string praticaSalvata() {
    fileINI().setSezione("Impostazioni");
    return fileINI().Leggi("NumPratica", "-");
  }
  std::vector<std::string> titoli() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.title);
    return t;
  }
  bool presente(const char* nome) const { return fs::exists(cartella / nome); }

  // The request failed: nothing loaded, the mark and the settings left alone.
  void nienteToccato() const {
    EXPECT_EQ(aziende(), (Righe{{"99", "old", "NULL"}}));
    EXPECT_EQ(marchi(), (Righe{{"2001/0047", "5", "2001"}}));
    EXPECT_EQ(praticaSalvata(), "-");
    EXPECT_FALSE(presente("AziendeCorsi.txt"));
  }

  StatoRichiesta richiesta;
};

// The old row 99 is gone and activity 100 is loaded, the mark is kept, the dossier is saved, the
// four files and tmpFiles.tx1 are removed, and AziendeCorsi.car is kept under CARICATI.
TEST_F(ScaricoCommittenti, ABundleIsLoadedMarkedAndSettlesTheWorkingDossier) {
  avvia(pacchetto());
  EXPECT_TRUE(scarica());
  EXPECT_TRUE(rt.messages.empty());
  // The dossier's companies replaced by the file's, the amount read with "." for decimals.
  EXPECT_EQ(aziende(), (Righe{{"100", "10.0.0.1", "1500.5"}}));
  EXPECT_EQ(marchi(), (Righe{{"2001/0047", "5", "2001"}}));
  EXPECT_EQ(praticaSalvata(), "2001/0047");
  for (const char* nome : {"CorsiCodPercorso.txt", "AziendeCorsi.txt", "Caratteristiche.txt",
                           "Verbali.txt", "tmpFiles.tx1"})
    EXPECT_FALSE(presente(nome)) << nome;
  EXPECT_TRUE(presente("CARICATI/AziendeCorsi.car"));
  // The body is built from the operator rows and the dossier: group, code, year and number.
  EXPECT_EQ(stato().gCorpoRichiesta, "gruppo=A&codice=1234&anno=2001&pratica=2001/0047");
  EXPECT_EQ(stato().gPercorsoServizio, "fp/procedure/TM5800/daticommittenti.jsp");
}

// The call returns false without a message. The companies stay as they were and the mark is
// deleted, while AziendeCorsi.txt stays in the folder and tmpFiles.tx1 does not.
TEST_F(ScaricoCommittenti, ABundleWithoutOneFileClearsTheMarkAndSaysNothing) {
  avvia(pacchetto("Verbali.txt"));
  EXPECT_FALSE(scarica());
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(aziende(), (Righe{{"99", "old", "NULL"}}));
  EXPECT_TRUE(marchi().empty());
  // A bundle arrived: the working dossier is settled all the same.
  EXPECT_EQ(praticaSalvata(), "2001/0047");
  EXPECT_TRUE(presente("AziendeCorsi.txt"));
  EXPECT_FALSE(presente("tmpFiles.tx1"));
}

TEST_F(ScaricoCommittenti, TheServersErrorTextIsShownFromItsMarker) {
  // The server answers with its error text instead of the bundle.
  avvia(pacchetto(), {"--guasto", "errore"});
  EXPECT_FALSE(scarica());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text, "ERRORE: errore interno del servizio, riprovare più tardi\r\n");
  EXPECT_EQ(rt.messages[0].title, "AGGIORNAMENTO DB");
  EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
  nienteToccato();
}

// The server's text of megabytes: the box comes at once with the text cut.
TEST_F(ScaricoCommittenti, AServerTextOfMegabytesIsShownCutAndAtOnce) {
  OgniTestoGrandeTagliato(rt, "ERRORE: ", [this](const std::string& testo) { avvia(testo); }, [this] {
    EXPECT_FALSE(scarica());
    EXPECT_EQ(titoli(), std::vector<std::string>{"AGGIORNAMENTO DB"});
    nienteToccato();
  });
}

TEST_F(ScaricoCommittenti, AnErrorPageIsSavedAndOpened) {
  // The server answers with an HTML page, which is saved as ErrServer.html and opened through the
  // shell.
  avvia(pacchetto(), {"--guasto", "html"});
  EXPECT_FALSE(scarica());
  EXPECT_EQ(titoli(), (std::vector<std::string>{"ERRORE"}));
  ASSERT_EQ(rt.shellOpened.size(), 1u);
  EXPECT_EQ(fs::path(rt.shellOpened[0]).filename(), "ErrServer.html");
  EXPECT_NE(readBytes(cartella / "ErrServer.html").find("<html>"), std::string::npos);
  nienteToccato();
}

TEST_F(ScaricoCommittenti, ADroppedConnectionIsReportedTwice) {
  avvia(pacchetto());
  // Stopping the server before the request makes the transfer fail, giving a transmission message
  // and then a connection message, with a non-zero error code kept in richiesta.
  server->ferma();
  EXPECT_FALSE(scarica());
  EXPECT_EQ(titoli(), (std::vector<std::string>{"Errore di trasmissione", "Errore di connessione"}));
  EXPECT_NE(richiesta.codiceErrore, 0);
  nienteToccato();
}

}  // namespace
}  // namespace vordan::testing
