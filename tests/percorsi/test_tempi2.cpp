// Time on the user's roads, the program's clock set: the year's end crossed between two
// runs, a clock set back below the marks an earlier run left, and the summer-time change
// of Europe/Rome. Nothing is lost or refused, no wrong default is stored, and dates and
// times read back as the wall clock read them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "comandi_form.h"
#include "comandi_nascosti.h"
#include "core/impostazioni_utente.h"
#include "documenti.h"
#include "esportazione.h"
#include "platform/settings/user_settings.h"
#include "platform/text/clock.h"

namespace vordan::percorsi {
namespace {

Date momentoTempi2(int anno, int mese, int giorno, int ora, int minuto, int secondo) {
  const std::optional<Date> d = Date::fromParts(anno, mese, giorno, ora, minuto, secondo);
  EXPECT_TRUE(d.has_value());
  return d.value_or(Date{});
}

// The waiting window of the daily compaction, counted rather than shown.
class AttesaContata final : public maintenance::AttesaCompattazione {
 public:
  void mostra(const maintenance::TestiAttesa&) override { ++mostrata; }
  void nascondi() override {}
  int mostrata = 0;
};

class Tempi2 : public Percorso {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) tzVecchio_ = tz;
    setenv("TZ", "Europe/Rome", 1);
    tzset();
    Percorso::SetUp();
  }
  void TearDown() override {
    Percorso::TearDown();
    text::setClock({});
    if (tzVecchio_)
      setenv("TZ", tzVecchio_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // From now on the program reads `momento` on its clock.
  void orologio(const Date& momento) {
    text::setClock([momento] { return momento; });
  }
  // The first start on `momento`, the first demo dossier downloaded and chosen.
  void primoAvvioAlle(const Date& momento) {
    orologio(momento);
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
    rt.clearRecord();
  }
  // The documents `documenti` entered through the register window.
  void registra(const std::vector<DocumentoDigitato>& documenti) {
    bool aperto = false;
    inFinestra("CercaDaMain", [&](forms::Form& registro) {
      aperto = true;
      for (const DocumentoDigitato& d : documenti) {
        SCOPED_TRACE(d.numero);
        ASSERT_NO_FATAL_FAILURE(nuovoDocumento(*this, registro, d));
      }
    });
    premiComando("cmdGiustificativi");
    ASSERT_TRUE(aperto) << ::testing::PrintToString(notizie());
  }
  static DocumentoDigitato fattura(const std::string& numero, const std::string& data) {
    return {.tipo = "1", .numero = numero, .data = data, .descrizione = "Noleggio lavagna",
            .fornitore = "Cartoleria Oresmi", .codFisc = "01234560978", .imponibile = "80",
            .iva = "22"};
  }
  std::string dataForfait() {
    return valore("SELECT group_concat(DataQuietanza, '|') FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo = '000000'");
  }
  std::string ultimaCompattazione() {
    return settings::GetSetting(AppImpostazioniUtente, SezioneImpostazioniUtente,
                                "Data_Ultima_Compattazione", "");
  }

 private:
  std::optional<std::string> tzVecchio_;
};

// The program run on the last evening of the year and again on New Year's morning: the
// flat-rate document keeps the day it was made, documents dated today and tomorrow are
// stored as typed, the second run reaches the main window, and the daily compaction
// runs once on each day.
TEST_F(Tempi2, TheYearsEndBetweenTwoRunsStoresNoWrongDefault) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioAlle(momentoTempi2(2024, 12, 31, 23, 59, 50)));
  const std::string forfait = dataForfait();
  ASSERT_NO_FATAL_FAILURE(registra({fattura("FT 3112", "31122024"), fattura("FT 0101", "01012025")}));
  EXPECT_EQ(valore("SELECT Data FROM ElencoGiustif WHERE NumFattura = 'FT 3112'"), "2024-12-31");
  EXPECT_EQ(valore("SELECT Data FROM ElencoGiustif WHERE NumFattura = 'FT 0101'"), "2025-01-01");
  AttesaContata attesa;
  compattaSenzaComando(attesa);
  EXPECT_EQ(attesa.mostrata, 1) << ::testing::PrintToString(notizie());
  EXPECT_EQ(ultimaCompattazione(), "31/12/2024");

  orologio(momentoTempi2(2025, 1, 1, 0, 0, 5));
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(eventi());
  EXPECT_EQ(dataForfait(), forfait);
  EXPECT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE NumFattura IN ('FT 3112', 'FT 0101')"), "2");
  compattaSenzaComando(attesa);
  EXPECT_EQ(attesa.mostrata, 2) << ::testing::PrintToString(notizie());
  EXPECT_EQ(ultimaCompattazione(), "01/01/2025");
  compattaSenzaComando(attesa);
  EXPECT_EQ(attesa.mostrata, 2) << "a second compaction on the same day";
}

// A clock set back below the day of the last run, of the last compaction and of a backup
// copy: the program starts, keeps what it had, and the daily compaction runs as on any
// other day, then not again that day.
TEST_F(Tempi2, AClockSetBackRefusesNothingAndLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioAlle(momentoTempi2(2025, 3, 10, 11, 0, 0)));
  ASSERT_NO_FATAL_FAILURE(registra({fattura("FT 1003", "10032025")}));
  const std::string forfait = dataForfait();
  AttesaContata attesa;
  compattaSenzaComando(attesa);
  ASSERT_EQ(ultimaCompattazione(), "10/03/2025");

  orologio(momentoTempi2(2025, 3, 9, 8, 30, 0));
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(eventi());
  EXPECT_EQ(dataForfait(), forfait);
  EXPECT_EQ(valore("SELECT Data FROM ElencoGiustif WHERE NumFattura = 'FT 1003'"), "2025-03-10");
  ASSERT_NO_FATAL_FAILURE(registra({fattura("FT 0903", "09032025")}));
  EXPECT_EQ(valore("SELECT Data FROM ElencoGiustif WHERE NumFattura = 'FT 0903'"), "2025-03-09");
  compattaSenzaComando(attesa);
  EXPECT_EQ(attesa.mostrata, 2) << ::testing::PrintToString(notizie());
  EXPECT_EQ(ultimaCompattazione(), "09/03/2025");
  compattaSenzaComando(attesa);
  EXPECT_EQ(attesa.mostrata, 2);
}

// The night of the summer-time change: 02:30 of the last Sunday of March, which the wall
// clock never shows, and 02:30 of the last Sunday of October, shown twice. The copy made
// before emptying the database is named after the clock as read; a copy made in the same
// second replaces the earlier one.
TEST_F(Tempi2, TheSummerTimeNightsNameCopiesAfterTheWallClock) {
  ASSERT_NO_FATAL_FAILURE(primoAvvioAlle(momentoTempi2(2024, 3, 31, 2, 30, 0)));
  EXPECT_EQ(dataForfait(), "2024-03-31");
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  EXPECT_TRUE(fs::exists(demo() / "VordanBU31032024023000Quinterell.mdb"))
      << ::testing::PrintToString(notizie());

  rt.clearRecord();
  orologio(momentoTempi2(2024, 10, 27, 2, 30, 0));
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  EXPECT_TRUE(fs::exists(demo() / "VordanBU27102024023000Quinterell.mdb"))
      << ::testing::PrintToString(notizie());
  EXPECT_TRUE(mostrato("Svuotamento effettuato.")) << ::testing::PrintToString(notizie());
}

}  // namespace
}  // namespace vordan::percorsi
