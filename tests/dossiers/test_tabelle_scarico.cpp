// The reference tables of a dossier download: fields trimmed, keys found by their trimmed
// text, the download's order of tables, the other lead operator's form without the expense
// items per directive, and a failed table that ends the load (not the program) with the
// table, its file and the marker left for the next try.
#include "dossiers/tabelle_scarico.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mondo_caricatore.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using prova::Righe;

constexpr const char* kTitolo = "Installazione/Aggiornamento tabelle di decodifica";

bool iniziaCon(const std::string& testo, const std::string& inizio) {
  return testo.rfind(inizio, 0) == 0;
}
bool finisceCon(const std::string& testo, const std::string& fine) {
  return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
}

class TabelleScarico : public prova::MondoCaricatore {
 protected:
  void scrivi(const std::string& nome, const std::vector<std::string>& righeFile) {
    std::string testo;
    for (const auto& r : righeFile) testo += r + "\r\n";
    vordan::testing::writeBytes(cartella / nome, testo);
  }
  bool presente(const std::string& nome) { return fs::exists(cartella / nome); }
  bool caricato(const std::string& nome) { return fs::exists(cartella / "TabDecodCar" / nome); }

  bool carica(ModuloScarico modulo = ModuloScarico::Intestatario) {
    return InstallaAggiornaTabelleScarico(c(), cartella.path(), modulo);
  }

  Righe vociSpesaDirettiva() {
    return righe("SELECT * FROM VociSpesaDirettiva ORDER BY CodVoceSpesa");
  }
  Righe vociSpesa() { return righe("SELECT * FROM VociSpesa ORDER BY CodVoceSpesa"); }
};

TEST_F(TabelleScarico, UpdateTrimsFieldsFindsKeysByTheirTrimmedTextAndKeepsOtherColumns) {
  c().execute(
      "INSERT INTO SottoVociSpesa VALUES ('a', 1, 'Vecchia', 'Nota', 'S', 'S');"
      "INSERT INTO Comuni VALUES ('A''1', 'Vecchio', 'VD', '99100')");
  scrivi("Aggiorna.tab", {});
  scrivi("sottovocispesa.txt", {
      "  # a#,# 1 #,#  Nuova  #,#Nota nuova#,#N#  ",  // blanks around the key and the values
      "#b#,#2#,# null #,#NULL#,#nuLL#",              // "null" is told before the trim
  });
  scrivi("Comuni.txt", {"#A'1#,#Nuovo#,#VD#,#99100#"});  // a quote in a key is plain data

  EXPECT_TRUE(carica());

  EXPECT_EQ(righe("SELECT * FROM SottoVociSpesa ORDER BY CodVoceSpesa"),
            (Righe{{"a", "1", "Nuova", "Nota nuova", "N", "S"},
                   {"b", "2", "null", "NULL", "NULL", "NULL"}}));
  EXPECT_EQ(righe("SELECT CodComune, Denominazione FROM Comuni"),
            (Righe{{"A'1", "Nuovo"}}));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(caricato("SottoVociSpesa.txt") && caricato("Comuni.txt"));
  EXPECT_FALSE(presente("sottovocispesa.txt") || presente("Aggiorna.tab"));
  EXPECT_EQ(rt.hourglassChanges, (std::vector<bool>{true, false}));
}

// The download loads the expense items per directive last: a failure there leaves the
// sub-items and the multi-operator directives, which come before it, loaded. The failed
// table keeps its rows and its file, the marker stays, and the next download finishes.
TEST_F(TabelleScarico, FailedTableEndsTheLoadAndIsSetAsideUntilTheNextDownload) {
  c().execute("INSERT INTO VociSpesaDirettiva VALUES ('a', 5, '2005', 'S')");
  scrivi("installa.tab", {});
  scrivi("VociSpesa.txt", {"#q#,#Voce Q#"});
  scrivi("SottoVociSpesa.txt", {"#q#,#1#,#Sotto#,##,##"});
  scrivi("direttivemultiop.txt", {"#13#,#2005#"});
  scrivi("VociSpesaDirettiva.txt", {"#q#,#5#,#2005#,#N#", "#b#,#dieci#,#2005#,#S#"});

  EXPECT_FALSE(carica());

  ASSERT_EQ(rt.messages.size(), 1u);
  const std::string& testo = rt.messages[0].text;
  EXPECT_TRUE(iniziaCon(testo, "Errore 3421 --> ")) << testo;
  EXPECT_TRUE(finisceCon(testo,
                         "\r\ndurante l'aggiornamento della tabella VociSpesaDirettiva, record 2."
                         "\n\rImpossibile continuare.\r\n"
                         "La tabella VociSpesaDirettiva non è stata modificata e il suo file è "
                         "stato scartato: le tabelle di decodifica saranno aggiornate al "
                         "prossimo scarico."))
      << testo;
  EXPECT_EQ(rt.messages[0].title, kTitolo);
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  EXPECT_EQ(vociSpesaDirettiva(), (Righe{{"a", "5", "2005", "S"}}));
  EXPECT_EQ(vociSpesa(), (Righe{{"q", "Voce Q"}}));
  EXPECT_EQ(righe("SELECT * FROM SottoVociSpesa"), (Righe{{"q", "1", "Sotto", "", "", "NULL"}}));
  EXPECT_EQ(righe("SELECT * FROM DirettiveMultiOp"), (Righe{{"13", "2005"}}));
  EXPECT_TRUE(caricato("SottoVociSpesa.txt") && caricato("direttivemultiop.txt"));
  // Nothing is left for the start-up to trip over at every start.
  EXPECT_FALSE(presente("VociSpesaDirettiva.txt"));
  EXPECT_TRUE(caricato("VociSpesaDirettiva.bad"));
  EXPECT_FALSE(presente("installa.tab"));
  EXPECT_FALSE(rt.hourglass());

  // The next download, with the file put right, loads it and takes its marker.
  rt.clearRecord();
  scrivi("installa.tab", {});
  scrivi("VociSpesaDirettiva.txt", {"#q#,#5#,#2005#,#N#"});
  EXPECT_TRUE(carica());
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(vociSpesaDirettiva(), (Righe{{"q", "5", "2005", "N"}}));
  EXPECT_EQ(vociSpesa(), (Righe{{"q", "Voce Q"}}));
  EXPECT_FALSE(presente("installa.tab"));
  EXPECT_TRUE(caricato("VociSpesaDirettiva.txt"));
}

