// The workbook of the non-admitted cost shares: its name, its cells read back (columns A to
// AD under the template's header row) against a list written by hand, the two scopes, and
// a write that fails leaving the earlier workbook whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "reports/esiti_esportazione.h"
#include "platform/text/runtime_error.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using reports::AmbitoEsportazione;

// The cells of the workbook's first sheet as the reading script lists them.
std::string celle(const fs::path& cartellaLavoro) {
  // Both paths are wrapped in single quotes so that spaces in the temporary folder's path reach
  // the script as one argument each.
  const std::string comando = std::string("/usr/bin/python3 '") + LETTORE_XLSX + "' '" + cartellaLavoro.string() + "'";
  std::FILE* uscita = ::popen(comando.c_str(), "r");
  // A failed popen returns a text that can never equal an expected listing, so the comparison
  // fails with a readable message.
  if (!uscita) return "popen non riuscita";
  std::string testo;
  char blocco[4096];
  // Reads the script's output in blocks of up to 4096 bytes until fread returns 0, appending only
  // the bytes each call read.
  for (std::size_t letti; (letti = std::fread(blocco, 1, sizeof blocco, uscita)) > 0;) testo.append(blocco, letti);
  const int stato = ::pclose(uscita);
  // A nonzero exit status is appended to whatever the script printed, so a reader failure shows
  // inside the failed comparison.
  if (stato != 0) testo += "\n(lettore uscito con " + std::to_string(stato) + ")";
  return testo;
}

// The column of each row's cells: "W3\ts\t000001-B1" -> "000001-B1" for the column "W".
std::vector<std::string> colonna(const std::string& elenco, const std::string& lettera) {
  // Each line of the listing is a cell reference (letters, then row digits), then tab-separated
  // fields, with the cell's value after the last tab.
  std::vector<std::string> valori;
  std::size_t da = 0;
  while (da < elenco.size()) {
    const std::size_t a = elenco.find('\n', da);
    const std::string riga = elenco.substr(da, a - da);
    // When no newline is left, a is npos: substr takes the rest of the text and da jumps to the
    // end, which ends the loop.
    da = a == std::string::npos ? elenco.size() : a + 1;
    std::size_t cifra = 0;
    while (cifra < riga.size() && std::isalpha(static_cast<unsigned char>(riga[cifra]))) ++cifra;
    // The letters must equal the column exactly, so "A" does not match "AA5". Row 1 is the
    // template's header and is skipped; "W12\t" passes, because its two characters after the
    // letters are "12", not "1\t".
    if (riga.substr(0, cifra) != lettera || riga.substr(cifra, 2) == "1\t") continue;
    valori.push_back(riga.substr(riga.rfind('\t') + 1));
  }
  return valori;
}

