// The CIF pool of a year and the flat-rate CIF document, on a freshly created database:
// what the rows hold after each routine, and the questions asked about CIF shares.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "cif/documenti_cif.h"
#include "cif/quote_cif.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/text/clock.h"
#include "platform/text/runtime_error.h"
#include "temp_folder.h"

namespace vordan {
namespace {

// Only called with valid calendar dates, so the result of `Date::fromParts` is dereferenced
// without a check.
Date data(int anno, int mese, int giorno) { return *Date::fromParts(anno, mese, giorno); }
// The same day BaseCIF pins the clock to, so flat-rate documents "paid today" are compared against
// this date.
const Date kOggi = data(2024, 6, 15);

// A fresh current database behind the daily connection, operator A/123, today pinned.
struct BaseCIF {
  // Declared as the only member, so it exists before the constructor body copies the database into
  // it and outlives the destructor body that closes the connection.
  testing::TempFolder cartella;
  // Each case builds its own BaseCIF, so every case starts from reset global state and a fresh
  // copy of the current database.
  BaseCIF() {
    resetStato();
    database::prova::copiaBaseDatiCorrente(cartella / "Quinterell.mdb");
    connessione().open(cartella / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
    // Group "A" and operator 123 are what the insert helpers below hard-code, so rows the routines
    // create "for the current operator" match the ones the tests add.
    stato().gGrupOpe = "A";
    stato().gOperatore = "123";
    // Pinned to 2024-06-15 10:30, so any routine that stamps today's date writes kOggi.
    text::setClock([] { return *Date::fromParts(2024, 6, 15, 10, 30); });
  }
  ~BaseCIF() {
    // The clock is handed an empty function before the connection closes, ending this case's pin
    // along with its BaseCIF.
    text::setClock({});
    connessione().close();
  }
};

// Parameters bind by position to ?1, ?2 and so on; a placeholder may repeat, as ?6 does in
// documentoCIF.
void esegui(const std::string& sql, const std::vector<Variant>& parametri = {}) {
  connessione().execute(sql, parametri);
}

// An ordinary document (AnnualitaCif "9999") of type `tipo`.
void documento(const std::string& progr, int tipo, const Variant& quietanza = Null{},
               const std::string& grupOpe = "A", long operatore = 123) {
  // TipoGiustif drives the pool's sign: in the first pool case, type 1 counts as an invoice (+)
  // and type 4 as a credit note (−). A row is keyed by group, operator, number and year, so
  // another operator's "000001" is a separate document.
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " TipoGiustif, Descrizione, DataQuietanza) VALUES (?1, ?2, ?3, '9999', ?4, 'doc', ?5)",
      {grupOpe, operatore, progr, tipo, quietanza});
}

// A CIF pseudo-document as an earlier run or another installation left it.
struct DocumentoCIFPreesistente {
  // "0000" marks the flat-rate document, and a four-digit year marks that year's pool.
  std::string anno;
  std::string grupOpe = "A";
  long operatore = 123;
  std::string descrizione = "Insieme vecchio";
  Variant quietanza = Null{};
  // Bound as ?6 to all ten amount columns, euro and lire alike, so a row read back shows this
  // value as both total and remainder; Null makes CalcolaImportoCIFSede raise InvalidUseOfNull.
  Variant importiEuro = 9.0;  // every amount column
  // Together with the fixed fiscal code, this gives the routines partner data to blank; every test
  // expects both partner columns to be "" afterwards.
  std::string partner = "Partner Srl";
};

// ProgrGiustificativo '000000' is the CIF pseudo-document. No TipoGiustif is written, so senzaTipo
// checks that the routines leave it Null.
void documentoCIF(const DocumentoCIFPreesistente& d) {
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " Descrizione, DataQuietanza, ImponibileTotEuro, ImponibileTot, IVATotEuro, IVATot,"
      " AltriOneriEuro, AltriOneri, ImportoTotaleEuro, ImportoTotale, ImportoParzialeEuro,"
      " ImportoParziale, PartnerCodFiscale, PartnerDenom)"
      " VALUES (?1, ?2, '000000', ?3, ?4, ?5, ?6, ?6, ?6, ?6, ?6, ?6, ?6, ?6, ?6, ?6,"
      " 'PRTCDF00A01V501X', ?7)",
      {d.grupOpe, d.operatore, d.anno, d.descrizione, d.quietanza, d.importiEuro, d.partner});
}

// A head-office share of document `progr`. Its AnnualitaCif decides which year's pool it feeds,
// and the document's type and payment date decide its sign and whether it counts toward the pool's
// date.
void quotaSede(const std::string& progr, const std::string& anno, double euro,
               int sottoVoce = 1) {
  esegui(
      "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
      " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('A', 123, ?1, 'e', ?2, ?3, ?4)",
      {progr, sottoVoce, euro, anno});
}

// Links an activity to a dossier. Activities that never pass through here, such as 12 and 13,
// belong to no dossier.
void corso(long idAttivita, const std::string& numPratica) {
  esegui("INSERT INTO Corsi (IdAttivita, NumPratica) VALUES (?1, ?2)", {idAttivita, numPratica});
}

// A cost share of operator A/123 on an activity; its document is created when missing.
// Activities 10 and 11 of dossier P1, activity 20 of dossier P2.
void dueDossier() {
  corso(10, "P1");
  corso(11, "P1");
  corso(20, "P2");
}

// The first insert adds the parent document only if none exists with the same operator, number and
// year. Repeated shares in one year therefore reuse a single document, and a pool row made earlier
// by documentoCIF is never doubled.
void quota(long idAttivita, const std::string& anno, double euro,
           const Variant& consuntivo = Null{}, const std::string& progr = "000000") {
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " Descrizione) SELECT 'A', 123, ?1, ?2, 'doc' WHERE NOT EXISTS (SELECT 1 FROM"
      " ElencoGiustif WHERE GrupOpe = 'A' AND Operatore = 123 AND ProgrGiustificativo = ?1"
      " AND AnnualitaCif = ?2)",
      {progr, anno});
  // Sub-voice 31 is fixed. `consuntivo` goes into ConsuntivoStampato; "S" is what the
  // "…Consuntivo" existence questions detect.
  esegui(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
      " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif, ConsuntivoStampato)"
      " VALUES ('A', 123, ?1, ?2, 'e', 31, ?3, ?4, ?5)",
      {progr, idAttivita, euro, anno, consuntivo});
}

