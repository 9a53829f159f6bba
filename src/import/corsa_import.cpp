#include "import/corsa_import.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/sposta_file.h"
#include "import/contesto_import.h"
#include "import/controllo_preliminare.h"
#include "import/registro_import.h"
#include "import/riepilogo_import.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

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

namespace {

// The mark could not be written: the database is as the pre-flight found it.
EsitoImport senzaSegno(ContestoImport& ctx, const CorsaImport& corsa, const SegnoImportInCorso& segno) {
  const long numero = NumeroErroreFile(segno.Errore());
  const std::string errore = std::to_string(numero) + " - " + errorDescription(numero) + ": " +
                             NomeSegnoImport(corsa.percorsoDB);
  ScriviRigaFileLog(ctx, "SegnoImportInCorso - " + errore);
  ChiudiFileLog(ctx);
  forms::runTime().setHourglass(false);
  forms::MsgBox("Non è stato possibile scrivere accanto alla base dati il segno dell'importazione in corso:\r\n" +
                    errore +
                    "\r\n\r\nSenza di esso un'importazione interrotta non potrebbe essere annullata: "
                    "l'importazione non viene eseguita e la base dati resta com'era.",
                forms::Buttons::OK, forms::Icon::Critical, "DICHIARAZIONE DI SPESA");
  return EsitoImport::NonAvviata;
}

}  // namespace

std::optional<EsitoImport> AvviaCorsa(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa,
                                      std::optional<SegnoImportInCorso>& segno,
                                      const std::function<void()>& chiusuraFallita) {
  if (!ApriFileLog(ctx, corsa.cartellaProgramma)) {
    forms::runTime().setHourglass(false);
    return EsitoImport::NonAvviata;
  }
  const StatoCopiaImport copiaPrima = LeggiStatoCopia(corsa.percorsoDB);
  const bool preliminare = PRIMO_CTRL_File(ctx, connessione, corsa.file);
  ScartaCopiaNonRinnovata(corsa.percorsoDB, copiaPrima);
  if (preliminare) {
    // From here until the run ends, a start that finds the mark puts the copy back.
    segno.emplace(corsa.percorsoDB);
    if (segno->Mancante()) return senzaSegno(ctx, corsa, *segno);
    return std::nullopt;
  }
  ChiudiFileLog(ctx);
  forms::runTime().setHourglass(false);
  chiusuraFallita();
  return EsitoImport::Fallita;
}

}  // namespace vordan::import
