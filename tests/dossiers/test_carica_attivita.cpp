// The activities loader: rows added and overwritten, the dossier key left for the later
// steps, the key-change report of re-dated apprenticeship dossiers, and failures that leave
// the table, the file and the key as they were.
#include "dossiers/carica_attivita.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "errore_caricamento.h"
#include "mondo_corsi.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using prova::Attivita;
using prova::Righe;

// Builds a line whose field 0 is the activity id, the value the tests read back as IdAttivita.
Attivita attivita(const std::string& id) { return Attivita().con(0, id); }

class CaricaAttivita : public prova::MondoCorsi {
 protected:
  // CaricaCorsi gets `chiave`. As the tests check, it leaves in it the dossier key of the last
  // loaded line, or leaves it as it was when nothing loads or the load fails.
  void carica() { CaricaCorsi(c(), file(), chiave); }

  // A stored activity: directive, management year, key and name as the test needs them.
  void memorizza(long id, int codDiret, const std::string& annGest, const std::string& progr,
                 const std::string& denCorso) {
    // The fixed columns give each stored row a previous key of ProgrAttivita, AnnoInizio 2004,
    // ProgrAccorp 1 and AnnGest, as read in the report's "Chiave precedente". CodiceCUP and
    // IdCorsoPadre show which columns an overwrite keeps.
    c().execute(
        "INSERT INTO Corsi (IdAttivita, CodDiret, AnnGest, ProgrAttivita, AnnoInizio, "
        "ProgrAccorp, DenCorso, CodiceCUP, IdCorsoPadre) VALUES (?1, ?2, ?3, ?4, '2004', 1, ?5, "
        "'CUP9', 77)",
        {Variant(id), Variant(codDiret), Variant(annGest), Variant(progr), Variant(denCorso)});
  }

  // Values no line carries, so any change to the key shows that the loader wrote it.
  ChiavePratica chiave{"PRIMA", "1999", 7};
};

void attendiChiave(const ChiavePratica& chiave, const std::string& numero,
                   const std::string& anno, int codDiret) {
  EXPECT_EQ(chiave.numPratica, numero);
  EXPECT_EQ(chiave.annGest, anno);
  EXPECT_EQ(chiave.codDiret, codDiret);
}

// Row 1 is overwritten: IdCorsoPadre, which the file carries, becomes NULL, while CodiceCUP, which
// the file lacks, keeps 'CUP9'. Row 2 shows values cut to their columns: a 250-character name is
// stored as 200, a 25-character dossier number as 20, "20061" as "2006", "200399" as "2003" and
// "RX" as "R".
TEST_F(CaricaAttivita, AddsNewRowsAndOverwritesKnownOnesInTheirColumnsOnly) {
  memorizza(1, 12, "2004", "OLD", "Vecchio");
  const std::string lungo(250, 'x');
  scriviFile({attivita("1"),
              attivita("2").con(2, "1").con(12, lungo).con(16, std::string(25, 'N')).con(9, "4")
                  .con(10, "20061").con(7, "200399").con(1, "RX")});
  carica();

  EXPECT_TRUE(rt.messages.empty());
  // After a good load the downloaded file is deleted.
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(righe("SELECT IdAttivita, TipoAttivita, IdCorsoPadre, IdCorsoPrincipale, GrupOpe, "
                  "Operatore, ProgrAttivita, AnnoInizio, ProgrAccorp, CodDiret, AnnGest, "
                  "Componente, length(DenCorso), CodAsse, CodMisura, CodAzione, NumPratica, "
                  "NumDetermina, DataDetermina, CodPercorso, TipoRapporto, CodiceCUP "
                  "FROM Corsi ORDER BY IdAttivita"),
            (Righe{{"1", "C", "NULL", "1", "A", "150", "P1", "2005", "0", "13", "2005", "2", "5",
                    "AS", "MI", "AZ", "45/B", "DET 1", "10/02/2005", "3", "AP", "CUP9"},
                   {"2", "R", "1", "1", "A", "150", "P1", "2003", "0", "4", "2006", "2", "200",
                    "AS", "MI", "AZ", std::string(20, 'N'), "DET 1", "10/02/2005", "3", "AP",
                    "NULL"}}));
  // The key comes from the last line: the 20-character dossier number, year "2006" and directive
  // 4.
  attendiChiave(chiave, std::string(20, 'N'), "2006", 4);
}