class EsportazioneTest : public ConBaseDati {
 protected:
  // The lookup tables are emptied first so that the fixed codes below are the only ones the export
  // can join to.
  void SetUp() override {
    ConBaseDati::SetUp();
    for (const char* t : {"TipoGiustif", "ModPag", "SottoVociSpesa", "VociSpesa", "Operatore"})
      esegui(std::string("DELETE FROM ") + t);
    esegui("INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura'), (2, 'Busta paga'),"
           " (3, 'Altro documento')");
    esegui("INSERT INTO ModPag (CodPag, DesPagVideo, DesPagStampa) VALUES (1, 'Bonifico', 'BONIFICO BANCARIO')");
    esegui("INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('B', 'Spese di funzionamento'),"
           " ('C', 'Personale docente')");
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione) VALUES"
           " ('B', 1, 'Affitto aule'), ('C', 2, 'Docenza esterna')");
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1234, 'Fondazione'),"
           " ('B', 9, 'Cooperativa')");
    // Courses 11 and 12 share dossier 2001/0112 under different operators, and course 21 is on
    // dossier 2001/0047. The quotes in the name are safe because it is a bound parameter.
    corso(11, "A", 1234, "2001/0112", "111201", "Operatore d'ufficio \"base\"");
    corso(12, "B", 9, "2001/0112", "111202", "Corso del partner");
    corso(21, "A", 1234, "2001/0047", "004701", "Corso di un'altra pratica");
    // The invoice of two shares, with quotes and accents in its texts.
    documento("A", 1234, "000001", 1, "'FT 118''01'", "Affitto aula \"Valmora\" è incluso", "2001-10-15",
              "Immobiliare Valmora S.r.l.", "NULL", 1000, 200, 0, 1200, "'N'",
              "'Spesa non ammessa: € 1.200,00 oltre il massimale'", "'S'", "'PRTNRA70A01V501U'", "'Partner Uno'");
    // Two shares of one invoice, under two different items: one with no recognised amount, one
    // with 350.5 recognised and delegated.
    quota("A", 1234, "000001", 11, "B", 1, 600, "NULL", "'N'");
    quota("A", 1234, "000001", 11, "C", 2, 400, "350.5", "'S'");
    // A payslip of another dossier, with Null texts: only in the export of every dossier.
    documento("A", 1234, "000002", 2, "NULL", "NULL", "2001-10-31", "Rossi Mario", "'2001-11-10'", 850, 0, 0, 850,
              "'N'", "NULL", "NULL", "NULL", "NULL");
    // Course 21 is on dossier 2001/0047, so this share is left out of the single-dossier scope.
    quota("A", 1234, "000002", 21, "C", 2, 850, "NULL", "'N'");
    // Another operator's document on the same dossier number.
    documento("B", 9, "000003", 3, "NULL", "Rimborso trasferta", "2001-11-05", "Bianchi Anna", "NULL", 45, 0, 0, 45,
              "'N'", "'Manca l''autorizzazione'", "'S'", "NULL", "NULL");
    // Course 12 is on 2001/0112 under operator B/9, so this share is selected by dossier number,
    // not by operator.
    quota("B", 9, "000003", 12, "B", 1, 45, "0", "'N'");
    // Admitted or never checked: never exported.
    documento("A", 1234, "000004", 1, "'F4'", "Mai controllata", "2001-10-01", "X", "NULL", 10, 0, 0, 10, "NULL",
              "NULL", "NULL", "NULL", "NULL");
    // Ammissibile is Null on document 000004 and 'S' on 000005, so neither of their shares is
    // expected in any output.
    quota("A", 1234, "000004", 11, "B", 1, 10, "NULL", "'N'");
    documento("A", 1234, "000005", 1, "'F5'", "Ammessa", "2001-10-01", "X", "NULL", 10, 0, 0, 10, "'S'", "NULL",
              "'S'", "NULL", "NULL");
    quota("A", 1234, "000005", 11, "B", 1, 10, "NULL", "'N'");
  }
  // IdCorsoPrincipale is set to IdAttivita, so each course is its own main course. Every course
  // gets the same determination number and date.
  static void corso(int id, const std::string& grupOpe, int operatore, const std::string& pratica,
                    const std::string& progr, const std::string& denominazione) {
    esegui("INSERT INTO Corsi (IdAttivita, IdCorsoPrincipale, GrupOpe, Operatore, NumPratica, ProgrAttivita,"
           " NumDetermina, DataDetermina, DenCorso) VALUES (?, ?, ?, ?, ?, ?, 'DET 45', '12/03/2001', ?)",
           {static_cast<std::int64_t>(id), static_cast<std::int64_t>(id), grupOpe,
            static_cast<std::int64_t>(operatore), pratica, progr, denominazione});
  }
  // Values are written as SQL literals here, so that Null and quotes read as in the table.
  static void documento(const std::string& g, int o, const std::string& progr, int tipo, const std::string& numFattura,
                        const std::string& descrizione, const std::string& data, const std::string& riferimento,
                        const std::string& quietanza, double imponibile, double iva, double altri, double totale,
                        const std::string& ammissibile, const std::string& nota, const std::string& verificato,
                        const std::string& partnerCF, const std::string& partner) {
    // Only the fields that must be able to hold Null or quotes are spliced in as literals.
    // Descrizione is bound, so its "NULL" is turned into a Null variant. CodPag 1 is the only row
    // in ModPag.
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif,"
           " NumFattura, Descrizione, Data, Riferimento, DataQuietanza, ImponibileTotEuro, IVATotEuro,"
           " AltriOneriEuro, ImportoTotaleEuro, ImportoTotale, CodPag, CostoIndirettoFunzionamento,"
           " Ammissibile, AmmissibileNote, Verificato, PartnerCodFiscale, PartnerDenom)"
           " VALUES (?, ?, ?, '9999', ?, " + numFattura + ", ?, ?, ?, " + quietanza + ", ?, ?, ?, ?, 0, 1, 'N', " +
               ammissibile + ", " + nota + ", " + verificato + ", " + partnerCF + ", " + partner + ")",
           {g, static_cast<std::int64_t>(o), progr, static_cast<std::int64_t>(tipo),
            descrizione == "NULL" ? Variant(Null{}) : Variant(descrizione), data, riferimento, imponibile, iva, altri,
            totale});
  }
  static void quota(const std::string& g, int o, const std::string& progr, int attivita, const std::string& voce,
                    int sottoVoce, double importo, const std::string& riconosciuto, const std::string& delegata) {
    // A share matches its document on GrupOpe, Operatore, ProgrGiustificativo and AnnualitaCif
    // '9999', the same values documento writes.
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, IdAttivita,"
           " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, RiconosciutoQuotaParte, QPdelegata)"
           " VALUES (?, ?, ?, '9999', ?, ?, ?, ?, " + riconosciuto + ", " + delegata + ")",
           {g, static_cast<std::int64_t>(o), progr, static_cast<std::int64_t>(attivita), voce,
            static_cast<std::int64_t>(sottoVoce), importo});
  }
  fs::path scrivi(AmbitoEsportazione ambito) {
    // The dossier and timestamp are fixed, so the name is stable. The Tutti scope still gets the
    // dossier passed here, and the name test shows that scope leaves it out of the name.
    const fs::path percorso = cartella.path() / reports::NomeFileEsportazione(ambito, "2001/0112", "12122026_101500");
    // The header is read from the template file, and the rows are selected for the scope and the
    // dossier 2001/0112.
    reports::ScriviEsportazione(percorso, reports::LeggiIntestazioneEsportazione(reports::FileModelloEsportazione()),
                                reports::RigheNonAmmesse(connessione(), ambito, "2001/0112"));
    return percorso;
  }
};

