// The import into an empty database: every record kind appended as the file gives it, the
// keys of this database resolved over whole tables, consistency checks at the end. Any
// failure after the pre-flight puts the safety copy back: all or nothing.
#include <string>

#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "import/carica_documenti_db_vuoto.h"
#include "import/carica_note_db_vuoto.h"
#include "import/carica_quote_proforma.h"
#include "import/carica_quote_sede_proforma.h"
#include "import/commit_documenti.h"
#include "import/commit_note.h"
#include "import/commit_quote.h"
#include "import/commit_quote_sede.h"
#include "import/contesto_import.h"
#include "import/controlli_finali_import.h"
#include "import/controllo_appoggio.h"
#include "import/controllo_preliminare.h"
#include "import/corsa_import.h"
#include "import/errore_import.h"
#include "import/import_interrotto.h"
#include "import/ricalcolo_import.h"
#include "import/riepilogo_import.h"
#include "import/run_import.h"
#include "import/scarti_import.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"

namespace vordan::import {

namespace {

constexpr const char* kTitolo = "Importazione su 'base dati vuota'.";
constexpr const char* kPremessa =
    "La seguente modalità di importazione prevede che la base dati non contenga alcun giustificativo e che la "
    "stessa venga utilizzata esclusivamente per la gestione della pratica che si vuole importare.";

class CorsaBaseVuota {
 public:
  CorsaBaseVuota(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa)
      : ctx_(ctx), c_(connessione), corsa_(corsa) {}

  EsitoImport esegui();

 private:
  bool passi();
  bool passoQuoteSede(const std::string& tipo);
  bool passoQuote();

  // A failed step: the copy put back by the failure's summary, then the staging table
  // emptied when the step names one.
  bool fallito(const char* tabella = nullptr, bool imprevisto = true) {
    if (imprevisto) ctx_.ErroreImprevisto = true;
    MessaggioChiusura_PF_BAD(ctx_, c_, corsa_.percorsoDB, registraAnnullamento_);
    forms::runTime().setHourglass(false);
    fallita_ = true;
    if (tabella) SvuotaAppoggio(c_, tabella);
    return false;
  }

