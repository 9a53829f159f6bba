// The start-up checks of the directive table and of the chart of expense items, and the
// whole sequence of start-up checks on a clean database.
#include <gtest/gtest.h>

#include "maintenance/controlli_avvio.h"
#include "maintenance/controlli_sede_cif.h"
#include "maintenance/quote_cif_forfait.h"
#include "platform/db/errors.h"
#include "test_controlli_prova.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using forms::Icon;
namespace m = maintenance;

class ControlliAvvio : public ControlliProva {};

TEST_F(ControlliAvvio, DirectiveTableChecksCountOnlyWhatTheyMean) {
  // Directive 1: one row with an empty list passes, two do not; Null is not counted.
  direttiva(1, "2001", std::string(""));
  direttiva(1, "2002", Variant(Null{}));
  direttiva(2, "2002", std::string(""));
  EXPECT_TRUE(m::ControllaTipoAttRendiconto(connessione()));
  EXPECT_TRUE(m::ControllaFlagForfaitCIF(connessione()));
  direttiva(1, "2003", std::string(""));
  EXPECT_FALSE(m::ControllaTipoAttRendiconto(connessione()));

  // A flag Null or empty on any row fails the flat-rate check.
  for (const Variant& flag : {Variant(Null{}), Variant(std::string(""))}) {
    SCOPED_TRACE(flag.isNull() ? "Null" : "empty");
    direttiva(9, "2010", std::string("C"), flag);
    EXPECT_FALSE(m::ControllaFlagForfaitCIF(connessione()));
    esegui("DELETE FROM Direttiva WHERE CodDiret = 9");
  }
  EXPECT_TRUE(rt.messages.empty());
}

// P1: every share on an admitted type; P2: shares on a type its directive does not admit,
// also under a second directive (listed once); P3: a directive that admits no type (not
// judged); P4: a directive without a row (its failed read is reported, the dossier not
// judged). P2 meets a directive without a row too, after it was listed: that read fails
// and is reported as well.
TEST_F(ControlliAvvio, ActivityTypesListEachAnomalousDossierOnce) {
  direttiva(5, "2008", std::string("CP"));
  direttiva(6, "2008", std::string(""));
  attivita(1, "P1", 5, "2008", "P");
  attivita(2, "P2", 5, "2008", "C");
  attivita(3, "P2", 5, "2008", "X");
  attivita(4, "P3", 6, "2008", "X");
  attivita(5, "P4", 7, "2008", "X");
  direttiva(8, "2009", std::string("C"));
  attivita(6, "P2", 8, "2009", "X");
  attivita(7, "P2", 7, "2010", "X");
  documento("000001", "9999");
  for (long id = 1; id <= 7; ++id) quota({.idAttivita = id});
  quota({.idAttivita = 3, .voce = "b"});

  EXPECT_EQ(m::ControllaTipiAttivitaQuote(connessione()), " P2");

  ASSERT_EQ(rt.messages.size(), 2u);  // 7-2008 (P4) and 7-2010 (P2)
  for (const auto& messaggio : rt.messages) {
    EXPECT_EQ(messaggio.text.rfind(std::to_string(db::errors::NoCurrentRecord) + " - ", 0), 0u)
        << messaggio.text;
  }
  EXPECT_EQ(m::LeggiTipoAttRendicontoDirettiva(connessione(), 5, "2008"),
            (std::vector<std::string>{"C", "P"}));
}