// Both '/' and '\' become '-', the dossier follows "Pratica", and the Tutti scope carries no
// dossier in the name.
TEST(NomeFileEsportazione, SlashesBecomeDashesAndTheEndingIsXlsx) {
  EXPECT_EQ(reports::NomeFileEsportazione(AmbitoEsportazione::Pratica, "2001/0112", "12122026_101500"),
            "ExportQuoteParteNonAmmessiPratica2001-0112_12122026_101500.xlsx");
  EXPECT_EQ(reports::NomeFileEsportazione(AmbitoEsportazione::Pratica, "3\\2007/b", "01012027_000000"),
            "ExportQuoteParteNonAmmessiPratica3-2007-b_01012027_000000.xlsx");
  EXPECT_EQ(reports::NomeFileEsportazione(AmbitoEsportazione::Tutti, "2001/0112", "12122026_101500"),
            "ExportQuoteParteTuttiNonAmmessi_12122026_101500.xlsx");
}

TEST_F(EsportazioneTest, TheDossiersSharesAreTheCellsOfTheHandWrittenList) {
  const fs::path percorso = scrivi(AmbitoEsportazione::Pratica);
  EXPECT_EQ(celle(percorso), readBytes(fs::path(CARTELLA_GOLDEN) / "esiti_esportazione_pratica.txt"));
  // Besides matching the expected cells, the written file must be readable by its owner.
  EXPECT_EQ(fs::status(percorso).permissions() & fs::perms::owner_read, fs::perms::owner_read);
}

// Qt takes the locale from the desktop: on an Italian one the C library writes "12,5", and
// the workbook's amounts must still be numbers its readers take.
TEST_F(EsportazioneTest, AnItalianDesktopWritesTheSameCells) {
  // The locale name is copied, because the pointer setlocale returns may be overwritten by the
  // next call.
  const std::string prima = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "it_IT.UTF-8") == nullptr) GTEST_SKIP() << "no it_IT.UTF-8 locale here";
  const fs::path percorso = scrivi(AmbitoEsportazione::Pratica);
  // The locale is restored before the cells are read, so the reading and the later tests run in
  // the earlier locale.
  std::setlocale(LC_NUMERIC, prima.c_str());
  EXPECT_EQ(celle(percorso), readBytes(fs::path(CARTELLA_GOLDEN) / "esiti_esportazione_pratica.txt"));
}

TEST_F(EsportazioneTest, EveryDossierTakesEveryNonAdmittedShare) {
  const std::string elenco = celle(scrivi(AmbitoEsportazione::Tutti));
  // The column holds the document number, then the item and sub-item codes. Documents 000004 and
  // 000005 are absent, and 000001 appears once for each of its two shares.
  EXPECT_EQ(colonna(elenco, "W"), (std::vector<std::string>{"000003-B1", "000002-C2", "000001-B1", "000001-C2"}));
  EXPECT_EQ(colonna(elenco, "AA"), (std::vector<std::string>{"/", "/", "/", "/"}));
}

TEST_F(EsportazioneTest, AFailedWriteLeavesTheEarlierWorkbookWhole) {
  // The earlier workbook is made read-only for everyone, so that writing over it has to fail.
  const fs::path percorso = cartella.path() / "bloccato.xlsx";
  writeBytes(percorso, "cartella precedente");
  fs::permissions(percorso, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // A one-column header is enough, because the failure comes from the file and not from the rows.
  EXPECT_THROW(reports::ScriviEsportazione(percorso, {"Operatore"}, reports::RigheNonAmmesse(
                                                                        connessione(), AmbitoEsportazione::Tutti, "")),
               RuntimeError);
  EXPECT_EQ(readBytes(percorso), "cartella precedente");
  std::size_t file = 0;
  // Every entry in the folder is counted, so any file the failed write left beside the old
  // workbook would raise the count above 1.
  for ([[maybe_unused]] const auto& voce : fs::directory_iterator(cartella.path())) ++file;
  EXPECT_EQ(file, 1u) << "the old workbook only: no temporary file is left";
}

}  // namespace
}  // namespace vordan::testing
