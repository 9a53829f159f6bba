// The transmission file of a dossier with 50,000 documents and 200,000 cost shares: the
// whole export (work tables built and dropped, counter, every record written through the
// atomic replace) against a plain SELECT of the same documents and shares, every cell of
// every row written as text into a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/text/convert.h"
#include "transmission/crea_file.h"
#include "numero_documento.h"

namespace {

using namespace vordan;

constexpr int kDocumenti = 50000;
constexpr int kQuote = 200000;
constexpr int kAttivita = 10;  // activities 100..109 of dossier P1

void riempi(db::Connection& c) {
  db::Transaction t(c);
  c.execute("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 7, 123)");
  c.execute("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 7, 'Ente')");
  for (int a = 0; a < kAttivita; ++a)
    c.execute("INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest, ProgrAttivita,"
              " AnnoInizio, ProgrAccorp, GrupOpe, Operatore) VALUES (?1, 'P1', 7, '2010', ?2,"
              " '2010', 0, 'A', 7)",
              {100 + a, std::to_string(a + 1)});
  db::Statement documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " TipoGiustif, NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc,"
      " DataQuietanza, CostoIndirettoFunzionamento, ImponibileTotEuro, IVATotEuro,"
      " AltriOneriEuro, ImportoTotaleEuro, ImportoParzialeEuro, CodPag, AltroPag)"
      " VALUES ('A', 7, ?1, '9999', 1, ?2, 'Materiale didattico', '2010-03-01', 'Fornitore Srl',"
      " '12345678901', '2010-04-01', 'N', 1000, 220, 0, 1220, 0, 2, 'Bonifico')");
  for (int i = 1; i <= kDocumenti; ++i) documento.execute({numeroDocumento(i), "F/" + std::to_string(i)});
  // Share k: document k % 50,000 + 1 in pass k / 50,000, with sub-items of its own per pass.
  db::Statement quota = c.prepare(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, QPdelegata)"
      " VALUES ('A', 7, ?1, '9999', ?2, ?3, ?4, 0, ?5, 'N')");
  for (int k = 0; k < kQuote; ++k)
    quota.execute({numeroDocumento(k % kDocumenti + 1), 100 + k % kAttivita,
                   std::string(1, static_cast<char>('a' + (k / kAttivita) % 5)),
                   1 + (k / kDocumenti) * 4 + (k / 50) % 4, 10.0 + k % 97});
  t.commit();
}

struct Ambiente {
  vordan::testing::TempFolder cartella;
  vordan::testing::TempFolder uscita;
  forms::ScriptedRunTime rt;
  Ambiente() {
    resetStato();
    forms::setRunTime(&rt);
    database::prova::copiaBaseDatiCorrente(cartella.path() / "Quinterell.mdb");
    connessione().open(cartella.path() / "Quinterell.mdb", PasswordBaseDati, db::Mode::Shared);
    riempi(connessione());
  }
};

Ambiente& ambiente() {
  static std::unique_ptr<Ambiente> a = std::make_unique<Ambiente>();
  return *a;
}

void BM_CreaFileTrasmissione(benchmark::State& state) {
  Ambiente& a = ambiente();
  const transmission::ChiavePratica chiave{"A", 7, 7, "2010", "P1"};
  for (auto _ : state) {
    const std::string nome =
        transmission::CreaFileTrasmissione(connessione(), chiave, {}, a.uscita.path());
    if (nome.empty()) {
      state.SkipWithError("the export failed");
      break;
    }
    state.PauseTiming();
    state.counters["byte"] = static_cast<double>(std::filesystem::file_size(a.uscita / nome));
    std::filesystem::remove(a.uscita / nome);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreaFileTrasmissione)->Unit(benchmark::kMillisecond);

// The baseline: the same documents and shares read by plain SELECTs and every cell written,
// as text, into one file (fields tab-separated, one line a row) flushed to the disk, then
// the file removed.
void BM_CreaFileTrasmissione_Base(benchmark::State& state) {
  Ambiente& a = ambiente();
  db::Connection& c = connessione();
  const std::filesystem::path file = a.uscita / "base.txt";
  for (auto _ : state) {
    long righe = 0;
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    std::string linea;
    for (const char* sql :
         {"SELECT * FROM ElencoGiustif",
          "SELECT GiustifCorsi.*, Corsi.ProgrAttivita, Corsi.AnnoInizio, Corsi.ProgrAccorp,"
          " Corsi.AnnGest FROM GiustifCorsi INNER JOIN Corsi ON Corsi.IdAttivita ="
          " GiustifCorsi.IdAttivita WHERE Corsi.NumPratica = 'P1'"}) {
      db::Statement s = c.prepare(sql);
      while (s.step()) {
        linea.clear();
        for (int i = 0; i < s.columnCount(); ++i) {
          if (i > 0) linea += '\t';
          const Variant v = s.column(i);
          if (!v.isNull()) linea += text::CStr(v);
        }
        linea += "\r\n";
        std::fwrite(linea.data(), 1, linea.size(), f);
        ++righe;
      }
    }
    // Flushed to the disk, as the program's atomic replace flushes its file.
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
    state.PauseTiming();
    state.counters["righe"] = static_cast<double>(righe);
    state.counters["byte"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreaFileTrasmissione_Base)->Unit(benchmark::kMillisecond);

}  // namespace
