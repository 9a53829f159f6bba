// The start-up checks and corrections as the start-up road runs them: their order, the
// restore of the chart of sub-items, and the end of the start on incoherent CIF shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/stato_globale.h"
#include "programma_con_base_dati.h"

namespace vordan::testing {
namespace {
namespace fs = std::filesystem;
using forms::Answer;

// Fixture for the start-up checks: each test plants rows through the helpers below, calls avvia()
// and then reads both the messages recorded by rt and the database left behind.
class AvvioControlli : public ProgrammaConBaseDati {
 protected:
  // Every test gets document '000001' of annuality '9999', which the shares written by quota()
  // with those keys refer to.
  void SetUp() override {
    ProgrammaConBaseDati::SetUp();
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif, PartnerDenom) VALUES ('A', 123, '000001', '9999', 1, '')");
  }
  // Each activity belongs to operator A/123 with TipoPOR 4 and path 1; only the dossier,
  // directive, year and activity type vary, and the type defaults to "C".
  void attivita(long id, const std::string& pratica, int codDiret, const std::string& annGest,
                const std::string& tipo = "C") {
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, CodDiret, AnnGest,"
           " TipoAttivita, TipoPOR, CodPercorso) VALUES (?1, 'A', 123, ?2, ?3, ?4, ?5, 4, 1)",
           {id, pratica, codDiret, annGest, tipo});
  }
  // Each share is 10 euro on sub-item 31, with no reviewer requested and TXconR1 0; only the print
  // flag varies, so the printed and unprinted cases differ by that field alone.
  void quota(const std::string& progr, const std::string& annualita, long id,
             const std::string& voce, const std::string& consuntivo = "N") {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, ConsuntivoStampato,"
           " RevisoreRichiesto, TXconR1) VALUES ('A', 123, ?1, ?2, ?3, ?4, 31, 10, ?5, 'N', 0)",
           {progr, annualita, id, voce, consuntivo});
  }
  // scriviINI must have written "Versione=SERVER": 15 is that string's length, and if it is absent
  // find returns npos and replace throws std::out_of_range.
  void ruoloClient() {
    scriviINI("", "Multiutenza");
    std::string ini = readBytes(cartella / "Vordan.INI");
    ini.replace(ini.find("Versione=SERVER"), 15, "Versione=CLIENT");
    writeBytes(cartella / "Vordan.INI", ini);
  }
  // The titles of the messages shown that belong to `titoli`, in order.
  std::vector<std::string> titoliMostrati(const std::set<std::string>& titoli) const {
    // Duplicates are kept, so a title shown twice appears twice here and makes a comparison with a
    // once-each list fail.
    std::vector<std::string> mostrati;
    for (const auto& m : rt.messages)
      if (titoli.count(m.title)) mostrati.push_back(m.title);
    return mostrati;
  }
  // The restore's subject: a grouped row, and the saved copy with `righeCopia` rows.
  void sottoVociRaggruppate(int righeCopia) {
    // The grouped row: item 'p', sub-item 1, associated with its own item 'p'.
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione,"
           " AssocVoceSpesa) VALUES ('p', 1, 'Raggruppata', 'p')");
    // WHERE 0 copies the columns of SottoVociSpesa but no rows, giving an empty saved copy.
    esegui("CREATE TABLE SottoVociSpesaOriginale AS SELECT * FROM SottoVociSpesa WHERE 0");
    // With righeCopia 0 the copy stays empty; with 2 it holds a1 and a2, both 'Docenza'.
    for (int i = 1; i <= righeCopia; ++i)
      esegui("INSERT INTO SottoVociSpesaOriginale (CodVoceSpesa, CodSottoVoceSpesa, Descrizione,"
             " AssocVoceSpesa) VALUES ('a', ?1, 'Docenza', 'p')",
             {i});
  }
  // Each row becomes item, sub-item and description run together, e.g. "p1Raggruppata", joined by
  // ';'. There is no ORDER BY, so the order is SQLite's scan order.
  std::string sottoVoci() {
    return valore("SELECT group_concat(CodVoceSpesa || CodSottoVoceSpesa || Descrizione, ';')"
                  " FROM SottoVociSpesa")
        .asString();
  }
};

