// The register's views, filters and searches, its lists, and the office-check services.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "documents/registro_documenti.h"
#include "documents/servizi_registro.h"
#include "registro_prova.h"

namespace vordan::documents {
namespace {

using prova::Documento;

// Fixture that gives each test its own test database, holding the document types and two
// activities: 11 on dossier P/1 and 12 on P/2.
class RegistroDocumenti : public ::testing::Test {
 protected:
  void SetUp() override {
    prova::tipiGiustificativo(c);
    prova::attivita(c, 11, "P/1");
    prova::attivita(c, 12, "P/2");
  }
  // Runs LeggiRegistro with the criteria and keeps only each row's progressive, in the order the
  // rows come back.
  std::vector<std::string> numeri(const CriteriRegistro& criteri) {
    std::vector<std::string> n;
    for (const RigaRegistro& r : LeggiRegistro(c, criteri)) n.push_back(std::string(r.progrGiustificativo()));
    return n;
  }
  // Criteria for operator A/7 on dossier P/1 with the given view and type; tests then change
  // single fields from here.
  CriteriRegistro vista(VistaRegistro v, int tipo = 1) {
    CriteriRegistro criteri;
    criteri.vista = v;
    criteri.grupOpe = "A";
    criteri.operatore = "7";
    criteri.tipo = tipo;
    criteri.numPratica = "P/1";
    return criteri;
  }
  database::prova::BaseDatiProva base;
  db::Connection& c = base.connessione;
};

TEST_F(RegistroDocumenti, EachViewListsItsDocumentsInNumberOrder) {
  prova::inserisci(c, {.progr = "000003", .tipo = 1, .cif = "S"});
  prova::inserisci(c, {.progr = "000001", .tipo = 1, .cif = "N"});
  prova::inserisci(c, {.progr = "000002", .tipo = 2, .cif = "N"});
  prova::inserisci(c, {.progr = "000004", .tipo = 1, .grupOpe = "B"});                        // another operator
  prova::inserisci(c, {.progr = "000005", .tipo = 3, .grupOpe = "B", .ammissibile = "N"});   // share on P/1
  prova::inserisci(c, {.progr = "000006", .tipo = 1, .ammissibile = "N"});                   // share on P/2
  prova::inserisci(c, {.progr = "000007", .tipo = 1, .ammissibile = "N"});                   // no share
  // Shares tie 000005 to activity 11 of P/1 under group B, and 000006 to activity 12 of P/2;
  // 000007 gets no share.
  prova::quota(c, "000005", 11, "B");
  prova::quota(c, "000006", 12);

  struct Caso {
    VistaRegistro vista;
    int tipo;
    std::vector<std::string> attesi;
  };
  // Tutti on type 1 drops 000002 (type 2) and 000004 (group B); NonAmmessiPratica keeps only
  // non-admissible documents with a share on P/1, and NonAmmessiTutti keeps them on any dossier
  // but still needs a share, so 000007 is missing.
  const Caso casi[] = {
      {VistaRegistro::Tutti, 1, {"000001", "000003", "000006", "000007"}},
      {VistaRegistro::Tutti, 2, {"000002"}},
      {VistaRegistro::SoloCIF, 1, {"000003"}},
      {VistaRegistro::SoloNonCIF, 1, {"000001", "000006", "000007"}},
      // The non-admissible views take neither the type nor the operator.
      {VistaRegistro::NonAmmessiPratica, 2, {"000005"}},
      {VistaRegistro::NonAmmessiTutti, 4, {"000005", "000006"}},
  };
  // Each failure is tagged with the view's number and the type, so the failing case can be seen.
  for (const Caso& caso : casi)
    EXPECT_EQ(numeri(vista(caso.vista, caso.tipo)), caso.attesi) << static_cast<int>(caso.vista) << " " << caso.tipo;
}

// Every cell of a row as the grid shows it: texts whole (long ones too), nothing for Null,
// amounts in their currency's format, dates as the user writes them, numbers as text.
TEST_F(RegistroDocumenti, EachCellReadsAsTheUserSeesIt) {
  // One row that fills every grid column: NULL for Riferimento and ImportoParzialeEuro, a long
  // description, and amounts in both currencies.
  c.execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
      " NumFattura, Descrizione, Data, Riferimento_CodFisc, Riferimento, ImponibileTotEuro, IVATot,"
      " ImportoTotale, ImportoTotaleEuro, ImportoParzialeEuro) VALUES ('A', 7, '000001', '9999', 1, 'F/1',"
      " 'Materiale didattico per il corso di saldatura', ?1, 'RSSMRA70A01V501U', NULL, 1234.5, 0,"
      " 2323524, 1200, NULL)",
      {Variant(*Date::fromParts(2010, 3, 15))});
  const std::vector<RigaRegistro> righe = LeggiRegistro(c, vista(VistaRegistro::Tutti));
  ASSERT_EQ(righe.size(), 1u);
  const RigaRegistro& r = righe[0];
  // Expected cells: the stored date becomes "15/03/2010", ImponibileTotEuro 1234.5 becomes
  // "1.234,50", ImportoTotale 2323524 becomes "2.323.524" without decimals, ImportoTotaleEuro 1200
  // becomes "1.200,00", and the NULL columns become "".
  const std::array<std::string, kColonneGriglia> attese = {
      "A", "7", "000001", "1", "F/1", "Materiale didattico per il corso di saldatura", "15/03/2010",
      "RSSMRA70A01V501U", "", "", "0", "1.234,50", "0", "0,00", "0", "0,00", "2.323.524", "1.200,00", "0", ""};
  ASSERT_EQ(r.numeroCelle(), attese.size());
  for (std::size_t i = 0; i < attese.size(); ++i)
    EXPECT_EQ(r.cella(i), attese[i]) << ColonneGriglia()[i].campo;
  // An index past kColonneGriglia yields an empty text rather than failing.
  EXPECT_EQ(r.cella(attese.size()), "");  // past the last column: no text
  // The four key accessors give the parts "A", "7", "000001" and "9999", joined here into one
  // string.
  EXPECT_EQ(std::string(r.grupOpe()) + std::string(r.operatore()) + std::string(r.progrGiustificativo()) +
                std::string(r.annualitaCif()),
            "A70000019999");
}

TEST_F(RegistroDocumenti, PartnerFilterKeepsThatPartnersDocuments) {
  prova::inserisci(c, {.progr = "000001", .partner = "PRTNRA"});
  prova::inserisci(c, {.progr = "000002", .partner = "PRTNRB"});
  prova::inserisci(c, {.progr = "000003"});
  CriteriRegistro criteri = vista(VistaRegistro::Tutti);
  criteri.partner = "prtnrb";  // tax codes compare without regard to case, as every text
  // Only 000002 matches the lower-case code, and 000003, which has no partner, is left out.
  EXPECT_EQ(numeri(criteri), (std::vector<std::string>{"000002"}));
}

TEST_F(RegistroDocumenti, SearchMatchesTheTypedTextLiterally) {
  prova::inserisci(c, {.progr = "000001", .numFattura = "F-10", .descrizione = "Sconto 10% sul noleggio"});
  prova::inserisci(c, {.progr = "000002", .numFattura = "F-11", .descrizione = "Sconto 105 euro"});
  prova::inserisci(c, {.progr = "000003", .numFattura = "F-12", .riferimento = "L'Airone Servizi"});
  prova::inserisci(c, {.progr = "000004", .numFattura = "A*B", .descrizione = "AxxB"});
  prova::inserisci(c, {.progr = "000005", .numFattura = "X_1", .descrizione = "XY1"});
  prova::inserisci(c, {.progr = "000006", .numFattura = "F-10bis", .descrizione = "contiene F-10"});
  prova::inserisci(c, {.progr = "000007", .numFattura = "N-105"});

  struct Caso {
    const char* testo;
    const char* colonna;
    std::vector<std::string> attesi;
  };
  // Each case gives the column that matched and its rows; "nulla di simile" matches nowhere and
  // gives an empty column and no rows.
  const Caso casi[] = {
      {"10%", "Descrizione", {"000001"}},  // "%" is a percent sign, not "any text"
      {"  l'airone ", "Riferimento", {"000003"}},  // trimmed; a quote is a quote
      {"A*B", "NumFattura", {"000004"}},  // "*" is an asterisk
      {"X_1", "NumFattura", {"000005"}},
      {"F-10", "NumFattura", {"000001", "000006"}},  // the invoice number wins over the description
      {"105", "NumFattura", {"000007"}},  // ... also where a description before it holds the text
      {"sconto", "Descrizione", {"000001", "000002"}},
      {"nulla di simile", "", {}},
  };
  for (const Caso& caso : casi) {
    CriteriRegistro criteri = vista(VistaRegistro::Tutti);
    criteri.partner = "PRTNRA";  // a search replaces the partner filter
    const RisultatoRicerca trovati = CercaNelRegistro(c, criteri, caso.testo);
    const std::string& colonna = trovati.colonna;
    EXPECT_EQ(colonna, caso.colonna) << caso.testo;
    std::vector<std::string> righe;
    for (const RigaRegistro& r : trovati.righe) righe.push_back(std::string(r.progrGiustificativo()));
    EXPECT_EQ(righe, caso.attesi) << caso.testo;
    // With no matching column there is nothing to replay through the criteria.
    if (colonna.empty()) continue;
    // The search is replayed as criteria, with the column and the trimmed text set directly and
    // the partner cleared; LeggiRegistro must return the same rows as CercaNelRegistro.
    criteri.partner.clear();
    criteri.colonnaRicerca = colonna;
    criteri.testoRicerca = "";
    criteri.testoRicerca = std::string(caso.testo);
    // Trims spaces on both sides, as the search did with "  l'airone "; a text of spaces alone
    // ends empty, since npos + 1 wraps to 0 in the second erase.
    criteri.testoRicerca.erase(0, criteri.testoRicerca.find_first_not_of(' '));
    criteri.testoRicerca.erase(criteri.testoRicerca.find_last_not_of(' ') + 1);
    EXPECT_EQ(numeri(criteri), caso.attesi) << caso.testo;
  }
}

TEST_F(RegistroDocumenti, TypeListAndFirstTypeOfTheOperator) {
  // Entries read "code - description"; CodiceTipoDellaVoce reads the leading number and gives 0
  // for an empty entry or one with no number before the dash.
  const auto voci = VociTipoGiustificativo(c);
  ASSERT_EQ(voci.size(), 4u);
  EXPECT_EQ(voci[0].substr(0, 4), "1 - ");
  EXPECT_EQ(voci[3].substr(0, 4), "4 - ");
  EXPECT_EQ(CodiceTipoDellaVoce(voci[2]), 3);
  EXPECT_EQ(CodiceTipoDellaVoce(""), 0);
  EXPECT_EQ(CodiceTipoDellaVoce(" - x"), 0);
  EXPECT_EQ(CodiceTipoDellaVoce("12 - y"), 12);

  EXPECT_EQ(TipoIniziale(c, "A", "7"), 0);  // no documents: the caller takes the first entry
  prova::inserisci(c, {.progr = "000001", .tipo = 3});
  prova::inserisci(c, {.progr = "000002", .tipo = 2});
  prova::inserisci(c, {.progr = "000003", .tipo = 1, .grupOpe = "B"});
  c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
            "VALUES ('A', 7, '000000', '2010')");  // the pool document has no type
  // Lowest type among A/7's documents: types 3 and 2 give 2, while group B's type 1 and the pool
  // row without a type do not count.
  EXPECT_EQ(TipoIniziale(c, "A", "7"), 2);
  prova::inserisci(c, {.progr = "000004", .tipo = 0});  // below the first type: the first is where it opens
  EXPECT_EQ(TipoIniziale(c, "A", "7"), 1);
}

