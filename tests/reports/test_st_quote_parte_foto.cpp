// Not a test: the driver of scripts/screenshot-stampe.sh. It fills a scratch database with
// the tests' dossier (and a few more shares, so the preview looks like a working day), opens
// the print window with every declared share chosen, saves its picture, and prints the
// statements as PDF files for the script to turn into pictures.
//   foto_st_quote_parte <picture.png> <PDF folder>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/cartella_programma.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"
#include "reports/st_quote_parte.h"
#include "test_stampa_quote_prova.h"

using namespace vordan;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: foto_st_quote_parte <immagine.png> <cartella PDF>\n");
    return 2;
  }
  QApplication app(argc, argv);
  resetStato();
  forms::ScriptedRunTime rt;
  forms::setRunTime(&rt);
  vordan::testing::TempFolder cartella;
  impostaCartellaProgramma(cartella.path());
  const auto file = cartella.path() / "Quinterell.mdb";
  database::prova::copiaBaseDatiCorrente(file);
  db::Connection& base = databaseDAO();
  base.open(file, PasswordBaseDati, db::Mode::Exclusive);
  vordan::testing::prova::riempiPraticaDiProva(base);
  const char* descrizioni[] = {"Affitto aula magna", "Noleggio proiettore",  "Dispense modulo 2",
                               "Docenza sicurezza",  "Materiale di consumo", "Tutoraggio"};
  for (int i = 0; i < 24; ++i) {
    char progr[8];
    std::snprintf(progr, sizeof progr, "%06d", 100 + i);
    vordan::testing::prova::documento(
        base, progr, "9999", 1, descrizioni[i % 6],
        i % 5 == 0 ? "" : "2008-0" + std::to_string(3 + i % 6) + "-15", "", "");
    vordan::testing::prova::quota(base, progr, "9999", 501 + i % 2, i % 3 == 0 ? "b" : "a",
                                  1 + (i % 3 == 0 ? 0 : i % 2), 35.5 * (i + 1));
  }
  stato().gPercorsoDB = file.string();
  vordan::testing::prova::praticaDiLavoro();

  reports::StQuoteParte finestra(base);
  finestra.opzioni.destinazione = DestinazioneStampa::Pdf;
  finestra.opzioni.cartellaPdf = argv[2];
  finestra.load();
  finestra.resize(1100, 640);
  finestra.show();
  finestra.runActivate();
  finestra.control<QRadioButton>("optTutti")->click();
  int esito = 1;
  QTimer::singleShot(700, [&] {
    finestra.grab().save(QString::fromLocal8Bit(argv[1]));
    finestra.control<QPushButton>("cmdConfer")->click();
    esito = rt.messages.empty() || rt.messages.back().text != "Stampa effettuata." ? 1 : 0;
    app.quit();
  });
  app.exec();
  return esito;
}
