// The head-office list filter: the stored expression, the bound condition it becomes, and
// the window's buttons.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "base_dati_core.h"
#include "platform/text/convert.h"
#include "cif/filtro_sede.h"
#include "cif/frm_filtro.h"

namespace vordan::cif {
namespace {

using testing::ConBaseDati;

// Each clause is preceded by a space and joined with AND, and the year clause always closes the
// string. Codice fiscale is matched from its start, other texts anywhere with *, and apostrophes
// are doubled. Combo texts give the code before " - ", cut to two characters ("312 - X" gives 31),
// with voce quoted and tipo and sottovoce bare. The date goes between # signs.
TEST(CostruisciFiltro, EspressioneDeiCriteri) {
  struct Caso {
    const char* nome;
    TestiFiltro testi;
    std::string attesa;
  };
  const Caso casi[] = {
      {"nessun criterio", {}, " AnnualitaCIF='2010'"},
      {"solo codice fiscale", {.codFisc = "RSS"},
       " Riferimento_CodFisc LIKE 'RSS*' AND AnnualitaCIF='2010'"},
      {"apice raddoppiato", {.fornitore = "D'Amico"},
       " Riferimento LIKE '*D''Amico*' AND AnnualitaCIF='2010'"},
      {"codici di due caratteri", {.tipo = "1 - Fattura", .voce = "e - Costi", .sottoVoce = "312 - X"},
       " TipoGiustif=1 AND CodVoceSpesa='e' AND CodSottoVoceSpesa=31 AND AnnualitaCIF='2010'"},
      {"tutti",
       {"2 - Busta", "F1", "05/03/2010", "luce", "0123", "Enel", "q - V", "31 - S"},
       " TipoGiustif=2 AND NumFattura LIKE '*F1*' AND Data =#05/03/2010# AND"
       " QryTipoGiustificativi.Descrizione LIKE '*luce*' AND Riferimento_CodFisc LIKE '0123*'"
       " AND Riferimento LIKE '*Enel*' AND CodVoceSpesa='q' AND CodSottoVoceSpesa=31 AND"
       " AnnualitaCIF='2010'"},
  };
  for (const auto& caso : casi) {
    CriteriFiltro criteri;
    // Filling the slots with "vecchio" shows the call overwrites them: slot 5 gets the raw codice
    // fiscale and slot 1 the raw tipo text, empty ones included.
    criteri.fill("vecchio");
    CostruisciFiltro(caso.testi, "2010", criteri);
    EXPECT_EQ(criteri[0], caso.attesa) << caso.nome;
    EXPECT_EQ(criteri[5], caso.testi.codFisc) << caso.nome;
    EXPECT_EQ(criteri[1], caso.testi.tipo) << caso.nome;
  }
}

// Three documents of operator A/123 whose numbers, descriptions and suppliers carry "-", "_", "%"
// and an apostrophe for the literal-match cases. Document 000001 has a 2010 and a 2011 share, so
// the year alone decides whether it appears.
class FiltroQuote : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 123)");
    esegui("INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('e', 'Funzionamento')");
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione)"
           " VALUES ('e', 31, 'CIF'), ('e', 32, 'Altro')");
    documento("000001", 1, "F-10", "2010-03-05", "Luce ufficio", "RSSMRA", "Enel");
    documento("000002", 1, "F-11", "2010-04-01", "Affitto", "VRDLGI", "Immobiliare 100%");
    documento("000003", 2, "B_1", "2010-03-05", "Pulizie", "RSSMRB", "D'Amico");
    quota("000001", 31, "2010");
    quota("000002", 31, "2010");
    quota("000003", 32, "2010");
    quota("000001", 32, "2011");
  }
  static void documento(const std::string& progr, int tipo, const std::string& num,
                        const std::string& data, const std::string& descr,
                        const std::string& codFisc, const std::string& fornitore) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif, NumFattura, Data, Descrizione, Riferimento_CodFisc, Riferimento)"
           " VALUES ('A', 123, ?1, '9999', ?2, ?3, ?4, ?5, ?6, ?7)",
           {progr, tipo, num, data, descr, codFisc, fornitore});
  }
  static void quota(const std::string& progr, int sottoVoce, const std::string& anno) {
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
           " CodSottoVoceSpesa, AnnualitaCif, QuotaParteEuro) VALUES ('A', 123, ?1, 'e', ?2, ?3, 10)",
           {progr, sottoVoce, anno});
  }
  // The documents of the shares the filter lets through, in order.
  static std::string filtrate(const TestiFiltro& testi, const std::string& anno = "2010") {
    CriteriFiltro criteri;
    CostruisciFiltro(testi, anno, criteri);
    // The condition comes back as SQL text plus parameters bound separately. Rows are read in
    // Contatore order and their document numbers joined with single spaces, giving an empty string
    // when none match.
    const auto condizione = CondizioneDaCriteri(criteri);
    auto st = connessione().prepare("SELECT ProgrGiustificativo FROM QryRiepilogoCIFSede WHERE " +
                                    condizione.sql + " ORDER BY Contatore");
    st.bindAll(condizione.parametri);
    std::string elenco;
    while (st.step()) elenco += (elenco.empty() ? "" : " ") + text::CStr(st.column(0));
    return elenco;
  }
};

