// The head-office share loader (records "G" and "H").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_dati_core.h"
#include "prova_import.h"
#include "core/stato_globale.h"
#include "import/carica_quote_sede.h"
#include "import/contesto_import.h"
#include "platform/text/clock.h"

namespace vordan::testing {
namespace {

using database::prova::Righe;
using import::ContestoImport;
using CampiRecord = std::vector<std::string>;

CampiRecord recordSede(const std::string& tipo = "G") {
  // Values the loader normalises: group 'a' is staged as 'A', operator '01234' as 1234, voce 'E'
  // as 'e' and sottovoce '031' as 31.
  return {tipo, "a", "01234", "000004", "E", "031", "100.25", "E", "2008", "123"};
}

class CaricaQuoteSede : public ProvaImport {
 protected:
  void SetUp() override {
    ProvaImport::SetUp();
    operatore("D", "42");
    fileImport("Vordan_77_5_2008_12-2004_3.A1234");
    ctx.TipoTracciato = "Vordan";
  }
  bool carica(const std::string& contenuto, const std::string& tipo = "G") {
    scriviFile(contenuto);
    return import::Carica_Dati_In_Appoggio_CIFsede(ctx, connessione(), tipo);
  }
  Righe staging() { return quoteSedeInAppoggio(); }
};

// Row 2 because each file here opens with an empty line.
const std::vector<std::string> kPiena = {"2", "0", "A", "D", "1234", "42", "000004", "e", "31", "100.25", "2008", "NULL", "NULL"};
// The position that writes each column of staging() (0: never).
const int kPosizione[] = {0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 8, 0, 0};

TEST_F(CaricaQuoteSede, GEHOgnunoNellaSuaCorsa) {
  const std::string file = "\r\n" + record(recordSede("G")) + "\r\n#g#,#x#\r\n" + record(recordSede("H")) + "\r\n";
  ASSERT_TRUE(carica(file, "G"));
  Righe r = staging();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].back(), "Riga vuota.");
  EXPECT_EQ(r[1], kPiena);
  EXPECT_EQ(ctx.NumCIFSedePresenti, 1);
  // A G run ends with the ge_ form of the step name.
  EXPECT_EQ(ctx.PassoCorrente, "ge_Carica_Dati_In_Appoggio_CIFsede");
  ASSERT_TRUE(carica(file, "H"));
  r = staging();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1][0], "4");
  EXPECT_EQ(ctx.NumCIFSedeNegPresenti, 1);
  EXPECT_EQ(ctx.NumCIFSedePresenti, 1);  // the other counter is left alone
}

TEST_F(CaricaQuoteSede, OgniCampoRifiutatoConIlSuoMessaggio) {
  const int anno = text::Now().year();
  struct Caso {
    int campo;
    std::string valore;
    int posizione;
    std::string errore;
  };
  // The currency flags 'L' and lowercase 'e' report the amount error and so map to position 6; the
  // year must be four digits, and apart from 0000, 2003 and years more than two ahead of the
  // current one are refused as not credible.
  const std::vector<Caso> casi = {
      {1, " b ", 0, ""},
      {1, "E", 1, "2- Gruppo operatore non corretto"},
      {1, "", 1, "2- Gruppo operatore non corretto"},
      {2, "123456", 2, "3- Operatore non corretto."},
      {2, "1,2", 2, "3- Operatore non corretto."},
      {2, "", 2, "3- Operatore non corretto."},
      {3, "00004", 3, "4- Progressivo giustificativo non corretto."},
      {3, "0a0004", 3, "4- Progressivo giustificativo non corretto."},
      {4, "ee", 4, "5- Chiave voce di spesa errata."},
      {5, "256", 5, "6- Chiave sotto voce di spesa errata."},
      {5, "3.0", 5, "6- Chiave sotto voce di spesa errata."},
      {6, "-1", 6, "7- Importo spesa errato."},
      {6, "12,50", 6, "7- Importo spesa errato."},  // not 12
      {6, "abc", 6, "7- Importo spesa errato."},
      {7, "L", 6, "7- Importo spesa errato."},
      {7, "e", 6, "7- Importo spesa errato."},
      {7, " E ", 0, ""},  // the flag is judged trimmed
      {8, "0000", 0, ""},
      {8, std::to_string(anno + 2), 0, ""},
      {8, "2003", 8, "9- Annualità CIF non credibile."},
      {8, std::to_string(anno + 3), 8, "9- Annualità CIF non credibile."},
      {8, "200", 8, "9- Annualità CIF non corretta."},
      {8, "20a8", 8, "9- Annualità CIF non corretta."},
      {8, "", 8, "9- Annualità CIF non corretta."},
      {9, "x", 0, ""},
  };
  for (const auto& c : casi) {
    CampiRecord campi = recordSede();
    campi[static_cast<std::size_t>(c.campo)] = c.valore;
    const std::string nome = std::to_string(c.campo) + " [" + c.valore + "]";
    ASSERT_TRUE(carica("\r\n" + record(campi) + "\r\n")) << nome;
    const Righe r = staging();
    ASSERT_EQ(r.size(), 2u) << nome;
    auto atteso = kPiena;
    // A refusal at position p empties every column written at p or later and puts the error last:
    // for example, sottovoce '256' at 5 clears the sottovoce and year and resets the amount to 0,
    // while the earlier columns stay.
    if (c.posizione > 0) {
      for (std::size_t i = 0; i < atteso.size(); ++i)
        if (kPosizione[i] >= c.posizione) atteso[i] = i == 9 ? "0" : "NULL";  // the amount starts at 0
      atteso.back() = c.errore;
    } else {
      // Accepted values that differ from the base: ' b ' is stored trimmed and uppercased, and the
      // year as written.
      if (c.campo == 1) atteso[2] = "B";
      if (c.campo == 8) atteso[10] = c.valore;
    }
    EXPECT_EQ(r[1], atteso) << nome;
  }
  // A record cut after position 5 fails at position 6.
  CampiRecord corto = recordSede();
  // Keeps positions 0 to 5, so the amount is missing; with no leading empty line the row is the
  // first.
  corto.resize(6);
  ASSERT_TRUE(carica(record(corto) + "\r\n"));
  EXPECT_EQ(staging()[0].back(), "7- Importo spesa errato.");
  // Refusals go to the error column and do not set the unexpected-error flag.
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

TEST_F(CaricaQuoteSede, TestoDiChiaveDelPrompt) {
  ctx.gFermaSuErrore = true;
  std::vector<std::string> chiavi;
  // With stop-on-error set, the callback runs on each refusal and sees the key text; because it
  // changes nothing, the load goes on and returns true.
  ctx.MostraOpzioniImport = [&](ContestoImport& c) { chiavi.push_back(c.gChiaveGiustifImport); };
  CampiRecord campi = recordSede();
  campi[2] = "x";
  CampiRecord anno = recordSede();
  anno[8] = "1999";
  CampiRecord sotto = recordSede();
  sotto[5] = "x";
  ASSERT_TRUE(carica(record(campi) + "\r\n" + record(anno) + "\r\n" + record(sotto) + "\r\n"));
  // The key joins group, operator, progressive, voce and sottovoce with ' - ': after the operator
  // refusal only the group is set, and after the sottovoce refusal the first four are; for the
  // year refusal the expected key shows the session operator D and 42.
  EXPECT_EQ(chiavi, (std::vector<std::string>{"A -  -  -  - ", "D - 42 - 000004 - e - 31",
                                              "A - 1234 - 000004 - e - "}));
}

}  // namespace
}  // namespace vordan::testing