// Every check finds something: each speaks once, in the order of the start-up.
TEST_F(AvvioControlli, EveryCheckSpeaksInTheStartUpOrder) {
  // Directive 5-2008 has a NULL flat-rate flag and directive 1 has two years with no activity
  // type; these rows give the directive checks something to report.
  esegui("INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto, FlagForfaitCIF) VALUES"
         " (1, '2001', '', 'N'), (1, '2002', '', 'N'), (46, '2005', 'C', 'N'),"
         " (5, '2008', 'C', NULL)");
  // The chart of 5-2008 lists only 'q', marked as an indirect running cost; 46-2005 lists only
  // 'c'.
  esegui("INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
         " CostoIndirettoFunzionamento) VALUES (5, '2008', 'q', 'S'), (46, '2005', 'c', 'N')");
  // Of the two head-office shares on 'q', only the first is zero; the final count checks that this
  // row survives.
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
         " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES"
         " ('A', 123, '000001', 'q', 1, 0, '2008'), ('A', 123, '000001', 'q', 40, 5, '2008')");
  // Document '000000' of annuality '0000' holds the flat-rate shares of P6 and P7.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
         " TipoGiustif) VALUES ('A', 123, '000000', '0000', 1)");
  attivita(1, "P46", 46, "2005");
  quota("000001", "9999", 1, "c");               // the old chart of 46-2005
  attivita(2, "P5", 5, "2008", "X");             // a type directive 5 does not admit
  quota("000001", "9999", 2, "z");               // an item it does not admit
  attivita(3, "P6", 5, "2008");
  quota("000000", "0000", 3, "q");               // a flat-rate share, uncertified
  attivita(4, "P7", 5, "2008");
  quota("000000", "0000", 4, "q", "S");          // the same, already printed
  // The answers are queued in the order the questions are expected, so this sequence also encodes
  // the start-up order; a question asked out of turn would receive another check's answer.
  rt.queueAnswer(Answer::OK);  // directive table notice
  rt.queueAnswer(Answer::No);  // zero head-office shares: kept
  for (auto a : {Answer::OK, Answer::OK, Answer::No}) rt.queueAnswer(a);  // 46-2005, 'q' list
  rt.queueAnswer(Answer::OK);  // flat-rate flag
  rt.queueAnswer(Answer::No);  // course data

  ASSERT_TRUE(avvia());

  // The checks' titles in the order of the start-up; each is shown once.
  const std::vector<std::string> ordine = {
      "Cancellazione record anomali",
      "Aggiornamento Piano dei Conti.",
      "Quote parte Sede Organismo - Controllo quote parte su VoceSpesa 'q'",
      "Tabella Direttiva NON aggiornata",
      "Controllo Dati Corsi.",
      "Vordan controllo quote parte.",
      "Vordan controllo su quote parte importate.",
      "Vordan controllo su quote parte CIF.",
      "Controllo pratiche a stato 40 con quote parte CIF ."};
  const std::set<std::string> titoli(ordine.begin(), ordine.end());
  // Comparing the filtered titles with the full list checks at once that each title appears
  // exactly once and in this order.
  EXPECT_EQ(titoliMostrati(titoli), ordine);
  // The notices the road itself shows on the checks' answers, whole.
  const auto conTitolo = [&](const std::string& titolo) -> const forms::RecordedMessage& {
    return *std::find_if(rt.messages.begin(), rt.messages.end(),
                         [&](const auto& m) { return m.title == titolo; });
  };
  const std::string direttive =
      "Al fine di aggiornare la tabella delle Direttive, occorre effettuare lo scarico di una "
      "pratica (qualsiasi). \r\nEffettuare tale operazione dalla postazione 'SERVER.\r\n";
  // The directive table notice comes first of all, with no icon and the program's title.
  ASSERT_FALSE(rt.messages.empty());
  // rfind(prefix, 0) == 0 is a prefix test, so the notice is found whatever its closing sentence
  // is.
  const auto primo = std::find_if(rt.messages.begin(), rt.messages.end(), [&](const auto& m) {
    return m.text.rfind(direttive, 0) == 0;
  });
  ASSERT_NE(primo, rt.messages.end());
  // The first notice closes with "non sarà possibile utilizzare"; the later flag notice has the
  // same opening but a different closing sentence.
  EXPECT_EQ(primo->text,
            direttive + "Senza tale aggiornamento non sarà possibile utilizzare l'applicativo.");
  EXPECT_EQ(primo->title, forms::defaultTitle());
  EXPECT_EQ(primo->icon, forms::Icon::None);
  // Every message before the notice must carry none of the checks' titles, so no check speaks
  // before it.
  for (auto m = rt.messages.begin(); m != primo; ++m)
    EXPECT_EQ(titoli.count(m->title), 0u) << m->title;
  const auto& flag = conTitolo("Tabella Direttiva NON aggiornata");
  EXPECT_EQ(flag.text, direttive +
                           "Senza tale aggiornamento non è possibile garantire il corretto "
                           "funzionamento dell'applicativo.");
  EXPECT_EQ(flag.icon, forms::Icon::Information);
  const auto& tipi = conTitolo("Vordan controllo quote parte.");
  EXPECT_EQ(tipi.icon, forms::Icon::Information);
  // P5 is listed because activity 2 has type 'X', which directive 5-2008 does not admit.
  EXPECT_EQ(tipi.text,
            "E' stato effettuato un controllo sulle quote parte presenti nella base dati.\r\n"
            "Sono state individuate quote parte assegnate ad attività la cui tipologia non "
            "rientra tra quelle previste.\r\n"
            "Le pratiche interessate sono le seguenti:\r\n"
            " P5\r\n"
            "\r\n"
            "Occorre contattare l'assitenza tecnica riportando questo messaggio.");
  const auto& voci = conTitolo("Vordan controllo su quote parte importate.");
  EXPECT_EQ(voci.icon, forms::Icon::Information);
  // P5 appears again: its share on 'z' is outside the 5-2008 chart, which lists only 'q'.
  EXPECT_EQ(voci.text,
            "E' stato effettuato un controllo sulle quote parte presenti nella base dati.\r\n"
            "Sono state individuate quote parte assegnate a Voci di Spesa che non rientrano tra "
            "quelle previste nel PIANO dei CONTI.\r\n"
            "Ciò è dovuto ad un mancato controllo nel meccaniso delle IMPORTAZIONI.\r\n"
            "\r\n"
            "Le pratiche interessate sono le seguenti:\r\n"
            " P5\r\n"
            "\r\n"
            "Non è possibile modificare tali quote parte in quanto esse non risultano visibili "
            "nella sezione di gestione delle Quote Parte.\r\n"
            "\r\n"
            "Occorre seguire i seguenti passi (per ogni singola pratica):\r\n"
            "1) Effettuare la stampa delle quote parte, in modo da mantenerne traccia o, in "
            "alternativa,\r\n"
            "   esportare le quote parte, in modo da ottenere un file di testo di "
            "riferimento.\r\n"
            "2) Rimuovere tutte le quote parte collegate alla pratica utilizzando la funzione "
            "Svuota DB presente nel menù principale.\r\n"
            "3) Reimportare le quote parte dopo averle collegate alle voci di spesa previste del "
            "PIANO dei CONTI appropriato.\r\n"
            "Le voci di spesa previste sono quelle attive nella sezione 'Rilevazione Spese'.");
  // The flat-rate share of P6 is gone, the printed one of P7 stays; the 'c' share keeps its
  // item, the zero head-office share stays.
  EXPECT_EQ(valore("SELECT group_concat(IdAttivita) FROM GiustifCorsi WHERE AnnualitaCif = '0000'")
                .asString(),
            "4");
  // Answering No to the zero head-office question kept the zero share.
  EXPECT_EQ(valore("SELECT count(*) FROM GiustifSede WHERE QuotaParteEuro = 0").asInteger(), 1);
}

