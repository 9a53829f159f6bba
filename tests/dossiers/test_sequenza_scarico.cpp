// The loading after a good dossier reply: the steps in their order, the client companies
// when the directive wants them, and a closing message that names what could not be loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/cfileini.h"
#include "dossiers/sequenza_scarico.h"
#include "platform/text/textfile.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Icon;

// The closing text of a load with no failed step; the tests count messages whose text is exactly
// this, so rewording it in the loader breaks them.
constexpr const char* Successo = "Pratica acquisita correttamente.";

// One activity line of corsi.txt: activity `id` of A/1234, directive 13, year 2007.
std::string attivita(const std::string& id, const std::string& pratica = "2007/0047",
                     const std::string& operatore = "1234") {
  // The 21 fields of an activity line: the operator is field 5, the progressive is "P" plus the
  // id, directive 13 and year 2007 are fields 9 and 10, and the dossier is field 16.
  const std::vector<std::string> campi{id,     "C",    "",         "1",     "A",  operatore,
                                       "P" + id, "2007", "0",      "13",    "2007", "2",
                                       "Corso", "AS",   "MI",       "AZ",    pratica, "DET 1",
                                       "10/02/2007", "3", "AP"};
  std::string riga;
  // Each field is wrapped in '#' and joined by commas, so attivita("1") begins
  // "#1#,#C#,##,#1#,#A#,#1234#,#P1#"; the empty third field gives "##".
  for (std::size_t i = 0; i < campi.size(); ++i) riga += (i ? ",#" : "#") + campi[i] + "#";
  return riga;
}

// Each test gets its own database and folder from ConBaseDati, and the download window is replaced
// by the callbacks below.
class SequenzaScarico : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    fileINI().setNomeFile("Vordan.INI");
    // Operator A/1234 is the one every activity line carries, and the global group and operator
    // point at it.
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1234, 'Ente')");
    stato().gGrupOpe = "A";
    stato().gOperatore = "1234";
    // Each status text is kept in order, so a test can check the sequence of progress messages.
    finestra.mostraStato = [this](const std::string& t) { stati.push_back(t); };
    // Stands in for the client-company request: it keeps what was asked for, runs allaRichiesta at
    // that moment so a test can look at the database halfway through the load, and answers with
    // committentiRiusciti.
    finestra.scaricaCommittenti = [this](const PraticaCommittenti& p) {
      richiesta = p;
      if (allaRichiesta) allaRichiesta();
      return committentiRiusciti;
    };
  }

  void file(const std::string& nome, const std::string& testo) {
    text::writeAllText(cartella / nome, testo);
  }
  // The directive of the activities, with or without client companies and a CIF item.
  static void direttiva(bool committenti, bool voceCIF) {
    // GestioneCommittenti is bound as "S" or "N". The request for client companies happens only
    // when this flag is "S" and a CIF item exists, as the cases in TheClientCompaniesDecideTheEnd
    // show.
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, GestioneCommittenti) VALUES (13, '2007', ?1)",
           {std::string(committenti ? "S" : "N")});
    if (voceCIF)
      esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, "
             "CostoIndirettoFunzionamento) VALUES ('F', 13, '2007', 'S')");
  }
  // A missing key reads as "-", so "-" means the working dossier has not been saved yet.
  static std::string praticaSalvata() {
    fileINI().setSezione("Impostazioni");
    return fileINI().Leggi("NumPratica", "-");
  }
  // The messages with that text.
  std::vector<forms::RecordedMessage> messaggi(const std::string& testo) const {
    std::vector<forms::RecordedMessage> trovati;
    for (const auto& m : rt.messages)
      if (m.text == testo) trovati.push_back(m);
    return trovati;
  }
  // The own-dossier load of 2007/0047 from the test folder; it returns the labels of the steps
  // that failed, and an empty list means full success.
  std::vector<std::string> caricaProprie() {
    return CaricaPraticaScaricata(connessione(), cartella.path(), "2007/0047", finestra);
  }

  InterfacciaScarico finestra;
  std::vector<std::string> stati;
  std::optional<PraticaCommittenti> richiesta;
  std::function<void()> allaRichiesta;
  bool committentiRiusciti = true;
};

