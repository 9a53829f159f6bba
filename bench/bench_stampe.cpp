// The draft statements of a dossier of 500 activities and 50,000 cost shares (100 on each
// activity, half of them with a partner, so 1,000 statements): the whole print to PDF files
// (the totals rebuilt, one read of the shares, each statement laid out and written), its
// time per page; against the same pages' text drawn straight with QPainter into a
// QPdfWriter, the plain SELECT of the same rows from the stored query, and the read of the
// statements' rows alone against it (rapporto). The argument is the number of activities:
// the /25 runs (50 statements) are the quick ones. With BENCH_STAMPE_PDF set to a folder, the statements'
// files are left there (to compare their text before and after a change of the layout).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/text/convert.h"
#include "reports/stampa_quote_parte.h"
#include "numero_documento.h"

namespace {

using namespace vordan;
namespace fs = std::filesystem;

constexpr int kQuotePerAttivita = 100;
constexpr int kDocumenti = 5000;

void riempi(db::Connection& c, int attivita) {
  db::Transaction t(c);
  c.execute("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 7, 'Ente')");
  c.execute(
      "INSERT OR IGNORE INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura'),"
      " (4, 'Nota di credito')");
  c.execute("INSERT INTO Direttiva (CodDiret, AnnGest, AssocMacrovoci) VALUES (7, '2010', 'N')");
  for (const char* v : {"a", "b", "c", "d", "e"}) {
    c.execute("INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES (?1, 'Voce ' || ?1)", {v});
    c.execute(
        "INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
        " CostoIndirettoFunzionamento) VALUES (7, '2010', ?1, 'N')",
        {v});
    for (int s = 1; s <= 4; ++s)
      c.execute(
          "INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione,"
          " AssocVoceSpesa) VALUES (?1, ?2, 'Sottovoce ' || ?2, '')",
          {v, s});
  }
  for (int a = 1; a <= attivita; ++a)
    c.execute(
        "INSERT INTO Corsi (IdAttivita, NumPratica, NumDetermina, DataDetermina, CodDiret,"
        " AnnGest, ProgrAttivita, AnnoInizio, ProgrAccorp, GrupOpe, Operatore, DenCorso)"
        " VALUES (?1, 'P1', 'D1', '01/02/2010', 7, '2010', ?1, '2010', 0, 'A', 7,"
        " 'Corso ' || ?1)",
        {a});
  // Every other document has a partner; one in fifty is a credit note.
  db::Statement documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " TipoGiustif, NumFattura, Descrizione, Data, Riferimento, DataQuietanza,"
      " ImportoTotaleEuro, PartnerCodFiscale, PartnerDenom) VALUES ('A', 7, ?1, '9999', ?2, ?3,"
      " 'Materiale didattico', '2010-03-01', 'Fornitore', '2010-04-01', 1000, ?4, ?5)");
  for (int i = 1; i <= kDocumenti; ++i) {
    const bool partner = i % 2 == 0;
    documento.execute({numeroDocumento(i), i % 50 == 0 ? 4 : 1, "F/" + std::to_string(i),
                       partner ? "PRTN01" : "", partner ? "Partner" : ""});
  }
  // Share k of activity a: document (a * 100 + k) % 5,000 + 1, items and sub-items in turn,
  // so no two shares of a document meet on one activity, item and sub-item.
  db::Statement quota = c.prepare(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro) VALUES ('A', 7, ?1, '9999',"
      " ?2, ?3, ?4, ?5)");
  for (int a = 1; a <= attivita; ++a)
    for (int k = 0; k < kQuotePerAttivita; ++k)
      quota.execute({numeroDocumento((a * kQuotePerAttivita + k) % kDocumenti + 1), a,
                     std::string(1, static_cast<char>('a' + k % 5)), 1 + (k / 5) % 4,
                     10.0 + k % 97});
  t.commit();
}

// One database at a time (the program's one connection): the one of `attivita` activities.
struct Ambiente {
  testing::TempFolder cartella;
  forms::ScriptedRunTime rt;
  explicit Ambiente(int attivita) {
    resetStato();
    forms::setRunTime(&rt);
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    databaseDAO().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Exclusive);
    riempi(databaseDAO(), attivita);
    // Qt's font database is read on the first text laid out: neither run pays it.
    QBuffer vuoto;
    vuoto.open(QIODevice::WriteOnly);
    QPdfWriter writer(&vuoto);
    QPainter(&writer).drawText(QPointF(0, 0), QStringLiteral("Vordan"));
  }
};

