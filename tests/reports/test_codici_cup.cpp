// The CUP code list: the rows, the file byte for byte against a list written by hand, its
// name, the dossier that has no activities, and the window driven as the user would.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "comandi_form.h"
#include "reports/codici_cup.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using reports::AttivitaCUP;
using Righe = std::vector<std::string>;

fs::path cartellaGolden() { return fs::path(CARTELLA_GOLDEN); }

// Each row is checked against its expected text. The logical key is right-aligned to 20 characters
// and the action to 15, each after one space. For example, "7-2008-1-2008" has 13 characters and
// gets 7 spaces of padding, and "A.1.2" has 5 and gets 10. A default-constructed AttivitaCUP still
// produces every separator, with "---" and ".." padded to the same widths.
TEST(RigheCodiciCUP, KeyAndActionArePaddedToTheirWidthAndLongerOnesStayWhole) {
  struct Caso {
    AttivitaCUP attivita;
    std::string elenco;
  };
  const Caso casi[] = {
      {{"501", "C", "7", "2008", "1", "2008", "A", "1", "2", "9001", "", "Base"},
       "   501-C - [        7-2008-1-2008 ] [           A.1.2 ] -   -  (9001 - Base)"},
      // Exactly 20 and 15 characters: nothing added.
      {{"9", "P", "1234567", "2008", "12", "2009", "IV", "IV.1", "IV.1.15", "1", "CUP", "Op"},
       "   9-P - [ 1234567-2008-12-2009 ] [ IV.IV.1.IV.1.15 ] - CUP  -  (1 - Op)"},
      {{"9", "P", "20080012345", "2008", "12", "2009", "IV", "IV.12", "IV.2.15", "1", "CUP",
        "Op"},
       "   9-P - [ 20080012345-2008-12-2009 ] [ IV.IV.12.IV.2.15 ] - CUP  -  (1 - Op)"},
      // Every column Null.
      {{}, "   - - [                  --- ] [              .. ] -   -  ( - )"},
  };
  // SCOPED_TRACE labels any failure with the expected row, so a failing case can be told apart
  // from the others in the table.
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.elenco);
    EXPECT_EQ(reports::RigaElencoCUP(c.attivita), c.elenco);
  }
  // The file's row differs only in the brackets of the operation.
  EXPECT_EQ(reports::RigaFileCUP(casi[0].attivita),
            "   501-C - [        7-2008-1-2008 ] [           A.1.2 ] -   -  ( 9001 - Base ) ");
}

// Both '/' and '\' become '-', and a number with neither is used as it stands.
TEST(RigheCodiciCUP, FileNameTurnsSlashesIntoDashes) {
  EXPECT_EQ(reports::NomeFileCUP("12/2008"), "CodiciCupPratica12-2008.txt");
  EXPECT_EQ(reports::NomeFileCUP("3\\2007/b"), "CodiciCupPratica3-2007-b.txt");
  EXPECT_EQ(reports::NomeFileCUP("45"), "CodiciCupPratica45.txt");
}

// Dossier 12/2008: one activity without CUP, one whose logical key and action are longer
// than their widths and which belongs to another directive and year; and one activity of
// another dossier, which the list leaves out.
class CodiciCUP : public ConBaseDati {
 protected:
  // The dossier's state is set here and not per test, so both the file tests and the window read
  // the same dossier 12/2008, directive 60 and year 2008.
  void SetUp() override {
    ConBaseDati::SetUp();
    // Row 501 has a NULL CodiceCUP and so shows an empty CUP field. Row 502 is under directive 62
    // and year 2009 and still belongs to 12/2008. Row 503 belongs to 12/2009 and must be left out
    // of every list.
    esegui("INSERT INTO Corsi (IdAttivita, TipoAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp,"
           " CodDiret, AnnGest, CodAsse, CodMisura, CodAzione, NumPratica, IdOperazione,"
           " CodiceCUP, denOperazione) VALUES"
           " (501, 'C', '7', '2008', 1, 60, '2008', 'A', '1', '2', '12/2008', 9001, NULL,"
           "  'Formazione di base'),"
           " (502, 'P', '20080012345', '2008', 12, 62, '2009', 'IV', 'IV.12', 'IV.2.15',"
           "  '12/2008', 9002, 'E61J08000120009', 'Qualità è servizio'),"
           " (503, 'C', '1', '2008', 1, 60, '2008', 'A', '1', '2', '12/2009', 9003, 'X', 'Altra')");
    StatoGlobale& g = stato();
    g.gNumPratica = "12/2008";
    g.gCodDiret = 60;
    g.gAnnGest = "2008";
    g.gGrupOpe = "A";
    g.gOperatore = "123";
    g.gDenominazione = "Ente Formazione Città";
  }