// Through the bound condition, "-1" matches F-10 and F-11 anywhere in the number, and "_" and "%"
// match only themselves. The description ignores case, codice fiscale must start with the text,
// and the SQL-shaped text matches no row.
TEST_F(FiltroQuote, IlFiltroRestringeLeQuote) {
  struct Caso {
    const char* nome;
    TestiFiltro testi;
    std::string anno;
    const char* attese;
  };
  const Caso casi[] = {
      {"solo l'annualità", {}, "2010", "000001 000002 000003"},
      {"altra annualità", {}, "2011", "000001"},
      {"tipo", {.tipo = "2 - Busta paga"}, "2010", "000003"},
      {"numero ovunque", {.numFattura = "-1"}, "2010", "000001 000002"},
      {"trattino basso letterale", {.numFattura = "_"}, "2010", "000003"},
      {"data", {.data = "05/03/2010"}, "2010", "000001 000003"},
      {"descrizione senza maiuscole", {.descrizione = "LUCE"}, "2010", "000001"},
      {"codice fiscale dall'inizio", {.codFisc = "RSS"}, "2010", "000001 000003"},
      {"codice fiscale non nel mezzo", {.codFisc = "MRA"}, "2010", ""},
      {"percentuale letterale", {.fornitore = "0%"}, "2010", "000002"},
      {"apice", {.fornitore = "D'A"}, "2010", "000003"},
      {"sottovoce", {.sottoVoce = "32 - Altro"}, "2010", "000003"},
      {"voce", {.voce = "e - Funzionamento"}, "2010", "000001 000002 000003"},
      {"testo che tenta l'SQL", {.fornitore = "' OR 1=1 --"}, "2010", ""},
  };
  for (const auto& caso : casi)
    EXPECT_EQ(filtrate(caso.testi, caso.anno), caso.attese) << caso.nome;
}

// Only slot 0 decides: a filled slot 6 beside an empty slot 0 still yields empty SQL.
TEST_F(FiltroQuote, SenzaEspressioneNessunFiltro) {
  CriteriFiltro criteri;
  criteri[6] = "Enel";  // criteria without an expression are not applied
  EXPECT_TRUE(CondizioneDaCriteri(criteri).sql.empty());
}

// '*', '@' and '?' come back as 0, each with its own message. The apostrophe and ordinary letters
// pass unchanged and silently, so there are three messages in all.
TEST_F(FiltroQuote, CaratteriRifiutati) {
  for (int c : {'*', '@', '?'}) EXPECT_EQ(FiltraCarattere(c), 0);
  EXPECT_EQ(FiltraCarattere('\''), '\'');
  EXPECT_EQ(FiltraCarattere('a'), 'a');
  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[0].text, "Carattere non consentito");
}

// In the first window, save is refused while the date field holds the mask's placeholders, then
// accepted once a date and type are set. In the second, the stored criteria come back into the
// controls, Annulla keeps them and cmdReset empties every slot.
TEST_F(FiltroQuote, FinestraApplicaRipristinaRimuove) {
  auto& s = stato();
  s.gAnnualitaCIF = "2010";
  esegui("INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura'), (2, 'Busta paga')");
  {
    FrmFiltro f;
    f.load();
    auto* data = f.control<QLineEdit>("MaskData");
    data->setInputMask("99/99/9999;_");  // as after the focus: the placeholders remain
    f.control<QLineEdit>("txt_Fornitore")->setText("Enel");
    f.control<QPushButton>("cmd_salva")->click();
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, "E' stata indicata una data del giustificativo non corretta");
    EXPECT_EQ(rt.messages[0].title, "Verifica dati");
    EXPECT_TRUE(s.gCriteriFiltro[0].empty());

    data->setText("05/03/2010");
    // Index 1 is the type with code 1, as the clause TipoGiustif=1 and the reloaded text "1 -
    // Fattura" show.
    f.control<QComboBox>("cmb_TipoGiust")->setCurrentIndex(1);
    f.control<QPushButton>("cmd_salva")->click();
    EXPECT_EQ(rt.messages.back().text, "Nuovi criteri impostati");
    EXPECT_EQ(s.gCriteriFiltro[0],
              " TipoGiustif=1 AND Data =#05/03/2010# AND Riferimento LIKE '*Enel*' AND"
              " AnnualitaCIF='2010'");
  }
  {
    FrmFiltro f;
    f.load();
    EXPECT_EQ(f.control<QComboBox>("cmb_TipoGiust")->currentText().toStdString(), "1 - Fattura");
    EXPECT_EQ(f.control<QLineEdit>("txt_Fornitore")->text().toStdString(), "Enel");
    f.control<QPushButton>("cmd_Annulla")->click();
    EXPECT_FALSE(s.gCriteriFiltro[0].empty());
    f.control<QPushButton>("cmdReset")->click();
    EXPECT_EQ(rt.messages.back().text, "Filtro rimosso");
    for (const auto& c : s.gCriteriFiltro) EXPECT_TRUE(c.empty());
  }
}

}  // namespace
}  // namespace vordan::cif
