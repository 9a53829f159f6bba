#include "import/run_import.h"

#include <charconv>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "cif/cif_corsi_esclusi.h"
#include "cif/documenti_cif.h"
#include "cif/scelta_cif.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "import/carica_documenti.h"
#include "import/carica_note.h"
#include "import/carica_quote.h"
#include "import/carica_quote_sede.h"
#include "import/carica_tipi_pagamento.h"
#include "import/commit_documenti.h"
#include "import/commit_note.h"
#include "import/commit_quote.h"
#include "import/commit_quote_sede.h"
#include "import/commit_tipi_pagamento.h"
#include "import/contesto_import.h"
#include "import/controlli_documenti.h"
#include "import/controlli_note.h"
#include "import/controlli_quote.h"
#include "import/controlli_quote_cif.h"
#include "import/controlli_quote_sede.h"
#include "import/controllo_appoggio.h"
#include "import/controllo_partner_note.h"
#include "import/controllo_preliminare.h"
#include "import/corsa_import.h"
#include "import/errore_import.h"
#include "import/import_interrotto.h"
#include "import/riepilogo_import.h"
#include "import/scarti_import.h"
#include "platform/db/connection.h"
#include "platform/db/page_cache.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

void RicalcolaPoolCIF(db::Connection& connessione) {
  std::vector<std::string> anni;
  {
    db::Recordset annualita;
    annualita.open(connessione, "SELECT DISTINCT AnnualitaCIF FROM GiustifSede");
    for (; !annualita.eof(); annualita.moveNext())
      anni.push_back(ConvertiInTesto(annualita.field("AnnualitaCIF"), "str"));
  }
  for (const std::string& anno : anni) RicalcolaCIFSede(anno);
}

namespace {

using Passo = std::function<bool(ContestoImport&, db::Connection&)>;

constexpr const char* kAppoggioGiust = "ElencoGiustif_PROVVI";
constexpr const char* kAppoggioNote = "NoteAccredito_PROVVI";
constexpr const char* kAppoggioSede = "GiustifSede_PROVVI";
constexpr const char* kAppoggioQuote = "GiustifCorsi_PROVVI";

// The directive code of the file name as a number; a code that is none (a file of
// head-office costs only) is 0, which asks for no CIF choice.
int CodiceDirettiva(const std::string& codice) {
  int valore = 0;
  const auto [fine, errore] = std::from_chars(codice.data(), codice.data() + codice.size(), valore);
  return errore == std::errc() && fine == codice.data() + codice.size() && valore >= 0 && valore <= 255 ? valore
                                                                                                      : 0;
}

class CorsaOrdinaria {
 public:
  CorsaOrdinaria(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa)
      : ctx_(ctx), c_(connessione), corsa_(corsa) {}

  EsitoImport esegui();

 private:
  // Each step answers whether the run goes on; a step that ends it has shown the summary.
  bool passoDocumenti();
  bool passoNote();
  bool passoDocumentiCIF();
  bool passoNoteCIF();
  bool passoQuoteSede(const std::string& tipo);
  bool passoQuote();
  bool chiusuraCIF();

  bool carica(const Passo& loader) {
    forms::DoEvents();
    return loader(ctx_, c_);
  }
  bool controlli(std::initializer_list<Passo> elenco) {
    for (const Passo& controllo : elenco) {
      forms::DoEvents();
      if (!controllo(ctx_, c_)) return false;
    }
    return true;
  }
  // The run ends at a failed step: the summary (which puts the copy back after a block or
  // an unexpected failure), the normal pointer.
  bool riepilogo() {
    MessaggioChiusura(ctx_, c_, corsa_.percorsoDB, "Importazione fallita");
    forms::runTime().setHourglass(false);
    fallita_ = true;
    return false;
  }

