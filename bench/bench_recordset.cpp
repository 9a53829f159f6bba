// Adding expense documents through the recordset (addNew / setField / update, the road
// the forms take), and through the row inserter with every field's rules judged before it
// is set (the road of the import's staging loaders, whole numbers handed over as the
// file's text), against raw prepared inserts, 100,000 rows in one transaction each (the
// ratio to the raw road of the same run as "rapporto"); and the memory a 100,000-row
// snapshot of the same table takes.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <cstdlib>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/column_rules.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/row_inserter.h"
#include "platform/db/structure.h"

namespace {

using namespace vordan;
using namespace vordan::db;
namespace fs = std::filesystem;

constexpr int kRows = 100000;
const std::string kPassword = "bench";

ColumnDef column(const char* name, JetType type, int size = 0) { return {name, type, size, false, std::nullopt}; }

// The expense documents' table, column for column.
TableDef elencoGiustif() {
  return {"ElencoGiustif",
          {column("GrupOpe", JetType::Text, 1), column("Operatore", JetType::Long),
           column("ProgrGiustificativo", JetType::Text, 6), column("TipoGiustif", JetType::Byte),
           column("Descrizione", JetType::Text, 200), column("NumFattura", JetType::Text, 20),
           column("Data", JetType::DateTime), column("Riferimento", JetType::Text, 200),
           column("Riferimento_CodFisc", JetType::Text, 16), column("DataQuietanza", JetType::DateTime),
           column("ImponibileTot", JetType::Double), column("ImponibileTotEuro", JetType::Double),
           column("IVATot", JetType::Double), column("IVATotEuro", JetType::Double),
           column("AltriOneri", JetType::Double), column("AltriOneriEuro", JetType::Double),
           column("ImportoTotale", JetType::Double), column("ImportoTotaleEuro", JetType::Double),
           column("ImportoParziale", JetType::Double), column("ImportoParzialeEuro", JetType::Double),
           column("CodPag", JetType::Long), column("AltroPag", JetType::Text, 10),
           column("CostoIndirettoFunzionamento", JetType::Text, 1), column("DocumentoVidimato", JetType::Boolean),
           column("AnnualitaCif", JetType::Text, 4), column("PartnerCodFiscale", JetType::Text, 16),
           column("PartnerDenom", JetType::Text, 80)},
          {{"PrimaryKey", {"GrupOpe", "Operatore", "ProgrGiustificativo", "AnnualitaCif"}, true, true}}};
}

// The values of document `i`, in the table's column order.
std::vector<Variant> document(int i) {
  char progr[8];
  std::snprintf(progr, sizeof progr, "%06d", i % 1000000);
  const double euro = 100.0 + i % 997;
  return {"A", 1234, std::string(progr), 1 + i % 4, "Fornitura materiale didattico n. " + std::to_string(i),
          "F/2004/" + std::to_string(i), Date{38000.0 + i % 365}, "Cartoleria Rossi S.r.l.",
          "RSSMRA70A01V501U", Date{38030.0 + i % 365}, euro * 1936.27, euro, euro * 0.2 * 1936.27,
          euro * 0.2, 0.0, 0.0, euro * 1.2 * 1936.27, euro * 1.2, euro * 1936.27, euro, 1, "", "N", false,
          "9999", "", ""};
}

struct TempDatabase {
  fs::path folder;
  fs::path file;
  Connection db;
  TempDatabase() {
    std::string pattern = (fs::temp_directory_path() / "vordan-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    file = folder / "Quinterell.mdb";
    db.open(file, kPassword, Mode::Exclusive, Create::IfMissing);
    createTable(db, elencoGiustif());
  }
  ~TempDatabase() {
    db.close();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

// The raw road: one prepared INSERT of every column, rebound for each row.
void insertRaw(Connection& db, int rows) {
  const TableDef table = elencoGiustif();
  std::string names, marks;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    names += (i ? ", " : "") + table.columns[i].name;
    marks += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  Transaction unit(db);
  Statement insert = db.prepare("INSERT INTO ElencoGiustif (" + names + ") VALUES (" + marks + ")");
  for (int i = 0; i < rows; ++i) insert.execute(document(i));
  unit.commit();
}

// The forms' road: addNew, each field set by name, update.
void insertThroughRecordset(Connection& db, int rows) {
  const TableDef table = elencoGiustif();
  Transaction unit(db);
  Recordset rs;
  rs.open(db, "SELECT * FROM ElencoGiustif WHERE 0");
  for (int i = 0; i < rows; ++i) {
    const std::vector<Variant> values = document(i);
    rs.addNew();
    for (std::size_t c = 0; c < values.size(); ++c) rs.setField(table.columns[c].name, values[c]);
    rs.update();
  }
  unit.commit();
}

// The loaders' road: each value judged by its column's rules, then set by name; whole
// numbers come as the text the file gives.
void insertChecked(Connection& db, int rows) {
  const TableDef table = elencoGiustif();
  Transaction unit(db);
  ColumnRules rules(db, "ElencoGiustif");
  RowInserter row(db, "ElencoGiustif");
  for (int i = 0; i < rows; ++i) {
    std::vector<Variant> values = document(i);
    for (Variant& value : values)
      if (value.isInteger()) value = Variant(std::to_string(value.asInteger()));
    row.addNew();
    for (std::size_t c = 0; c < values.size(); ++c) {
      const std::string& name = table.columns[c].name;
      if (!rules.accepts(name, values[c])) std::abort();  // every value fits
      row.set(name, values[c]);
    }
    row.insert();
  }
  unit.commit();
}

double rawSecondsPerRow = 0;  // the raw road runs first

template <void (*Insert)(Connection&, int)>
void BM_Insert(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TempDatabase temp;
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      Insert(temp.db, kRows);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  const double perRow = seconds / (static_cast<double>(state.iterations()) * kRows);
  if (Insert == insertRaw)
    rawSecondsPerRow = perRow;
  else if (rawSecondsPerRow > 0)
    state.counters["rapporto"] = perRow / rawSecondsPerRow;
}

void BM_SnapshotOf100000Rows(benchmark::State& state) {
  TempDatabase temp;
  insertRaw(temp.db, kRows);
  double megabytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    Recordset rs;
    rs.open(temp.db, "SELECT * FROM ElencoGiustif");
    megabytes = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
    benchmark::DoNotOptimize(rs.recordCount());
  }
  state.counters["snapshot_MB"] = megabytes;
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_Insert<insertRaw>)->Name("BM_RawPreparedInsert")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Insert<insertThroughRecordset>)->Name("BM_RecordsetAddNew")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Insert<insertChecked>)->Name("BM_RowInserterWithRules")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SnapshotOf100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);
