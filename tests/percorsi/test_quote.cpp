// Cost shares as the user enters them through the main window's share command: by activity
// (the activity form's New with the document picker) and by document (the document form's
// New with the activity picker), the amounts typed.
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "quote.h"
#include "shares/sel_corso_qp.h"

namespace vordan::percorsi {
namespace {

class QuoteParte : public Percorso {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    const PraticaDemo p = praticheDemo().front();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(p));
    ASSERT_NO_FATAL_FAILURE(documentiDemoDalRegistro(*this));
    rt.clearRecord();
  }

  // Method "activities on the documents": the document `progr` of type `tipo` chosen, then
  // for each part its activity chosen in the activity picker and its amount typed into the
  // box `importo` and saved.
  void quotePerDocumento(const std::string& tipo, const std::string& progr,
                         const std::vector<std::pair<std::string, std::string>>& parti,
                         const char* importo) {
    bool aperta = false;
    inFinestra("SelMetodoImp", [&](forms::Form& metodo) {
      inFinestra("RendiconR", [&](forms::Form& r) {
        aperta = true;
        scegliDocumentoNelPicker(*this, tipo, progr);
        prova::clicca(r, "cmdSelGiustif");
        for (const auto& [id, quota] : parti) {
          inFinestra("SelCorsoQP", [id](forms::Form& picker) {
            auto* corsi = dynamic_cast<shares::SelCorsoQP*>(&picker);
            ASSERT_NE(corsi, nullptr);
            ASSERT_NO_FATAL_FAILURE(cliccaRigaDi(picker, "GrdCorsi", corsi->attivitaMostrate(), id));
            prova::clicca(picker, "cmdSele2");
          });
          prova::clicca(r, "Cmd_Inserzione");
          digita(r, importo, quota);
          prova::clicca(r, "cmd_salva");
        }
        prova::clicca(r, "cmdEsci");
      });
      prova::clicca(metodo, "optAFsuG");
      prova::clicca(metodo, "cmdConfer");
    });
    premiComando("cmdQP");
    ASSERT_TRUE(aperta) << ::testing::PrintToString(notizie());
  }

  // "Lire" chosen as the working currency in the choice of the working dossier, and the
  // window left with Annulla: Conferma applies the selection again, and with it the euro.
  void lavoraInLire() {
    inFinestra("Selezion", [](forms::Form& f) {
      prova::clicca(f, "OptValuta(0)");
      prova::clicca(f, "cmdAnnul");
    });
    premiComando("cmdSelezion");
    ASSERT_EQ(stato().gValuta, "LIRE") << ::testing::PrintToString(notizie());
  }
};

// Each ordinary document (the credit note too) shared on the first activity under the
// form's first item: in part for the invoice, whole for the others.
TEST_F(QuoteParte, EachDocumentIsSharedFromThePickerWithTheTypedAmount) {
  struct Quota {
    std::string progr, tipo, digitato, euro, rimanente;
  };
  const std::vector<Quota> quote = {{"000001", "1", "1000", "1000", "440"},
                                    {"000002", "2", "850", "850", "0"},
                                    {"000003", "3", "45,5", "45.5", "0"},
                                    {"000004", "4", "240", "240", "0"}};
  std::string voce, attivita;
  finestraQuotePerAttivita(*this, [&](forms::Form& r) {
    voce = r.control<QComboBox>("CmbVocediSpesa")->currentText().toStdString();
    attivita = r.control<QComboBox>("cmbCorsi")->currentText().toStdString();
    for (const Quota& q : quote) {
      // The picker lists one type at a time.
      scegliDocumentoNelPicker(*this, q.tipo, q.progr);
      prova::clicca(r, "Cmd_Inserzione");
      digita(r, "txt_importoEuro", q.digitato);
      prova::clicca(r, "cmd_salva");
    }
  });
  ASSERT_FALSE(voce.empty()) << ::testing::PrintToString(notizie());

  Righe attese, rimanenze;
  const std::string codVoce = voce.substr(0, voce.find(' '));
  for (const Quota& q : quote) {
    attese.push_back({q.progr, codVoce, q.euro, "9999"});
    rimanenze.push_back({q.progr, q.rimanente});
  }
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, CodVoceSpesa, QuotaParteEuro, AnnualitaCif "
                  "FROM GiustifCorsi WHERE ProgrGiustificativo <> '000000' ORDER BY 1"),
            attese)
      << ::testing::PrintToString(notizie());
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, round(ImportoParzialeEuro, 2) FROM ElencoGiustif "
                  "WHERE AnnualitaCif = '9999' AND CostoIndirettoFunzionamento = 'N' ORDER BY 1"),
            rimanenze);
  EXPECT_EQ(valore("SELECT count(DISTINCT IdAttivita) FROM GiustifCorsi WHERE ProgrGiustificativo <> '000000'"), "1");
  // The form's first activity, by its key as the list shows it.
  const Righe prima = righe("SELECT c.ProgrAttivita FROM Corsi c JOIN GiustifCorsi q ON q.IdAttivita = c.IdAttivita LIMIT 1");
  ASSERT_EQ(prima.size(), 1u);
  EXPECT_NE(attivita.find(prima[0][0]), std::string::npos) << attivita;
}

