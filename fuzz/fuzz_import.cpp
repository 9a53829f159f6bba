// libFuzzer target of the import's staging: each input is an import file. It is split line
// by line by the record splitter, then staged by every loader, checked and trusting, in both
// layouts, into a staging database made once. A message box is answered by the scripted
// run time as a user pressing its first button; nothing waits for anyone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "database/crea_base_dati.h"
#include "import/carica_documenti.h"
#include "import/carica_documenti_db_vuoto.h"
#include "import/carica_note.h"
#include "import/carica_note_db_vuoto.h"
#include "import/carica_quote.h"
#include "import/carica_quote_proforma.h"
#include "import/carica_quote_sede.h"
#include "import/carica_quote_sede_proforma.h"
#include "import/carica_tipi_pagamento.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/controllo_partner_note.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"

namespace {

namespace fs = std::filesystem;
using namespace vordan;

struct Ambiente {
  fs::path cartella;
  forms::ScriptedRunTime rt;
  db::Connection connessione;
};

Ambiente* ambiente = nullptr;

void rimuovi() {
  if (ambiente == nullptr) return;
  ambiente->connessione.close();
  std::error_code ec;
  fs::remove_all(ambiente->cartella, ec);
}

// Every loader over the file, in the layout the context names.
void caricaTutto(import::ContestoImport& ctx, db::Connection& c) {
  using namespace import;
  for (const char* t : {"B", "E"}) {
    Carica_Dati_In_Appoggio_Giustificativi(ctx, c, t);
    Carica_Dati_In_Appoggio_Giustificativi_PF(ctx, c, t);
  }
  Carica_Dati_In_Appoggio_Giustificativitipopag(ctx, c, "T");
  for (const char* t : {"D", "F"}) {
    if (Carica_Dati_In_Appoggio_NNAA(ctx, c, t) && std::string_view(t) == "D")
      Controlla_Dati_In_Appoggio_NNAA4(ctx, c);
    Carica_Dati_In_Appoggio_NNAA_PF(ctx, c, t);
  }
  Carica_Dati_In_Appoggio_QQPP(ctx, c);
  Carica_Dati_In_Appoggio_QQPP_PF(ctx, c);
  for (const char* t : {"G", "H"}) {
    Carica_Dati_In_Appoggio_CIFsede(ctx, c, t);
    Carica_Dati_In_Appoggio_CIFsede_PF(ctx, c, t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string modello = (fs::temp_directory_path() / "vordan-fuzz-XXXXXX").string();
  if (mkdtemp(modello.data()) == nullptr) std::abort();
  ambiente = new Ambiente{modello, {}, {}};
  std::atexit(rimuovi);
  resetStato();
  forms::setRunTime(&ambiente->rt);
  // The importing installation; the file's operator differs from it.
  stato().gGrupOpe = "D";
  stato().gOperatore = "42";
  ambiente->connessione.open(ambiente->cartella / "Quinterell.mdb", PasswordBaseDati,
                             db::Mode::Shared, db::Create::IfMissing);
  database::creaBaseDatiCorrente(ambiente->connessione);
  // Every loader run commits: without waiting for the disk the fuzzer runs several times
  // faster, and a database thrown away at the end needs no durability.
  ambiente->connessione.execute("PRAGMA synchronous = OFF");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  const std::string file = (ambiente->cartella / "Vordan_123_5_2008_12-2008_1.A1234").string();
  {
    std::ofstream uscita(file, std::ios::binary | std::ios::trunc);
    uscita.write(reinterpret_cast<const char*>(dati), static_cast<std::streamsize>(dimensione));
  }
  const std::string_view testo(reinterpret_cast<const char*>(dati), dimensione);

  // The splitter alone, on every line, as the frame hands it lines.
  import::ContestoImport ctx;
  for (std::size_t inizio = 0; inizio <= testo.size();) {
    std::size_t fine = testo.find('\n', inizio);
    if (fine == std::string_view::npos) fine = testo.size();
    try {
      import::Separa_Campi_Record(ctx, testo.substr(inizio, fine - inizio));
    } catch (...) {
      // A line of too many fields raises its error, which the frame reports.
    }
    inizio = fine + 1;
  }

  // Both layouts; the checked run also composes the per-row prompt (no dialog is bound).
  for (const char* tracciato : {"Vordan", "UT_Vordan"}) {
    import::ContestoImport c;
    c.PercorsoFileImport = file;
    c.NomeFileImport = fs::path(file).filename().string();
    c.TipoTracciato = tracciato;
    c.gFermaSuErrore = std::string_view(tracciato) == "Vordan";
    caricaTutto(c, ambiente->connessione);
  }
  ambiente->rt.clearRecord();
  return 0;
}
