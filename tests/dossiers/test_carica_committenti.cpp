// The client-company files of a dossier: what AziendeCorsi receives, where the
// four files go after a load that succeeded or failed, that a failed load
// leaves the table as it was, and the dossier's download mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "core/stato_globale.h"
#include "dossiers/carica_committenti.h"
#include "platform/text/textfile.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;

// Records each progress call as a line in `voci`, so a test can compare the whole sequence of
// texts and bar values.
class AvanzamentoRegistrato final : public AvanzamentoCommittenti {
 public:
  void mostraInformazione(std::string_view testo) override {
    voci.push_back("inf " + std::string(testo));
  }
  void mostraStato(std::string_view testo) override {
    voci.push_back("stato " + std::string(testo));
  }
  // The bar reads its maximum and value back from these fields, and impostaBarra keeps the value
  // current.
  int massimoBarra() const override { return massimo; }
  int valoreBarra() const override { return valore; }
  void impostaBarra(int nuovo) override {
    valore = nuovo;
    voci.push_back("barra " + std::to_string(nuovo));
  }
  // A maximum of 2 lets the first test see the bar stop: once it reaches 2, each further step sets
  // 2 again.
  int massimo = 2;
  int valore = 0;
  std::vector<std::string> voci;
};

// A line of AziendeCorsi.txt: a complete company of activity 101 in dossier P1,
// with the given fields changed.
std::string riga(const std::map<int, std::string> &cambiati = {}) {
  // Positions the tests use, as the stored rows show: 0 activity, 5 company name, 10 to 12
  // amounts, 14 employees, 17 district code, 21 dossier number.
  std::vector<std::string> campi{
      "101", "10.0.0.1", "5",   "A",      "123", "Azienda Uno", "0", "Comp", "RSSMRA80A01V501U",
      "PMI", "1500.50",  "200", "1700.5", "01",  "12",          "3", "S",    "4",
      "10",  "1",        "N",   "P1",     "2007"};
  // Each given position replaces the default at that index; all other fields keep the values
  // above.
  for (const auto &[posizione, testo] : cambiati)
    campi[static_cast<std::size_t>(posizione)] = testo;
  std::string testo;
  // Fields are joined as #a#,#b#,... with no comma before the first or after the last.
  for (const auto &campo : campi) testo += (testo.empty() ? "#" : ",#") + campo + "#";
  return testo;
}

// The dossier the loads are for; its download mark is stored as P1, 2007, 3.
const PraticaCommittenti kPratica{"P1", "2007", 3};

class CaricaCommittentiTest : public testing::ConBaseDati {
 protected:
  fs::path cartellaProgramma() const { return cartella.path(); }

  // Each line ends in "\r\n", so an empty list gives an empty file.
  void scrivi(const std::string &nome, const std::vector<std::string> &righe) {
    std::string testo;
    for (const auto &r : righe) testo += r + "\r\n";
    text::writeAllText(cartellaProgramma() / nome, testo);
  }
  // The four files of a bundle, AziendeCorsi.txt with the given lines.
  void bundle(const std::vector<std::string> &aziende) {
    // The other three files get one line each; the failure test reads "#3#" back from the .bad
    // copy of Verbali.
    scrivi("CorsiCodPercorso.txt", {"#1#"});
    scrivi("AziendeCorsi.txt", aziende);
    scrivi("Caratteristiche.txt", {"#2#"});
    scrivi("Verbali.txt", {"#3#"});
  }
  bool presente(const std::string &nome) const { return fs::exists(cartellaProgramma() / nome); }

  // A company of another activity already stored for dossier `pratica`.
  static void aziendaEsistente(long attivita, const std::string &pratica) {
    // Stored with year 2006, yet the first test shows such a row of P1 being replaced, so rows are
    // matched by dossier number and not by year.
    esegui(
        "INSERT INTO AziendeCorsi (IdAttivita, NumPratica, AnnGest, "
        "AzIpAddress, AzCodice, "
        "AzGruppoOperatore, AzCodOperatore, AzCompSubCodice, StatoAvanzamento) "
        "VALUES (?1, ?2, '2006', 'x', 1, 'B', 9, 0, 0)",
        {attivita, pratica});
  }
  // Columns the loaded line lacks read as "NULL". Amounts come back as numbers, so "1500.50" reads
  // "1500.5".
  static Righe aziende() {
    return righe(
        "SELECT IdAttivita, NumPratica, AzDenominazione, "
        "ContribPubblico, ContribPrivato, "
        "CostoTotale, NumDipendenti, CodQuartiere FROM AziendeCorsi "
        "ORDER BY IdAttivita");
  }
  static void marca() {
    esegui(
        "INSERT INTO ScaricoAziendeCorsi (NumPratica, AnnGest, CodDiret) "
        "VALUES "
        "('P1', '2007', 3)");
  }
  static Righe marche() {
    return righe(
        "SELECT NumPratica, AnnGest, CodDiret FROM "
        "ScaricoAziendeCorsi ORDER BY NumPratica");
  }
};

