// Not a test: the driver of scripts/screenshot-stampe.sh. It loads demo dossier 2001/0203
// of the stand-in administration into a scratch database as the download loads it, enters
// the documents and shares a user would (a partner's too), opens the print window with
// every declared share chosen and saves its picture, prints the statements as PDF files
// for the script to turn into pictures, and saves the picture of a statement's preview.
//   foto_st_quote_parte <window.png> <preview.png> <PDF folder>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/cartella_programma.h"
#include "core/connessioni.h"
#include "core/controllo_report.h"
#include "core/stampa_report.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/report/report_output.h"
#include "pratica_demo_prova.h"
#include "reports/st_quote_parte.h"
#include "test_stampa_quote_prova.h"

using namespace vordan;

namespace {

// The documents of the demo's first months: number, type, description, date, paid on,
// supplier, amount, partner code; then the shares: document, activity, item, sub-item, euro.
void documentiDemo(db::Connection& base) {
  // Operator A/1234, under which every document and share below is filed.
  base.execute(
      "INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1234,"
      " 'Ente di Formazione Dimostrativo')");
  // One row of ElencoGiustif: an empty quietanza stands for an unpaid document, and an empty
  // partner for a document without a partner.
  struct Documento {
    const char* progr;
    int tipo;
    const char* descrizione;
    const char* data;
    const char* quietanza;
    const char* fornitore;
    double importo;
    const char* partner;
  };
  // Only 000103 is left unpaid, and only 000105 carries a partner code.
  const Documento documenti[] = {
      {"000101", 1, "Progettazione del percorso sulla sicurezza", "2001-10-02", "2001-10-30",
       "Studio Tecnico Valmirena", 3600, ""},
      {"000102", 2, "Docenza modulo D.Lgs. 626/94", "2001-10-31", "2001-11-10",
       "Marco Dallapiccola", 2450.5, ""},
      {"000103", 1, "Dispense e materiale didattico", "2001-11-05", "", "Tipografia Alcione",
       980.4, ""},
      {"000104", 1, "Affitto aula attrezzata di Vedrino Valmirena", "2001-11-12", "2001-12-03",
       "Centro Congressi Sasvera S.r.l.", 1250, ""},
      {"000105", 1, "Docenza di tedesco turistico", "2001-11-20", "2001-12-15",
       "Studio Associato Crodalte Consulenza", 4200, "02118730221"},
      {"000106", 4, "Storno parziale fattura 2001/118", "2001-11-28", "2001-12-03",
       "Centro Congressi Sasvera S.r.l.", 250, ""},
      {"000107", 3, "Coordinamento e rendicontazione", "2001-12-10", "2001-12-20",
       "Ente di Formazione Dimostrativo", 1875, ""},
  };
  // The number after the first three digits becomes the invoice number, e.g. "000101" gives
  // "2001/101". An empty payment date is stored as Null, and the partner's name is filled only
  // when a partner code is given.
  for (const Documento& d : documenti)
    base.execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " TipoGiustif, Descrizione, Data, NumFattura, Riferimento, Riferimento_CodFisc,"
        " DataQuietanza, ImportoTotaleEuro, PartnerCodFiscale, PartnerDenom) VALUES ('A', 1234,"
        " ?1, '9999', ?2, ?3, ?4, '2001/' || substr(?1, 4), ?5, '01234560225', ?6, ?7, ?8, ?9)",
        {d.progr, d.tipo, d.descrizione, d.data, d.fornitore,
         *d.quietanza ? Variant(d.quietanza) : Variant(Null{}), d.importo, d.partner,
         *d.partner ? "Studio Associato Crodalte Consulenza" : ""});
  struct Quota {
    const char* progr;
    long long attivita;
    const char* voce;
    int sottoVoce;
    double euro;
  };
  // Each document's shares add up to its amount, e.g. 000107 is 3 × 625 = 1875 and 000103 is 2 ×
  // 490.2 = 980.4. The partner's document 000105 goes wholly on activity 120302.
  const Quota quote[] = {
      {"000101", 120301, "a", 1, 1800},   {"000101", 120303, "a", 1, 1800},
      {"000102", 120301, "b", 1, 2450.5}, {"000103", 120301, "b", 3, 490.2},
      {"000103", 120303, "b", 3, 490.2},  {"000104", 120301, "b", 5, 625},
      {"000104", 120303, "b", 5, 625},    {"000105", 120302, "b", 1, 4200},
      {"000106", 120301, "b", 5, 125},    {"000106", 120303, "b", 5, 125},
      {"000107", 120301, "d", 2, 625},    {"000107", 120302, "d", 2, 625},
      {"000107", 120303, "d", 2, 625},
  };
  // Every share is entered with RiconosciutoQuotaParte set to 0.
  for (const Quota& q : quote)
    base.execute(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, RiconosciutoQuotaParte)"
        " VALUES ('A', 1234, ?1, '9999', ?2, ?3, ?4, ?5, 0)",
        {q.progr, q.attivita, q.voce, q.sottoVoce, q.euro});
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, apart from the 1 that a failed run returns.
  if (argc != 4) {
    std::fprintf(stderr, "uso: foto_st_quote_parte <finestra.png> <anteprima.png> <cartella PDF>\n");
    return 2;
  }
  QApplication app(argc, argv);
  // The scripted runtime records every message box, so the print's outcome can be read from
  // rt.messages afterwards.
  resetStato();
  forms::ScriptedRunTime rt;
  forms::setRunTime(&rt);
  vordan::testing::TempFolder cartella;
  impostaCartellaProgramma(cartella.path());
  const auto file = cartella.path() / "Quinterell.mdb";
  // A copy of the current database in the scratch folder, opened exclusively, so the run never
  // touches the real file.
  database::prova::copiaBaseDatiCorrente(file);
  db::Connection& base = databaseDAO();
  base.open(file, PasswordBaseDati, db::Mode::Exclusive);
  stato().gPercorsoDB = file.string();
  // The dossier is loaded before its documents, which are filed on its activities.
  vordan::testing::prova::caricaPraticaDemo(base, cartella.path(), "2001-0203");
  documentiDemo(base);

  reports::StQuoteParte finestra(base);
  // Statements go to PDF files in the folder named by the third argument.
  finestra.opzioni.destinazione = DestinazioneStampa::Pdf;
  finestra.opzioni.cartellaPdf = argv[3];
  finestra.load();
  finestra.resize(1100, 640);
  finestra.show();
  finestra.runActivate();
  // Choosing optTutti selects every declared share, paid or not.
  finestra.control<QRadioButton>("optTutti")->click();
  // The run starts as failed, so any early quit reports 1.
  int esito = 1;
  // The delay lets the window paint before it is grabbed and printed.
  QTimer::singleShot(700, [&] {
    finestra.grab().save(QString::fromLocal8Bit(argv[1]));
    finestra.control<QPushButton>("cmdConfer")->click();
    // Success only if the last message shown is the print's confirmation.
    esito = rt.messages.empty() || rt.messages.back().text != "Stampa effettuata." ? 1 : 0;
    // The first statement once more, in its preview window.
    reports::CriteriStampaQuote criteri = finestra.criteri();
    // The window's own criteria are reused, so the preview shows the same first statement that was
    // printed.
    const auto gruppi = reports::GruppiStampa(base, criteri, false);
    const auto quote = reports::LeggiQuoteStampa(base, criteri, false);
    // With no statement there is no preview to take, and the result of the print stands.
    if (gruppi.empty()) {
      app.quit();
      return;
    }
    const reports::GruppoStampa& primo = gruppi.front();
    report::setReportOutput(nullptr);
    ControlloReport crStampa;
    crStampa.destinazione = ControlloReport::Destinazione::Finestra;
    crStampa.fileReport = fileModelloReport(reports::ModelloQPPieno).string();
    // The data come from the first group's shares, looked up by its activity and partner code.
    crStampa.datiPreparati = [&] {
      return reports::DatiReportStatement(criteri, primo,
                                          quote.righe({primo.idAttivita, primo.partnerCodFiscale}));
    };
    crStampa.avvia();
    // Large enough to read, then photographed once it has painted again.
    QTimer::singleShot(1000, [&] {
      QPrintPreviewDialog* anteprima = nullptr;
      // Picks a visible print preview among the top-level windows; if there are several, the last
      // one found is used.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) anteprima = d;
      // No preview appeared, so the run fails.
      if (anteprima == nullptr) {
        esito = 1;
        app.quit();
        return;
      }
      anteprima->resize(900, 1150);
      // The dialog pointer is captured by value, since the enclosing lambda's locals are gone by
      // the time this fires.
      QTimer::singleShot(1500, [&, anteprima] {
        anteprima->grab().save(QString::fromLocal8Bit(argv[2]));
        app.quit();
      });
    });
  });
  // Runs until one of the quit calls above, then returns whatever esito was left at.
  app.exec();
  return esito;
}