// A client that finds a grouped chart must not repair it: it reports and stops.
TEST_F(AvvioControlli, AClientMeetingAGroupedChartStopsAndChangesNothing) {
  ruoloClient();
  sottoVociRaggruppate(2);
  // avvia() returns false because the start ends on the anomaly instead of reaching the main
  // frame.
  EXPECT_FALSE(avvia());
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.back().text,
            "E' stata rilevata la presenza di record anomali nella tabella SottoVociSpesa .\r\n"
            "Per effettuare la correzione automatica è necessario avviare l'applicativo sulla "
            "postazione 'SERVER' in monoutenza.");
  // The grouped row is still the only row, so the client wrote nothing.
  EXPECT_EQ(sottoVoci(), "p1Raggruppata");
}

// A server restores the chart only when the saved copy has rows; with an empty copy it warns and
// carries on.
TEST_F(AvvioControlli, TheServerRestoresAGroupedChartOnlyFromACopyWithRows) {
  // The copy is empty, so the server can only warn, and the start still succeeds.
  sottoVociRaggruppate(0);
  ASSERT_TRUE(avvia());
  const auto avviso = std::find_if(rt.messages.begin(), rt.messages.end(), [](const auto& m) {
    return m.text.rfind("E' stata rilevata la presenza di record anomali nella tabella "
                        "SottoVociSpesa .\r\nLa correzione automatica non è possibile",
                        0) == 0;
  });
  EXPECT_NE(avviso, rt.messages.end());
  EXPECT_EQ(sottoVoci(), "p1Raggruppata");

  // The record is cleared so that the check below sees only the second start's messages.
  rt.clearRecord();
  esegui("INSERT INTO SottoVociSpesaOriginale (CodVoceSpesa, CodSottoVoceSpesa, Descrizione,"
         " AssocVoceSpesa) VALUES ('a', 1, 'Docenza', 'p'), ('a', 2, 'Tutor', 'p')");
  ASSERT_TRUE(avvia());
  // The grouped row has been replaced by the two rows of the saved copy.
  EXPECT_EQ(sottoVoci(), "a1Docenza;a2Tutor");
  // After the restore, no message of the start names the table again.
  for (const auto& m : rt.messages) EXPECT_EQ(m.text.find("SottoVociSpesa"), std::string::npos);
}

