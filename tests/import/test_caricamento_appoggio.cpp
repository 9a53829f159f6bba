// The frame of the staging loaders: the splitter, one row per empty line and per record of
// the loader's kind, the failure procedure, the per-row prompt and the three ends of a run.
// The loader here is a small one of the tests' own on the cost-share staging table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/primitive_import.h"
#include "platform/db/connection.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using import::ContestoImport;

TEST(SeparaCampiRecord, OgniSlotSvuotatoPrimaDiOgniRiga) {
  ContestoImport ctx;
  import::Separa_Campi_Record(ctx, "#C#,#A#,#00123#,#x#,#y#");
  import::Separa_Campi_Record(ctx, "#C#,#A#,#00123#");
  EXPECT_EQ(ctx.CampiRecordImport[0], "C");
  EXPECT_EQ(ctx.CampiRecordImport[1], "A");
  EXPECT_EQ(ctx.CampiRecordImport[2], "00123");
  for (std::size_t i = 3; i < ctx.CampiRecordImport.size(); ++i) {
    EXPECT_EQ(ctx.CampiRecordImport[i], "") << i;
  }
  import::Separa_Campi_Record(ctx, "#C#,##,#z#");
  EXPECT_EQ(ctx.CampiRecordImport[1], "");
  EXPECT_EQ(ctx.CampiRecordImport[2], "z");
  for (const char* riga : {"#", "##"}) {
    import::Separa_Campi_Record(ctx, riga);
    EXPECT_EQ(ctx.CampiRecordImport[0], "") << riga;
  }
}

class CaricamentoAppoggio : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    ctx.PercorsoFileImport = (cartella.path() / "Vordan_77_5_2008_12-2004_3.A12").string();
    // A row left by an earlier run: the loader starts from an empty table.
    esegui("INSERT INTO GiustifCorsi_PROVVI (NUM_RIGA, ERRORE) VALUES (99, 'vecchia')");
  }

  // Records "C": the group letter of slot 1 into GrupOpe_Att, then the operator code of
  // slot 2, which must be digits.
  import::Caricatore caricatore() {
    import::Caricatore c;
    c.nome = "Carica_Prova";
    c.tabella = "GiustifCorsi_PROVVI";
    c.etichetta = "ge_Carica_Prova";
    c.contatore = &ContestoImport::NumQQPPPresenti;
    c.ScriviRecord = [](ContestoImport& ctx, import::RigaAppoggio& riga) {
      riga.scrivi("GrupOpe_Att", ctx.CampiRecordImport[1]);
      if (!import::SoloCifre(ctx.CampiRecordImport[2])) {
        riga.fallisce(2, "Operatore non numerico", ctx.CampiRecordImport[1] + "-" + ctx.CampiRecordImport[2]);
        return;
      }
      riga.scrivi("Operatore_Att", ctx.CampiRecordImport[2]);
    };
    return c;
  }

  bool carica(const std::string& contenuto) {
    writeBytes(ctx.PercorsoFileImport, contenuto);
    return import::CaricaInAppoggio(ctx, connessione(), caricatore(), "C");
  }

  Righe staging() {
    return righe("SELECT NUM_RIGA, IMPORTABILE, GrupOpe_Att, Operatore_Att, ERRORE"
                 " FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA");
  }

  ContestoImport ctx;
};

TEST_F(CaricamentoAppoggio, UnaRigaPerRigaVuotaEPerRecordDelSuoTipo) {
  ctx.NumRigheElaborate = 10;
  ctx.NumOperazione = 100;
  std::vector<std::string> passi;
  ctx.Ridisegna = [&passi](const ContestoImport& c) { passi.push_back(c.PassoCorrente); };
  ASSERT_TRUE(carica("\r\n   \r\n#C#,#A#,#12#\r\n#c#,#A#,#1#\r\n#D#,#A#,#1#\r\n#C#,#B#,#x1#\r\n"));
  EXPECT_EQ(staging(), (Righe{{"1", "0", "NULL", "NULL", "Riga vuota."},
                              {"2", "0", "NULL", "NULL", "Riga vuota."},
                              {"3", "0", "A", "12", "NULL"},
                              {"6", "0", "B", "NULL", "3- Operatore non numerico"}}));
  EXPECT_EQ(ctx.NumQQPPPresenti, 2);  // "c" is not "C"
  EXPECT_EQ(ctx.NumRigheElaborate, 14);
  EXPECT_EQ(ctx.NumOperazione, 106);  // every line, of any kind
  EXPECT_EQ(passi.size(), 6u);
  EXPECT_EQ(ctx.PassoCorrente, "ge_Carica_Prova");
  EXPECT_FALSE(ctx.ErroreImprevisto);
  EXPECT_TRUE(rt.messages.empty());  // no prompt unless asked for
}