// A user who works in lire types a share's amount in lire, when entering it and when
// changing it; the euro amount follows from it.
TEST_F(QuoteParte, InLireTheAmountIsTypedInLireAtEntryAndAtChange) {
  ASSERT_NO_FATAL_FAILURE(lavoraInLire());
  finestraQuotePerAttivita(*this, [&](forms::Form& r) {
    scegliDocumentoNelPicker(*this, "1", "000001");
    prova::clicca(r, "Cmd_Inserzione");
    digita(r, "txt_importo", "1936270");
    EXPECT_EQ(r.control<QLineEdit>("txt_importoEuro")->text().toStdString(), "1.000,00");
    prova::clicca(r, "cmd_salva");
    EXPECT_EQ(valore("SELECT printf('%.2f %.2f', QuotaParte, QuotaParteEuro) FROM GiustifCorsi "
                     "WHERE ProgrGiustificativo = '000001'"),
              "1936270.00 1000.00")
        << ::testing::PrintToString(notizie());
    prova::clicca(r, "Cmd_Modifica");
    digita(r, "txt_importo", "968135");
    prova::clicca(r, "cmd_salva");
  });
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, printf('%.2f', QuotaParte), QuotaParteEuro "
                  "FROM GiustifCorsi WHERE ProgrGiustificativo <> '000000' ORDER BY 1"),
            (Righe{{"000001", "968135.00", "500"}}))
      << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT round(ImportoParzialeEuro, 2) FROM ElencoGiustif "
                   "WHERE ProgrGiustificativo = '000001' AND AnnualitaCif = '9999'"),
            "940");
}

// Method "activities on the documents": the payslip spread over the dossier's first two
// activities from the activity picker.
TEST_F(QuoteParte, ByDocumentOneDocumentIsSpreadOverTwoActivities) {
  const Righe attivita = righe("SELECT IdAttivita FROM Corsi WHERE NumPratica = '" + stato().gNumPratica +
                               "' ORDER BY IdAttivita LIMIT 2");
  ASSERT_EQ(attivita.size(), 2u);
  const std::vector<std::pair<std::string, std::string>> parti = {{attivita[0][0], "500"},
                                                                  {attivita[1][0], "350"}};
  ASSERT_NO_FATAL_FAILURE(quotePerDocumento("2", "000002", parti, "txt_importoEuro"));
  EXPECT_EQ(righe("SELECT IdAttivita, QuotaParteEuro FROM GiustifCorsi WHERE ProgrGiustificativo = '000002' "
                  "ORDER BY 1"),
            (Righe{{parti[0].first, parti[0].second}, {parti[1].first, parti[1].second}}))
      << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT round(ImportoParzialeEuro, 2) FROM ElencoGiustif WHERE ProgrGiustificativo = '000002'"),
            "0");
}

// By document too, the share of a user who works in lire is typed in lire.
TEST_F(QuoteParte, ByDocumentInLireTheAmountIsTypedInLire) {
  ASSERT_NO_FATAL_FAILURE(lavoraInLire());
  const std::string prima = valore("SELECT min(IdAttivita) FROM Corsi WHERE NumPratica = '" +
                                   stato().gNumPratica + "'");
  ASSERT_NO_FATAL_FAILURE(quotePerDocumento("2", "000002", {{prima, "968135"}}, "txt_importo"));
  EXPECT_EQ(righe("SELECT IdAttivita, printf('%.2f', QuotaParte), QuotaParteEuro FROM GiustifCorsi "
                  "WHERE ProgrGiustificativo = '000002'"),
            (Righe{{prima, "968135.00", "500"}}))
      << ::testing::PrintToString(notizie());
}

}  // namespace
}  // namespace vordan::percorsi
