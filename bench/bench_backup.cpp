// The zip backup and the restore of a database of 50,000 documents and 200,000 cost shares,
// against the raw work on the same file in the same run: a plain copy of the file (the
// least any backup or restore must do), and the zip tool storing it into an archive. The
// restore and its copy are measured on databases of 21,000, 52,500 and 210,000 documents too
// (files of some 14, 35 and 142 MB: each case's counter MB gives its file's size), in the
// time a user waits (real) and the processor time of all the process's threads; the copy
// also flushed to the disk with its folder, as a restore's file must be.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "base_dati_prova.h"
#include "core/connessioni.h"
#include "maintenance/backup_zip.h"
#include "platform/db/connection.h"
#include "platform/db/derived_key.h"
#include "platform/db/statement.h"
#include "numero_documento.h"

namespace {

using namespace vordan;
namespace fs = std::filesystem;

constexpr int kDocumenti = 50000;
constexpr int kQuotePerDocumento = 4;

// Documents `primo` to `ultimo`, each with its shares, in one transaction.
void riempi(db::Connection& c, int primo, int ultimo) {
  db::Transaction t(c);
  db::Statement documento = c.prepare(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " TipoGiustif, NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc,"
      " ImponibileTotEuro, IVATotEuro, ImportoTotaleEuro, ImportoParzialeEuro)"
      " VALUES ('A', 7, ?1, '9999', 1, ?2, 'Materiale didattico', '2010-03-01', 'Fornitore Srl',"
      " '12345678901', 1000, 220, 1220, 0)");
  for (int i = primo; i <= ultimo; ++i) documento.execute({numeroDocumento(i), "F/" + std::to_string(i)});
  db::Statement quota = c.prepare(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
      " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, QPdelegata)"
      " VALUES ('A', 7, ?1, '9999', ?2, 'a', ?3, 0, ?4, 'N')");
  for (int i = primo; i <= ultimo; ++i)
    for (int k = 0; k < kQuotePerDocumento; ++k)
      quota.execute({numeroDocumento(i), 100 + (i + k) % 10, 1 + k, 10.0 + (i * kQuotePerDocumento + k) % 97});
  t.commit();
}

// A database of `documenti` documents (50,000 make some 30 MB), in a folder of its own.
struct Ambiente {
  vordan::testing::TempFolder cartella;
  fs::path baseDati = cartella.path() / "dati" / "Quinterell.mdb";
  fs::path archivio = cartella.path() / "salvataggi" / "QUINTERELL.zip";
  explicit Ambiente(int documenti) {
    fs::create_directory(cartella.path() / "dati");
    fs::create_directory(cartella.path() / "salvataggi");
    database::prova::copiaBaseDatiCorrente(baseDati);
    db::Connection c;
    c.open(baseDati, PasswordBaseDati, db::Mode::Exclusive);
    riempi(c, 1, documenti);
  }
};

Ambiente& ambiente(int documenti = kDocumenti) {
  static std::map<int, std::unique_ptr<Ambiente>> ambienti;
  std::unique_ptr<Ambiente>& a = ambienti[documenti];
  if (!a) a = std::make_unique<Ambiente>(documenti);
  return *a;
}

// The restore's sizes, in documents (files of some 14, 35 and 142 MB).
constexpr int kDimensioniRecupero[] = {21000, 52500, 210000};

Ambiente& ambienteDi(const benchmark::State& state) { return ambiente(static_cast<int>(state.range(0))); }

// The restore and its floors: the time a user waits, and the processor time of all the
// process's threads (work moved to another thread still counts).
void tempoAtteso(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

// The floors at each of the restore's sizes.
void alleDimensioni(benchmark::internal::Benchmark* b) {
  b->ArgName("documenti");
  for (int documenti : kDimensioniRecupero) b->Arg(documenti);
  tempoAtteso(b);
}

void dimensione(benchmark::State& state, const Ambiente& a) {
  state.counters["MB"] = static_cast<double>(fs::file_size(a.baseDati)) / 1e6;
}

void BM_Backup(benchmark::State& state) {
  Ambiente& a = ambiente();
  for (auto _ : state) {
    if (maintenance::ScriviBackup(a.baseDati, a.archivio.string()) != maintenance::EsitoBackup::Eseguito) {
      state.SkipWithError("the backup failed");
      break;
    }
  }
  dimensione(state, a);
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);

// The baseline of the backup: the same file copied as it is.
void BM_Backup_CopiaFile(benchmark::State& state) {
  Ambiente& a = ambiente();
  const fs::path copia = a.cartella.path() / "salvataggi" / "copia.mdb";
  for (auto _ : state) fs::copy_file(a.baseDati, copia, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_Backup_CopiaFile)->Unit(benchmark::kMillisecond);

// The zip tool storing the same file (no compression, as the backup does).
void BM_Backup_ComandoZip(benchmark::State& state) {
  Ambiente& a = ambiente();
  const fs::path archivio = a.cartella.path() / "salvataggi" / "comando.zip";
  const std::string comando = "zip -q -j -0 '" + archivio.string() + "' '" + a.baseDati.string() + "'";
  for (auto _ : state) {
    fs::remove(archivio);
    if (std::system(comando.c_str()) != 0) {
      state.SkipWithError("zip failed");
      break;
    }
  }
}
BENCHMARK(BM_Backup_ComandoZip)->Unit(benchmark::kMillisecond);

// The restore from inside the running program, which has opened the database and so knows
// its key; `derivaChiave` measures a restore that derives it once more (an archive of
// another file, or the first open of a run).
void BM_Recupero(benchmark::State& state) {
  Ambiente& a = ambienteDi(state);
  if (!fs::exists(a.archivio)) maintenance::ScriviBackup(a.baseDati, a.archivio.string());
  const maintenance::RichiestaRecupero richiesta{a.archivio, a.baseDati, a.cartella.path(), false};
  const bool derivaChiave = state.range(1) != 0;
  for (auto _ : state) {
    if (derivaChiave) db::forgetDerivedKeys();
    if (maintenance::RecuperaBackup(richiesta) != maintenance::EsitoRecupero::Eseguito) {
      state.SkipWithError("the restore failed");
      break;
    }
  }
  dimensione(state, a);
}
BENCHMARK(BM_Recupero)
    ->ArgNames({"documenti", "derivaChiave"})
    ->ArgsProduct({{std::begin(kDimensioniRecupero), std::end(kDimensioniRecupero)}, {0, 1}})
    ->Apply(tempoAtteso);

// The baseline of the restore: the file copied back over the database as it is.
void BM_Recupero_CopiaFile(benchmark::State& state) {
  Ambiente& a = ambienteDi(state);
  const fs::path copia = a.cartella.path() / "salvataggi" / "copia.mdb";
  if (!fs::exists(copia)) fs::copy_file(a.baseDati, copia);
  for (auto _ : state) fs::copy_file(copia, a.baseDati, fs::copy_options::overwrite_existing);
  dimensione(state, a);
}
BENCHMARK(BM_Recupero_CopiaFile)->Apply(alleDimensioni);

// `percorso` (a file or a folder) flushed to the disk.
void scaricaSuDisco(const fs::path& percorso) {
  const int fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The same copy made durable: the file flushed, and its folder.
void BM_Recupero_CopiaFileSuDisco(benchmark::State& state) {
  Ambiente& a = ambienteDi(state);
  const fs::path copia = a.cartella.path() / "salvataggi" / "copia.mdb";
  if (!fs::exists(copia)) fs::copy_file(a.baseDati, copia);
  for (auto _ : state) {
    fs::copy_file(copia, a.baseDati, fs::copy_options::overwrite_existing);
    scaricaSuDisco(a.baseDati);
    scaricaSuDisco(a.baseDati.parent_path());
  }
  dimensione(state, a);
}
BENCHMARK(BM_Recupero_CopiaFileSuDisco)->Apply(alleDimensioni);

// The unzip tool extracting the same archive into a folder of its own.
void BM_Recupero_ComandoUnzip(benchmark::State& state) {
  Ambiente& a = ambiente();
  if (!fs::exists(a.archivio)) maintenance::ScriviBackup(a.baseDati, a.archivio.string());
  const fs::path cartella = a.cartella.path() / "estratto";
  const std::string comando = "unzip -o -q '" + a.archivio.string() + "' -d '" + cartella.string() + "'";
  for (auto _ : state) {
    if (std::system(comando.c_str()) != 0) {
      state.SkipWithError("unzip failed");
      break;
    }
  }
}
BENCHMARK(BM_Recupero_ComandoUnzip)->Unit(benchmark::kMillisecond);

}  // namespace