TEST_F(RegistroDocumenti, PartnerListOfTheDossier) {
  c.execute("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (11, 'ZZZ111', 'Beta srl'),"
            " (11, 'AAA222', 'Alfa spa'), (12, 'CCC333', 'Altra pratica')");
  // Entries come sorted by tax code as "code - name" after a leading empty entry, and the partner
  // of activity 12, on P/2, is not listed; a dossier with no partners gives only kNessunPartner.
  EXPECT_EQ(VociPartner(c, "P/1"), (std::vector<std::string>{"", "AAA222 - Alfa spa", "ZZZ111 - Beta srl"}));
  EXPECT_EQ(VociPartner(c, "P/9"), (std::vector<std::string>{kNessunPartner}));
  // The tax code is taken back out of an entry, and an empty entry gives an empty code.
  EXPECT_EQ(CodiceFiscaleDellaVoce("AAA222 - Alfa spa"), "AAA222");
  EXPECT_EQ(CodiceFiscaleDellaVoce(""), "");
}

TEST_F(RegistroDocumenti, NextNumberCountsEveryOperatorAndThePool) {
  EXPECT_EQ(CalcolaProssimoProgressivo(c), "000001");  // an empty table
  c.execute("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
            "VALUES ('A', 7, '000000', '2010')");
  // The pool row numbered 000000 does not move the count.
  EXPECT_EQ(CalcolaProssimoProgressivo(c), "000001");
  prova::inserisci(c, {.progr = "000123", .grupOpe = "B", .operatore = 9});
  prova::inserisci(c, {.progr = "000045"});
  // The highest number over every operator, 000123 of B/9, plus one gives 000124.
  EXPECT_EQ(CalcolaProssimoProgressivo(c), "000124");
  prova::inserisci(c, {.progr = "999999"});
  // Past 999999 the number becomes seven digits; it does not wrap around.
  EXPECT_EQ(CalcolaProssimoProgressivo(c), "1000000");  // the editor's save refuses it
}