TEST_F(CaricaCommittentiTest, LoadReplacesTheDossiersCompaniesAndFilesTheFilesAway) {
  aziendaEsistente(50, "P1");  // another activity of the dossier: goes
  aziendaEsistente(60, "P2");  // another dossier: stays
  // Traced: the first line leaves fields 14 and 17 empty, so its employees and district are NULL.
  // The blank line adds nothing. The third line, activity 102 under P9, gives " 7 " trimmed to 7.
  // Activity 50 of P1 goes and 60 of P2 stays.
  bundle({riga({{14, ""}, {17, ""}}), "", riga({{0, "102"}, {21, "P9"}, {14, " 7 "}})});
  AvanzamentoRegistrato avanzamento;

  EXPECT_TRUE(
      CaricaCommittentiScaricati(connessione(), cartellaProgramma(), kPratica, &avanzamento));

  EXPECT_EQ(aziende(),
            (Righe{{"60", "P2", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"},
                   {"101", "P1", "Azienda Uno", "1500.5", "200", "1700.5", "NULL", "NULL"},
                   {"102", "P9", "Azienda Uno", "1500.5", "200", "1700.5", "7", "4"}}));
  EXPECT_EQ(marche(), (Righe{{"P1", "2007", "3"}}));
  EXPECT_TRUE(rt.messages.empty());
  for (const char *nome :
       {"CorsiCodPercorso.txt", "AziendeCorsi.txt", "Caratteristiche.txt", "Verbali.txt"})
    EXPECT_FALSE(presente(nome)) << nome;
  // AziendeCorsi.car appears under CARICATI, while all four .txt files are gone.
  EXPECT_TRUE(presente("CARICATI/AziendeCorsi.car"));
  // The bar moves one step per line and stops at its maximum.
  EXPECT_EQ(
      avanzamento.voci,
      (std::vector<std::string>{"inf Caricamento BaseDati in corso, attendere prego ...", "barra 1",
                                "stato Caricamento RenCorsi.tx1  -  Aggiornamento Corsi", "barra 2",
                                "barra 2", "barra 2"}));

  // A second download of the same dossier finds the mark and adds no other; the
  // line stored under another dossier's number is not that dossier's to
  // replace.
  bundle({riga()});
  // Reloading P1 deletes only rows stored as P1: row 102, loaded under P9, survives, and the mark
  // is not added twice.
  EXPECT_TRUE(CaricaCommittentiScaricati(connessione(), cartellaProgramma(), kPratica));
  EXPECT_EQ(marche(), (Righe{{"P1", "2007", "3"}}));
  EXPECT_EQ(righe("SELECT IdAttivita FROM AziendeCorsi ORDER BY 1"),
            (Righe{{"60"}, {"101"}, {"102"}}));
}

TEST_F(CaricaCommittentiTest, EmptyFileDeletesTheDossiersCompaniesAndSucceeds) {
  aziendaEsistente(50, "p1");  // the dossier number is matched without regard to case
  bundle({});
  // An empty companies file still succeeds: it removes the dossier's rows and records the mark.
  EXPECT_TRUE(CaricaCommittentiScaricati(connessione(), cartellaProgramma(), kPratica));
  EXPECT_TRUE(aziende().empty());
  EXPECT_EQ(marche(), (Righe{{"P1", "2007", "3"}}));
}

TEST_F(CaricaCommittentiTest, FilesAreFoundWithoutRegardToCase) {
  scrivi("corsicodpercorso.TXT", {});
  scrivi("AZIENDECORSI.txt", {riga()});
  scrivi("caratteristiche.txt", {});
  scrivi("verbali.txt", {});
  // The lower-level load finds each file whatever the case of its name, and files all four away
  // the same way.
  EXPECT_TRUE(CaricaAziendeCommittenti(connessione(), cartellaProgramma(), kPratica));
  EXPECT_EQ(aziende().size(), 1u);
  for (const char *nome :
       {"corsicodpercorso.TXT", "AZIENDECORSI.txt", "caratteristiche.txt", "verbali.txt"})
    EXPECT_FALSE(presente(nome)) << nome;
  EXPECT_TRUE(presente("CARICATI/AziendeCorsi.car"));
}

// Removing any one of the four files makes the load fail without changing AziendeCorsi. No message
// is shown, no BAD folder is made, and the other files stay.
TEST_F(CaricaCommittentiTest, MissingFileLoadsNothingSaysNothingAndClearsTheMark) {
  for (const char *mancante :
       {"CorsiCodPercorso.txt", "AziendeCorsi.txt", "Caratteristiche.txt", "Verbali.txt"}) {
    SCOPED_TRACE(mancante);
    esegui("DELETE FROM ScaricoAziendeCorsi");
    esegui("DELETE FROM AziendeCorsi");
    marca();
    esegui(
        "INSERT INTO ScaricoAziendeCorsi (NumPratica, AnnGest, CodDiret) "
        "VALUES "
        "('P1', '2008', 3)");  // another year of the dossier: stays
    aziendaEsistente(50, "P1");
    bundle({riga()});
    fs::remove(cartellaProgramma() / mancante);

    EXPECT_FALSE(CaricaCommittentiScaricati(connessione(), cartellaProgramma(), kPratica));
    EXPECT_EQ(righe("SELECT IdAttivita FROM AziendeCorsi"), (Righe{{"50"}}));
    // The mark of P1/2007 is cleared, while the mark for 2008 stays.
    EXPECT_EQ(marche(), (Righe{{"P1", "2008", "3"}}));
    EXPECT_TRUE(rt.messages.empty());
    EXPECT_FALSE(presente("BAD"));
    EXPECT_TRUE(presente("AziendeCorsi.txt") || std::string(mancante) == "AziendeCorsi.txt");
  }
}

TEST_F(CaricaCommittentiTest, FailedLoadLeavesTheTableMovesTheFilesToBadAndClearsTheMark) {
  struct Caso {
    const char *nome;
    std::vector<std::string> righe;
    long errore;
  };
  // Each case expects the error number the load reports for it; the first case gives activity 101
  // twice.
  const std::vector<Caso> casi{
      {"duplicate key", {riga(), riga({{5, "Altra"}})}, 3022},
      {"text too long", {riga({{3, "AB"}})}, 3163},
      {"not a whole number", {riga({{2, "12abc"}})}, 3421},
      {"amount not a number", {riga({{10, "n.d."}})}, 13},
      {"optional number of blanks", {riga({{14, " "}})}, 3421},
      {"record without its closing mark", {"#101#,#10.0.0.1"}, 6},
  };
  for (const Caso &caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.messages.clear();
    esegui("DELETE FROM AziendeCorsi");
    aziendaEsistente(50, "P1");
    marca();
    fs::create_directories(cartellaProgramma() / "BAD");
    // This attempt's copy overwrites an older .bad file, as the check on Verbali.bad below shows.
    scrivi("BAD/Verbali.bad", {"older attempt"});
    bundle(caso.righe);

    EXPECT_FALSE(CaricaCommittentiScaricati(connessione(), cartellaProgramma(), kPratica));

    EXPECT_EQ(righe("SELECT IdAttivita FROM AziendeCorsi"), (Righe{{"50"}}));
    // A failed load clears the mark too; the only mark stored was P1/2007/3.
    EXPECT_TRUE(marche().empty());
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "CaricaAziendeCommittenti Vordan");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
    EXPECT_EQ(rt.messages[0].text,
              "L' aggiornamento della base dati non è andato a buon fine. "
              "Contattare il "
              "servizio di assistenza Brenvo riportando questo messaggio:  - " +
                  std::to_string(caso.errore));
    // All four files move to BAD with .bad in place of .txt, and nothing goes to CARICATI.
    for (const char *nome : {"CorsiCodPercorso", "AziendeCorsi", "Caratteristiche", "Verbali"}) {
      EXPECT_FALSE(presente(std::string(nome) + ".txt")) << nome;
      EXPECT_TRUE(presente("BAD/" + std::string(nome) + ".bad")) << nome;
    }
    EXPECT_EQ(text::readAllText(cartellaProgramma() / "BAD/Verbali.bad"), "#3#\r\n");
    EXPECT_FALSE(presente("CARICATI"));
  }
}