  // The header fields are group, operator, name, dossier and directive-year. They mirror the state
  // set above, so the file built here and the file printed from the window can both match one
  // golden file.
  static reports::IntestazioneCUP intestazione() {
    return {"A", "123", "Ente Formazione Città", "12/2008", "60-2008"};
  }
  // This is the name NomeFileCUP gives "12/2008", inside the test's temporary folder.
  fs::path fileLista() const { return cartella.path() / "CodiciCupPratica12-2008.txt"; }
};

TEST_F(CodiciCUP, TheFileMatchesTheListWrittenByHand) {
  // AttivitaCUP selects by the dossier number alone. The directive and year play no part, so 502
  // is included.
  const auto attivita = reports::AttivitaConCUP(connessione(), "12/2008");
  const fs::path percorso = reports::ScriviFileCUP(
      cartella.path(), "12/2008",
      reports::TestoFileCUP(intestazione(), reports::TestoStampaCUP(attivita)));
  EXPECT_EQ(percorso, fileLista());
  // Windows-1252 and CR LF: "à" and "è" are one byte each.
  EXPECT_EQ(readBytes(percorso), readBytes(cartellaGolden() / "CodiciCupPratica12-2008.txt"));
}

TEST_F(CodiciCUP, ADossierWithoutActivitiesEndsWithTheHeadingAndThreeEmptyLines) {
  const auto attivita = reports::AttivitaConCUP(connessione(), "99/2010");
  EXPECT_TRUE(attivita.empty());
  // With no activities the body is empty. The text must then end with the column titles followed
  // by four CR LF pairs: one closes the titles line and three are empty lines.
  const std::string testo = reports::TestoFileCUP(intestazione(), reports::TestoStampaCUP(attivita));
  const std::string coda = std::string(reports::TitoloColonneCUP) + "\r\n\r\n\r\n\r\n";
  // This guards the substr below, which would throw if the text were shorter than the expected
  // tail.
  ASSERT_GE(testo.size(), coda.size());
  EXPECT_EQ(testo.substr(testo.size() - coda.size()), coda);
}

TEST_F(CodiciCUP, TheDossierNumberIsAValueNeverSql) {
  // The doubled quote stores the single quote of D'Ente. Finding the row proves the number is
  // bound as a value, and the injection string below matching nothing proves the same.
  esegui("INSERT INTO Corsi (IdAttivita, ProgrAttivita, NumPratica) VALUES (601, '1', 'D''Ente')");
  const auto attivita = reports::AttivitaConCUP(connessione(), "D'Ente");
  ASSERT_EQ(attivita.size(), 1u);
  EXPECT_EQ(attivita[0].idAttivita, "601");
  EXPECT_TRUE(reports::AttivitaConCUP(connessione(), "x' OR 'a'='a").empty());
}

// --- The window.

class FinestraCodiciCUP : public CodiciCUP {
 protected:
  template <class Utente>
  void mostra(Utente utente) {
    rt.onModal([&](forms::Form& f) {
      finestra = &f;
      utente();
      vordan::prova::clicca(f, "cmdEsci");
      EXPECT_FALSE(f.isLoaded());
    });
    reports::MostraCodiciCUP();
  }
  std::string etichetta(const char* nome) const {
    // A missing label records a failure and yields "", so the remaining checks still run.
    auto* l = finestra->control<QLabel>(nome);
    EXPECT_NE(l, nullptr) << nome;
    return l ? forms::fromQt(l->text()) : std::string();
  }
  Righe elenco() const {
    Righe r;
    auto* l = finestra->control<QListWidget>("lstCorsiCUP");
    // A missing list leaves the result empty rather than dereferencing null.
    for (int i = 0; l && i < l->count(); ++i) r.push_back(forms::fromQt(l->item(i)->text()));
    return r;
  }
  forms::Form* finestra = nullptr;
};