  ContestoImport& ctx_;
  db::Connection& c_;
  const CorsaImport& corsa_;
  bool fallita_ = false;
  bool registraAnnullamento_ = false;  // an unexpected failure: the undo goes to the log too
};

bool CorsaBaseVuota::passoQuoteSede(const std::string& tipo) {
  Blocco(corsa_, 6);
  forms::DoEvents();
  if (!Carica_Dati_In_Appoggio_CIFsede_PF(ctx_, c_, tipo)) return fallito("GiustifSede_PROVVI");
  // The shares of credit notes need this database's document numbers as much as the
  // others: without them the commit finds no document and the whole import fails.
  ValorizzaProgrGiust_In_Appoggio_CIFsede_PF(c_);
  if (tipo == "G") {
    ctx_.PassoCorrente = "Carica_Dati_su_Definitivo_CIFsede_PF";
    if (ctx_.Ridisegna) ctx_.Ridisegna(ctx_);
    if (!Carica_Dati_su_Definitivo_CIFsede_PF(ctx_, c_)) return fallito("GiustifSede_PROVVI");
  } else {
    Carica_Dati_su_Definitivo_CIFsedeNegativi(ctx_, c_);
    // The commit checks these shares and may refuse one: listed and counted as discarded,
    // it lets the closing offer the undo as for any discarded row of the run.
    Scrivi_File_Log_cifSEDEnegativi(ctx_, c_);
  }
  SvuotaAppoggio(c_, "GiustifSede_PROVVI");
  return true;
}

bool CorsaBaseVuota::passoQuote() {
  Blocco(corsa_, 6);
  forms::DoEvents();
  if (!Carica_Dati_In_Appoggio_QQPP_PF(ctx_, c_)) return fallito("GiustifCorsi_PROVVI");
  Blocco(corsa_, 7);
  Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF(c_, ctx_.DirettivaMultiOpFile);
  Valorizza_ProgrAttivita_qqppCIF_PF(c_);
  RicalcolaPoolCIF(c_);
  MsgDebug("Creo comunque il giustificativo 000000-0000. Occorre verificare che questo non possa creare danni");
  MsgDebug("Non lo creo qui");
  if (!Carica_Dati_su_Definitivo_QQPP_sql_PF(ctx_, c_)) return fallito("GiustifCorsi_PROVVI");
  SvuotaAppoggio(c_, "GiustifCorsi_PROVVI");
  RicalcolaPoolCIF(c_);
  return true;
}

bool CorsaBaseVuota::passi() {
  ctx_.esisteTipoD = ctx_.esisteTipoE = ctx_.esisteTipoF = ctx_.esisteTipoG = ctx_.esisteTipoH = false;
  Blocco(corsa_, 1);
  forms::DoEvents();
  // The B loader also notes which other kinds the file holds.
  if (!Carica_Dati_In_Appoggio_Giustificativi_PF(ctx_, c_, "B")) return fallito(nullptr, false);
  Blocco(corsa_, 2);
  Carica_Dati_su_Definitivo_Giustificativi_PF(ctx_, c_, "N");
  SvuotaAppoggio(c_, "ElencoGiustif_PROVVI");

  if (ctx_.esisteTipoD) {
    Blocco(corsa_, 3);
    forms::DoEvents();
    if (!Carica_Dati_In_Appoggio_NNAA_PF(ctx_, c_, "D")) return fallito();
    Carica_Dati_su_Definitivo_NNAA(ctx_, c_, "N");
    Scrivi_File_Log_NoteAccredito(ctx_, c_);
    SvuotaAppoggio(c_, "NoteAccredito_PROVVI");
  }
  if (ctx_.esisteTipoE) {
    Blocco(corsa_, 4);
    forms::DoEvents();
    if (!Carica_Dati_In_Appoggio_Giustificativi_PF(ctx_, c_, "E")) return fallito();
    Carica_Dati_su_Definitivo_Giustificativi_PF(ctx_, c_, "S");
    Scrivi_File_Log_Giustificativi(ctx_, c_, "S");
    SvuotaAppoggio(c_, "ElencoGiustif_PROVVI");
  }
  if (ctx_.esisteTipoF) {
    Blocco(corsa_, 5);
    forms::DoEvents();
    if (!Carica_Dati_In_Appoggio_NNAA_PF(ctx_, c_, "F")) return fallito();
    Carica_Dati_su_Definitivo_NNAA(ctx_, c_, "S");
    Scrivi_File_Log_NoteAccredito_CIF(ctx_, c_);
    SvuotaAppoggio(c_, "NoteAccredito_PROVVI");
  }
  if (ctx_.esisteTipoG && !passoQuoteSede("G")) return false;
  if (ctx_.esisteTipoH && !passoQuoteSede("H")) return false;
  return passoQuote();
}

EsitoImport CorsaBaseVuota::esegui() {
  if (!VerificaBaseDatiVuota(c_)) {
    forms::MsgBox(std::string(kPremessa) +
                      "\r\nLa base dati selezionata contiene invece giustificativi e pertanto non è possibile "
                      "procedere con l'importazione dei dati.",
                  forms::Buttons::OK, forms::Icon::Information, kTitolo);
    return EsitoImport::NonAvviata;
  }
  if (forms::MsgBox(std::string(kPremessa) +
                        "\r\nInoltre nessun dato verrà importato se anche solo un record dovesse presentare "
                        "anomalie o incongruenze.\r\nProcedere con l'importazione?",
                    forms::Buttons::YesNo, forms::Icon::Information, kTitolo) != forms::Answer::Yes)
    return EsitoImport::NonAvviata;
  forms::MsgBox("Si ricorda che, a partire dalla versione 3.5.3, nel caso di Gestione 'A FORFAIT' dei Costi "
                "Indiretti di Funzionamento, le eventuali quote parte CIF presenti nel dati da importare "
                "verranno ignorate. Al termine della elaborazione esse verranno ricalcolate automaticamente in "
                "modo da corrispondere al 20% dei Costi Diretti",
                forms::Buttons::OK, forms::Icon::Information,
                "Gestione delle quote parte CIF nella modalità 'a FORFAIT'");

  ctx_.ErroreImprevisto = false;
  if (NessunFile(corsa_)) return EsitoImport::NessunFile;
  Pannello(corsa_, true);
  forms::DoEvents();
  forms::runTime().setHourglass(true);
  PreparaCorsa(ctx_, corsa_);
  ctx_.gFermaSuErrore = true;

  const auto fine = [this](EsitoImport esito) {
    Pannello(corsa_, false);
    return esito;
  };
  std::optional<SegnoImportInCorso> segno;
  if (const auto esito = AvviaCorsa(ctx_, c_, corsa_, segno, [this] { MessaggioChiusura_PF_BAD(ctx_, c_, corsa_.percorsoDB); }))
    return fine(*esito);

  try {
    if (!passi()) return fine(EsitoImport::Fallita);
    if (!AggiornaFlagCostoIndirettoFunzionamento(ctx_, c_) || !AggiornaImportiParziali(ctx_, c_) ||
        !ControllaCoerenzaDatiImportati(ctx_, c_)) {
      ctx_.ErroreImprevisto = true;
      AzzeraContatoriImport(ctx_);
      ChiudiFileLog(ctx_);
      Pannello(corsa_, false);
      fallito();
      VisLog(ctx_.PercorsoFileLog);
      return fine(EsitoImport::Fallita);
    }
    // Every check passed: the import stands, whatever happens while its summary is shown.
    segno->Togli();
    ChiudiCorsaRiuscita(ctx_, corsa_);
  } catch (...) {
    // Whatever failed, nothing of a half-done import may stay.
    const std::string passo = ctx_.PassoCorrente.empty() ? "Importa" : ctx_.PassoCorrente;
    ScriviErroreImprevisto(ctx_, passo, ErroreCorrenteImport());
    SegnalaErroreControllo(ctx_, passo);
    if (!fallita_) {
      registraAnnullamento_ = true;
      fallito();
    }
    return fine(EsitoImport::Fallita);
  }
  ctx_.ErroreImprevisto = false;
  MessaggioChiusura(ctx_, c_, corsa_.percorsoDB, "Importazione terminata.");
  return fine(EsitoImport::Terminata);
}

}  // namespace

EsitoImport ImportaSuBaseDatiVuota(ContestoImport& ctx, db::Connection& connessione, const CorsaImport& corsa) {
  return CorsaBaseVuota(ctx, connessione, corsa).esegui();
}

}  // namespace vordan::import
