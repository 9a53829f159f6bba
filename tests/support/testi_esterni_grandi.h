#pragma once
// Outside texts of two megabytes (a server's reply, a downloaded line), which held a message
// box for most of a minute, and the checks of a message that shows one: it comes at once,
// shows the text's beginning, cut, between the message's own words, and a real box lays it
// out in under a second.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/caratteri_utf8.h"
#include "core/testo_esterno.h"
#include "platform/forms/qt_runtime.h"
#include "platform/forms/scripted_runtime.h"

namespace vordan::testing {

struct TestoEsternoGrande {
  const char* forma;
  std::string testo;
};

// Each starts with `inizio` (what the road looks for in a reply): one word of 2 MB without
// a blank, a megabyte of short words, 200,000 short lines.
inline std::vector<TestoEsternoGrande> TestiEsterniGrandi(const std::string& inizio) {
  constexpr std::size_t DueMega = 2u << 20;
  std::string parola = inizio;
  while (parola.size() < DueMega) parola += "Qm9yZGFu";
  std::string parole = inizio;
  while (parole.size() < DueMega / 2) parole += "voce ";
  std::string righe = inizio;
  for (int i = 0; i < 200000; ++i) righe += "riga " + std::to_string(i) + "\r\n";
  return {{"a word of 2 MB", std::move(parola)},
          {"1 MB of short words", std::move(parole)},
          {"200,000 lines", std::move(righe)}};
}

// The seconds from its making to the first message the run time shows (any earlier handler
// of the messages still runs).
class TempoAlMessaggio {
 public:
  explicit TempoAlMessaggio(forms::ScriptedRunTime& rt)
      : rt_(rt), prima_(rt.onMessage), inizio_(std::chrono::steady_clock::now()) {
    rt_.onMessage = [this](const forms::RecordedMessage& m) {
      if (!mostrato_) mostrato_ = std::chrono::steady_clock::now();
      if (prima_) prima_(m);
    };
  }
  ~TempoAlMessaggio() { rt_.onMessage = prima_; }
  TempoAlMessaggio(const TempoAlMessaggio&) = delete;
  TempoAlMessaggio& operator=(const TempoAlMessaggio&) = delete;

  double secondi() const {
    if (!mostrato_) return 1e9;
    return std::chrono::duration<double>(*mostrato_ - inizio_).count();
  }

 private:
  forms::ScriptedRunTime& rt_;
  std::function<void(const forms::RecordedMessage&)> prima_;
  std::chrono::steady_clock::time_point inizio_;
  std::optional<std::chrono::steady_clock::time_point> mostrato_;
};

// `mostrato` is `prima`, the beginning of `esterno` and a note that it was cut, then `dopo`;
// the outside part no longer than a box lays out at once.
inline void AttesoTestoEsternoTagliato(const std::string& mostrato, const std::string& prima,
                                       const std::string& esterno, const std::string& dopo) {
  ASSERT_GE(mostrato.size(), prima.size() + dopo.size());
  EXPECT_EQ(mostrato.substr(0, prima.size()), prima);
  EXPECT_EQ(mostrato.substr(mostrato.size() - dopo.size()), dopo);
  const std::string mezzo =
      mostrato.substr(prima.size(), mostrato.size() - prima.size() - dopo.size());
  const std::size_t nota = mezzo.rfind("\r\n[...] (messaggio troncato: ");
  ASSERT_NE(nota, std::string::npos) << "shown whole: " << mezzo.size() << " bytes";
  EXPECT_GT(nota, 0u);
  EXPECT_EQ(esterno.compare(0, nota, mezzo, 0, nota), 0) << "not the text's beginning";
  const std::string_view mostrata(mezzo.data(), nota);
  EXPECT_LE(utf8::characterCount(mostrata), CaratteriEsterniMostrati);
  EXPECT_LT(static_cast<std::size_t>(std::count(mostrata.begin(), mostrata.end(), '\n')),
            RigheEsterneMostrate);
}

// The seconds a real message box (the offscreen platform's) takes to come on the screen
// with `m`; the box is closed at once, after `guarda` has looked at it as it was laid out.
inline double SecondiPerMostrare(const forms::RecordedMessage& m,
                                 const std::function<void(QMessageBox&)>& guarda = nullptr) {
  using Orologio = std::chrono::steady_clock;
  forms::QtRunTime reale;
  const Orologio::time_point inizio = Orologio::now();
  double secondi = 1e9;
  QTimer utente;
  QObject::connect(&utente, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    utente.stop();
    secondi = std::chrono::duration<double>(Orologio::now() - inizio).count();
    if (guarda) {
      QApplication::processEvents();
      guarda(*box);
    }
    box->reject();
  });
  utente.start(0);
  reale.message(m.text, m.buttons, m.icon, m.title);
  return secondi;
}

// Under the sanitizers every allocation and access is watched, and the same work takes
// several times as long; the whole text took longer still there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double LentezzaSottoSanitizer = 10.0;
#else
inline constexpr double LentezzaSottoSanitizer = 1.0;
#endif

// The road's own work (a transfer of two megabytes, windows opened) on a machine that may be
// busy: a bound far below the most of a minute the whole text took, not a benchmark.
inline constexpr double SecondiStradaAlMessaggio = 5.0 * LentezzaSottoSanitizer;

// A real box with the cut text: some 60 ms on a quiet machine, against half a minute and
// more for the whole text.
inline constexpr double SecondiBoxAlMassimo = 1.0 * LentezzaSottoSanitizer;

// A road that shows a big outside text in a message, with each of the texts above (those
// starting with `inizio`): `prepara` gets the text ready (the reply a server will give),
// then the record of messages is emptied and `percorri` walks the road, checking what else
// it must. The road shows one message, soon, with the text cut between `prima` and `dopo`,
// and a real box shows that message in under a second.
inline void OgniTestoGrandeTagliato(forms::ScriptedRunTime& rt, const std::string& inizio,
                                    const std::function<void(const std::string&)>& prepara,
                                    const std::function<void()>& percorri,
                                    const std::string& prima = "", const std::string& dopo = "") {
  for (const auto& [forma, testo] : TestiEsterniGrandi(inizio)) {
    SCOPED_TRACE(forma);
    prepara(testo);
    rt.clearRecord();
    double secondi = 0;
    {
      const TempoAlMessaggio tempo(rt);
      percorri();
      secondi = tempo.secondi();
    }
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_LT(secondi, SecondiStradaAlMessaggio);
    AttesoTestoEsternoTagliato(rt.messages[0].text, prima, testo, dopo);
    // The whole text would hold the box for most of a minute.
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_LT(SecondiPerMostrare(rt.messages[0]), SecondiBoxAlMassimo);
  }
}

}  // namespace vordan::testing