// A dossier is judged on the shares of all its activities, whatever their directive, year
// or operator, its number and the values compared without regard to case; shares without a
// value and activities without shares count for nothing.
TEST_F(ControlliAvvio, DossiersAreJudgedOnAllTheirShares) {
  direttiva(5, "2008", std::string("CP"));
  direttiva(8, "2009", std::string("C"));
  const struct {
    long id;
    const char* pratica;
    int codDiret;
    const char* anno;
    Variant tipo;
    const char* operatore;  // of its share, "" for none
  } casi[] = {
      {1, "Pa", 5, "2008", std::string("p"), "A"},   // admitted, in other case
      {2, "Pb", 5, "2008", std::string("C"), "A"},   // admitted under 5-2008 ...
      {3, "Pb", 8, "2009", std::string("P"), "A"},   // ... not under 8-2009: listed there
      {4, "Pc", 5, "2008", std::string("C"), "A"},   // one dossier in two cases: judged on
      {5, "pc", 8, "2009", std::string("X"), "A"},   // both, listed as each is written
      {6, "Pd", 5, "2008", Variant(Null{}), "A"},    // no type: never outside the list
      {7, "Pe", 5, "2008", std::string("C"), "A"},
      {8, "Pe", 5, "2008", std::string("Z"), "B"},   // another operator's share counts
      {9, "Pf", 5, "2008", std::string("C"), "A"},
      {10, "Pf", 5, "2008", std::string("Z"), ""},   // no share: not judged
  };
  documento("000001", "9999");
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
         " TipoGiustif) VALUES ('B', 456, '000001', '9999', 1)");
  for (const auto& c : casi) {
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, CodDiret, AnnGest,"
           " TipoAttivita) VALUES (?1, 'A', 123, ?2, ?3, ?4, ?5)",
           {c.id, std::string(c.pratica), c.codDiret, std::string(c.anno), c.tipo});
    if (*c.operatore)
      esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
             " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES"
             " (?1, ?2, '000001', '9999', ?3, 'a', 1, 10)",
             {std::string(c.operatore), *c.operatore == 'A' ? 123 : 456, c.id});
  }
  EXPECT_EQ(m::ControllaTipiAttivitaQuote(connessione()), " Pc, Pe, Pb, pc");

  // The items: a dossier listed for a year after 2006 on a share of an earlier year, though
  // its own year admits that item.
  esegui("INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
         " CostoIndirettoFunzionamento) VALUES (5, '2008', 'a', 'N'), (5, '2005', 'z', 'N')");
  attivita(20, "Q1", 5, "2008");
  attivita(21, "Q1", 5, "2005");
  attivita(22, "Q2", 5, "2005");
  quota({.idAttivita = 20, .voce = "A"});
  quota({.idAttivita = 21, .voce = "z"});
  quota({.idAttivita = 22, .voce = "y"});  // 2005 alone is never judged
  esegui("DELETE FROM GiustifCorsi WHERE IdAttivita < 20");
  EXPECT_EQ(m::ControllaVociSpesaQuote(connessione()), " Q1");
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlliAvvio, ExpenseItemsJudgeOnlyYearsAfter2006AndNothingUnderDebug) {
  esegui("INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
         " CostoIndirettoFunzionamento) VALUES (5, '2008', 'a', 'N'), (5, '2008', 'b', 'N'),"
         " (5, '2006', 'a', 'N')");
  attivita(1, "P1", 5, "2008");   // items a and b: admitted
  attivita(2, "P2", 5, "2008");   // item z: not admitted
  attivita(3, "P3", 5, "2006");   // item z, but 2006 is never judged
  attivita(4, "P4", 8, "2008");   // a directive without items: not judged
  attivita(5, "P5", 5, "2008");   // item z
  documento("000001", "9999");
  quota({.idAttivita = 1, .voce = "a"});
  quota({.idAttivita = 1, .voce = "B"});  // items compare as text does, without case
  quota({.idAttivita = 2, .voce = "z"});
  quota({.idAttivita = 3, .voce = "z"});
  quota({.idAttivita = 4, .voce = "z"});
  quota({.idAttivita = 5, .voce = "z"});

  EXPECT_EQ(m::ControllaVociSpesaQuote(connessione()), " P2, P5");
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(m::LeggiVociSpesaDirettiva(connessione(), 8, "2008"), std::vector<std::string>{});

  stato().gRigaComando = "DEBUG";
  EXPECT_EQ(m::ControllaVociSpesaQuote(connessione()), "");
}