TEST_F(FinestraCodiciCUP, LoadShowsTheDossierAndItsActivities) {
  mostra([&] {
    EXPECT_EQ(forms::fromQt(finestra->windowTitle()), "CUP - Codice Unico Progetto");
    EXPECT_EQ(etichetta("lblNumPratica"), "12/2008");
    EXPECT_EQ(etichetta("lblDirettiva"), "60-2008");
    EXPECT_EQ(etichetta("lblTitolo"), reports::TitoloColonneCUP);
    // 502 is expected before 501. 501's empty CUP leaves only the separators, and 503 of dossier
    // 12/2009 is absent.
    EXPECT_EQ(elenco(),
              (Righe{"   502-P - [ 20080012345-2008-12-2009 ] [ IV.IV.12.IV.2.15 ] - "
                     "E61J08000120009  -  (9002 - Qualità è servizio)",
                     "   501-C - [        7-2008-1-2008 ] [           A.1.2 ] -   -  "
                     "(9001 - Formazione di base)"}));
  });
  EXPECT_EQ(rt.modalForms, Righe{"frmCodiciCUP"});
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(FinestraCodiciCUP, PrintAsksThenWritesTheFileAndShowsItEachTime) {
  // The answers are consumed in order, one per confirmation. The first print is refused, so no
  // file is written. The next two are accepted and each rewrites the file and shows it.
  rt.queueAnswer(forms::Answer::No);
  rt.queueAnswer(forms::Answer::Yes);
  rt.queueAnswer(forms::Answer::Yes);
  mostra([&] {
    vordan::prova::clicca(*finestra, "cmdStampa");
    EXPECT_FALSE(fs::exists(fileLista()));
    vordan::prova::clicca(*finestra, "cmdStampa");
    EXPECT_EQ(readBytes(fileLista()),
              readBytes(cartellaGolden() / "CodiciCupPratica12-2008.txt"));
    // A second print replaces the list with the same text.
    vordan::prova::clicca(*finestra, "cmdStampa");
    EXPECT_EQ(readBytes(fileLista()),
              readBytes(cartellaGolden() / "CodiciCupPratica12-2008.txt"));
  });
  // All three messages are the confirmation prompts. A refused print shows nothing else, so only
  // two frmVisualizzaTesto forms follow the window itself.
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].text, "Effettuare la stampa dei Codici CUP?");
  EXPECT_EQ(rt.messages[0].title, "Conferma stampa");
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);
  EXPECT_EQ(rt.modalForms,
            (Righe{"frmCodiciCUP", "frmVisualizzaTesto", "frmVisualizzaTesto"}));
}

TEST_F(FinestraCodiciCUP, AListThatCannotBeReplacedStaysWholeAndTheUserIsTold) {
  {
    // The inner scope closes the stream, so the file is flushed and closed before its write
    // permissions are removed.
    std::ofstream(fileLista(), std::ios::binary) << "lista precedente";
  }
  fs::permissions(fileLista(), fs::perms::owner_write | fs::perms::group_write |
                                   fs::perms::others_write,
                  fs::perm_options::remove);
  rt.queueAnswer(forms::Answer::Yes);
  mostra([&] { vordan::prova::clicca(*finestra, "cmdStampa"); });
  EXPECT_EQ(readBytes(fileLista()), "lista precedente");
  ASSERT_EQ(rt.messages.size(), 2u);
  // rfind with position 0 checks a prefix only. The rest of the message text is not fixed by this
  // test.
  EXPECT_EQ(rt.messages[1].text.rfind("Impossibile scrivere il file CodiciCupPratica12-2008.txt.",
                                      0),
            0u);
  EXPECT_EQ(rt.messages[1].icon, forms::Icon::Critical);
  // When the write fails, no viewer is opened.
  EXPECT_EQ(rt.modalForms, Righe{"frmCodiciCUP"});  // nothing to show
}

TEST_F(FinestraCodiciCUP, HelpOpensItsTopic) {
  // The help file must exist on disk, and its topic number is what the test checks.
  const fs::path aiuto = cartella.path() / "aiuto.chm";
  std::ofstream(aiuto) << "aiuto";
  stato().gFileAiuto = aiuto.string();
  mostra([&] { vordan::prova::clicca(*finestra, "cmdAiuto"); });
  ASSERT_EQ(rt.helpRequests.size(), 1u);
  EXPECT_EQ(rt.helpRequests[0].context, 3493);
}

}  // namespace
}  // namespace vordan::testing