// A file's name is on one line, its lines follow, and an empty line ends it. "EOF" ends the
// bundle, so CodiceCUP.txt is closed with no empty line before it.
TEST_F(SequenzaScarico, TheBundleIsSplitIntoItsFilesAndTheWorkFileGoes) {
  ScomponiRispostaPratica(cartella.path(), "corsi.txt\r\n#1#\r\n\r\nCodiceCUP.txt\r\n#2#\r\nEOF",
                          finestra);
  EXPECT_EQ(testing::readBytes(cartella / "corsi.txt"), "#1#\r\n");
  EXPECT_EQ(testing::readBytes(cartella / "CodiceCUP.txt"), "#2#\r\n");
  EXPECT_FALSE(fs::exists(cartella / "tmpFiles.tx1"));
  EXPECT_EQ(stati, (std::vector<std::string>{"Elaborazione dati scaricati in corso ...",
                                             "Elaborazione dati scaricati completata."}));
}

TEST_F(SequenzaScarico, EachStepFindsWhatTheStepsBeforeItLeft) {
  // Both flags are set, so this load must reach the client-company request.
  direttiva(true, true);
  // A directive no activity uses: gone before the client companies are asked for.
  esegui("INSERT INTO Direttiva (CodDiret, AnnGest) VALUES (5, '2001')");
  file("corsi.txt", attivita("1") + "\r\n");
  file("CodiceCUP.txt", "#1#,#x#,#77#,#Operazione#,#CUP0047#\r\n");
  file("ns_ribaltAPP.txt", "");
  // Runs at the moment of the request, so it proves the CUP code, the directive cleanup, the
  // archived file and the CIF item were done before it, and that the dossier was not saved yet.
  allaRichiesta = [this] {
    // The CUP code reached the activity the loader had just added.
    EXPECT_EQ(righe("SELECT IdAttivita, CodiceCUP FROM Corsi"), (Righe{{"1", "CUP0047"}}));
    EXPECT_EQ(righe("SELECT CodDiret FROM Direttiva"), (Righe{{"13"}}));
    EXPECT_TRUE(fs::exists(cartella / "CAR" / "ns_ribaltAPP.car"));
    EXPECT_EQ(praticaSalvata(), "-");
    EXPECT_EQ(stato().gVoceSpesaCIF, "F");
  };
  // The working dossier is saved only after the closing message.
  std::optional<std::string> salvataAlMessaggio;
  // Called as each message is shown; it records the saved dossier at the instant of the success
  // message.
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.text == Successo) salvataAlMessaggio = praticaSalvata();
  };

  EXPECT_TRUE(caricaProprie().empty());

  ASSERT_TRUE(richiesta.has_value());
  EXPECT_EQ(richiesta->numPratica, "2007/0047");
  EXPECT_EQ(richiesta->annGest, "2007");
  EXPECT_EQ(richiesta->codDiret, 13);
  // "-" at the message but the number afterwards shows that the save follows the closing message.
  EXPECT_EQ(salvataAlMessaggio, "-");
  EXPECT_EQ(praticaSalvata(), "2007/0047");
  EXPECT_EQ(stato().gNumPratica, "2007/0047");
  ASSERT_EQ(messaggi(Successo).size(), 1u);
  EXPECT_EQ(messaggi(Successo)[0].title, "Rilascio pratiche");
  EXPECT_EQ(messaggi(Successo)[0].icon, Icon::Information);
  EXPECT_FALSE(fs::exists(cartella / "corsi.txt"));
  EXPECT_FALSE(fs::exists(cartella / "CodiceCUP.txt"));
}