struct DocumentoLetto {
  std::string grupOpe;
  long long operatore = 0;
  std::string descrizione;
  bool senzaTipo = false;
  Variant quietanza;
  double totaleEuro = 0, totaleLire = 0, rimanenteEuro = 0, rimanenteLire = 0;
  // Absolute values are summed so that positive and negative amounts cannot cancel out to a false
  // 0.
  double altriImporti = 0;  // the six amount columns the CIF documents keep at 0
  Variant partnerCodFiscale, partnerDenom;
};

// SQL Null reads as 0, so unfilled amount columns compare as zero.
double numero(const Variant& v) { return v.isNull() ? 0.0 : v.number(); }

// The "000000" rows of a year, in the order they were added.
std::vector<DocumentoLetto> documentiCIF(const std::string& anno) {
  // Only '000000' rows of the year are read. Ordering by rowid returns them in insertion order,
  // which the two-operator flat-rate case relies on.
  auto s = connessione().prepare(
      "SELECT GrupOpe, Operatore, Descrizione, TipoGiustif IS NULL, DataQuietanza,"
      " ImportoTotaleEuro, ImportoTotale, ImportoParzialeEuro, ImportoParziale,"
      " abs(ImponibileTotEuro) + abs(ImponibileTot) + abs(IVATotEuro) + abs(IVATot)"
      "  + abs(AltriOneriEuro) + abs(AltriOneri),"
      " PartnerCodFiscale, PartnerDenom"
      " FROM ElencoGiustif WHERE ProgrGiustificativo = '000000' AND AnnualitaCif = ?1"
      " ORDER BY rowid");
  s.bindAll({anno});
  std::vector<DocumentoLetto> letti;
  while (s.step()) {
    DocumentoLetto d;
    d.grupOpe = s.column(0).asString();
    d.operatore = s.column(1).asInteger();
    d.descrizione = s.column(2).asString();
    // Column 3 is the 0/1 result of `TipoGiustif IS NULL`.
    d.senzaTipo = s.column(3).number() != 0;
    d.quietanza = s.column(4);
    d.totaleEuro = numero(s.column(5));
    d.totaleLire = numero(s.column(6));
    d.rimanenteEuro = numero(s.column(7));
    d.rimanenteLire = numero(s.column(8));
    d.altriImporti = numero(s.column(9));
    d.partnerCodFiscale = s.column(10);
    d.partnerDenom = s.column(11);
    letti.push_back(d);
  }
  return letti;
}