TEST_F(CaricaAttivita, EmptyFileTouchesNothingButIsDeleted) {
  memorizza(1, 13, "2005", "P", "Nome");
  const Righe prima = tutte();
  // A file with no activity lines changes neither the table nor the key, and it is deleted as
  // after a good load.
  scriviFile({}, "\r\n");
  carica();
  EXPECT_EQ(tutte(), prima);
  EXPECT_FALSE(fs::exists(file()));
  attendiChiave(chiave, "PRIMA", "1999", 7);
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(CaricaAttivita, ReportsEveryActivityFromTheFirstRedatedOne) {
  memorizza(10, 13, "2005", "P10", "Vecchio");
  memorizza(11, 13, "2005", "P11", "Altro");
  memorizza(20, 13, "2005", "P20", "Prima");
  // An older report under a lower-case name, which the new one must replace.
  text::writeAllText(cartella / "variazionechiavipratica12-A-B.txt", "vecchio rapporto");
  const auto r = [](const std::string& id) {
    return attivita(id).con(16, "12/A\\B").con(10, "2007").con(6, "N" + id).con(8, "2");
  };
  scriviFile({r("20").con(10, "2005"),        // still 2005: before the change, not listed
              r("10").con(12, std::string(250, 'z')),  // opens the report
              r("11").con(10, "2005"),        // listed whatever its key
              r("30"),                        // new to the table
              // another dossier: listed too, and its key is the one left for later steps
              attivita("40").con(16, "99").con(9, "12").con(10, "2008")});
  carica();

  const std::string nome = "VariazioneChiaviPratica12-A-B.TXT";
  // Both the slash and the backslash of "12/A\\B" become dashes in the report's name.
  EXPECT_EQ(NomeReportVariazioneChiavi("12/A\\B"), nome);
  EXPECT_FALSE(fs::exists(cartella / "variazionechiavipratica12-A-B.txt"));
  ASSERT_NO_FATAL_FAILURE(attendiReportChiavi(
      nome, "12/A\\B",
      "10 - Vecchio\r\n"
      "Chiave precedente: [P10 - 2004 - 1 - 2005]  Nuova chiave: [N10 - 2005 - 2 - 2007]"
      "\r\n\r\n"
      "11 - Altro\r\n"
      "Chiave precedente: [P11 - 2004 - 1 - 2005]  Nuova chiave: [N11 - 2005 - 2 - 2005]"
      "\r\n\r\n"
      " - \r\n"
      "Chiave precedente: [ -  -  - ]  Nuova chiave: [N30 - 2005 - 2 - 2007]\r\n\r\n"
      " - \r\n"
      "Chiave precedente: [ -  -  - ]  Nuova chiave: [P1 - 2005 - 0 - 2008]\r\n\r\n\r\n"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Apprendistato 2007");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Information);
  EXPECT_EQ(rt.messages[0].text,
            "La pratica acquisita rientra tra quelle 'ribaltate' sull'anno gestione 2007.\r\n"
            "Alcune informazioni,ad esempio il progressivo attività, sono variate.\r\n\r\n"
            "Nella cartella " + cartella.path().string() + " è stato creato il file \r\n" +
                nome +
                "\r\ncontenente le variazioni apportate alle chiavi dei corsi.\r\n\r\n"
                "(Attenzione coloro che utilizzano le funzionalità di esportazione/importazione "
                "dovranno fare riferimento alle nuove chiavi).");
  // The last line's dossier is the one the later steps work on.
  attendiChiave(chiave, "99", "2008", 12);
  // The report does not hold back the load: row 10 is stored with its new year.
  EXPECT_EQ(righe("SELECT AnnGest FROM Corsi WHERE IdAttivita = 10"),
            (Righe{{"2007"}}));
}

// Each case misses one condition for the report: stored directive 13, stored year 2005, or new
// year 2007. The last case shows that a new directive written "013" does not count when the stored
// one is 12.
TEST_F(CaricaAttivita, OpensNoReportUnlessDirective13LeavesItsStored2005) {
  struct Caso {
    int codDiretMemorizzato;
    std::string annGestMemorizzato;
    std::string codDiret;
    std::string annGest;
  };
  for (const Caso& caso : std::vector<Caso>{{13, "2005", "13", "2005"},
                                            {12, "2005", "12", "2007"},
                                            {13, "2006", "13", "2007"},
                                            {12, "2005", "013", "2007"}}) {
    SCOPED_TRACE(caso.codDiret + " " + caso.annGestMemorizzato + " -> " + caso.annGest);
    rt.clearRecord();
    // The table is emptied on each pass, so a row left from the previous case cannot change the
    // stored values.
    c().execute("DELETE FROM Corsi");
    memorizza(1, caso.codDiretMemorizzato, caso.annGestMemorizzato, "P", "Nome");
    scriviFile({attivita("1").con(9, caso.codDiret).con(10, caso.annGest)});
    carica();
    EXPECT_TRUE(rt.messages.empty());
    // "45/B" is the dossier number of a default line, so this is the name its report would take.
    EXPECT_FALSE(fs::exists(cartella / "VariazioneChiaviPratica45-B.TXT"));
    EXPECT_FALSE(fs::exists(file()));
  }
}

TEST_F(CaricaAttivita, FailureLeavesTableFileAndKeyAsTheyWere) {
  struct Caso {
    std::string nome;
    Attivita riga;
    long numero;
  };
  const std::vector<Caso> casi{
      {"directive above a byte", attivita("5").con(9, "300"), 6},
      {"directive not a number", attivita("5").con(9, "tredici"), 13},
      {"directive the reference tables lack", attivita("5").con(9, "77"), 3201},
      {"activity not a number", attivita("abc"), 3421},
      {"no activity", attivita(""), 3421},
      {"progressive longer than its column", attivita("5").con(6, std::string(12, '9')), 3163},
  };
  memorizza(1, 12, "2004", "OLD", "Vecchio");
  const Righe prima = tutte();
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    // A good line before the bad one: the loaded part goes back too.
    scriviFile({attivita("1"), attivita("2"), caso.riga});
    carica();
    EXPECT_TRUE(prova::unSoloErrore(rt, caso.numero));
    EXPECT_EQ(tutte(), prima);
    EXPECT_TRUE(fs::exists(file()));
    attendiChiave(chiave, "PRIMA", "1999", 7);
  }
}

// Without a file the loader reports error 53 and leaves the key as it was.
TEST_F(CaricaAttivita, MissingFileIsReportedAsFileNotFound) {
  carica();
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore 53\r\n", 0), 0u) << rt.messages[0].text;
  attendiChiave(chiave, "PRIMA", "1999", 7);
}

TEST_F(CaricaAttivita, DebugRunLoadsAgainUntilTheDeveloperGivesUp) {
  stato().gRigaComando = "DEBUG";
  scriviFile({attivita("1").con(9, "x")});
  // First failure: the developer mends the file and resumes; it then loads.
  rt.onMessage = [this](const forms::RecordedMessage& m) {
    // The hook mends the file when the "resume" message is shown, so the Retry that follows finds
    // a good file.
    if (m.text == "resume") scriviFile({attivita("1")});
  };
  carica();
  // The failure gives two messages, the second asking Retry or Cancel; after the retry one row is
  // loaded and the file is deleted.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::RetryCancel);
  EXPECT_EQ(tutte().size(), 1u);
  EXPECT_FALSE(fs::exists(file()));

  // A file that stays bad: Cancel ends the loader instead of asking for ever.
  rt.onMessage = nullptr;
  rt.clearRecord();
  scriviFile({attivita("2").con(9, "x")});
  // Four answers for four messages: the first failure is acknowledged and retried, and the second
  // is acknowledged and cancelled. Activity 2 is therefore never stored, and the file stays.
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::Retry);
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::Cancel);
  carica();
  EXPECT_EQ(rt.messages.size(), 4u);
  EXPECT_EQ(tutte().size(), 1u);
  EXPECT_TRUE(fs::exists(file()));
}

}  // namespace
}  // namespace vordan::dossiers
