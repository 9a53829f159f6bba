// The import's log shown at its end: the user answers OK to the closing summary and the
// program's viewer opens on the log written beside the file, the whole of it; closed, the
// import stands.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <string>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "esportazione.h"
#include "platform/text/textfile.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

class LogImport : public PercorsoConQuote {};

TEST_F(LogImport, OkToTheSummaryShowsTheWholeLogInTheViewer) {
  const Righe documenti = documentiEsportati(*this);
  const fs::path file = esporta(*this, uscita());
  ASSERT_TRUE(fs::exists(file)) << ::testing::PrintToString(notizie());
  rt.clearRecord();
  std::string mostrato;
  bool chiuso = false;
  inFinestra("frmVisualizzaTesto", [&](forms::Form& f) {
    auto* testo = f.control<QPlainTextEdit>("txtTesto");
    ASSERT_NE(testo, nullptr);
    mostrato = testo->toPlainText().toStdString();
    prova::clicca(f, "cmdChiudi");
    chiuso = !f.isLoaded();
  });
  rispondi("Sintesi dell'esito dell'elaborazione:", forms::Answer::OK);
  // The file's rows are the database's own: the first overwrite question is answered for all.
  ASSERT_NO_FATAL_FAILURE(importa(*this, file, false, {.sovrascrittura = "CmdSITutti", .leggeLog = false}));

  fs::path log = file;
  log.replace_extension(".log");
  ASSERT_TRUE(fs::exists(log)) << ::testing::PrintToString(notizie());
  std::string atteso = text::readAllText(log);  // the log's own encoding read
  // The viewer shows lines, whatever ends them.
  for (auto da = atteso.find('\r'); da != std::string::npos; da = atteso.find('\r', da)) atteso.erase(da, 1);
  while (!atteso.empty() && atteso.back() == '\n') atteso.pop_back();
  while (!mostrato.empty() && mostrato.back() == '\n') mostrato.pop_back();
  EXPECT_EQ(mostrato, atteso);
  EXPECT_FALSE(atteso.empty());
  EXPECT_TRUE(chiuso);
  EXPECT_EQ(documentiEsportati(*this), documenti) << ::testing::PrintToString(notizie());
}

}  // namespace
}  // namespace vordan::percorsi