Ambiente& ambiente(int attivita) {
  static std::unique_ptr<Ambiente> a;
  static int dimensione = 0;
  if (dimensione != attivita) {
    if (a) databaseDAO().close();
    a.reset();
    a = std::make_unique<Ambiente>(attivita);
    dimensione = attivita;
  }
  return *a;
}

reports::CriteriStampaQuote criteri() {
  reports::CriteriStampaQuote c;
  c.grupOpe = "A";
  c.operatore = "7";
  c.codDiret = 7;
  c.annGest = "2010";
  c.numPratica = "P1";
  c.numDetermina = "D1";
  c.dataDetermina = "01/02/2010";
  c.annoFormativo = "2010/2011";
  c.postazione = "BENCH";
  c.corsoScelto = reports::TutteLeAttivita;
  c.tutte = true;
  return c;
}

int pagine(const fs::path& cartella) {
  static const std::regex pagina(R"(/Type\s*/Page[^s])");
  int n = 0;
  for (const auto& f : fs::directory_iterator(cartella)) {
    std::ifstream in(f.path(), std::ios::binary);
    const std::string byte{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    n += static_cast<int>(std::distance(std::sregex_iterator(byte.begin(), byte.end(), pagina),
                                        std::sregex_iterator()));
  }
  return n;
}

// The folder the statements' files are left in (BENCH_STAMPE_PDF), or a temporary one.
struct CartellaPdf {
  testing::TempFolder temporanea;
  fs::path path() const {
    const char* tenuta = std::getenv("BENCH_STAMPE_PDF");
    return tenuta && *tenuta ? fs::path(tenuta) : temporanea.path();
  }
};

// The whole print: 1,000 statements written as PDF files.
void BM_StampaBozzaPdf(benchmark::State& state) {
  Ambiente& a = ambiente(static_cast<int>(state.range(0)));
  int pagineTotali = 0;
  int file = 0;
  for (auto _ : state) {
    CartellaPdf pdf;
    reports::OpzioniStampa opzioni;
    opzioni.destinazione = DestinazioneStampa::Pdf;
    opzioni.cartellaPdf = pdf.path();
    if (reports::StampaBozza(databaseDAO(), criteri(), opzioni) != reports::EsitoStampa::Stampata) {
      state.SkipWithError(a.rt.messages.empty() ? "not printed"
                                                : a.rt.messages.back().text.c_str());
      break;
    }
    state.PauseTiming();
    pagineTotali += pagine(pdf.path());
    file += static_cast<int>(
        std::distance(fs::directory_iterator(pdf.path()), fs::directory_iterator()));
    state.ResumeTiming();
  }
  state.counters["pagine"] = benchmark::Counter(pagineTotali, benchmark::Counter::kAvgIterations);
  state.counters["file"] = benchmark::Counter(file, benchmark::Counter::kAvgIterations);
  state.counters["s_per_pagina"] =
      benchmark::Counter(pagineTotali, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StampaBozzaPdf)->Arg(25)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1);

// Baseline: the same statements' text drawn straight with QPainter into a QPdfWriter, one
// file each, on A4 pages of the same margins: the heading, the shares' rows at fixed
// columns, the totals of the items, each page numbered at its foot.
void BM_StampaDirettaPdf(benchmark::State& state) {
  ambiente(static_cast<int>(state.range(0)));
  int pagineTotali = 0;
  for (auto _ : state) {
    testing::TempFolder pdf;
    const reports::QuoteGruppi gruppi = reports::LeggiQuoteStampa(databaseDAO(), criteri(), false);
    int n = 0;
    for (const auto& voce : gruppi.gruppi) {
      const std::vector<report::Row> quote = gruppi.righe(voce.first);
      QPdfWriter writer(QString::fromStdString((pdf.path() / (std::to_string(++n) + ".pdf")).string()));
      writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
      QPainter painter(&writer);
      QFont titolo("sans-serif");
      titolo.setPointSizeF(18);
      titolo.setBold(true);
      QFont testo("sans-serif");
      testo.setPointSizeF(7);
      const QFontMetricsF metriche(testo, &writer);
      const qreal riga = metriche.height() * 2;
      const qreal fondo = writer.height() - riga * 2;
      const qreal larghezza = writer.width();
      int pagina = 1;
      const auto numera = [&] {
        painter.setFont(testo);
        painter.drawText(QPointF(larghezza - metriche.horizontalAdvance("99"), writer.height()),
                         QString::number(pagina));
      };
      painter.setFont(titolo);
      painter.drawText(QRectF(0, 0, larghezza, riga * 4), Qt::AlignHCenter, "BOZZA");
      painter.setFont(testo);
      qreal y = riga * 5;
      for (const char* intestazione :
           {"Rendiconto delle quote parte per attività formativa",
            "Direttiva 7 - anno di gestione 2010 - Pratica n. P1 - Determina n. D1",
            "Attività e partner", "Stampa di tutte le quote"}) {
        painter.drawText(QPointF(0, y), QString::fromUtf8(intestazione));
        y += riga;
      }
      static const char* const colonne[] = {"ProgrGiustificativo", "TipoGiustif", "NumFattura",
                                            "Data", "Descr", "Riferimento", "DataQuietanza",
                                            "ImportoTotaleEuro", "QuotaParteEuro"};
      constexpr int nColonne = static_cast<int>(std::size(colonne));
      for (const report::Row& r : quote) {
        if (y > fondo) {
          numera();
          writer.newPage();
          ++pagina;
          y = riga;
        }
        for (int c = 0; c < nColonne; ++c) {
          const auto v = r.find(colonne[c]);
          const QString cella =
              v == r.end() ? QString() : QString::fromStdString(v->second.isNull() ? std::string() : text::CStr(v->second));
          const QRectF box(larghezza * c / nColonne, y - riga, larghezza / nColonne, riga);
          painter.drawRect(box);
          painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, cella);
        }
        y += riga;
      }
      for (int v = 0; v < 6; ++v, y += riga)
        painter.drawText(QPointF(0, y), QStringLiteral("Voce %1 totale").arg(v));
      numera();
      painter.end();
      pagineTotali += pagina;
    }
  }
  state.counters["pagine"] = benchmark::Counter(pagineTotali, benchmark::Counter::kAvgIterations);
  state.counters["s_per_pagina"] =
      benchmark::Counter(pagineTotali, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StampaDirettaPdf)->Arg(25)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1);

