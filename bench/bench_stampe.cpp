// The draft statements of a dossier of 500 activities and 50,000 cost shares (100 on each
// activity, half of them with a partner, so 1,000 statements): the whole print to PDF files
// (the totals rebuilt, one read of the shares, each statement laid out and written), its
// time per page; against the plain SELECT of the same rows from the stored query, and the
// read of the statements' rows alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "reports/stampa_quote_parte.h"
#include "numero_documento.h"

namespace {

using namespace vordan;
namespace fs = std::filesystem;

constexpr int kAttivita = 500;
constexpr int kQuotePerAttivita = 100;
constexpr int kDocumenti = 5000;

void riempi(db::Connection& c) {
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
  for (int a = 1; a <= kAttivita; ++a)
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
  for (int a = 1; a <= kAttivita; ++a)
    for (int k = 0; k < kQuotePerAttivita; ++k)
      quota.execute({numeroDocumento((a * kQuotePerAttivita + k) % kDocumenti + 1), a,
                     std::string(1, static_cast<char>('a' + k % 5)), 1 + (k / 5) % 4,
                     10.0 + k % 97});
  t.commit();
}

struct Ambiente {
  testing::TempFolder cartella;
  forms::ScriptedRunTime rt;
  Ambiente() {
    resetStato();
    forms::setRunTime(&rt);
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    databaseDAO().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Exclusive);
    riempi(databaseDAO());
  }
};

Ambiente& ambiente() {
  static std::unique_ptr<Ambiente> a = std::make_unique<Ambiente>();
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

// The whole print: 1,000 statements written as PDF files.
void BM_StampaBozzaPdf(benchmark::State& state) {
  Ambiente& a = ambiente();
  int pagineTotali = 0;
  int file = 0;
  for (auto _ : state) {
    testing::TempFolder pdf;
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
BENCHMARK(BM_StampaBozzaPdf)->Unit(benchmark::kSecond)->Iterations(1);

// The statements' rows alone, grouped by activity and partner (no layout, no file).
void BM_LeggiQuoteStampa(benchmark::State& state) {
  ambiente();
  for (auto _ : state) {
    auto quote = reports::LeggiQuoteStampa(databaseDAO(), criteri(), false);
    benchmark::DoNotOptimize(quote);
  }
}
BENCHMARK(BM_LeggiQuoteStampa)->Unit(benchmark::kMillisecond);

// Baseline: the plain SELECT of the same rows and columns from the stored query.
void BM_SelectRighe(benchmark::State& state) {
  ambiente();
  for (auto _ : state) {
    db::Statement s = databaseDAO().prepare(
        "SELECT IdAttivita, PartnerCodFiscale, PartnerDenom, CodVoceSpesa, CodSottoVoceSpesa,"
        " ProgrGiustificativo, TipoGiustif, Descr, NumFattura, Data, Riferimento, DataQuietanza,"
        " ImportoTotaleEuro, QuotaParteEuro, DenCorso FROM QryRiepilogo WHERE NumPratica = 'P1'");
    long long righe = 0;
    while (s.step()) ++righe;
    benchmark::DoNotOptimize(righe);
  }
}
BENCHMARK(BM_SelectRighe)->Unit(benchmark::kMillisecond);

}  // namespace