// Every value of the rows a query gives, for comparing before and after.
std::vector<std::vector<Variant>> istantanea(const std::string& sql) {
  // Keeps every column of every row, so equal snapshots before and after a call show that the call
  // wrote nothing the query covers.
  auto s = connessione().prepare(sql);
  std::vector<std::vector<Variant>> valori;
  while (s.step()) {
    valori.emplace_back();
    for (int i = 0; i < s.columnCount(); ++i) valori.back().push_back(s.column(i));
  }
  return valori;
}

auto tuttoElencoGiustif() { return istantanea("SELECT * FROM ElencoGiustif ORDER BY rowid"); }

// Half a cent, because lire are kept to 2 decimals. Each lire figure is the euro figure times
// 1936.27: for example, 800.00 gives 1549016.00.
constexpr double kCentesimo = 0.005;

// ---------------------------------------------------------------------------------------
// The pool of a year

struct CasoInsieme {
  const char* nome;
  std::function<void()> prepara;
  // The pool row of 2006 afterwards.
  std::string grupOpe;
  long long operatore;
  std::string descrizione;
  Variant quietanza;
  double totaleEuro, totaleLire, rimanenteEuro, rimanenteLire;
};

// Case 1 traced: total = 1000 − 200 = 800, remainder = 800 − 120 − 180 = 500, and the date is the
// latest payment date, 2006-05-20. Case 2: 250.10 + 100 = 350.10; only 000003 is paid, so the date
// is 2006-01-31; operator 456's credit note does not subtract.
TEST(InsiemeCIF, SiRiscriveDalleQuoteDiSedeEDalleQuoteCIFDellAnno) {
  const std::vector<CasoInsieme> casi = {
      {"fattura meno nota di credito meno quote CIF; la riga tiene operatore e descrizione",
       [] {
         documentoCIF({.anno = "2006"});
         documento("000001", 1, data(2006, 3, 10));
         documento("000002", 4, data(2006, 5, 20));
         quotaSede("000001", "2006", 1000.00);
         quotaSede("000002", "2006", 200.00);
         quota(10, "2006", 120.00);
         quota(11, "2006", 180.00);
         // Other years and ordinary documents do not count.
         quotaSede("000001", "2007", 5000.00);
         quota(12, "2007", 70.00);
         quota(13, "9999", 40.00, Null{}, "000001");
         // Set after setup, so the existing row keeping 123 shows that the rewrite does not
         // reassign it.
         stato().gOperatore = "999";  // a later operator does not take the row over
       },
       "A", 123, "Insieme vecchio", data(2006, 5, 20), 800.00, 1549016.00, 500.00, 968135.00},
      {"riga mancante: creata per l'operatore corrente; le quote si legano al proprio operatore",
       [] {
         documento("000001", 1);
         documento("000003", 1, data(2006, 1, 31));
         // The same number for another operator is another document (a credit note).
         documento("000001", 4, data(2006, 12, 31), "A", 456);
         quotaSede("000001", "2006", 250.10);
         quotaSede("000003", "2006", 100.00);
       },
       "A", 123, "Insieme dei C.I.F. 2006", data(2006, 1, 31), 350.10, 677888.13, 350.10,
       677888.13},
      {"anno senza quote di sede: totale 0, nessuna data, rimanente negativo",
       [] {
         // The old 2001 date is cleared because no paid document of 2006 remains, and 0 − 300
         // leaves a negative remainder.
         documentoCIF({.anno = "2006", .quietanza = data(2001, 1, 1)});
         quota(10, "2006", 300.00);
       },
       "A", 123, "Insieme vecchio", Null{}, 0.0, 0.0, -300.00, -580881.00},
      {"documenti non pagati: contano negli importi, non nella data",
       [] {
         documentoCIF({.anno = "2006", .quietanza = data(2001, 1, 1)});
         documento("000001", 1);
         documento("000002", 4);
         quotaSede("000001", "2006", 10.00);
         quotaSede("000002", "2006", 30.00);
       },
       "A", 123, "Insieme vecchio", Null{}, -20.00, -38725.40, -20.00, -38725.40},
      {"lire a 2 decimali, la metà esatta al pari",
       [] {
         documento("000001", 1, data(2006, 2, 1));
         // 1.50 × 1936.27 = 2904.405, which rounds half to even to 2904.40.
         quotaSede("000001", "2006", 1.50);  // 2904.405 lire
       },
       "A", 123, "Insieme dei C.I.F. 2006", data(2006, 2, 1), 1.50, 2904.40, 1.50, 2904.40},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    BaseCIF base;
    caso.prepara();

    RicalcolaCIFSede("2006");

    const auto letti = documentiCIF("2006");
    // An ASSERT inside this loop returns from the whole test, so later cases do not run once a
    // case lacks its single row.
    ASSERT_EQ(letti.size(), 1u);
    const auto& d = letti[0];
    EXPECT_EQ(d.grupOpe, caso.grupOpe);
    EXPECT_EQ(d.operatore, caso.operatore);
    EXPECT_EQ(d.descrizione, caso.descrizione);
    EXPECT_TRUE(d.senzaTipo);
    EXPECT_EQ(d.quietanza, caso.quietanza);
    EXPECT_NEAR(d.totaleEuro, caso.totaleEuro, kCentesimo);
    EXPECT_NEAR(d.totaleLire, caso.totaleLire, kCentesimo);
    EXPECT_NEAR(d.rimanenteEuro, caso.rimanenteEuro, kCentesimo);
    EXPECT_NEAR(d.rimanenteLire, caso.rimanenteLire, kCentesimo);
    EXPECT_EQ(d.altriImporti, 0.0);
    // Blanked to empty strings, not Null.
    EXPECT_EQ(d.partnerCodFiscale, Variant(""));
    EXPECT_EQ(d.partnerDenom, Variant(""));
  }
}