TEST_F(SequenzaScarico, TheClientCompaniesDecideTheEnd) {
  struct Caso {
    const char* nome;
    bool committenti;
    bool voceCIF;
    bool riusciti;
    bool richiesti;
    bool successo;
  };
  // richiesti holds only when both committenti and voceCIF hold; a failed request (riusciti false)
  // replaces the success text with the critical error.
  const std::vector<Caso> casi = {
      {"due and loaded", true, true, true, true, true},
      {"due and not loaded", true, true, false, true, false},
      {"no CIF item: not due", true, false, true, false, true},
      {"no client companies: not due", false, true, true, false, true},
  };
  const std::string errore =
      "Si è verificato un errore durante lo scarico dei dati relativi alla Formazione "
      "Diretta.\r\nPer poter gestire la pratica appena scaricata sarà necessario procedere "
      "all'acquisizione dei dati mancanti";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case starts from empty tables, no INI file and no recorded messages or request, so no
    // case sees what the one before it left.
    esegui("DELETE FROM Corsi");
    esegui("DELETE FROM Direttiva");
    esegui("DELETE FROM VociSpesaDirettiva");
    fs::remove(cartella / "Vordan.INI");
    rt.clearRecord();
    richiesta.reset();
    direttiva(c.committenti, c.voceCIF);
    file("corsi.txt", attivita("1") + "\r\n");
    committentiRiusciti = c.riusciti;

    EXPECT_TRUE(caricaProprie().empty());

    EXPECT_EQ(richiesta.has_value(), c.richiesti);
    EXPECT_EQ(messaggi(Successo).size(), c.successo ? 1u : 0u);
    const auto mancanti = messaggi(errore);
    ASSERT_EQ(mancanti.size(), c.successo ? 0u : 1u);
    if (!c.successo) {
      EXPECT_EQ(mancanti[0].title, "Vordan ver. 365 Formazione Diretta");
      EXPECT_EQ(mancanti[0].icon, Icon::Critical);
    }
    // The working dossier is saved after a success only (the client-company request saves
    // it itself when its bundle arrives).
    EXPECT_EQ(praticaSalvata(), c.successo ? "2007/0047" : "-");
  }
}

// No files in the folder: no step fails, so the load still ends with the success text and asks for
// nothing.
TEST_F(SequenzaScarico, AnEmptyBundleStillEndsWithTheSuccessText) {
  EXPECT_TRUE(caricaProprie().empty());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(messaggi(Successo).size(), 1u);
  EXPECT_FALSE(richiesta.has_value());
  EXPECT_TRUE(righe("SELECT * FROM Corsi").empty());
}

TEST_F(SequenzaScarico, FilesTheBundleBroughtButThatFailedAreNamedAtTheEnd) {
  direttiva(false, false);
  file("corsi.txt", attivita("abc") + "\r\n");        // an activity key that is no number
  file("CodiceCUP.txt", "#1#,#x#,#5\r\n");            // a field never closed
  file("OperForfaitCIF.txt", "#A#,#1234#,#S#\r\n");  // loads

  // The failed labels come back in step order: activities first, then CUP codes.
  const std::vector<std::string> falliti = caricaProprie();

  EXPECT_EQ(falliti, (std::vector<std::string>{"le attività della pratica (corsi.txt)",
                                               "i codici CUP (CodiceCUP.txt)"}));
  EXPECT_TRUE(messaggi(Successo).empty());
  const std::string atteso =
      "La pratica è stata scaricata, ma non è stato possibile caricare:\r\n"
      "- le attività della pratica (corsi.txt)\r\n"
      "- i codici CUP (CodiceCUP.txt)";
  ASSERT_EQ(messaggi(atteso).size(), 1u);
  EXPECT_EQ(messaggi(atteso)[0].title, "Rilascio pratiche");
  EXPECT_EQ(messaggi(atteso)[0].icon, Icon::Exclamation);
  // The CIF file loaded even though earlier steps had failed.
  EXPECT_EQ(righe("SELECT ForfaitCIF FROM Operatore"), (Righe{{"S"}}));
}

// The load for a dossier whose lead operator is someone else: CodiceCUP.txt stays in the folder
// and no client companies are asked for.
TEST_F(SequenzaScarico, AnotherLeadOperatorsDossierLeavesTheCUPCodesAndTheClientCompanies) {
  direttiva(true, true);
  file("CodiceCUP.txt", "#1#,#x#,#77#,#Operazione#,#CUP0047#\r\n");
  fileINI().setSezione("Impostazioni");
  fileINI().Scrivi("NumPratica", "");
  fileINI().Scrivi("CodDiret", "");
  // Set to 9 so that reading 0 at the message proves the empty INI value was read before it.
  stato().gCodDiret = 9;
  std::optional<int> codDiretAlMessaggio;
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    if (m.text == Successo) codDiretAlMessaggio = stato().gCodDiret;
  };

  EXPECT_TRUE(
      CaricaPraticaNonCapofila(connessione(), cartella.path(), "2007/0047", finestra).empty());

  EXPECT_FALSE(richiesta.has_value());
  EXPECT_TRUE(fs::exists(cartella / "CodiceCUP.txt"));
  // The working dossier read before the closing message, an empty code as 0.
  EXPECT_EQ(codDiretAlMessaggio, 0);
  EXPECT_EQ(messaggi(Successo).size(), 1u);
}

}  // namespace
}  // namespace vordan::dossiers