TEST_F(RegistroDocumenti, OutcomeLineMatchesTheStoredDocument) {
  prova::inserisci(c, {.progr = "000010", .tipo = 1, .numFattura = "F/7", .descrizione = "Noleggio",
                       .riferimento = "Rossi", .codFisc = "RSSMRA70A01V501U"});
  prova::inserisci(c, {.progr = "000011", .tipo = 3, .numFattura = "", .descrizione = "Varie"});
  c.execute("UPDATE ElencoGiustif SET NumFattura = NULL, Riferimento = NULL WHERE ProgrGiustificativo = '000011'");
  // Builds a 51-field row with the given values first and the rest empty, the shape
  // LeggiDatiGiustificativo reads.
  auto riga = [](std::vector<std::string> campi) {
    std::array<std::string, 51> r{};
    std::copy(campi.begin(), campi.end(), r.begin());
    return r;
  };
  struct Caso {
    std::vector<std::string> campi;
    bool atteso;
  };
  // Fields are progressive, type, invoice number, description, date, reference and tax code; a
  // change of case, date or type fails, as does an unknown progressive, while 000011's stored
  // NULLs accept any value given.
  const Caso casi[] = {
      {{"000010", "1", "F/7", "Noleggio", "15/03/2010", "Rossi", "RSSMRA70A01V501U"}, true},
      {{"000010", "1", "F/7", "noleggio", "15/03/2010", "Rossi", "RSSMRA70A01V501U"}, false},  // case counts
      {{"000010", "1", "F/7", "Noleggio", "16/03/2010", "Rossi", "RSSMRA70A01V501U"}, false},
      {{"000010", "3", "F/7", "Noleggio", "15/03/2010", "Rossi", "RSSMRA70A01V501U"}, false},
      {{"000011", "3", "qualsiasi", "Varie", "15/03/2010", "chiunque", ""}, true},  // stored Nulls match
      {{"000099", "1", "F/7", "Noleggio", "15/03/2010", "Rossi", "RSSMRA70A01V501U"}, false},
  };
  // Failures are tagged with the progressive and the description of the case.
  for (const Caso& caso : casi)
    EXPECT_EQ(LeggiDatiGiustificativo(c, riga(caso.campi)), caso.atteso) << caso.campi[0] << " " << caso.campi[3];
}

}  // namespace
}  // namespace vordan::documents