struct CasoSenzaScritture {
  const char* nome;
  std::string anno;
  std::function<void()> prepara;
};

// The flat-rate year "0000", an empty year and a year without documents all leave ElencoGiustif
// identical, row for row.
TEST(InsiemeCIF, AnnoForfaitAnnoVuotoEArchivioVuotoNonScrivonoNulla) {
  const std::vector<CasoSenzaScritture> casi = {
      {"anno forfait", "0000",
       [] {
         documentoCIF({.anno = "0000", .descrizione = "Forfait"});
         documento("000001", 1, data(2006, 3, 10));
         quotaSede("000001", "0000", 1000.00);
       }},
      {"nessun documento", "2006", [] { quotaSede("000001", "2006", 1000.00); }},
      {"nessun anno scelto", "",
       [] {
         documento("000001", 1, data(2006, 3, 10));
         quotaSede("000001", "", 1000.00);
       }},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    BaseCIF base;
    caso.prepara();
    const auto prima = tuttoElencoGiustif();

    RicalcolaCIFSede(caso.anno);

    EXPECT_EQ(tuttoElencoGiustif(), prima);
  }
}

TEST(InsiemeCIF, UnImportoFuoriMisuraEErrore6ELaRigaRestaComEra) {
  BaseCIF base;
  documentoCIF({.anno = "2006"});
  documento("000001", 1, data(2006, 3, 10));
  // 1e306 × 1936.27 exceeds the largest double (about 1.8e308), so only the lire conversion
  // overflows.
  quotaSede("000001", "2006", 1e306);  // fits a Double in euro, not in lire
  const auto prima = tuttoElencoGiustif();

  try {
    RicalcolaCIFSede("2006");
    FAIL() << "nessun errore";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), errors::Overflow);
  }
  // The unchanged snapshot shows that the overflow leaves no half-written pool row.
  EXPECT_EQ(tuttoElencoGiustif(), prima);
}

// ---------------------------------------------------------------------------------------
// The amount left in the pool of the selected year

struct CasoImporto {
  const char* nome;
  std::function<void()> prepara;
  double atteso;
  long errore;              // 0: none expected
  std::size_t righeInsieme;  // pool rows of 2006 afterwards
};

