// Head-office CIF shares as the user enters them: the main window's head-office command,
// a share of the invoice marked as CIF picked from the register, the amount typed; then
// the print of the head-office shares, whose text keeps every word and number whole; the
// emptying of the database by CIF year.
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "documents/cerca.h"
#include "stampe.h"

namespace vordan::percorsi {
namespace {

// The operator's own dossiers whose directive has a CIF item.
std::vector<PraticaDemo> praticheConCIF() {
  std::vector<PraticaDemo> con;
  for (const PraticaDemo& p : praticheDemo()) {
    if (p.capofilaDiverso) continue;
    for (const auto& r : recordFixture(p, "datipratiche.txt", "VociSpesaDirettiva.txt"))
      if (r.size() > 3 && r[1] == p.codDiret && r[2] == p.annGest && r[3] == "S") {
        con.push_back(p);
        break;
      }
  }
  return con;
}

class QuoteSede : public Percorso, public ::testing::WithParamInterface<PraticaDemo> {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvio());
    ASSERT_NO_FATAL_FAILURE(scarica(GetParam()));
    ASSERT_NO_FATAL_FAILURE(scegli(GetParam()));
    for (const DocumentoDigitato& d : documentiDemo())
      if (d.cif) cif = d;
    nuovoDocumentoDalRegistro(*this, cif);
    rt.clearRecord();
  }
  // The head-office window from the main window: a share of 600 euro of the CIF invoice,
  // then `dopo` in the window.
  void quotaSede(const std::function<void(forms::Form&)>& dopo) {
    bool aperta = false;
    inFinestra("RendiconCIFsede", [&](forms::Form& f) {
      aperta = true;
      inFinestra("Cerca", [](forms::Form& picker) {
        auto* cerca = dynamic_cast<documents::Cerca*>(&picker);
        ASSERT_NE(cerca, nullptr);
        ASSERT_NO_FATAL_FAILURE(cliccaRigaDi(picker, "grdGiustif", cerca->documentiMostrati(), "000001"));
        prova::clicca(picker, "cmdSele2");
      });
      prova::clicca(f, "Cmd_Inserzione");
      digita(f, "txt_importoEuro", "600");
      prova::clicca(f, "cmd_salva");
      dopo(f);
    });
    premiComando("cmdCIFsedeOrg");
    ASSERT_TRUE(aperta) << ::testing::PrintToString(notizie());
    ASSERT_EQ(righe("SELECT ProgrGiustificativo, QuotaParteEuro FROM GiustifSede"),
              (Righe{{"000001", "600"}}))
        << ::testing::PrintToString(notizie());
  }
  DocumentoDigitato cif;
};

TEST_P(QuoteSede, AShareOfTheCIFInvoiceIsSavedAndPrintedWhole) {
  StampantePdf stampante(demo() / "pdf");
  rispondi("Effettuare la stampa delle quote parte CIF di livello Sede/Organismo", forms::Answer::Yes);
  ASSERT_NO_FATAL_FAILURE(quotaSede([](forms::Form& f) {
    prova::clicca(f, "Cmd_Visualiz");
    prova::clicca(f, "cmdStampa");
  }));
  ASSERT_FALSE(stampante.file().empty()) << ::testing::PrintToString(notizie());
  // Every word and number of the share's row whole, wherever a column wraps its cell.
  const std::string testo = stampante.testo();
  const std::vector<std::string> stampate = parole(testo);
  const std::string data = cif.data.substr(0, 2) + "/" + cif.data.substr(2, 2) + "/" + cif.data.substr(4);
  for (const std::string& valore : {cif.descrizione, cif.numero, cif.fornitore, cif.codFisc, data,
                                    std::string("600,00"), std::string("Fattura")})
    for (const std::string& parola : parole(valore))
      EXPECT_TRUE(std::find(stampate.begin(), stampate.end(), parola) != stampate.end())
          << parola << " in:\n" << testo;
}

// "Svuota DB" by CIF year: the head-office shares of the year go, the document stays whole.
TEST_P(QuoteSede, EmptyingByCIFYearTakesTheYearsHeadOfficeShares) {
  ASSERT_NO_FATAL_FAILURE(quotaSede([](forms::Form&) {}));
  const std::string anno = valore("SELECT AnnualitaCif FROM GiustifSede");
  rt.clearRecord();
  inFinestra("FrmSvuotaDB", [&](forms::Form& f) {
    ASSERT_NO_FATAL_FAILURE(prova::scegliScheda(f, "SSTab1", 1));
    auto* anni = f.control<QListWidget>("lstAnnualita");
    ASSERT_NE(anni, nullptr);
    bool scelto = false;
    for (int i = 0; i < anni->count(); ++i)
      if (anni->item(i)->text().toStdString().find(anno) != std::string::npos) {
        ASSERT_NO_FATAL_FAILURE(prova::cliccaRiga(f, "lstAnnualita", i));
        scelto = true;
      }
    ASSERT_TRUE(scelto) << anno;
    prova::clicca(f, "CmdEliminaAnnualita");
  });
  rispondi("la cancellazione di tutte le quote parti CIF legate alle annualità selezionate", forms::Answer::Yes);
  premiComando("CmdSvuotaDB");
  EXPECT_EQ(valore("SELECT count(*) FROM GiustifSede"), "0") << ::testing::PrintToString(notizie());
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, round(ImportoParzialeEuro, 2) FROM ElencoGiustif "
                  "WHERE AnnualitaCif = '9999'"),
            (Righe{{"000001", "600"}}));
}

INSTANTIATE_TEST_SUITE_P(Demo, QuoteSede, ::testing::ValuesIn(praticheConCIF()),
                         [](const auto& info) { return info.param.nome(); });

}  // namespace
}  // namespace vordan::percorsi
