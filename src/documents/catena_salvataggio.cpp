/*
 * Runs the save of the document editor as one chain inside a Catena that SalvaFatture builds for
 * each call. The chain runs the lock probe, then the partner and flat-rate steps, then, under the
 * hourglass: the invoice-number characters, the checks of the type, the date and amounts, the row
 * built from the boxes, the CIF checks, the payment date and the duplicate key, and last the
 * writing. Each step returns false after setting fuoco_, and the first false ends the run, so
 * later steps rely on earlier ones. Only RuntimeError is caught, and it ends the run as Errore.
 */
#include "documents/catena_salvataggio.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/controlli_campo.h"
#include "core/resoconti.h"
#include "documents/campi_importo.h"
#include "documents/codice_fiscale.h"
#include "documents/salva_documento.h"
#include "dossiers/cerca_partner.h"
#include "platform/db/connection.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "platform/text/trim.h"

namespace vordan::documents {

using forms::Answer;
using forms::Buttons;
using forms::Icon;
using forms::MsgBox;

namespace {

// True for an empty text or one of blanks only, which the checks below treat as a missing box.
bool blank(std::string_view t) { return text::trimBlanks(t).empty(); }
// Only these three exact texts count as a zero amount here.
bool importoZero(std::string_view t) { return t == "0,00" || t == "0.00" || t == "0"; }

// One run of the save: the boxes, who saves, and the hourglass the run holds from the
// type checks on. Every refusal lets the pointer go before its message.
class Catena {
 public:
  // Holds references only, so the connection, the boxes and the context must outlive the run;
  // SalvaFatture keeps them within one call.
  Catena(db::Connection& c, CampiFatture& campi, const ContestoSalvataggio& contesto)
      : c_(c), f_(campi), ctx_(contesto) {}

  RisultatoSalvataggio esegui();

 private:
  // A refusal: the message (critical icon unless told), nothing written, the focus moved.
  bool rifiuta(std::string_view messaggio, std::string_view titolo, std::string fuoco,
               Icon icona = Icon::Critical) {
    // The hourglass exists only from the type checks on, so refusals of the earlier steps find it
    // empty.
    if (clessidra_) clessidra_->off();
    MsgBox(messaggio, Buttons::OK, icona, titolo);
    // esegui copies this into RisultatoSalvataggio::fuoco when the chain stops; "" moves no focus.
    fuoco_ = std::move(fuoco);
    return false;
  }
  // A check of salva_documento that shows its own message.
  bool passa(const Passo& p) {
    // The check has already shown its message, so only its focus is kept here.
    if (p.prosegui) return true;
    fuoco_ = p.fuoco;
    return false;
  }

  bool sondaPartner();
  bool avvisoForfait();
  bool caratteriNumeroFattura();
  bool controlliDelTipo();
  bool controlliFattura();
  bool controlliAltro();
  bool controlliNotaAccredito();
  bool regolaF(bool soloSePresente);
  bool importoImponibile();
  bool controllaDataDocumento();
  bool controllaImporti();
  bool leggiImporti();
  bool costruisciDocumento();
  bool controlliCIF();
  bool quietanzaScrivibile();
  bool chiaveDuplicata();
  RisultatoSalvataggio scrivi();