TEST(InsiemeCIF, ImportoRimanenteDellAnnoScelto) {
  const std::vector<CasoImporto> casi = {
      {"riga presente: l'importo registrato, senza ricalcolo",
       [] {
         // The stored 123.45 is returned even though the 2006 shares would give 1000, proving that
         // no recalculation happens when the row exists.
         documentoCIF({.anno = "2006", .importiEuro = 123.45});
         documento("000001", 1);
         quotaSede("000001", "2006", 1000.00);
       },
       123.45, 0, 1},
      // A new year answers what its new pool holds, not 0.
      {"riga mancante: creata, e l'importo è il suo",
       [] {
         documento("000001", 1);
         quotaSede("000001", "2006", 500.00);
       },
       500.00, 0, 1},
      {"nessun documento: nessuna riga, 0", [] {}, 0.0, 0, 0},
      {"importo Null nella riga", [] { documentoCIF({.anno = "2006", .importiEuro = Null{}}); },
       0.0, errors::InvalidUseOfNull, 1},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    BaseCIF base;
    // Set before `prepara`; CalcolaImportoCIFSede reads the year from here.
    stato().gAnnualitaCIF = "2006";
    caso.prepara();

    if (caso.errore) {
      try {
        CalcolaImportoCIFSede();
        // ADD_FAILURE, not FAIL, so the row-count check below still runs for this case.
        ADD_FAILURE() << "nessun errore";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), caso.errore);
      }
    } else {
      EXPECT_NEAR(CalcolaImportoCIFSede(), caso.atteso, kCentesimo);
    }
    // A missing pool row is created as a side effect (1), but not when there is no document at all
    // (0).
    EXPECT_EQ(documentiCIF("2006").size(), caso.righeInsieme);
  }
}

// ---------------------------------------------------------------------------------------
// The flat-rate document

struct ForfaitAtteso {
  std::string grupOpe;
  long long operatore;
  std::string descrizione;
  Date quietanza;
  double importiEuro;
};

struct CasoForfait {
  const char* nome;
  std::function<void()> prepara;
  std::vector<ForfaitAtteso> attesi;
};

TEST(ForfaitCIF, CreatoSeMancaCompletatoSeCe) {
  const std::string descrizione = "Costi Indiretti di Funzionamento a Forfait";
  const std::vector<CasoForfait> casi = {
      {"mancante: creato per l'operatore corrente, pagato oggi, importi a 0", [] {},
       {{"A", 123, descrizione, kOggi, 0.0}}},
      {"presente senza data: data di oggi, dati del partner vuoti, importi intatti",
       [] { documentoCIF({.anno = "0000", .grupOpe = "B", .operatore = 456, .descrizione = "F"}); },
       {{"B", 456, "F", kOggi, 9.0}}},
      {"presente con data: la data resta",
       [] { documentoCIF({.anno = "0000", .descrizione = "F", .quietanza = data(2003, 2, 1)}); },
       {{"A", 123, "F", data(2003, 2, 1), 9.0}}},
      // Two operators' documents, one the current operator's: both completed, no third.
      {"due operatori: completati entrambi, nessun doppione",
       [] {
         documentoCIF({.anno = "0000", .grupOpe = "B", .operatore = 456, .descrizione = "F"});
         documentoCIF({.anno = "0000", .descrizione = "F", .quietanza = data(2003, 2, 1)});
       },
       {{"B", 456, "F", kOggi, 9.0}, {"A", 123, "F", data(2003, 2, 1), 9.0}}},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    BaseCIF base;
    // A pool with partner data and no date, which the flat-rate routine must not touch.
    documentoCIF({.anno = "2006"});
    caso.prepara();
    const auto insiemePrima = istantanea("SELECT * FROM ElencoGiustif WHERE AnnualitaCif = '2006'");

    CreaGiustificativoForfaitCIF();

    const auto letti = documentiCIF("0000");
    // Rows are in rowid order: the other operator's document first, then the current one's. A
    // single count shows that no extra row is added for the current operator when one already
    // exists.
    ASSERT_EQ(letti.size(), caso.attesi.size());
    for (std::size_t i = 0; i < letti.size(); ++i) {
      const auto& d = letti[i];
      const auto& a = caso.attesi[i];
      EXPECT_EQ(d.grupOpe, a.grupOpe);
      EXPECT_EQ(d.operatore, a.operatore);
      EXPECT_EQ(d.descrizione, a.descrizione);
      EXPECT_TRUE(d.senzaTipo);
      // Payment dates compare as Variants: kOggi where the row had none, the stored date
      // otherwise.
      EXPECT_EQ(d.quietanza, Variant(a.quietanza));
      EXPECT_NEAR(d.totaleEuro, a.importiEuro, kCentesimo);
      EXPECT_NEAR(d.rimanenteEuro, a.importiEuro, kCentesimo);
      EXPECT_EQ(d.partnerCodFiscale, Variant(""));
      EXPECT_EQ(d.partnerDenom, Variant(""));
    }
    EXPECT_EQ(istantanea("SELECT * FROM ElencoGiustif WHERE AnnualitaCif = '2006'"), insiemePrima);
  }
}