// The plain SELECT of the same rows and columns from the stored query: the floor of the
// statements' read below, which runs after it and reports its time against it.
double secondiSelectRighe = 0;  // per iteration

void BM_SelectRighe(benchmark::State& state) {
  ambiente(500);
  const auto inizio = std::chrono::steady_clock::now();
  for (auto _ : state) {
    db::Statement s = databaseDAO().prepare(
        "SELECT IdAttivita, PartnerCodFiscale, PartnerDenom, CodVoceSpesa, CodSottoVoceSpesa,"
        " ProgrGiustificativo, TipoGiustif, Descr, NumFattura, Data, Riferimento, DataQuietanza,"
        " ImportoTotaleEuro, QuotaParteEuro, DenCorso FROM QryRiepilogo WHERE NumPratica = 'P1'");
    long long righe = 0;
    while (s.step()) ++righe;
    benchmark::DoNotOptimize(righe);
  }
  secondiSelectRighe = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count() /
                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_SelectRighe)->Unit(benchmark::kMillisecond);

// The statements' rows alone, grouped by activity and partner (no layout, no file).
void BM_LeggiQuoteStampa(benchmark::State& state) {
  ambiente(500);
  const auto inizio = std::chrono::steady_clock::now();
  for (auto _ : state) {
    auto quote = reports::LeggiQuoteStampa(databaseDAO(), criteri(), false);
    benchmark::DoNotOptimize(quote);
  }
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count() /
                         static_cast<double>(state.iterations());
  if (secondiSelectRighe > 0) state.counters["rapporto"] = secondi / secondiSelectRighe;
}
BENCHMARK(BM_LeggiQuoteStampa)->Unit(benchmark::kMillisecond);

}  // namespace