  db::Connection& c_;
  CampiFatture& f_;
  const ContestoSalvataggio& ctx_;
  // Empty until esegui passes the partner and flat-rate steps; rifiuta and the calls that show
  // their own messages switch it off.
  std::optional<forms::ScopedHourglass> clessidra_;
  std::string fuoco_;
  // The type code read from cmb_fattura. It is 0 when the code cannot be read, which takes neither
  // the type checks nor the duplicate-key check.
  int tipo_ = 0;
  // Set when the lock probe answers Revisore; passed to the writing as modalitaRevisore.
  bool revisore_ = false;
  // Filled by controlliCIF and handed to the writing unchanged.
  MarcheCIF marche_;
  // The row built step by step: the keys by esegui, the amounts by leggiImporti, everything else
  // by costruisciDocumento.
  Documento d_;
  std::optional<Documento> caricato_;  // the stored row when the editor gave none
};

// --- Steps 3 and 4: before the hourglass.

bool Catena::sondaPartner() {
  // A document with no partner code skips the probe altogether.
  if (f_.txtPartnerCodFisc.empty()) return true;
  MsgDebug(f_.txtProgrGiustificativo + " - " + ctx_.progrGiustificativo);
  // The operator's own shares: another operator may number a document alike.
  if (dossiers::VerificaPartnerAttivitaDocumento(c_, ctx_.grupOpe, std::to_string(ctx_.operatore),
                                                 ctx_.progrGiustificativo, f_.txtPartnerCodFisc))
    return true;
  // Information icon and no focus, since the fix lies in the partner or the shares rather than in
  // one box.
  return rifiuta("Il giustificativo ha almeno una quota parte su una attivtà che non è associata "
                 "al Partner selezionato.",
                 "Partner non corretto.", "", Icon::Information);
}

bool Catena::avvisoForfait() {
  // Asked only for a flat-rate dossier ("S") with the indirect-cost box ticked. A No ends the run
  // as Rifiutato with no focus, and no hourglass has been shown yet.
  if (ctx_.sceltaForfaitPratica != "S" || !f_.ChkCostoIndirFunz) return true;
  return MsgBox("E' stata scelta la modalità di gestione 'a forfait' dei costi indiretti di "
                "funzionamento.\r\nAnche attivando l'opzione 'utilizzabile in quota parte come "
                "costo indiretto di funzionamento',\r\nnon sarà possibile inserire quote parte a "
                "livello di sede organismo.Procedere in ogni caso con il salvataggio?",
                Buttons::YesNo, Icon::None, "Warning: Possibile incoerenza") == Answer::Yes;
}

// --- Steps 7 and 8: the invoice number and the checks of the type.

bool Catena::caratteriNumeroFattura() {
  const std::string& n = f_.txtNumFattura;
  // This runs before the type checks, so an apostrophe or line break in the number is refused
  // whatever the type.
  if (n.find('\'') != std::string::npos)
    return rifiuta("L'apice non è un carattere ammesso nel NUMERO FATTURA.", "Verifica Dati",
                   "txtNumFattura");
  if (n.find_first_of("\r\n") != std::string::npos)
    return rifiuta("Il ritorno a capo non è un carattere ammesso nel NUMERO FATTURA.",
                   "Verifica Dati", "txtNumFattura");
  return true;
}

bool Catena::regolaF(bool soloSePresente) {
  // With soloSePresente an empty code passes. With false the code is checked even when empty,
  // though controlliFattura refuses an empty one just before.
  if (soloSePresente && f_.txtRiferimento_CodFisc.empty()) return true;
  // Answers the message text when the code fails and nothing when it passes.
  if (auto errore = ControllaCodiceFiscaleRiferimento(f_.txtRiferimento_CodFisc))
    return rifiuta(*errore, "Verifica dati", "txtRiferimento_CodFisc");
  return true;
}

bool Catena::importoImponibile() {
  // Empty and zero are refused separately, each with its own message, and both move the focus to
  // the taxable box.
  if (f_.txtImponibileTotEuro.empty())
    return rifiuta("Attenzione manca l'IMPONIBILE TOTALE del giustificativo", "Verifica dati",
                   "txtImponibileTotEuro");
  if (importoZero(f_.txtImponibileTotEuro))
    return rifiuta("Attenzione l'IMPONIBILE TOTALE del giustificativo non può essere 0",
                   "Verifica dati", "txtImponibileTotEuro");
  return true;
}

bool Catena::controlliFattura() {
  if (blank(f_.txtNumFattura))
    return rifiuta("Inserire il NUMERO FATTURA.", "Verifica Dati", "txtNumFattura");
  if (blank(f_.txtRiferimento_CodFisc))
    return rifiuta("Attenzione manca il COD.FISC. / P.IVA del RIFERIMENTO", "Verifica dati",
                   "txtRiferimento_CodFisc");
  // An invoice requires the code, so its rule runs without the presence test.
  if (!regolaF(false)) return false;
  if (blank(f_.txt_Fornitore))
    return rifiuta("Attenzione manca il COGNOME/NOME o la DENOMINAZIONE del RIFERIMENTO",
                   "Verifica dati", "txt_Fornitore");
  return true;
}

bool Catena::controlliAltro() {
  if (blank(f_.Txt_descr))
    return rifiuta("Inserire la DESCRIZIONE del giustificativo.", "Verifica Dati", "Txt_descr");
  return regolaF(true);
}

bool Catena::controlliNotaAccredito() {
  if (blank(f_.txtNumFattura))
    return rifiuta("Inserire il NUMERO FATTURA.", "Verifica Dati", "txtNumFattura");
  if (!regolaF(true)) return false;
  if (f_.txtNumFatturaRif.empty())
    return rifiuta("Indicare la Fattura di Riferimento della Nota di Accredito, selezionandola "
                   "dall'elenco che compare cliccando sul tasto 'Ricerca'",
                   "Verifica Dati", "cmdCercaFattura");
  if (blank(f_.txt_Fornitore))
    return rifiuta("Attenzione manca il Cognome/Nome o la Denominazione del Riferimento",
                   "Verifica dati", "txt_Fornitore");
  if (blank(f_.txtRiferimento_CodFisc))
    return rifiuta("Attenzione manca il Cod.Fisc. / P.Iva del Riferimento", "Verifica dati",
                   "txtRiferimento_CodFisc");
  // A credit note may carry no VAT or other charges: an empty enabled box means nothing.
  if (f_.txtIVATotEuroAbilitato && f_.txtIVATotEuro.empty()) {
    // The lire twin is filled from the new euro text only when empty, so a lire text already there
    // is kept.
    f_.txtIVATotEuro = "0,00";
    if (f_.txtIVATot.empty()) f_.txtIVATot = lireDaEuro(f_.txtIVATotEuro);
  }
  if (f_.txtAltriOneriEuroAbilitato && f_.txtAltriOneriEuro.empty()) {
    f_.txtAltriOneriEuro = "0,00";
    if (f_.txtAltriOneri.empty()) f_.txtAltriOneri = lireDaEuro(f_.txtAltriOneriEuro);
  }
  if (!importoImponibile()) return false;
  // The payment code is the trimmed text before the first "-": "5 - Altro" gives "5". An entry
  // with no "-" is taken whole.
  if (text::trimmedBlanks(f_.CmbCodPag.substr(0, f_.CmbCodPag.find('-'))) == "5" && f_.TxtAltroPag.empty())
    return rifiuta("Per la modalità di pagamento selezionata è obbligatorio specificare qualcosa "
                   "nel campo ALTRO.",
                   "Verifica Dati", "TxtAltroPag");
  // Only a missing date is refused here; quietanzaScrivibile judges a typed date later.
  if (DataNonInserita(f_.maskDataQuietanza))
    return rifiuta("E' necessario indicare la data della quietanza.", "Verifica dati",
                   "maskDataQuietanza");
  // The ceiling reads only the note's total and key.
  if (!leggiImporti()) return false;
  // The reference total is read from its label, and a text that is no number counts as 0.
  const double totaleFattura = text::parseNumber(f_.lblImpTotFatturaRif).value_or(0.0);
  // The hourglass is off while the ceiling check runs, since that check shows its own message, and
  // it comes back on afterwards.
  if (clessidra_) clessidra_->off();
  // An edited note passes its own number; a new one passes "".
  const Passo tetto =
      ControllaTettoNotaAccredito(c_, d_, f_.lblChiaveFatturaRif, totaleFattura,
                                  ctx_.nuovo ? std::string() : ctx_.progrGiustificativo);
  if (clessidra_) clessidra_->on();
  return passa(tetto);
}

bool Catena::controlliDelTipo() {
  // Any type code other than these four has no checks of its own.
  switch (tipo_) {
    case TipoFattura: return controlliFattura();
    case TipoCedolino: return regolaF(true);
    case TipoAltro: return controlliAltro();
    case TipoNotaAccredito: return controlliNotaAccredito();
    default: return true;
  }
}

// --- Steps 9 and 10.

bool Catena::controllaDataDocumento() {
  // A passing date returns at once; otherwise the message tells a missing date from a wrong one.
  if (ControllaData(f_.MaskData)) return true;
  return rifiuta(DataNonInserita(f_.MaskData) ? "Inserire la data del giustificativo"
                                        : "E' stata indicata una data del giustificativo non corretta",
                 "Verifica dati", "MaskData");
}

bool Catena::controllaImporti() {
  // The taxable amount must be present and non-zero, while VAT and other charges need only be
  // present, so 0 is accepted for them.
  if (!importoImponibile()) return false;
  if (f_.txtIVATotEuro.empty())
    return rifiuta("Attenzione manca l'IVA TOTALE del giustificativo (indicare, al più, 0)",
                   "Verifica dati", "txtIVATotEuro");
  if (f_.txtAltriOneriEuro.empty())
    return rifiuta("Attenzione manca l'importo degli ALTRI ONERI del giustificativo (indicare, "
                   "al più, 0)",
                   "Verifica dati", "txtAltriOneriEuro");
  return true;
}

// The amount boxes as numbers ("1.234,50"). The boxes refuse a bad amount when left, so a
// text that is no number here got past them: it is refused on its box rather than stored.
bool Catena::leggiImporti() {
  // Each box's text, the field its number goes to, and the control focused when it is refused.
  struct Casella {
    const std::string* testo;
    double* valore;
    const char* controllo;
    // Set only on the three boxes the operator types; the totals and lire boxes follow them.
    bool euroDigitato = false;
  };
  const Casella caselle[] = {
      {&f_.txtImponibileTotEuro, &d_.ImponibileTotEuro, "txtImponibileTotEuro", true},
      {&f_.txtIVATotEuro, &d_.IVATotEuro, "txtIVATotEuro", true},
      {&f_.txtAltriOneriEuro, &d_.AltriOneriEuro, "txtAltriOneriEuro", true},
      {&f_.txt_importoEuro, &d_.ImportoTotaleEuro, "txtImponibileTotEuro"},
      {&f_.txtImponibileTot, &d_.ImponibileTot, "txtImponibileTotEuro"},
      {&f_.txtIVATot, &d_.IVATot, "txtIVATotEuro"},
      {&f_.txtAltriOneri, &d_.AltriOneri, "txtAltriOneriEuro"},
      {&f_.txt_importo, &d_.ImportoTotale, "txtImponibileTotEuro"},
  };
  for (const Casella& k : caselle) {
    // A blank box stores 0 instead of a refusal.
    if (blank(*k.testo)) {
      *k.valore = 0;
      continue;
    }
    const auto n = text::parseNumber(*k.testo);
    if (!n) return rifiuta(MessaggioImportoNonValido, TitoloImportoEuro, k.controllo);
    // A typed amount too large for its lire twin's box: that twin was cut short.
    if (k.euroDigitato && !uscitaImportoEuro(*k.testo).valido)
      return rifiuta(MessaggioImportoNonValido, TitoloImportoEuro, k.controllo);
    *k.valore = *n;
  }
  // The partial amounts start out equal to the totals.
  d_.ImportoParziale = d_.ImportoTotale;
  d_.ImportoParzialeEuro = d_.ImportoTotaleEuro;
  return true;
}

// --- The editor's boxes as the row to be written.

bool Catena::costruisciDocumento() {
  // A bad amount stops the build before any other field of d_ is set.
  if (!leggiImporti()) return false;
  d_.TipoGiustif = tipo_;
  d_.Descrizione = text::trimmedBlanks(f_.Txt_descr);
  d_.NumFattura = f_.txtNumFattura;
  // Dereferenced without a test because controllaDataDocumento runs earlier in the chain and has
  // passed this date.
  d_.Data = *text::parseDate(f_.MaskData);  // ControllaData has passed
  d_.Riferimento_CodFisc = text::trimmedBlanks(f_.txtRiferimento_CodFisc);
  d_.Riferimento = text::trimmedBlanks(f_.txt_Fornitore);
  // A payment date that reads as no date stays Null here; the checks below judge its text.
  d_.DataQuietanza = Null{};
  if (!DataNonInserita(f_.maskDataQuietanza) && ControllaData(f_.maskDataQuietanza))
    d_.DataQuietanza = *text::parseDate(f_.maskDataQuietanza);
  d_.CodPag = text::trimmedBlanks(f_.CmbCodPag.substr(0, f_.CmbCodPag.find('-')));
  d_.AltroPag = f_.TxtAltroPag;
  d_.NumFatturaAcc = f_.txtNumFatturaRif;
  d_.DataFatturaAcc = Null{};
  // The reference date is stored only when it parses and is not the empty mask.
  if (auto rif = text::parseDate(f_.txtDataRif); rif && !DataNonInserita(f_.txtDataRif))
    d_.DataFatturaAcc = *rif;
  d_.CodFiscFatturaAcc = f_.txtPartitaIvaRif_Acc;
  // The tick is stored as "S" or "N".
  d_.CostoIndirettoFunzionamento = f_.ChkCostoIndirFunz ? "S" : "N";
  d_.PartnerCodFiscale = f_.txtPartnerCodFisc;
  d_.PartnerDenom = f_.txtPartnerDenom;
  return true;
}

// --- Step 11.

bool Catena::controlliCIF() {
  // The row the edit started from: the editor's if given, else the one esegui read into caricato_,
  // which is always set for an edit without it. A new document has none.
  const Documento* memorizzato = ctx_.nuovo ? nullptr : (ctx_.memorizzato ? ctx_.memorizzato
                                                                          : &*caricato_);
  if (clessidra_) clessidra_->off();
  std::string fuoco;
  // Answers the CIF marks or nothing; on nothing it has shown its message and named in fuoco the
  // box to focus.
  auto marche = ControlliCaratteristicaCIF(c_, d_, memorizzato, f_.maskDataQuietanza, &fuoco);
  if (clessidra_) clessidra_->on();
  if (!marche) {
    fuoco_ = fuoco;
    return false;
  }
  marche_ = *marche;
  return true;
}

// With the CIF flag ticked the payment date's validity is not checked above; a date that
// cannot be stored is refused rather than written as nothing.
bool Catena::quietanzaScrivibile() {
  if (DataNonInserita(f_.maskDataQuietanza) || ControllaData(f_.maskDataQuietanza)) return true;
  return rifiuta("E' stata indicata una data della quietanza non corretta", "Verifica dati",
                 "maskDataQuietanza");
}

// --- Step 12: a new document may not repeat the logical key of any stored one, whatever
// its operator or CIF year. Credit notes have no such key.

bool Catena::chiaveDuplicata() {
  // A document that already has a number, that is an edited one, skips the check.
  if (!ctx_.progrGiustificativo.empty()) return true;
  // Type and date are ?1 and ?2 for every type, and each type adds two columns as ?3 and ?4. For
  // an invoice these are the number and the reference code.
  std::string sql = "SELECT COUNT(*) FROM ElencoGiustif WHERE TipoGiustif=?1 AND Data=?2";
  std::vector<Variant> p{static_cast<long long>(tipo_), d_.Data};
  switch (tipo_) {
    case TipoFattura:
      sql += " AND NumFattura=?3 AND Riferimento_CodFisc=?4";
      p.insert(p.end(), {d_.NumFattura, d_.Riferimento_CodFisc});
      break;
    case TipoCedolino:
      sql += " AND Riferimento=?3 AND Riferimento_CodFisc=?4";
      p.insert(p.end(), {d_.Riferimento, d_.Riferimento_CodFisc});
      break;
    case TipoAltro:
      sql += " AND Riferimento_CodFisc=?3 AND Descrizione=?4";
      p.insert(p.end(), {d_.Riferimento_CodFisc, d_.Descrizione});
      break;
    default:
      return true;
  }
  // Any matching row, of any operator, refuses the save.
  if (c_.scalar(sql, p).number() <= 0) return true;
  return rifiuta("Esiste già un giustificativo con la stessa chiave logica.\r\n\r\n(le chiavi sono "
                 "le seguenti)\r\nFattura:    Numero Fattura, Data e Riferimento codice fiscale\r\n"
                 "Cedolino:   Data, Cognome e Nome, CodiceFiscaleRiferimento\r\nAltro:         "
                 "Data, Descrizione, CodiceFiscaleRiferimento",
                 "Impossibile duplicare il giustificativo", "", Icon::Information);
}

// --- Steps 13 and 14.

RisultatoSalvataggio Catena::scrivi() {
  Salvataggio s;
  s.documento = d_;
  // Chosen the same way as in controlliCIF, so the CIF checks and the writing compare against one
  // row.
  s.memorizzato = ctx_.nuovo ? nullptr : (ctx_.memorizzato ? ctx_.memorizzato : &*caricato_);
  s.modalitaRevisore = revisore_;
  s.marche = marche_;
  s.annualitaCIF = ctx_.annualitaCIF;
  // Each outcome of the writing maps to one of the save; only Scritto carries the number written
  // and the type entry.
  const RisultatoScrittura w = ScriviDocumento(c_, s);
  RisultatoSalvataggio r;
  switch (w.esito) {
    case EsitoScrittura::Scritto:
      r.esito = EsitoSalvataggio::Scritto;
      r.progrGiustificativo = w.progrGiustificativo;
      r.tipoGiustifSalvato = f_.cmb_fattura;
      break;
    case EsitoScrittura::Conflitto: r.esito = EsitoSalvataggio::Conflitto; break;
    case EsitoScrittura::Errore: r.esito = EsitoSalvataggio::Errore; break;
  }
  return r;
}

RisultatoSalvataggio Catena::esegui() {
  // Default-constructed as Rifiutato with no focus, which is the answer for every refusal.
  RisultatoSalvataggio rifiuto;
  try {
    // A locked document ends the run at once as Rifiutato, with nothing written.
    switch (ProbaBlocchiDocumento(c_, ctx_.progrGiustificativo)) {
      case Blocco::Bloccato: return rifiuto;
      case Blocco::Revisore: revisore_ = true; break;
      case Blocco::Nessuno: break;
    }
    // The partner probe and the flat-rate question run before the hourglass, which is then held
    // until the run ends.
    if (!sondaPartner() || !avvisoForfait()) return rifiuto;
    clessidra_.emplace();

    // The type code is the list entry's first two characters; any other code has no checks.
    tipo_ = static_cast<int>(text::parseNumber(text::trimmedBlanks(f_.cmb_fattura.substr(0, 2))).value_or(0));
    d_.GrupOpe = ctx_.grupOpe;
    d_.Operatore = ctx_.operatore;
    // An edited document keeps its number, and its CIF year is taken from the row as loaded when
    // the editor gave one.
    if (!ctx_.nuovo) {
      d_.ProgrGiustificativo = f_.txtProgrGiustificativo;
      if (ctx_.memorizzato) {
        d_.AnnualitaCif = ctx_.memorizzato->AnnualitaCif;
      } else {
        // Without the row as loaded, the row as it stands now: a row deleted meanwhile
        // leaves only its key, and the writing reports the conflict.
        caricato_ = LeggiDocumento(c_, ctx_.grupOpe, ctx_.operatore, f_.txtProgrGiustificativo);
        if (!caricato_) {
          caricato_.emplace();
          caricato_->GrupOpe = ctx_.grupOpe;
          caricato_->Operatore = ctx_.operatore;
          caricato_->ProgrGiustificativo = f_.txtProgrGiustificativo;
        }
      }
    }

    // The order matters. The type checks may fill a credit note's empty boxes before
    // controllaImporti demands them, and costruisciDocumento relies on the date that
    // controllaDataDocumento passed.
    if (!caratteriNumeroFattura() || !controlliDelTipo() || !controllaDataDocumento() ||
        !controllaImporti() || !costruisciDocumento() || !controlliCIF() ||
        !quietanzaScrivibile() || !chiaveDuplicata()) {
      rifiuto.fuoco = fuoco_;
      return rifiuto;
    }
    return scrivi();
  } catch (const RuntimeError& e) {
    // The hourglass goes off before the message; any other exception type leaves this function.
    if (clessidra_) clessidra_->off();
    MsgBox(std::to_string(e.number()) + " - " + e.description());
    RisultatoSalvataggio errore;
    errore.esito = EsitoSalvataggio::Errore;
    return errore;
  }
}

}  // namespace

RisultatoSalvataggio SalvaFatture(db::Connection& c, CampiFatture& campi,
                                  const ContestoSalvataggio& contesto) {
  // A fresh Catena for each save, so nothing of an earlier run is kept.
  return Catena(c, campi, contesto).esegui();
}

}  // namespace vordan::documents