TEST_F(AvvioControlli, IncoherentCIFSharesEndTheStartWithTheirList) {
  // Dossier P1 chose ForfaitCIF 'N', yet it has a share on the flat-rate document '0000' for the
  // indirect-cost item 'q': this mismatch is the incoherence the start stops on.
  esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
         " VALUES ('P1', 5, '2008', 'N')");
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
         " TipoGiustif) VALUES ('A', 123, '000000', '0000', 1)");
  attivita(1, "P1", 5, "2008");
  quota("000000", "0000", 1, "q");

  EXPECT_FALSE(avvia());
  ASSERT_GE(rt.messages.size(), 2u);
  // The list of dossiers is the second-to-last message, because the closing notice is always last.
  const auto& elenco = rt.messages[rt.messages.size() - 2];
  EXPECT_EQ(elenco.title, "Controllo coerenza pratiche e quote parte CIF.");
  EXPECT_EQ(elenco.text,
            "E' stata rilevata una situazione anomala per le quote parte relative ai Costi "
            "Indiretti di funzionamento.\r\n"
            "Per le seguenti pratiche esistono quote parte non coerenti con la tipologia di "
            "gestione scelta.\r\n"
            "E' stato creato il file \r\n" +
                (cartella / "ElencoPraticheAnomaliaQQPPcif.txt").string() +
                "\r\ncontenente tale elenco");
  EXPECT_EQ(rt.messages.back().title, "Chiusura applicazione");
  EXPECT_TRUE(fs::exists(cartella / "ElencoPraticheAnomaliaQQPPcif.txt"));
  // The incoherent share is only reported, never deleted: GiustifCorsi still holds its single row.
  EXPECT_EQ(valore("SELECT count(*) FROM GiustifCorsi").asInteger(), 1);
}

}  // namespace
}  // namespace vordan::testing