TEST_F(CaricamentoAppoggio, BloccatoDalPromptTieneLaRigaEFerma) {
  ctx.gFermaSuErrore = true;
  std::vector<std::string> prompt;
  ctx.MostraOpzioniImport = [&prompt](ContestoImport& c) {
    prompt.push_back(c.gMessaggioImport);
    if (prompt.size() == 1) {
      c.gFermaSuErrore = true;  // "Sì": go on asking
    } else {
      c.gMessaggioImport = import::BloccaImport;
    }
  };
  EXPECT_FALSE(carica("#C#,#A#,#x#\r\n#C#,#A#,#y#\r\n#C#,#A#,#1#\r\n"));
  ASSERT_EQ(prompt.size(), 2u);
  EXPECT_EQ(prompt[0],
            "La riga 1 con chiave A-x\r\npresenta il seguente errore:\r\n\r\n<<Operatore non numerico>>\r\n");
  EXPECT_EQ(staging(), (Righe{{"1", "0", "A", "NULL", "3- Operatore non numerico"},
                              {"2", "0", "A", "NULL", "3- Operatore non numerico"}}));
  EXPECT_EQ(ctx.NumRigheElaborate, 0);
  EXPECT_EQ(ctx.NumOperazione, 1);  // not for the line that blocked
  EXPECT_FALSE(ctx.ErroreImprevisto);
}

TEST_F(CaricamentoAppoggio, NessunaRigaDaUnFileVuoto) {
  EXPECT_TRUE(carica(""));
  EXPECT_TRUE(staging().empty());
  EXPECT_EQ(ctx.NumQQPPPresenti, 0);
}

TEST_F(CaricamentoAppoggio, InputGuastoFermaConMessaggioERigaEIlProgrammaResta) {
  std::string campi52 = "#C#";
  for (int i = 1; i < 52; ++i) campi52 += ",#1#";
  const std::string megabyte = "#C#,#" + std::string(1 << 20, 'A') + "#,#1#";
  struct Caso {
    std::string nome;
    std::string contenuto;
    long errore;
    int riga;
  };
  const std::vector<Caso> casi = {
      {"52 campi", "#C#,#A#,#1#\r\n" + campi52 + "\r\n", 9, 2},
      {"1 MB in un campo di una lettera", "#C#,#A#,#1#\r\n\r\n" + megabyte + "\r\n", 3163, 3},
      {"non testo", std::string("#C#,#A#,#1#\r\n\x01\x02\xff\x00\x7f", 18) + "\r\n", 6, 2},
  };
  for (const auto& c : casi) {
    rt.messages.clear();
    ctx.ErroreImprevisto = false;
    EXPECT_FALSE(carica(c.contenuto)) << c.nome;
    EXPECT_TRUE(ctx.ErroreImprevisto) << c.nome;
    ASSERT_EQ(rt.messages.size(), 1u) << c.nome;
    const auto& m = rt.messages[0];
    EXPECT_EQ(m.title, "Vordan");
    EXPECT_EQ(m.icon, forms::Icon::Critical);
    const std::string inizio = "Carica_Prova - " + std::to_string(c.errore) + " - ";
    EXPECT_EQ(m.text.rfind(inizio, 0), 0u) << m.text;
    const std::string fine =
        " (riga " + std::to_string(c.riga) + ")\r\nImpossibile continuare l'operazione.";
    ASSERT_GE(m.text.size(), fine.size());
    EXPECT_EQ(m.text.substr(m.text.size() - fine.size()), fine) << m.text;
    // The rows before the failure stay.
    EXPECT_EQ(staging().front(), (std::vector<std::string>{"1", "0", "A", "1", "NULL"})) << c.nome;
  }
  // A missing file is reported the same way.
  fs::remove(ctx.PercorsoFileImport);
  rt.messages.clear();
  EXPECT_FALSE(import::CaricaInAppoggio(ctx, connessione(), caricatore(), "C"));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Carica_Prova - 53 - ", 0), 0u) << rt.messages[0].text;

  // The connection is still usable: the next run loads as usual.
  EXPECT_TRUE(carica("#C#,#A#,#7#\r\n"));
  EXPECT_EQ(staging(), (Righe{{"1", "0", "A", "7", "NULL"}}));
}

}  // namespace
}  // namespace vordan::testing
