// The export of every demo dossier, full and reduced, and the round trip of the program's
// own export: into an emptied database through the empty-database import, and through the
// ordinary import with each overwrite answer. The rows the file carries come back as they
// went out.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/stato_globale.h"
#include "esportazione.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

// The record types of a transmission file, counted.
std::map<std::string, int> tipiRecord(const fs::path& file) {
  std::map<std::string, int> tipi;
  std::ifstream in(file, std::ios::binary);
  std::string riga;
  while (std::getline(in, riga))
    if (riga.size() > 3 && riga[0] == '#') ++tipi[riga.substr(1, riga.find('#', 1) - 1)];
  return tipi;
}

// One dossier with the demo documents and their shares, chosen as the working one.
class Esportazione : public PercorsoSuPraticaConQuote {
 protected:
  fs::path uscita() const { return demo() / "uscita"; }
};

TEST_P(Esportazione, TheFullAndTheReducedFileCarryEveryRecordOfTheDossier) {
  const fs::path pieno = esporta(*this, uscita());
  ASSERT_TRUE(fs::exists(pieno)) << ::testing::PrintToString(notizie());
  EXPECT_EQ(pieno.filename().string().rfind("Vordan_", 0), 0u) << pieno;
  const auto tipi = tipiRecord(pieno);
  auto conta = [&tipi](const char* tipo) { return tipi.count(tipo) ? tipi.at(tipo) : 0; };
  // The documents and credit notes with shares on the dossier, ordinary (B, D) and CIF
  // (E, F); the dossier's shares (C).
  EXPECT_EQ(conta("B") + conta("D") + conta("E") + conta("F"),
            static_cast<int>(documentiEsportati(*this).size()))
      << pieno;
  EXPECT_EQ(conta("D"), 1);
  EXPECT_EQ(conta("C"), static_cast<int>(quoteEsportate(*this).size()));
  EXPECT_EQ(tipi.at("Z"), 2);

  // The reduced layout is offered when the program is started with "DEBUG".
  ASSERT_TRUE(avvioConRigaComando("DEBUG")) << ::testing::PrintToString(notizie());
  const fs::path ridotto = esporta(*this, uscita(), true);
  ASSERT_TRUE(fs::exists(ridotto)) << ::testing::PrintToString(notizie());
  EXPECT_EQ(ridotto.filename().string().rfind("UT_Vordan_", 0), 0u) << ridotto;
  EXPECT_EQ(tipiRecord(ridotto), tipi);
}

// Export, "Svuota DB" of the whole database, the empty-database import of the file.
TEST_P(Esportazione, TheProgramsOwnFileComesBackWholeIntoAnEmptiedDatabase) {
  const Righe documenti = documentiEsportati(*this);
  const Righe quote = quoteEsportate(*this);
  const Righe sede = quoteSedeEsportate(*this);
  const fs::path file = esporta(*this, uscita());
  ASSERT_TRUE(fs::exists(file));

  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  ASSERT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE ProgrGiustificativo <> '000000'"), "0")
      << ::testing::PrintToString(notizie());
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scegli(GetParam()));
  ASSERT_NO_FATAL_FAILURE(importa(*this, file, true));
  EXPECT_EQ(documentiEsportati(*this), documenti) << ::testing::PrintToString(notizie());
  EXPECT_EQ(quoteEsportate(*this), quote);
  EXPECT_EQ(quoteSedeEsportate(*this), sede);
}

INSTANTIATE_TEST_SUITE_P(Demo, Esportazione, ::testing::ValuesIn(praticheDemo()),
                         [](const auto& info) { return info.param.nome(); });

// An answer to the overwrite question, and the answers to the row error questions it
// brings: a kept document's shares find no document, each one a rejected row. "Sì" goes on
// and asks again at the next one; "No" goes on without asking.
struct RispostaSovrascrittura {
  std::string pulsante;
  std::vector<std::string> errori;
};

void PrintTo(const RispostaSovrascrittura& r, std::ostream* os) { *os << r.pulsante; }

// The ordinary import of the file just exported, over the same rows, with each answer to
// the overwrite question: overwritten or kept, the rows are those of the file.
class ImportOrdinario : public Percorso, public ::testing::WithParamInterface<RispostaSovrascrittura> {};

TEST_P(ImportOrdinario, EachOverwriteAnswerLeavesTheRowsOfTheFile) {
  const PraticaDemo p = praticheDemo().front();
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(p));
  ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
  const Righe documenti = documentiEsportati(*this);
  const Righe quote = quoteEsportate(*this);
  const Righe sede = quoteSedeEsportate(*this);
  const fs::path file = esporta(*this, demo() / "uscita");
  rt.clearRecord();

  ASSERT_NO_FATAL_FAILURE(importa(*this, file, false,
                                  {.sovrascrittura = GetParam().pulsante, .errori = GetParam().errori,
                                   .scartate = !GetParam().errori.empty()}));
  EXPECT_FALSE(mostrato("Quota parte su corso non presente")) << ::testing::PrintToString(notizie());
  // Rows kept out are only refused: the user keeps the import, which is not undone.
  EXPECT_FALSE(mostrato("L'importazione è stata annullata")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(documentiEsportati(*this), documenti) << ::testing::PrintToString(notizie());
  EXPECT_EQ(quoteEsportate(*this), quote);
  EXPECT_EQ(quoteSedeEsportate(*this), sede);
  // The log beside the file: every share finds its activity. A document kept by the answer
  // was never imported, so its shares find no document of the file and stay out.
  fs::path log = file;
  log.replace_extension(".log");
  ASSERT_TRUE(fs::exists(log));
  const std::string testo = testing::readBytes(log);
  EXPECT_EQ(testo.find("corso non presente"), std::string::npos) << testo;
  const bool sovrascritti = GetParam().pulsante == "CmdSI" || GetParam().pulsante == "CmdSITutti";
  EXPECT_EQ(testo.find("Giustificativo non presente") == std::string::npos, sovrascritti) << testo;
}

INSTANTIATE_TEST_SUITE_P(
    Risposta, ImportOrdinario,
    ::testing::Values(RispostaSovrascrittura{"CmdSI", {}},
                      RispostaSovrascrittura{"CmdNO", {"cmdPeSi", "cmdPeSi", "cmdPeSi", "cmdPeSi"}},
                      RispostaSovrascrittura{"CmdSITutti", {}}, RispostaSovrascrittura{"CmdNOtutti", {"cmdPeNo"}}),
    [](const auto& info) { return info.param.pulsante; });

}  // namespace
}  // namespace vordan::percorsi
