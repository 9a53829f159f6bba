/*
 * Saves one document's share on an activity from the form by document. SalvaQuotaDocumento runs
 * esegui, which opens a transaction, applies the common checks and then the insert or the modify
 * path, and commits only when the outcome is done. A modify that lowers a share on an activity
 * with a flat-rate CIF may stop before writing and return a cap forecast. The caller then asks the
 * user and, on Yes, reruns the whole save with the cap confirmed. Messages are shown only after
 * esegui returns, and the head-office CIF pool is recomputed after a successful save.
 */
#include "shares/salva_quota_documento.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "cif/documenti_cif.h"
#include "cif/quote_cif.h"
#include "core/conversioni.h"
#include "core/fatti_pratica.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/statement.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/runtime_error.h"
#include "platform/text/trim.h"
#include "shares/salva_quota.h"
#include "shares/messaggi_quota.h"
#include "shares/tetto_forfait.h"

namespace vordan::shares {

namespace {

constexpr const char* BoxEuro = "txt_importoEuro";

constexpr const char* MsgPartner =
    "Il giustificativo è attribuito ad un partner che non è associato all'attività "
    "selezionata.";
constexpr const char* MsgCIFImpegnato =
    "La disponibilità dell'insieme dei Costi Indiretti di funzionamento\r\nrisulta "
    "completamente impegnata. Non è possibile inserire ulteriori quote parte su giustificativi "
    "CIF.";
constexpr const char* MsgAttivitaMancante =
    "Nessuna attività formativa selezionata per la quota parte. Annullare l'operazione oppure "
    "scegliere di nuovo l'attività.";
constexpr const char* MsgAttivitaAssenteDocumento =
    "L'attività selezionata non è più presente nella base dati: è stata eliminata da un altro "
    "utente. Annullare l'operazione e scegliere di nuovo l'attività.";

// Where the focus goes for a missing or zero amount: the box of the working currency.
std::string boxValuta(const DatiQuotaDocumento& d) {
  // "LIRE" focuses the lire box and "EURO" the euro box; any other currency value gives an empty
  // control name.
  return d.valuta == "LIRE" ? "txt_importo" : d.valuta == "EURO" ? BoxEuro : "";
}

ChiaveDocumento chiave(const DatiQuotaDocumento& d) {
  // Ordinary documents are always keyed with year "9999", and the operator is trimmed the same way
  // as in every query in this file.
  return {d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo, AnnualitaOrdinaria};
}

// Builds an outcome from the state, share code and control to focus, leaving every other field at
// its default.
EsitoQuota con(EsitoQuota::Stato stato, long cod = 0, std::string controllo = {}) {
  EsitoQuota e;
  e.stato = stato;
  e.codGiustificativo = cod;
  e.controllo = std::move(controllo);
  return e;
}

// The refusal of the partner rule: shown without icon under the program's title.
EsitoQuota rifiutoPartner() { return Rifiuto(MsgPartner, ""); }

// True when a row already exists for the same operator, document, activity, item and sub-item;
// only the insert path asks this.
bool esisteQuotaUguale(db::Connection& conn, const DatiQuotaDocumento& d) {
  return !conn.scalar("SELECT CodGiustificativo FROM GiustifCorsi WHERE GrupOpe = ?1"
                      " AND Operatore = ?2 AND ProgrGiustificativo = ?3 AND IdAttivita = ?4"
                      " AND CodVoceSpesa = ?5 AND CodSottoVoceSpesa = ?6",
                      {d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo, d.idAttivita,
                       d.codVoce, d.codSottoVoce})
              .isNull();
}

std::string messaggioDuplicato(const DatiQuotaDocumento& d) {
  return "Esiste già una quota parte del giustificativo " + d.descrGiustificativo + ", del " +
         d.dataGiustificativo + ", sull'attività formativa " + d.progrAttivita + " - " +
         d.annoInizio + " - " + d.accorp + " e per la sotto-voce di spesa " + d.testoVoce + "." +
         d.testoSottoVoce +
         " . Selezionare una sotto-voce di spesa diversa, oppure annullare l'operazione di "
         "inserimento e cambiare attività formativa o giustificativo.";
}

// The document's CostoIndirettoFunzionamento flag (LeggiCostoIndirettoDocumento): the
// operator's own document, as two operators may number theirs alike.
bool documentoCostoIndiretto(db::Connection& conn, const DatiQuotaDocumento& d) {
  // When the document has several rows, the one with the lowest AnnualitaCif decides, and only "S"
  // counts as indirect.
  return ConvertiInTesto(conn.scalar("SELECT CostoIndirettoFunzionamento FROM ElencoGiustif"
                                     " WHERE GrupOpe = ?1 AND Operatore = ?2"
                                     " AND ProgrGiustificativo = ?3 ORDER BY AnnualitaCif",
                                     {d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo}),
                         "str") == "S";
}

struct ImportiDocumento {
  double lire = 0;
  double euro = 0;
};

// Checks 1 to 6, common to insert and modify.
std::optional<EsitoQuota> verificheComuni(db::Connection& conn, const DatiQuotaDocumento& d,
                                          const std::optional<double>& euro) {
  // The checks run in order and the first refusal wins; nullopt means every check passed. A credit
  // note is refused when its invoice has no share on this activity, item and sub-item. It is also
  // refused when it exceeds that share by half a cent or more: an invoice share of 100.00 with a
  // note of 100.004 passes. An unreadable euro amount skips the note test and is refused further
  // down as missing.
  if (d.idAttivita == 0) return Rifiuto(MsgAttivitaMancante, TitoloVerificaDati);
  if (!LeggiRimanenzaEuro(conn, chiave(d))) return Rifiuto(MsgDocumentoAssente, TitoloVerificaDati);
  if (text::trimmedBlanks(d.codTipo) == "4") {
    const auto quotaFattura = QuotaFatturaDellaNota(conn, d.grupOpe, d.operatore, d.idAttivita, d.codVoce, d.codSottoVoce, d.progrGiustificativo);
    if (!quotaFattura) return Rifiuto(MsgNotaSenzaFattura, TitoloVerificaDati);
    if (euro && NegativoAlCentesimo(*quotaFattura - *euro))
      return Rifiuto(MsgNotaOltreFattura, TitoloVerificaDatiD, BoxEuro);
  }
  if (!VerificaPartnerDocumento(d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo,
                                d.idAttivita))
    return rifiutoPartner();
  if (!EsisteAttivita(conn, d.idAttivita)) return Rifiuto(MsgAttivitaAssenteDocumento, TitoloVerificaDati);
  if (d.modoForm == ModoInserzione && esisteQuotaUguale(conn, d))
    return Rifiuto(messaggioDuplicato(d), TitoloVerificaDati, "CmbVocediSpesa");
  // A text that reads as no number is as good as a missing one.
  if (text::trimmedBlanks(d.importoLire).empty() || !euro)
    return Rifiuto(MsgImportoMancante, TitoloVerificaDati, boxValuta(d));
  // An amount that rounds to 0.00, such as 0.004, counts as zero even though its text is not "0".
  if (text::trimmedBlanks(d.importoLire) == "0" || text::Round(*euro, 2) == 0)
    return Rifiuto(MsgImportoZero, TitoloVerificaDati, boxValuta(d));
  return std::nullopt;
}

EsitoQuota inserisci(db::Connection& conn, const DatiQuotaDocumento& d, const ImportiDocumento& imp) {
  // A shown remaining amount that does not parse counts as 0, so any positive share is refused.
  // With 50.00 left, 50.004 passes and 50.01 is refused.
  const double mostrato = ImportoDaTesto(d.quotaRimanenteEuro).value_or(0);
  if (NegativoAlCentesimo(mostrato - imp.euro))
    return Rifiuto(MsgQuotaRimanente, TitoloVerificaDatiD, BoxEuro);
  // Another workstation may have charged part of the document since it was shown.
  const double memorizzato = LeggiRimanenzaEuro(conn, chiave(d)).value_or(0);
  if (NegativoAlCentesimo(memorizzato - imp.euro))
    return Rifiuto(MsgQuotaRimanente, TitoloVerificaDatiD, BoxEuro);
  // The pool test applies only when both the form's item and the document are indirect costs.
  // Unlike the remaining-amount tests, it compares without rounding to the cent.
  if (d.voceCostoIndiretto && documentoCostoIndiretto(conn, d)) {
    const double disponibile = DisponibilitaCIF(conn, d.annualitaCIF);
    if (disponibile - imp.euro < 0)
      return Rifiuto(disponibile > 0 ? MsgSuperaCIF + text::Format(disponibile, FormatoEuro)
                                     : std::string(MsgCIFImpegnato),
                     TitoloVerificaDatiD, BoxEuro);
  }
  // The document row was found by verificheComuni inside this same transaction, so the amount is
  // taken from the row that check read.
  RettificaRimanenza(conn, chiave(d), -imp.euro);
  RigaQuota r;
  r.grupOpe = d.grupOpe;
  r.operatore = text::trimmedBlanks(d.operatore);
  r.progrGiustificativo = d.progrGiustificativo;
  r.annualitaCif = AnnualitaOrdinaria;
  r.idAttivita = d.idAttivita;
  r.codVoce = d.codVoce;
  r.codSottoVoce = d.codSottoVoce;
  r.quotaParte = imp.lire;
  r.quotaParteEuro = imp.euro;
  r.qpDelegata = d.qpDelegata;
  // codGiustificativo is left at 0, so ScriviQuota inserts, and the new row's code is returned
  // with Fatto.
  return con(EsitoQuota::Stato::Fatto, *ScriviQuota(conn, r));
}

// What a modify found: done, or the flat-rate question still to ask.
struct PassoModifica {
  EsitoQuota esito;
  std::optional<PrevisioneTetto> domanda;
};

PassoModifica modifica(db::Connection& conn, const DatiQuotaDocumento& d, const ImportiDocumento& imp,
                       bool tettoConfermato) {
  const long cod = std::atol(text::trimmedBlanks(d.codGiustificativo).c_str());
  // The stored amount must match the one loaded with the form to within half a cent. Otherwise the
  // share was deleted or changed elsewhere and the save answers Conflitto without writing.
  const auto precedente = LeggiImportoQuotaEuro(conn, cod);
  // The share vanished or was changed elsewhere: the user must see the current data.
  if (!precedente || std::fabs(*precedente - d.importoPrecedenteEuro) >= 0.005)
    return {con(EsitoQuota::Stato::Conflitto), {}};
  // The share's old amount p can be reused, so the ceiling is the remaining amount plus p. With
  // 20.00 left and an old share of 30.00, up to 50.00 is accepted and 50.01 is refused.
  const double p = *precedente;
  const auto limite = [&](double rimanente) {
    const double massimo = text::Round(rimanente + p, 2);
    return Rifiuto("Non è possibile specificare un importo superiore a E." +
                       text::Format(massimo, FormatoEuro),
                   TitoloVerificaDatiD, BoxEuro);
  };
  const double mostrato = ImportoDaTesto(d.quotaRimanenteEuro).value_or(0);
  if (imp.euro > text::Round(mostrato + p, 2)) return {limite(mostrato), {}};
  // Without a stored document row, this test and the later give-back are both skipped.
  const auto memorizzato = LeggiRimanenzaEuro(conn, chiave(d));
  if (memorizzato && imp.euro > text::Round(*memorizzato + p, 2)) return {limite(*memorizzato), {}};
  if (documentoCostoIndiretto(conn, d)) {
    // The pool already counts this share's old amount, so p is added back before comparing.
    const double a = DisponibilitaCIF(conn, d.annualitaCIF);
    if (a + p - imp.euro < 0)
      return {Rifiuto(MsgSuperaCIF + text::Format(a + p, FormatoEuro), TitoloVerificaDatiD, BoxEuro),
              {}};
  }
  // Lowering a share lowers the activity's direct costs and so the flat-rate cap.
  if (imp.euro < p && !tettoConfermato && EsisteCIFForfaitAttivita(d.idAttivita)) {
    // The forecast uses the new amount for this share. When it exceeds the cap, the forecast is
    // returned as the question to ask, and nothing has been written yet.
    const PrevisioneTetto previsione = PrevediTetto(conn, d.idAttivita, cod, imp.euro);
    if (previsione.eccede) return {con(EsitoQuota::Stato::Rinunciato), previsione};
  }
  RigaQuota r;
  r.codGiustificativo = cod;
  r.grupOpe = d.grupOpe;
  r.operatore = text::trimmedBlanks(d.operatore);
  r.progrGiustificativo = d.progrGiustificativo;
  r.annualitaCif = AnnualitaOrdinaria;
  r.scriviAnnualita = true;
  r.idAttivita = d.idAttivita;
  r.codVoce = d.codVoce;
  r.codSottoVoce = d.codSottoVoce;
  r.quotaParte = imp.lire;
  r.quotaParteEuro = imp.euro;
  r.qpDelegata = d.qpDelegata;
  // A row deleted elsewhere since the amount was read answers Conflitto.
  if (!ScriviQuota(conn, r)) return {con(EsitoQuota::Stato::Conflitto), {}};
  // The difference moves the remaining amount: going from 30.00 to 25.00 gives back 5.00, while
  // going from 30.00 to 40.00 takes 10.00.
  if (memorizzato) RettificaRimanenza(conn, chiave(d), p - imp.euro);
  // The cap is read again from the direct costs as they now stand, when the user agreed.
  ApplicaTettoDopoModifica(conn, d.idAttivita, tettoConfermato);
  return {con(EsitoQuota::Stato::Fatto, cod), {}};
}

// Every check that reads the database and every write, in one transaction; nothing is
// shown here (no box is ever open while the transaction holds the file).
PassoModifica esegui(db::Connection& conn, const DatiQuotaDocumento& d, bool tettoConfermato) {
  // The transaction is committed only when the outcome is done, so a refusal, conflict or pending
  // question commits nothing.
  db::Transaction tx(conn);
  const auto euro = ImportoDaTesto(d.importoEuro);
  if (auto rifiuto = verificheComuni(conn, d, euro)) return {*rifiuto, {}};
  ImportiDocumento imp;
  imp.euro = *euro;
  // verificheComuni already refused an empty lire box. The fallback is used only for lire text
  // that does not read as a number: the euro amount times LirePerEuro, rounded half away from
  // zero.
  imp.lire = ImportoDaTesto(d.importoLire).value_or(text::RoundHalfAway(*euro * LirePerEuro));
  PassoModifica passo{con(EsitoQuota::Stato::Fatto), {}};
  if (d.modoForm == ModoInserzione)
    passo.esito = inserisci(conn, d, imp);
  else if (d.modoForm == ModoModifica)
    passo = modifica(conn, d, imp, tettoConfermato);
  if (passo.esito.fatto()) tx.commit();
  return passo;
}

// A conflict shows its own message. Among the other outcomes, only refusals are shown, and a
// refusal without a title, like the partner refusal, goes to a plain message box.
void mostra(const EsitoQuota& esito) {
  if (esito.stato == EsitoQuota::Stato::Conflitto) MostraConflittoSalvataggio();
  if (esito.stato != EsitoQuota::Stato::Rifiutato) return;
  if (esito.titolo.empty())
    forms::MsgBox(esito.messaggio);
  else
    MostraRifiuto(esito);
}

}  // namespace

EsitoQuota SalvaQuotaDocumento(db::Connection& conn, const DatiQuotaDocumento& d) {
  forms::ScopedHourglass clessidra;
  PassoModifica passo;
  try {
    // The first run never has the cap confirmed, so a lowered share on a flat-rate activity can
    // come back with a question.
    passo = esegui(conn, d, false);
    if (passo.domanda) {
      // The hourglass is switched off before the question box opens and is switched back on for
      // the second run.
      clessidra.off();
      if (!ChiediAdeguamentoTetto(*passo.domanda, DomandaTetto::Riduzione))
        return con(EsitoQuota::Stato::Rinunciato, 0, BoxEuro);
      clessidra.on();
      // The rerun repeats every check in a new transaction, so changes made by other workstations
      // during the question still count.
      passo = esegui(conn, d, true);
    }
  } catch (const RuntimeError& e) {
    // Another workstation added the same share between the check and the write.
    if (e.number() != db::errors::DuplicateKey) throw;
    passo.esito = Rifiuto(messaggioDuplicato(d), TitoloVerificaDati, "CmbVocediSpesa");
  }
  // The pool's figures come from head-office shares and "000000" shares, which this save
  // never writes: the refresh is a unit of work of its own, after the share is committed.
  if (passo.esito.fatto()) RicalcolaCIFSede(d.annualitaCIF);
  // The hourglass goes off before any message box is shown.
  clessidra.off();
  mostra(passo.esito);
  return passo.esito;
}

}  // namespace vordan::shares