TEST_F(ControlliAvvio, TheChartOf46Of2005ChangesOnlyWithoutSharesOnItsOldItems) {
  esegui("INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
         " CostoIndirettoFunzionamento) VALUES (46, '2005', 'a', 'N'), (46, '2005', 'e', 'N'),"
         " (46, '2005', 'f', 'N'), (46, '2006', 'a', 'N')");
  attivita(1, "P1", 46, "2005");
  documento("000001", "9999");
  quota({.idAttivita = 1, .voce = "c"});

  m::ControllaPianoDeiConti2005(connessione());
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Aggiornamento Piano dei Conti.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(rt.messages[0].text,
            "Attenzione: nella base dati di Vordan sono state inserite quote parte su voci di "
            "spesa ora non piu' previste.\r\n"
            "Per la direttiva 46-2005 il piano dei conti è infatti variato.\r\n"
            "Le voci di spesa 'c', 'd' ed 'e' sono state sostituite da 'f', 'g', 'h', 'i' ed "
            "'l'.\r\n"
            "Queste quote parte devono essere 'spostate' sulle corrispondenti nuove voci.\r\n"
            "Sino a quando i dati non verranno corretti non potrà essere garantito il corretto\r\n"
            "funzionamento di Vordan ed TM5800 nell'ambito della gestione della direttiva "
            "46-2005.");
  const std::string voci =
      "SELECT CodDocumento || '-' || AnnoGestione || CodVoceSpesa FROM VociSpesaDirettiva ORDER BY 1";
  EXPECT_EQ(righe(voci), (Righe{{"46-2005a"}, {"46-2005e"}, {"46-2005f"}, {"46-2006a"}}));

  rt.clearRecord();
  esegui("UPDATE GiustifCorsi SET CodVoceSpesa = 'f'");
  m::ControllaPianoDeiConti2005(connessione());
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(righe(voci), (Righe{{"46-2005f"}, {"46-2006a"}}));
}

TEST_F(ControlliAvvio, SubItemCodesAreLowerCasedAndAGroupedChartIsFound) {
  esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, AssocVoceSpesa)"
         " VALUES ('A', 1, 'p'), ('b', 2, ''), ('C', 3, NULL)");
  EXPECT_FALSE(m::ControllaAssocVoceSpesa(connessione()));
  m::CorreggiMinuscoleSottoVoci(connessione());
  EXPECT_EQ(righe("SELECT CodVoceSpesa FROM SottoVociSpesa ORDER BY CodSottoVoceSpesa"),
            (Righe{{"a"}, {"b"}, {"c"}}));

  // A row grouped under its own item marks an interrupted grouped print.
  esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, AssocVoceSpesa)"
         " VALUES ('p', 4, 'p')");
  EXPECT_TRUE(m::ControllaAssocVoceSpesa(connessione()));
}

// The chart is restored from its saved copy in one unit, and never from a copy that is
// missing or empty: that would leave the chart empty.
TEST_F(ControlliAvvio, TheChartIsRestoredOnlyFromASavedCopyThatHoldsRows) {
  esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione, AssocVoceSpesa)"
         " VALUES ('p', 1, 'Raggruppata', 'p')");
  const std::string chart = "SELECT CodVoceSpesa, CodSottoVoceSpesa, Descrizione FROM SottoVociSpesa";
  const auto ripristinoRifiutato = [&] {
    EXPECT_FALSE(m::CopiaSottoVociDisponibile(connessione()));
    connessione().close();
    ConnettiDB("DAO");
    EXPECT_THROW(m::RipristinaSottoVociSpesa(), std::exception);
    EXPECT_EQ(database::prova::righe(databaseDAO(), chart), (Righe{{"p", "1", "Raggruppata"}}));
    databaseDAO().close();
    ConnettiDB("ADO");
  };
  {
    SCOPED_TRACE("no saved copy");
    ripristinoRifiutato();
  }
  esegui("CREATE TABLE SottoVociSpesaOriginale AS SELECT * FROM SottoVociSpesa WHERE 0");
  {
    SCOPED_TRACE("an empty saved copy");
    ripristinoRifiutato();
  }
  esegui("INSERT INTO SottoVociSpesaOriginale (CodVoceSpesa, CodSottoVoceSpesa, Descrizione,"
         " AssocVoceSpesa) VALUES ('a', 1, 'Docenza', 'p'), ('a', 2, 'Tutor', 'p')");
  EXPECT_TRUE(m::CopiaSottoVociDisponibile(connessione()));
  connessione().close();
  ConnettiDB("DAO");
  m::RipristinaSottoVociSpesa();
  EXPECT_EQ(database::prova::righe(databaseDAO(), chart + " ORDER BY 2"),
            (Righe{{"a", "1", "Docenza"}, {"a", "2", "Tutor"}}));
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(ControlliAvvio, TheFlatRateFlagOfDirective4Of2013IsForcedToN) {
  direttiva(4, "2013", std::string("C"), std::string("S"));
  direttiva(4, "2014", std::string("C"), std::string("S"));
  m::CorreggiFlagCIF_4_2013(connessione());
  EXPECT_EQ(righe("SELECT AnnGest, FlagForfaitCIF FROM Direttiva ORDER BY 1"),
            (Righe{{"2013", "N"}, {"2014", "S"}}));
}

