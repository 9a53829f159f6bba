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
#include "platform/report/report_data.h"
#include "platform/report/report_template.h"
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

void riscalda();

Ambiente& ambiente(int attivita) {
  static std::unique_ptr<Ambiente> a;
  static int dimensione = 0;
  if (dimensione != attivita) {
    if (a) databaseDAO().close();
    a.reset();
    a = std::make_unique<Ambiente>(attivita);
    dimensione = attivita;
    riscalda();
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

// Baseline: the same statements' words drawn straight with QPainter into a QPdfWriter, one
// file each, on A4 pages of the same margins: the heading with the dossier, activity and
// partner, the column headings, each item's heading row and every share's nine cells as the
// program shows them (dates and amounts formatted), the totals of the items and of the
// activity, the signature line, each page numbered at its foot. The words come from the
// same statement data the program lays out; only the layout engine is left out.
const std::string& parametro(const report::ReportData& dati, const char* nome) {
  static const std::string vuoto;
  for (const auto& [n, v] : dati.parameters)
    if (n == nome) return v;
  return vuoto;
}

QString testo(const report::Row& r, const char* colonna) {
  const auto v = r.find(colonna);
  return v == r.end() ? QString() : QString::fromStdString(report::displayText(v->second));
}

// One statement drawn; returns its pages.
int disegnaRendiconto(const fs::path& file, const report::ReportData& dati) {
  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  QPainter painter(&writer);
  QFont titolo("sans-serif");
  titolo.setPointSizeF(18);
  titolo.setBold(true);
  QFont sottotitolo("sans-serif");
  sottotitolo.setPointSizeF(11);
  sottotitolo.setBold(true);
  QFont testoNormale("sans-serif");
  testoNormale.setPointSizeF(7);
  QFont grassetto(testoNormale);
  grassetto.setBold(true);
  const QFontMetricsF metriche(testoNormale, &writer);
  const qreal riga = metriche.height() * 2;
  const qreal fondo = writer.height() - riga * 2;
  const qreal larghezza = writer.width();
  int pagina = 1;
  qreal y = 0;
  const auto numera = [&] {
    painter.setFont(testoNormale);
    painter.drawText(QPointF(larghezza - metriche.horizontalAdvance("99"), writer.height()),
                     QString::number(pagina));
  };
  const auto p = [&](const char* nome) { return QString::fromStdString(parametro(dati, nome)); };
  constexpr int nColonne = 9;
  const auto cella = [&](int c, const QString& t, bool destra) {
    const QRectF box(larghezza * c / nColonne, y - riga, larghezza / nColonne, riga);
    painter.drawRect(box);
    painter.drawText(box, (destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, t);
  };
  // The shares' column headings, at the top of the table and of every page it runs onto.
  bool inTabella = false;
  const auto intestazioni = [&] {
    static const char* const testi[nColonne] = {
        "N. giust.", "Tipo", "N. fattura", "Data", "Descrizione", "Fornitore", "Quietanza",
        "Importo doc.", "Quota parte"};
    const QFont prima = painter.font();
    painter.setFont(grassetto);
    for (int c = 0; c < nColonne; ++c) cella(c, QString::fromUtf8(testi[c]), c >= 7);
    painter.setFont(prima);
  };
  const auto aCapo = [&] {
    y += riga;
    if (y <= fondo) return;
    numera();
    writer.newPage();
    ++pagina;
    y = riga;
    if (!inTabella) return;
    intestazioni();
    y += riga;
  };
  const auto linea = [&](const QFont& font, const QString& t) {
    painter.setFont(font);
    painter.drawText(QPointF(0, y), t);
    aCapo();
  };
  y = riga * 2;
  painter.setFont(titolo);
  painter.drawText(QRectF(0, 0, larghezza, riga * 2), Qt::AlignHCenter, p("TipoStampa"));
  painter.setFont(sottotitolo);
  painter.drawText(QRectF(0, y, larghezza, riga * 2), Qt::AlignHCenter,
                   QString::fromUtf8("Rendiconto delle quote parte per attività formativa"));
  y = riga * 5;
  linea(testoNormale, QStringLiteral("Direttiva %1 - anno di gestione %2 - Pratica n. %3 - Determina n. %4"
                                     " del %5 - Anno formativo %6")
                          .arg(p("Direttiva"), p("AnnGest"), p("NumPratica"), p("NumDetermina"),
                               p("DataDetermina"), p("AnnoFormativo")));
  linea(testoNormale, QString::fromUtf8("Attività %1 - %2 - %3 - %4 - %5")
                          .arg(p("IdAttivita"), p("ProgrAttivita"), p("AnnoInizio"),
                               p("ProgrAccorp"), p("DenCorso")));
  linea(testoNormale, QStringLiteral("Partner: ") + p("Partner"));
  linea(testoNormale, QStringLiteral("Stampa di ") + p("Modalita"));
  inTabella = true;
  intestazioni();
  y += riga;
  static const char* const colonne[nColonne] = {
      "ProgrGiustificativo", "TipoGiustificativo", "NumFattura", "Data", "Descrizione",
      "Fornitore", "DataQuietanza", "ImportoTotaleEuro", "QuotaParteEuro"};
  for (const report::Row& r : dati.tables[0].rows) {
    if (r.count("IntestazioneVoce")) {
      painter.setFont(grassetto);
      const QRectF box(0, y - riga, larghezza, riga);
      painter.drawRect(box);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, testo(r, "IntestazioneVoce"));
      aCapo();
    }
    painter.setFont(testoNormale);
    for (int c = 0; c < nColonne; ++c) cella(c, testo(r, colonne[c]), c >= 7);
    aCapo();
  }
  inTabella = false;
  linea(grassetto, QStringLiteral("Totali per voce di spesa (euro; le note di credito sono sottratte)"));
  painter.setFont(grassetto);
  cella(0, QStringLiteral("Voce"), false);
  cella(1, QStringLiteral("Quote"), true);
  cella(2, QStringLiteral("Totale"), true);
  aCapo();
  painter.setFont(testoNormale);
  for (const report::Row& t : dati.tables[1].rows) {
    cella(0, testo(t, "CodVoceSpesa") + ' ' + testo(t, "DescrizioneVoce"), false);
    cella(1, testo(t, "NumeroQuote"), true);
    cella(2, testo(t, "TotaleVoce"), true);
    aCapo();
  }
  painter.setFont(grassetto);
  cella(0, QString::fromUtf8("Totale attività"), false);
  cella(1, p("NumeroQuote"), true);
  cella(2, p("TotaleQuote"), true);
  aCapo();
  aCapo();
  painter.setFont(testoNormale);
  painter.drawText(QPointF(0, y), QStringLiteral("Data ____________________"));
  painter.drawText(QRectF(0, y - riga, larghezza, riga), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Timbro e firma del legale rappresentante ______________________________"));
  numera();
  painter.end();
  return pagina;
}

// Every statement of the dossier drawn into `cartella`; returns the pages.
int stampaDiretta(const fs::path& cartella) {
  const reports::CriteriStampaQuote c = criteri();
  const reports::QuoteGruppi quote = reports::LeggiQuoteStampa(databaseDAO(), c, false);
  int pagine = 0;
  int n = 0;
  for (const reports::GruppoStampa& g : reports::GruppiStampa(databaseDAO(), c, false))
    pagine += disegnaRendiconto(
        cartella / (std::to_string(++n) + ".pdf"),
        reports::DatiReportStatement(c, g, quote.righe({g.idAttivita, g.partnerCodFiscale})));
  return pagine;
}

// Both prints once before any case is timed, whatever the order the cases run in: the
// program's template and measures and Qt's glyph caches of every font drawn are warm for
// both.
void riscalda() {
  testing::TempFolder cartella;
  stampaDiretta(cartella.path());
  reports::OpzioniStampa opzioni;
  opzioni.destinazione = DestinazioneStampa::Pdf;
  opzioni.cartellaPdf = cartella.path();
  reports::CriteriStampaQuote c = criteri();
  c.corsoScelto = "1";
  c.tutte = true;
  reports::StampaBozza(databaseDAO(), c, opzioni);
}

void BM_StampaDirettaPdf(benchmark::State& state) {
  ambiente(static_cast<int>(state.range(0)));
  int pagineTotali = 0;
  for (auto _ : state) {
    CartellaPdf pdf;
    pagineTotali += stampaDiretta(pdf.path());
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
BENCHMARK(BM_SelectRighe)->MinTime(2.0)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_LeggiQuoteStampa)->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace
