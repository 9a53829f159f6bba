// The statements of every demo dossier, printed from the main window's print command to
// the PDF printer: the plain print, the print grouped by macro-items where the directive
// associates them, and the income-statement summary. The text of the PDF holds each
// activity's heading, its shares and the totals; the sub-item chart is the same afterwards.
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "percorso.h"
#include "quote.h"
#include "stampe.h"

namespace vordan::percorsi {
namespace {

class Stampe : public PercorsoSuPraticaConQuote {
 protected:
  static std::string importo(const std::string& euro) {
    // 1440 -> "1.440,00"
    std::string intero = euro.substr(0, euro.find('.'));
    std::string decimali = euro.find('.') == std::string::npos ? "00" : euro.substr(euro.find('.') + 1);
    decimali.resize(2, '0');
    for (int i = static_cast<int>(intero.size()) - 3; i > 0; i -= 3) intero.insert(static_cast<std::size_t>(i), ".");
    return intero + "," + decimali;
  }
};

TEST_P(Stampe, TheStatementsAndTheSummaryHoldEveryActivityItsSharesAndTheTotals) {
  const Righe sottovoci = righe("SELECT * FROM SottoVociSpesa ORDER BY 1, 2");
  const bool raggruppata =
      valore("SELECT IFNULL(AssocMacrovoci, 'N') FROM Direttiva WHERE CodDiret = " +
             std::to_string(stato().gCodDiret) + " AND AnnGest = '" + stato().gAnnGest + "'") == "S";
  StampantePdf stampante(demo() / "pdf");
  bool riepilogo = false;
  inFinestra("StQuoteParte", [&](forms::Form& f) {
    prova::clicca(f, "optTutti");
    prova::clicca(f, "cmdConfer");
    auto* conto = f.control<QPushButton>("CmdContoEconomico");
    riepilogo = conto && conto->isVisibleTo(&f);
    if (riepilogo) stampaRiepilogo(*this, f);
    prova::clicca(f, "cmdAnnul");
  });
  premiComando("cmdStampa");

  EXPECT_TRUE(mostrato("Stampa effettuata.")) << ::testing::PrintToString(notizie());
  for (const auto& m : rt.messages) EXPECT_EQ(m.text.rfind("Errore", 0), std::string::npos) << m.text;
  EXPECT_EQ(riepilogo, raggruppata);
  ASSERT_FALSE(stampante.file().empty()) << "no PDF written";
  const std::string testo = stampante.testo();

  // Each activity with shares: its heading, each share's amount, its total (credit notes
  // subtracted).
  const Righe attivita = righe(
      "SELECT c.DenCorso, printf('%.2f', q.QuotaParteEuro), printf('%.2f', "
      "(SELECT sum(CASE WHEN d.TipoGiustif = 4 THEN -t.QuotaParteEuro ELSE t.QuotaParteEuro END) "
      "FROM GiustifCorsi t JOIN ElencoGiustif d ON d.GrupOpe = t.GrupOpe AND d.Operatore = t.Operatore "
      "AND d.ProgrGiustificativo = t.ProgrGiustificativo AND d.AnnualitaCif = t.AnnualitaCif "
      "WHERE t.IdAttivita = c.IdAttivita)) "
      "FROM Corsi c JOIN GiustifCorsi q ON q.IdAttivita = c.IdAttivita "
      "WHERE c.NumPratica = '" + stato().gNumPratica + "'");
  ASSERT_FALSE(attivita.empty());
  const std::vector<std::string> stampate = parole(testo);
  auto stampata = [&stampate](const std::string& parola) {
    return std::find(stampate.begin(), stampate.end(), parola) != stampate.end();
  };
  for (const auto& r : attivita) {
    for (const std::string& parola : parole(r[0])) EXPECT_TRUE(stampata(parola)) << parola << " in:\n" << testo;
    EXPECT_TRUE(stampata(importo(r[1]))) << r[1] << " in:\n" << testo;
    EXPECT_TRUE(stampata(importo(r[2]))) << r[2] << " in:\n" << testo;
  }
  EXPECT_EQ(righe("SELECT * FROM SottoVociSpesa ORDER BY 1, 2"), sottovoci);
}

INSTANTIATE_TEST_SUITE_P(Demo, Stampe, ::testing::ValuesIn(praticheDemo()),
                         [](const auto& info) { return info.param.nome(); });

}  // namespace
}  // namespace vordan::percorsi