// Every check and correction of the start-up, in the start-up's order, on a database with
// nothing to find: no message, no file, no change.
TEST_F(ControlliAvvio, ACleanDatabasePassesEveryCheckSilently) {
  direttiva(5, "2008", std::string("C"));
  esegui("INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
         " CostoIndirettoFunzionamento) VALUES (5, '2008', 'a', 'N'), (5, '2008', 'q', 'S')");
  esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, AssocVoceSpesa)"
         " VALUES ('a', 1, ''), ('q', 31, '')");
  esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
         " VALUES ('P1', 5, '2008', 'S')");
  attivita(1, "P1", 5, "2008", "C", 4, std::string("S"));
  documento("000001", "9999");
  documento("000000", "0000");
  esegui("UPDATE ElencoGiustif SET PartnerDenom = ''");
  esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
         " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('A', 123, '000001', 'q', 31, 5, '2008')");
  quota({.idAttivita = 1, .voce = "a"});
  quota({.progr = "000000", .annualita = "0000", .voce = "q", .sottoVoce = 31});
  const auto tabelle = [] {
    Righe tutte;
    for (const char* t : {"Direttiva", "VociSpesaDirettiva", "SottoVociSpesa", "ElencoGiustif",
                          "GiustifSede", "GiustifCorsi", "Corsi"}) {
      const Righe r = righe(std::string("SELECT * FROM ") + t + " ORDER BY 1, 2, 3, 4");
      tutte.insert(tutte.end(), r.begin(), r.end());
    }
    return tutte;
  };
  const Righe prima = tabelle();

  // While the database opens.
  EXPECT_TRUE(m::ControllaTipoAttRendiconto(connessione()));
  m::ControllaQuoteSedeZero(connessione());
  m::ControllaPianoDeiConti2005(connessione());
  m::ControllaSedeOrganismoAnomali(connessione());
  EXPECT_FALSE(m::ControllaAssocVoceSpesa(connessione()));
  m::CorreggiPartnerDenomNull(connessione());
  EXPECT_EQ(m::ControllaAnomalieQuoteCIF(), "");
  EXPECT_TRUE(m::ControllaFlagForfaitCIF(connessione()));
  m::CorreggiVoceQuoteCIF(connessione());
  m::CorreggiFlagCIF_4_2013(connessione());
  // Once the working dossier is known.
  EXPECT_EQ(m::ControllaTipiAttivitaQuote(connessione()), "");
  EXPECT_EQ(m::ControllaVociSpesaQuote(connessione()), "");
  m::CorreggiMinuscoleSottoVoci(connessione());
  m::RimuoviQuoteCIFNonCertificate();
  m::ElencaPraticheDaSbloccare(connessione());

  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(fileScritti().empty());
  ASSERT_TRUE(connessione().isOpen());
  EXPECT_EQ(connessione().mode(), db::Mode::Shared);
  EXPECT_EQ(tabelle(), prima);
}

}  // namespace
}  // namespace vordan::testing