TEST_F(CaricaCommittentiTest, LoaderAnswersTheTrappedError) {
  scrivi("AziendeCorsi.txt", {riga({{0, "x"}})});
  // AggAziendeCorsi loads one file and returns a result that tests false on failure and carries
  // the error number. A missing file also gives false.
  const EsitoAziendeCorsi esito =
      AggAziendeCorsi(connessione(), cartellaProgramma() / "AziendeCorsi.txt", "P1");
  EXPECT_FALSE(esito);
  EXPECT_EQ(esito.numeroErrore, 3421);
  EXPECT_FALSE(AggAziendeCorsi(connessione(), cartellaProgramma() / "manca.txt", "P1"));
}

TEST_F(CaricaCommittentiTest, MarkIsClearedOnlyForItsOwnKey) {
  marca();
  esegui(
      "INSERT INTO ScaricoAziendeCorsi (NumPratica, AnnGest, CodDiret) VALUES "
      "('P1', '2007', 4), ('P2', '2007', 3)");
  // With false, only the mark matching kPratica's dossier, year and directive is removed.
  // P1/2007/4 and P2/2007/3 each differ in one part, so they stay.
  AllineaScaricoAziendeCorsi(connessione(), kPratica, false);
  EXPECT_EQ(righe("SELECT NumPratica, AnnGest, CodDiret FROM ScaricoAziendeCorsi "
                  "ORDER BY NumPratica, CodDiret"),
            (Righe{{"P1", "2007", "4"}, {"P2", "2007", "3"}}));
}

}  // namespace
}  // namespace vordan::dossiers
