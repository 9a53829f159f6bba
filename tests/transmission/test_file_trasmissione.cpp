// The whole file of a dossier holding every record kind, in both layouts, against files
// written by hand from the record layouts; and the failures of a run, which leave no file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "core/record.h"
#include "export_prova.h"
#include "transmission/crea_file.h"
#include "transmission/record_quote.h"

namespace vordan::testing {
namespace {

using namespace transmission;

class FileTrasmissione : public ExportProva {
 protected:
  void SetUp() override {
    ExportProva::SetUp();
    PraticaDiOgniRecord();
  }

  static ContestoExport contesto() { return {"mail@esempio.it", "N", true}; }
  static std::string golden(const char* nome) {
    return readBytes(std::filesystem::path(GOLDEN_TRASMISSIONE) / nome);
  }
};

TEST_F(FileTrasmissione, OgniTipoDiRecordNeiDueLayout) {
  const std::string completo = CreaFileTrasmissione(connessione(), chiave(), contesto(), uscita.path());
  ASSERT_EQ(completo, "Vordan_123_5_2008_12-2008_1.A1234");
  EXPECT_EQ(readBytes(uscita / completo), golden("trasmissione.txt"));
  const std::string ridotto = CreaFileProForma(connessione(), chiave(), contesto(), uscita.path());
  ASSERT_EQ(ridotto, "UT_Vordan_123_5_2008_12-2008_2.A1234");
  EXPECT_EQ(readBytes(uscita / ridotto), golden("proforma.txt"));
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_EQ(tabelleLavoro(), 0);

  // Every line splits back, by the program's own record parser, into its layout's fields.
  const std::map<std::string, std::pair<std::size_t, std::size_t>> campi = {
      {"Z", {8, 8}},   {"A", {7, 7}},   {"B", {21, 19}}, {"D", {24, 22}}, {"C", {18, 16}},
      {"E", {21, 19}}, {"F", {24, 22}}, {"G", {10, 10}}, {"H", {10, 10}}};
  for (const auto& [nome, ridotta] : {std::pair{completo, false}, std::pair{ridotto, true}}) {
    const auto righe = righeFile(nome);
    for (std::size_t i = 0; i < righe.size(); ++i) {
      CampiRecord c;
      ScomponiRecord(righe[i], c);
      const bool fine = i + 1 == righe.size();
      const auto atteso = fine ? std::size_t{2}
                               : (ridotta ? campi.at(c[0]).second : campi.at(c[0]).first);
      // The last field of every record but the end is the installation number.
      EXPECT_EQ(c[atteso - 1], fine ? "EOF" : "123") << nome << " riga " << i + 1;
      for (std::size_t k = atteso; k < c.size(); ++k)
        EXPECT_EQ(c[k], "") << nome << " riga " << i + 1 << " campo " << k;
    }
  }
}

TEST_F(FileTrasmissione, UnTestoConCancellettoOUnCarattereNonTrasmissibile) {
  // "#" goes out unchanged: the administration's reader takes the line as it is.
  esegui("UPDATE ElencoGiustif SET Descrizione = 'Rif. #12' WHERE ProgrGiustificativo = '000002'");
  // U+20AC is in Windows-1252 (0x80); U+0141 is not and becomes "?".
  esegui("UPDATE ElencoGiustif SET Riferimento = ?1 WHERE ProgrGiustificativo = '000004'",
         {"\xE2\x82\xAC \xC5\x81\xC3\xB3" "d\xC5\xBA"});
  const std::string nome = CreaFileTrasmissione(connessione(), chiave(), contesto(), uscita.path());
  ASSERT_FALSE(nome.empty());
  const std::string byte = readBytes(uscita / nome);
  EXPECT_NE(byte.find("#,#C2#,#Rif. #12#,#30/06/2008#,#"), std::string::npos);
  EXPECT_NE(byte.find("#,#\x80 ?\xF3" "d?#,#09876543210#,#30/09/2008#"), std::string::npos);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Esportazione");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Exclamation);
  EXPECT_NE(rt.messages[0].text.find(MsgCaratteriSostituiti), std::string::npos);
  EXPECT_NE(rt.messages[0].text.find("riga 13 (E A 1234 000004)"), std::string::npos)
      << rt.messages[0].text;
}

// A run that fails after naming the file: the message, no file, no work table left, and
// the number taken stays taken.
class RunFallito : public FileTrasmissione {
 protected:
  void esportaEFallisce() {
    EXPECT_EQ(CreaFileTrasmissione(connessione(), chiave(), contesto(), uscita.path()), "");
    EXPECT_TRUE(fileInUscita().empty());
    EXPECT_EQ(tabelleLavoro(), 0);
    EXPECT_EQ(numTrasm(), 1);
    ASSERT_EQ(rt.messages.size(), 1u);
  }
};

TEST_F(RunFallito, UnaDataOUnImportoMancanteNominaIlDocumento) {
  for (const char* colonna : {"Data", "IVATotEuro"}) {
    esegui("DELETE FROM Trasmessi");
    rt.messages.clear();
    esegui(std::string("UPDATE ElencoGiustif SET ") + colonna +
           " = NULL WHERE ProgrGiustificativo = '000004'");
    esportaEFallisce();
    EXPECT_NE(rt.messages[0].text.find("Il giustificativo 000004 dell'operatore A1234"),
              std::string::npos)
        << rt.messages[0].text;
    esegui("UPDATE ElencoGiustif SET Data = '2008-09-15', IVATotEuro = 66"
           " WHERE ProgrGiustificativo = '000004'");
  }
}

TEST_F(RunFallito, UnProgressivoAttivitaDellaFormaSbagliataFermaLExport) {
  esegui("UPDATE Corsi SET ProgrAttivita = '15' WHERE IdAttivita = 101");
  esportaEFallisce();
  EXPECT_EQ(rt.messages[0].text, MsgProgrAttivitaNonValido);
  EXPECT_EQ(rt.messages[0].title, "TM5800");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
}

TEST_F(RunFallito, UnErroreDiConversioneSiRiportaConNumeroEDescrizione) {
  esegui("UPDATE Corsi SET ProgrAttivita = 'A1234' WHERE IdAttivita = 101");  // no "-"
  esportaEFallisce();
  EXPECT_EQ(rt.messages[0].text.rfind("5 - ", 0), 0u) << rt.messages[0].text;
}

// The disk fills up while the file is written. The process may not write past an offset
// that the schema's pages lie below: the run's own database writes (the counter, the
// journal) stay there, while the export file, far larger, fails as on a full disk.
TEST_F(RunFallito, UnDiscoPienoNonLasciaFileParziali) {
  const auto limiteByte = std::filesystem::file_size(connessione().path()) + 16 * 1024;
  {
    db::Transaction tx(connessione());
    for (int i = 0; i < 4000; ++i) {
      Documento d;
      d.progr = std::to_string(100000 + i);
      d.descrizione = "Documento numero " + d.progr + " con una descrizione lunga quanto basta";
      documento(d);
      quota(d.progr, 100, "b", 5, 10.0);
    }
    tx.commit();
  }
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit prima{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
  rlimit limite = prima;
  limite.rlim_cur = static_cast<rlim_t>(limiteByte);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  const std::string nome = CreaFileTrasmissione(connessione(), chiave(), contesto(), uscita.path());
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &prima), 0);
  EXPECT_EQ(nome, "");
  EXPECT_TRUE(fileInUscita().empty());
  EXPECT_EQ(tabelleLavoro(), 0);
  EXPECT_EQ(numTrasm(), 1);  // the number taken stays taken
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("61 - ", 0), 0u) << rt.messages[0].text;
  // Without the limit the same dossier is written whole, under the next number.
  rt.clearRecord();
  const std::string intero = CreaFileTrasmissione(connessione(), chiave(), contesto(), uscita.path());
  ASSERT_FALSE(intero.empty());
  EXPECT_GT(std::filesystem::file_size(uscita / intero), limiteByte);
  EXPECT_EQ(numTrasm(), 2);
}

TEST_F(FileTrasmissione, UnaPraticaEliminataNelFrattempoNonSiEsporta) {
  esegui("DELETE FROM Corsi WHERE NumPratica = '12/2008'");
  EXPECT_EQ(CreaFileTrasmissione(connessione(), chiave(), contesto(), uscita.path()), "");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            std::string(MsgPraticaAssente1) + "12/2008" + MsgPraticaAssente2);
  EXPECT_EQ(numTrasm(), 0);
  EXPECT_TRUE(fileInUscita().empty());
  EXPECT_EQ(tabelleLavoro(), 0);
}

}  // namespace
}  // namespace vordan::testing
