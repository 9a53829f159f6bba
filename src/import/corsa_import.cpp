#include "import/corsa_import.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "import/contesto_import.h"
#include "import/controllo_preliminare.h"
#include "import/riepilogo_import.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

void PreparaCorsa(ContestoImport& ctx, const CorsaImport& corsa) {
  ctx.ErroreImprevisto = false;
  ctx.gMessaggioImport.clear();
  ctx.gRispostaSovrascrittura.clear();
  ctx.PercorsoFileImport = corsa.file;
  // The name as the file system finds it; "" when there is no such file (the pre-flight
  // then logs the missing file).
  std::error_code errore;
  const std::filesystem::path percorso(corsa.file);
  ctx.NomeFileImport =
      std::filesystem::is_regular_file(percorso, errore) ? percorso.filename().string() : std::string();
  // Every counter, those of the later steps too: a run that ends before a step (a refused
  // file) must not count, nor offer to undo, what an earlier run in the window read.
  AzzeraContatoriImport(ctx);
  ctx.NumCIFSedeNegPresenti = ctx.NumCIFSedeNegAcquisiti = ctx.NumCIFSedeNegScartati = 0;
  ctx.NumTipoPagPresenti = ctx.NumTipoPagAcquisiti = 0;
}

void SvuotaAppoggio(db::Connection& connessione, const char* tabella) {
  connessione.execute(std::string("DELETE FROM ") + tabella);
}

StatoCopiaImport LeggiStatoCopia(const std::string& percorsoDB) {
  StatoCopiaImport stato;
  struct stat dati {};
  if (::stat(NomeCopiaImport(percorsoDB).c_str(), &dati) != 0 || !S_ISREG(dati.st_mode)) return stato;
  stato.esiste = true;
  stato.file = static_cast<unsigned long long>(dati.st_ino);
  stato.dispositivo = static_cast<unsigned long long>(dati.st_dev);
  stato.scritta = static_cast<long long>(dati.st_mtim.tv_sec) * 1000000000LL + dati.st_mtim.tv_nsec;
  return stato;
}

void ScartaCopiaNonRinnovata(const std::string& percorsoDB, const StatoCopiaImport& prima) {
  if (!prima.esiste) return;
  const StatoCopiaImport dopo = LeggiStatoCopia(percorsoDB);
  if (!dopo.esiste || dopo.file != prima.file || dopo.dispositivo != prima.dispositivo ||
      dopo.scritta != prima.scritta)
    return;
  std::error_code errore;
  std::filesystem::remove(NomeCopiaImport(percorsoDB), errore);
}

bool NessunFile(const CorsaImport& corsa) {
  if (corsa.file != NessunFileScelto) return false;
  forms::MsgBox("Selezionare il file con i dati da importare.", forms::Buttons::OK, forms::Icon::Critical,
                "Importa Dati Esterni");
  return true;
}

void ChiudiCorsaRiuscita(ContestoImport& ctx, const CorsaImport& corsa) {
  Pannello(corsa, false);
  forms::runTime().setHourglass(false);
  forms::DoEvents();
  ChiudiFileLog(ctx);
}

std::optional<EsitoImport> AvviaCorsa(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa,
                                      const std::function<void()>& chiusuraFallita) {
  if (!ApriFileLog(ctx, corsa.cartellaProgramma)) {
    forms::runTime().setHourglass(false);
    return EsitoImport::NonAvviata;
  }
  const StatoCopiaImport copiaPrima = LeggiStatoCopia(corsa.percorsoDB);
  const bool preliminare = PRIMO_CTRL_File(ctx, connessione, corsa.file);
  ScartaCopiaNonRinnovata(corsa.percorsoDB, copiaPrima);
  if (preliminare) return std::nullopt;
  ChiudiFileLog(ctx);
  forms::runTime().setHourglass(false);
  chiusuraFallita();
  return EsitoImport::Fallita;
}

}  // namespace vordan::import