  ContestoImport& ctx_;
  db::Connection& c_;
  const CorsaImport& corsa_;
  bool fallita_ = false;
};

bool CorsaOrdinaria::passoDocumenti() {
  Blocco(corsa_, 1);
  if (!carica([](auto& x, auto& k) { return Carica_Dati_In_Appoggio_Giustificativi(x, k, "B"); }))
    return riepilogo();
  if (!controlli({Controlla_Dati_In_Appoggio_Giust_Part1, Controlla_Dati_In_Appoggio_Giust_Part2,
                  Controlla_Dati_In_Appoggio_Giust_Part3})) {
    SvuotaAppoggio(c_, kAppoggioGiust);
    return riepilogo();
  }
  Blocco(corsa_, 2);
  Carica_Dati_su_Definitivo_Giustificativi(ctx_, c_, "N");
  Scrivi_File_Log_Giustificativi(ctx_, c_, "N");
  SvuotaAppoggio(c_, kAppoggioGiust);
  return true;
}

bool CorsaOrdinaria::passoNote() {
  Blocco(corsa_, 3);
  if (!carica([](auto& x, auto& k) { return Carica_Dati_In_Appoggio_NNAA(x, k, "D"); })) return riepilogo();
  if (!controlli({Controlla_Dati_In_Appoggio_NNAA1, Controlla_Dati_In_Appoggio_NNAA2,
                  Controlla_Dati_In_Appoggio_NNAA3, Controlla_Dati_In_Appoggio_NNAA4})) {
    SvuotaAppoggio(c_, kAppoggioNote);
    return riepilogo();
  }
  Carica_Dati_su_Definitivo_NNAA(ctx_, c_, "N");
  Scrivi_File_Log_NoteAccredito(ctx_, c_);
  SvuotaAppoggio(c_, kAppoggioNote);
  return true;
}

bool CorsaOrdinaria::passoDocumentiCIF() {
  Blocco(corsa_, 4);
  if (!carica([](auto& x, auto& k) { return Carica_Dati_In_Appoggio_Giustificativi(x, k, "E"); }))
    return riepilogo();
  if (!controlli({Controlla_Dati_In_Appoggio_GiustCIF_Part1, Controlla_Dati_In_Appoggio_GiustCIF_Part2,
                  Controlla_Dati_In_Appoggio_GiustCIF_Part3})) {
    SvuotaAppoggio(c_, kAppoggioGiust);
    return riepilogo();
  }
  Carica_Dati_su_Definitivo_Giustificativi(ctx_, c_, "S");
  Scrivi_File_Log_Giustificativi(ctx_, c_, "S");
  SvuotaAppoggio(c_, kAppoggioGiust);
  RicalcolaPoolCIF(c_);
  return true;
}

bool CorsaOrdinaria::passoNoteCIF() {
  Blocco(corsa_, 5);
  if (!carica([](auto& x, auto& k) { return Carica_Dati_In_Appoggio_NNAA(x, k, "F"); })) return riepilogo();
  if (!controlli({Controlla_Dati_In_Appoggio_NNAA1, Controlla_Dati_In_Appoggio_NNAA2,
                  Controlla_Dati_In_Appoggio_NNAA3})) {
    SvuotaAppoggio(c_, kAppoggioNote);
    return riepilogo();
  }
  Carica_Dati_su_Definitivo_NNAA(ctx_, c_, "S");
  Scrivi_File_Log_NoteAccredito_CIF(ctx_, c_);
  SvuotaAppoggio(c_, kAppoggioNote);
  RicalcolaPoolCIF(c_);
  return true;
}

bool CorsaOrdinaria::passoQuoteSede(const std::string& tipo) {
  Blocco(corsa_, 6);
  if (!carica([&tipo](auto& x, auto& k) { return Carica_Dati_In_Appoggio_CIFsede(x, k, tipo); })) {
    riepilogo();
    SvuotaAppoggio(c_, kAppoggioSede);
    return false;
  }
  if (!controlli({Controlla_Dati_In_Appoggio_CIFsede1, Controlla_Dati_In_Appoggio_CIFsede2,
                  [&tipo](auto& x, auto& k) { return Controlla_Dati_In_Appoggio_CIFsedeTipo(x, k, tipo); }}))
    return riepilogo();
  Blocco(corsa_, 7);
  if (tipo == "G") {
    Carica_Dati_su_Definitivo_CIFsede(ctx_, c_);
    Scrivi_File_Log_cifSEDE(ctx_, c_);
  } else {
    Carica_Dati_su_Definitivo_CIFsedeNegativi(ctx_, c_);
    Scrivi_File_Log_cifSEDEnegativi(ctx_, c_);
  }
  SvuotaAppoggio(c_, kAppoggioSede);
  return true;
}

bool CorsaOrdinaria::passoQuote() {
  Blocco(corsa_, 6);
  if (!carica(Carica_Dati_In_Appoggio_QQPP)) {
    riepilogo();
    SvuotaAppoggio(c_, kAppoggioQuote);
    return false;
  }
  if (!controlli({[](ContestoImport& x, db::Connection& k) {
        return Controlla_Dati_In_Appoggio_QQPP1e2(x, k, [] { forms::DoEvents(); });
      }}))
    return riepilogo();
  // The CIF and delegation checks mark rows the user has already seen: they go to the log.
  if (!controlli({Controlla_Dati_In_Appoggio_QQPP3, Controlla_Dati_In_Appoggio_QQPP4,
                  Controlla_Dati_In_Appoggio_QQPP5, Controlla_Dati_In_Appoggio_QQPP6})) {
    Scrivi_File_Log_QQPP(ctx_, c_);
    return riepilogo();
  }
  Blocco(corsa_, 7);
  Carica_Dati_su_Definitivo_QQPP(ctx_, c_);
  Scrivi_File_Log_QQPP(ctx_, c_);
  SvuotaAppoggio(c_, kAppoggioQuote);
  RicalcolaPoolCIF(c_);
  return true;
}

// Under the flat-rate CIF management of a directive that asks for the choice, CIF shares
// left on activities that may not carry them are removed, and the file's payment types
// are applied. False when the payment types' loader stopped the run.
bool CorsaOrdinaria::chiusuraCIF() {
  if (stato().gSceltaForfaitPratica != "S" ||
      !LeggiFlagForfaitCIF(CodiceDirettiva(ctx_.CodDiretFile), std::to_string(ctx_.AnnGestFile)))
    return true;
  const std::string elenco = ElencaCIFCorsiEsclusi();
  if (!elenco.empty()) {
    forms::MsgBox("E' stato effettuato un controllo sulle quote parte CIF presenti nella base dati.\r\n"
                  "\r\n"
                  "Sono state individuate quote parte CIF su attività che non le prevedono\r\n"
                  "(Moduli apprendistato - Voucher - Corsi per Occupati con Formazione Diretta).\r\n"
                  "Ciò è dovuto ad un mancato controllo in fase di inserimento delle precedenti versioni di "
                  "Vordan\r\n"
                  "\r\n"
                  "Le attività interessate sono le seguenti:\r\n" +
                      elenco +
                      "\r\n"
                      "\r\n"
                      "Tali quote parte verranno ora rimosse.\r\n"
                      "\r\n"
                      "\r\n"
                      "  E' necessario verificare le pratiche coinvolte.\r\n",
                  forms::Buttons::OK, forms::Icon::Information, "Vordan controllo su quote parte CIF.");
    SalvaTestoSuFile("ElencoQQPPcifErrateDaRimuovere", "ResocontiVD", elenco,
                     "Contenente l'elenco delle pratiche per le quali erano presenti \r\n"
                     "quote parte CIF su attività che non le prevedono. \r\n"
                     "Purtroppo, nel caso in cui per le pratiche coinvolte sia già avvenuta la stampa del "
                     "consuntivo e la richiesta del revisore, \r\n"
                     "sarà necessario inviare la richiesta di sblocco del Consuntivo e verificare la nuova "
                     "situazione delle quote parte.");
    EliminaCIFCorsiEsclusi();
    if (!stato().gAttivitaCIFEscluse.empty()) EliminaCIFAttivitaElencate();
  }
  // A loader the user blocked, or that failed, leaves its staging half read: none of it is
  // applied, and the run ends as at any other loader that stops.
  if (!carica([](auto& x, auto& k) { return Carica_Dati_In_Appoggio_Giustificativitipopag(x, k, "T"); }))
    return riepilogo();
  Carica_Dati_su_Definitivo_GiustificativiTipoPag(ctx_, c_);
  return true;
}

EsitoImport CorsaOrdinaria::esegui() {
  MsgDebug("Se una pratica è a stato 40 (Revisore richiesto) non importo nulla\r\n"
           "Se il file da importarecontiene giustificativi in comune con pratiche 'bloccate', le eventuali "
           "modifiche (ad es. data quietanza) non devono invalidare i dati di consuntivo (ovvero le qqpp).");
  ctx_.ErroreImprevisto = false;
  if (NessunFile(corsa_)) return EsitoImport::NessunFile;

  Pannello(corsa_, true);
  forms::DoEvents();
  forms::MsgBox("Si ricorda che, a partire dalla versione 3.5.9, nel caso di Gestione 'A FORFAIT' dei Costi "
                "Indiretti di Funzionamento, le eventuali quote parte CIF presenti nel dati da importare "
                "verranno ignorate. Esse verranno create, se previste, in fase di gestione dell'atività nella "
                "sezione riconosciuto.",
                forms::Buttons::OK, forms::Icon::Information,
                "Gestione delle quote parte CIF nella modalità 'a FORFAIT'");
  Pannello(corsa_, true);
  forms::runTime().setHourglass(true);
  forms::DoEvents();

  PreparaCorsa(ctx_, corsa_);
  ctx_.gFermaSuErrore = corsa_.fermaSuErrore;
  ctx_.ChiediSovrascrittura = corsa_.chiediSovrascrittura;

  const auto fine = [this](EsitoImport esito) {
    Pannello(corsa_, false);
    return esito;
  };
  // A refused file closes as any failed run does: the summary, whose question opens the log
  // that tells why it was refused.
  const auto chiusuraRifiutato = [this] { MessaggioChiusura(ctx_, c_, corsa_.percorsoDB, "Importazione fallita"); };
  std::optional<SegnoImportInCorso> segno;
  if (const auto esito = AvviaCorsa(ctx_, c_, corsa_, segno, chiusuraRifiutato))
    return fine(*esito);
  // The run reads and writes the same documents and shares step after step, on a
  // connection held alone: pages kept in memory across its transactions are neither
  // spilled to the file and read back in the middle of a commit nor decrypted again by
  // the next step. The connection opened by the safety copy is the one widened.
  const db::WidePageCache cache(c_);

  try {
    const bool passati = passoDocumenti() && passoNote() && passoDocumentiCIF() && passoNoteCIF() &&
                         passoQuoteSede("G") && passoQuoteSede("H") && passoQuote();
    if (!passati) return fine(EsitoImport::Fallita);
    if (!chiusuraCIF()) return fine(EsitoImport::Fallita);
    // The last commit is done: the import stands unless the user undoes it below, so a
    // program that dies with the summary or the log on screen keeps it.
    segno->Togli();
    ChiudiCorsaRiuscita(ctx_, corsa_);
  } catch (...) {
    // A failure no step trapped (a check, a commit, a log writer, the closing): the
    // import is left half done, so it ends as an unexpected failure, which puts the
    // safety copy back.
    const std::string passo = ctx_.PassoCorrente.empty() ? "Importa" : ctx_.PassoCorrente;
    ScriviErroreImprevisto(ctx_, passo, ErroreCorrenteImport());
    SegnalaErroreControllo(ctx_, passo);
    if (!fallita_) riepilogo();
    forms::runTime().setHourglass(false);
    return fine(EsitoImport::Fallita);
  }
  forms::runTime().setHourglass(false);
  MessaggioChiusura(ctx_, c_, corsa_.percorsoDB, "Importazione terminata.");
  return fine(EsitoImport::Terminata);
}

}  // namespace

EsitoImport ImportaDatiEsterni(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa) {
  return CorsaOrdinaria(ctx, connessione, corsa).esegui();
}

}  // namespace vordan::import