// ---------------------------------------------------------------------------------------
// Questions about the CIF shares of a dossier

struct CasoAnnualita {
  const char* nome;
  std::function<void()> prepara;
  std::string atteso;
};

// Case 1: P1's shares are 2006, 2007 and 0000, giving 2007; 2009 belongs to P2, the 9999 share
// sits on an ordinary document, and the 2010 head-office share is not used while yearly shares
// exist. With no yearly share, the highest head-office year is used, and "2005" when there is
// none.
TEST(QuoteCIF, AnnualitaDaProporrePerLaPratica) {
  const std::vector<CasoAnnualita> casi = {
      {"quote per anno 2006 e 2007",
       [] {
         quota(10, "2006", 1.0);
         quota(11, "2007", 1.0);
         quota(10, "0000", 1.0);
         quota(20, "2009", 1.0);  // another dossier
         quota(10, "9999", 1.0, Null{}, "000001");  // not a CIF share
         quotaSede("000001", "2010", 1.0);
       },
       "2007"},
      {"solo quote forfait: l'anno più alto delle quote di sede",
       [] {
         quota(10, "0000", 1.0);
         quota(20, "2009", 1.0);
         quotaSede("000001", "2008", 1.0);
         quotaSede("000002", "2006", 1.0);
       },
       "2008"},
      {"nessuna quota CIF: l'anno più alto delle quote di sede",
       [] { quotaSede("000001", "2008", 1.0); }, "2008"},
      {"nessuna quota di alcun tipo", [] {}, "2005"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    BaseCIF base;
    dueDossier();
    caso.prepara();
    EXPECT_EQ(LeggiAnnualitaCIFMassima("P1"), caso.atteso);
  }
}

struct CasoConteggi {
  const char* nome;
  std::function<void()> prepara;
  // For activity 10 and its dossier P1.
  bool forfaitAttivita, forfaitPratica, forfaitConsuntivo, annualitaPratica,
      annualitaConsuntivo;
};

// Activities 10 and 11 both belong to P1, so a yearly share on 11 counts for the dossier but not
// for activity 10. The "…Consuntivo" flags turn true only with ConsuntivoStampato "S".
TEST(QuoteCIF, EsistenzaDiQuoteCIFPerTipo) {
  const std::vector<CasoConteggi> casi = {
      {"quota dell'anno 2006", [] { quota(11, "2006", 1.0); }, false, false, false, true, false},
      {"quota dell'anno 2006 a consuntivo", [] { quota(11, "2006", 1.0, "S"); }, false, false,
       false, true, true},
      {"quota forfait", [] { quota(10, "0000", 1.0); }, true, true, false, false, false},
      {"quota forfait a consuntivo", [] { quota(10, "0000", 1.0, "S"); }, true, true, true, false,
       false},
      {"quote di un'altra pratica o di un altro documento",
       [] {
         quota(20, "0000", 1.0, "S");
         quota(20, "2006", 1.0, "S");
         // Consuntivo "S" here still counts for nothing, because the share sits on ordinary
         // document 000001, not on a CIF one.
         quota(10, "9999", 1.0, "S", "000001");
       },
       false, false, false, false, false},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    BaseCIF base;
    dueDossier();
    caso.prepara();
    EXPECT_EQ(EsisteCIFForfaitAttivita(10), caso.forfaitAttivita);
    EXPECT_EQ(EsisteCIFForfaitPratica("P1"), caso.forfaitPratica);
    EXPECT_EQ(EsisteCIFForfaitPraticaConsuntivo("P1"), caso.forfaitConsuntivo);
    EXPECT_EQ(EsisteCIFAnnualitaPratica("P1"), caso.annualitaPratica);
    EXPECT_EQ(EsisteCIFAnnualitaPraticaConsuntivo("P1"), caso.annualitaConsuntivo);
  }
}

}  // namespace
}  // namespace vordan