TEST_F(TabelleScarico, OtherLeadOperatorsFormLeavesExpenseItemsPerDirectiveAlone) {
  c().execute("INSERT INTO VociSpesaDirettiva VALUES ('a', 5, '2005', 'S')");
  scrivi("aggiorna.tab", {});
  scrivi("VociSpesa.txt", {"#q#,#Voce Q#"});
  scrivi("VociSpesaDirettiva.txt", {"#q#,#5#,#2005#,#N#"});

  EXPECT_TRUE(carica(ModuloScarico::NonIntestatario));

  EXPECT_EQ(vociSpesa(), (Righe{{"q", "Voce Q"}}));
  EXPECT_EQ(vociSpesaDirettiva(), (Righe{{"a", "5", "2005", "S"}}));
  EXPECT_TRUE(presente("VociSpesaDirettiva.txt"));
  EXPECT_FALSE(caricato("VociSpesaDirettiva.txt"));
  EXPECT_FALSE(presente("aggiorna.tab"));
}

TEST_F(TabelleScarico, EmptyFileAsksWithoutIconAndNoStillEndsTheProgram) {
  for (const forms::Answer risposta : {forms::Answer::Yes, forms::Answer::No}) {
    SCOPED_TRACE(risposta == forms::Answer::Yes ? "Yes" : "No");
    c().execute("DELETE FROM ModPag; INSERT INTO ModPag VALUES (1, 'Contanti', 'Contanti')");
    rt.clearRecord();
    scrivi("installa.tab", {});
    scrivi("ModPag.txt", {});
    rt.queueAnswer(risposta);

    bool terminato = false;
    try {
      EXPECT_TRUE(carica());
    } catch (const forms::EndProgram&) {
      terminato = true;
    }

    EXPECT_EQ(terminato, risposta == forms::Answer::No);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "ATTENZIONE: il file " + (cartella / "ModPag.txt").string() +
                                       " è vuoto. Continuare l'operazione di aggiornamento sulle "
                                       "altre tabelle (scegliendo No il programma uscirà a "
                                       "Windows) ?");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::None);
    EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);
    EXPECT_EQ(righe("SELECT CodPag FROM ModPag").size(),
              risposta == forms::Answer::Yes ? 0u : 1u);
    EXPECT_EQ(caricato("ModPag.txt"), risposta == forms::Answer::Yes);
    EXPECT_EQ(presente("ModPag.txt"), risposta == forms::Answer::No);
    EXPECT_EQ(presente("installa.tab"), risposta == forms::Answer::No);
    fs::remove(cartella / "installa.tab");
    fs::remove_all(cartella / "TabDecodCar");
  }
}

TEST_F(TabelleScarico, DebugOffersResumeAndCancelEndsTheLoadOnly) {
  stato().gRigaComando = "DEBUG";
  scrivi("aggiorna.tab", {});
  scrivi("TipoGiustif.txt", {"#x#,#Errata#"});
  // OK after the developer mended the file: the table loads.
  rt.onMessage = [this](const forms::RecordedMessage& m) {
    if (m.text == "resume solo in debug") scrivi("TipoGiustif.txt", {"#1#,#Fattura#"});
  };
  EXPECT_TRUE(carica());
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::RetryCancel);
  EXPECT_EQ(righe("SELECT * FROM TipoGiustif"), (Righe{{"1", "Fattura"}}));

  // Cancel on a file that stays bad: the load ends, the program goes on.
  rt.onMessage = nullptr;
  rt.clearRecord();
  scrivi("aggiorna.tab", {});
  scrivi("TipoGiustif.txt", {"#y#,#Errata#"});
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::Cancel);
  EXPECT_FALSE(carica());
  EXPECT_EQ(rt.messages.size(), 2u);
  EXPECT_FALSE(presente("aggiorna.tab") || presente("TipoGiustif.txt"));
  EXPECT_TRUE(caricato("TipoGiustif.bad"));
}

// A table file that cannot be moved into TabDecodCar (a file of that name is in the way):
// reported, the marker kept, and the download goes on.
TEST_F(TabelleScarico, FailedMoveIsReportedAndKeepsTheMarker) {
  scrivi("TabDecodCar", {"non una cartella"});
  scrivi("aggiorna.tab", {});
  scrivi("VociSpesa.txt", {"#q#,#Voce Q#"});

  EXPECT_FALSE(carica());

  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_TRUE(iniziaCon(rt.messages[0].text, "Errore 75 --> ")) << rt.messages[0].text;
  EXPECT_TRUE(finisceCon(rt.messages[0].text,
                         "\r\nImpossibile completare l'installazione/aggiornamento delle "
                         "tabelle di decodifica: sarà ripetuto al prossimo avvio o scarico."));
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
  EXPECT_TRUE(presente("aggiorna.tab") && presente("VociSpesa.txt"));
}

}  // namespace
}  // namespace vordan::dossiers
