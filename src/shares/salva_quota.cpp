/*
 * Saves one share of a document on an activity, item and sub-item from what the form collected in
 * DatiQuotaAttivita. SalvaQuotaAttivita first settles the flat-rate cap question for a lowered
 * share, outside any transaction. eseguiSalvataggio then runs the checks and writes inside one
 * transaction, branching by form mode to insert, CIF insert or edit. Every branch returns an
 * EsitoQuota, and only a done result recalculates the CIF pool and commits; refusals and conflicts
 * are shown once the hourglass is off. The shared helpers read and adjust a document's remaining
 * amount in ElencoGiustif and write the GiustifCorsi row.
 */
#include "shares/salva_quota.h"

#include <cmath>
#include <string>
#include <vector>

#include "cif/documenti_cif.h"
#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"
#include "shares/messaggi_quota.h"
#include "shares/tetto_forfait.h"

namespace vordan::shares {

namespace {

constexpr const char* MsgAttivitaAssente =
    "L'attività selezionata non è più presente nella base dati: è stata eliminata da un "
    "altro utente. Chiudere la finestra e scegliere di nuovo l'attività.";

const char* controlloImporto(const DatiQuotaAttivita& d) {
  // Focus goes to the lire box when the currency is "LIRE", otherwise to the euro box.
  return d.valuta == "LIRE" ? "txt_importo" : "txt_importoEuro";
}

// Step of the save: a second share of the same document on the same activity and sub-item.
bool esisteQuotaUguale(db::Connection& conn, const DatiQuotaAttivita& d) {
  // A row for the same operator, document, activity, item and sub-item counts whatever its CIF
  // year. The operator is trimmed here, as ScriviQuota trims it when writing.
  return !conn.scalar("SELECT CodGiustificativo FROM GiustifCorsi WHERE GrupOpe = ?1"
                      " AND Operatore = ?2 AND ProgrGiustificativo = ?3 AND IdAttivita = ?4"
                      " AND CodVoceSpesa = ?5 AND CodSottoVoceSpesa = ?6",
                      {d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo, d.idAttivita,
                       d.codVoce, d.codSottoVoce})
              .isNull();
}

std::string messaggioDuplicato(const DatiQuotaAttivita& d) {
  // The item and sub-item texts are joined with "." in the message.
  return "Sull'attività formativa " + text::trimmedBlanks(d.progrAttivita) + " - " + d.annoInizio + " - " +
         std::to_string(d.progrAccorp) + " e per la sotto-voce di spesa " + d.testoVoce + "." +
         d.testoSottoVoce +
         ", esiste già una quota parte del giustificativo selezionato. Selezionare una "
         "sotto-voce di spesa diversa, oppure annullare l'operazione di inserimento e cambiare "
         "attività formativa o giustificativo";
}

// The current item is the indirect-cost item of the dossier's directive and year. A
// directive without the item is an error for the caller, as a missing chart row is.
bool voceCostoIndiretto(db::Connection& conn, const DatiQuotaAttivita& d) {
  auto q = conn.prepare(
      "SELECT CostoIndirettoFunzionamento FROM VociSpesaDirettiva WHERE CodDocumento = ?1"
      " AND AnnoGestione = ?2 AND CodVoceSpesa = ?3");
  q.bindAll({d.codDiret, d.annGest, d.codVoce});
  // A missing row throws NoCurrentRecord instead of refusing. It escapes before the commit, and
  // SalvaQuotaAttivita lets it pass because it absorbs only DuplicateKey.
  if (!q.step()) throw db::makeError(db::errors::NoCurrentRecord);
  return ConvertiInTesto(q.column(0), "str") == "S";
}

double disponibilitaForfait(db::Connection& conn, long idAttivita) {
  // The cap is computed from the direct costs as stored, and the flat-rate share already recorded
  // for the activity is then subtracted.
  return TettoForfait(CostiDirettiDopoModifica(conn, idAttivita, 0, 0)) -
         LeggiQuotaForfaitSu(conn, idAttivita);
}

EsitoQuota rifiutoCIF(double limite) {
  // The refusal quotes the limit in euro and puts the focus on the euro box.
  return Rifiuto(MsgSuperaCIF + text::Format(limite, FormatoEuro), TitoloVerificaDatiD,
                 "txt_importoEuro");
}

RigaQuota rigaDaForm(const DatiQuotaAttivita& d, double lire, double euro) {
  RigaQuota r;
  r.grupOpe = d.grupOpe;
  r.operatore = text::trimmedBlanks(d.operatore);
  r.progrGiustificativo = d.progrGiustificativo;
  r.idAttivita = d.idAttivita;
  r.codVoce = d.codVoce;
  r.codSottoVoce = d.codSottoVoce;
  r.quotaParte = lire;
  r.quotaParteEuro = euro;
  r.qpDelegata = d.qpDelegata;
  return r;
}

// The code travels back to the form, which positions the share list on it.
EsitoQuota salvata(long cod) {
  EsitoQuota e;
  e.codGiustificativo = cod;
  return e;
}

// The form unloads on this result so the user reopens on current data.
EsitoQuota conflitto() {
  EsitoQuota e;
  e.stato = EsitoQuota::Stato::Conflitto;
  return e;
}

struct Importi {
  double lire = 0;
  double euro = 0;
};

EsitoQuota inserisci(db::Connection& conn, const DatiQuotaAttivita& d, const Importi& imp,
                     double rimanenteMostrato) {
  // Compared at the cent: with 100.00 remaining, a share of 100.004 rounds the difference to zero
  // and passes, while 100.01 is refused.
  if (NegativoAlCentesimo(rimanenteMostrato - imp.euro))
    return Rifiuto(MsgQuotaRimanente, TitoloVerificaDatiD, "txt_importoEuro");
  const ChiaveDocumento doc{d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo,
                            AnnualitaOrdinaria};
  const auto memorizzato = LeggiRimanenzaEuro(conn, doc);
  // A vanished document row is refused without moving the focus.
  if (!memorizzato) return Rifiuto(MsgDocumentoAssente, TitoloVerificaDati);
  // Another workstation may have taken part of the document since it was shown.
  if (NegativoAlCentesimo(*memorizzato - imp.euro))
    return Rifiuto(MsgQuotaRimanente, TitoloVerificaDatiD, "txt_importoEuro");
  // The document's remaining amount drops by the share before the share row is written.
  RettificaRimanenza(conn, doc, -imp.euro);
  RigaQuota r = rigaDaForm(d, imp.lire, imp.euro);
  r.annualitaCif = AnnualitaOrdinaria;
  return salvata(*ScriviQuota(conn, r));
}

EsitoQuota inserisciCIF(db::Connection& conn, const DatiQuotaAttivita& d, const Importi& imp,
                        double rimanenteMostrato) {
  if (NegativoAlCentesimo(rimanenteMostrato - imp.euro))
    return Rifiuto(MsgQuotaRimanente, TitoloVerificaDatiD, "txt_importoEuro");
  // A yearly pool share is checked against the pool recalculated for that year, then taken from
  // that year's GiustificativoCIF row. A flat-rate share is only checked against the cap and
  // changes no remaining amount.
  if (d.annualitaCIF != AnnualitaForfait) {
    const double disponibile = DisponibilitaCIF(conn, d.annualitaCIF);
    // Only the pool is rounded here: a pool of 50.00 refuses a share of 50.001.
    if (text::Round(disponibile, 2) - imp.euro < 0) return rifiutoCIF(disponibile);
    RettificaRimanenza(conn, {"", "", GiustificativoCIF, d.annualitaCIF}, -imp.euro);
  } else {
    // The cap is read now, from the direct costs as stored, not from the box.
    const double disponibile = disponibilitaForfait(conn, d.idAttivita);
    if (NegativoAlCentesimo(disponibile - imp.euro)) return rifiutoCIF(disponibile);
  }
  RigaQuota r = rigaDaForm(d, imp.lire, imp.euro);
  r.annualitaCif = d.annualitaCIF;
  r.azzeraRiconosciuto = false;
  return salvata(*ScriviQuota(conn, r));
}

EsitoQuota modifica(db::Connection& conn, const DatiQuotaAttivita& d, const Importi& imp,
                    double rimanenteMostrato, bool tettoConfermato) {
  // A code that is not numeric reads as 0.
  const long cod = std::atol(d.codGiustificativo.c_str());
  const auto precedente = LeggiImportoQuotaEuro(conn, cod);
  // The share vanished or changed under us: the user must see the current data.
  if (!precedente || std::fabs(*precedente - d.importoPrecedenteEuro) >= 0.005) return conflitto();
  const double p = *precedente;
  const auto limiteSuperato = [&](double rimanente) {
    return Rifiuto("Non è possibile specificare un importo superiore a E." +
                       text::Format(rimanente + p, FormatoEuro),
                   TitoloVerificaDatiD, "txt_importoEuro");
  };
  // The share's old amount comes back to the document: with 30 shown remaining and an old amount
  // of 50, up to 80 is allowed.
  if (rimanenteMostrato + p < imp.euro) return limiteSuperato(rimanenteMostrato);
  // Only a lowering asks about the flat-rate share, before the transaction.
  if (imp.euro < p && TettoCambiatoAltrove(conn, d.idAttivita, cod, imp.euro, tettoConfermato))
    return conflitto();

  // The year comes from the stored share, so the difference goes back to the row of the year it
  // was taken from.
  const std::string annualitaQuota = ConvertiInTesto(
      conn.scalar("SELECT AnnualitaCif FROM GiustifCorsi WHERE CodGiustificativo = ?1", {cod}),
      "str");
  if (d.flagCif == "S") {
    // A CIF share is checked against its year's pool only when the item is the indirect-cost item,
    // with the old amount counted as available.
    if (voceCostoIndiretto(conn, d)) {
      const double a = DisponibilitaCIF(conn, d.annualitaCIF);
      if (a + p - imp.euro < 0) return rifiutoCIF(a + p);
    }
  } else if (d.modoForfait) {
    const double a = disponibilitaForfait(conn, d.idAttivita);
    if (NegativoAlCentesimo(a + p - imp.euro)) return rifiutoCIF(a + p);
  }

  if (d.modoForfait) {
    // A flat-rate edit sets both remaining amounts of the document row for that progressive and
    // year to zero instead of adjusting them.
    conn.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = 0, ImportoParziale = 0"
                 " WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2",
                 {d.progrGiustificativo, d.annualitaCIF});
  } else {
    // A pool share gives back to the pool of its own year, not to any "000000" row.
    const ChiaveDocumento doc{d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo,
                              annualitaQuota};
    // Without a document row the adjustment is skipped rather than refused. Stored 10, old 50, new
    // 70 gives -10, which is refused with a limit of 60.
    if (const auto memorizzato = LeggiRimanenzaEuro(conn, doc)) {
      if (NegativoAlCentesimo(*memorizzato + p - imp.euro)) return limiteSuperato(*memorizzato);
      RettificaRimanenza(conn, doc, p - imp.euro);
    }
  }
  RigaQuota r = rigaDaForm(d, imp.lire, imp.euro);
  r.codGiustificativo = cod;
  // The year is written only for a flat-rate edit; in any other case the stored year is kept.
  r.scriviAnnualita = d.modoForfait;
  r.annualitaCif = d.annualitaCIF;
  const auto scritta = ScriviQuota(conn, r);
  // Zero rows updated means the share was deleted in the meantime.
  if (!scritta) return conflitto();
  // The cap adjustment runs only after the share row has been written.
  ApplicaTettoDopoModifica(conn, d.idAttivita, tettoConfermato);
  return salvata(*scritta);
}

// Checks 2 to 5 and the writes, all inside one transaction; nothing is shown here.
EsitoQuota eseguiSalvataggio(db::Connection& conn, const DatiQuotaAttivita& d,
                             bool tettoConfermato) {
  // Every early return below leaves this scope without commit().
  db::Transaction tx(conn);
  // The duplicate check runs first and only for a plain insert. The focus moves to the item combo
  // only when the form had it enabled.
  if (d.modoForm == ModoInserzione && esisteQuotaUguale(conn, d)) {
    EsitoQuota e = Rifiuto(messaggioDuplicato(d), TitoloVerificaDati,
                           d.vocePilotaCombo ? "CmbVocediSpesa" : "");
    return e;
  }
  const auto euro = ImportoDaTesto(d.importoEuro);
  // A credit note (type "4") needs its invoice to have a share on the same activity, item and
  // sub-item, and may not go above it.
  if (text::trimmedBlanks(d.codTipoGiustif) == "4") {
    const auto quotaFattura = QuotaFatturaDellaNota(conn, d.grupOpe, d.operatore, d.idAttivita, d.codVoce, d.codSottoVoce, d.progrGiustificativo);
    if (!quotaFattura) return Rifiuto(MsgNotaSenzaFattura, TitoloVerificaDati);
    if (euro && *euro > *quotaFattura)
      return Rifiuto(MsgNotaOltreFattura, TitoloVerificaDatiD, "txt_importoEuro");
  }
  // Both amounts need text and the euro amount must parse. A lire text of exactly "0" or a euro
  // amount of zero is refused next.
  if (text::trimmedBlanks(d.importoLire).empty() || !euro)
    return Rifiuto(MsgImportoMancante, TitoloVerificaDati, controlloImporto(d));
  if (text::trimmedBlanks(d.importoLire) == "0" || *euro == 0)
    return Rifiuto(MsgImportoZero, TitoloVerificaDati, controlloImporto(d));
  if (!EsisteAttivita(conn, d.idAttivita)) return Rifiuto(MsgAttivitaAssente, TitoloVerificaDati);

  Importi imp;
  imp.euro = *euro;
  // Without a lire text the lire come from the euro amount times LirePerEuro, rounded to a whole
  // number.
  imp.lire = ImportoDaTesto(d.importoLire).value_or(std::round(*euro * LirePerEuro));
  // An empty remaining box reads as 0, so on insert any share of 0.005 or more is refused.
  const double rimanente = ImportoDaTesto(d.quotaRimanenteEuro).value_or(0);

  EsitoQuota esito = salvata(0);
  if (d.modoForm == ModoInserzione)
    esito = inserisci(conn, d, imp, rimanente);
  else if (d.modoForm == ModoInserzioneCIF || d.modoForm == ModoInserzioneCIFForfait)
    esito = inserisciCIF(conn, d, imp, rimanente);
  else if (d.modoForm == ModoModifica)
    esito = modifica(conn, d, imp, rimanente, tettoConfermato);
  if (!esito.fatto()) return esito;  // the transaction rolls back
  // The pool is recalculated for the form's CIF year before the commit.
  RicalcolaCIFSede(d.annualitaCIF);
  tx.commit();
  return esito;
}

}  // namespace

EsitoQuota SalvaQuotaAttivita(db::Connection& conn, const DatiQuotaAttivita& d) {
  forms::ScopedHourglass clessidra;
  // Lowering a share may leave the activity's flat-rate share above 20% of the direct
  // costs that remain: the user decides before anything is written.
  bool tettoConfermato = false;
  // Only an edit that lowers the amount asks the user about the cap. A refusal returns Rinunciato
  // with the focus on the euro box, writes nothing and shows no message.
  if (d.modoForm == ModoModifica) {
    const auto euro = ImportoDaTesto(d.importoEuro);
    const long cod = std::atol(d.codGiustificativo.c_str());
    if (euro && *euro < d.importoPrecedenteEuro) {
      const auto previsione = PrevediTetto(conn, d.idAttivita, cod, *euro);
      if (previsione.eccede) {
        // The hourglass is off while the question is open and comes back on for the save.
        clessidra.off();
        if (!ChiediAdeguamentoTetto(previsione, DomandaTetto::Riduzione)) {
          EsitoQuota e;
          e.stato = EsitoQuota::Stato::Rinunciato;
          e.controllo = "txt_importoEuro";
          return e;
        }
        tettoConfermato = true;
        clessidra.on();
      }
    }
  }
  EsitoQuota esito;
  try {
    esito = eseguiSalvataggio(conn, d, tettoConfermato);
  } catch (const RuntimeError& e) {
    // A duplicate key raised by the database becomes the same refusal as the pre-check; any other
    // error is rethrown to the caller.
    if (e.number() != db::errors::DuplicateKey) throw;
    esito = Rifiuto(messaggioDuplicato(d), TitoloVerificaDati,
                    d.vocePilotaCombo ? "CmbVocediSpesa" : "");
  }
  // Messages are shown only after the hourglass is off.
  clessidra.off();
  if (esito.stato == EsitoQuota::Stato::Rifiutato) MostraRifiuto(esito);
  if (esito.stato == EsitoQuota::Stato::Conflitto) MostraConflittoSalvataggio();
  return esito;
}

// ---- Shared pieces ---------------------------------------------------------------------

EsitoQuota Rifiuto(std::string messaggio, std::string titolo, std::string controllo) {
  EsitoQuota e;
  e.stato = EsitoQuota::Stato::Rifiutato;
  e.messaggio = std::move(messaggio);
  e.titolo = std::move(titolo);
  e.controllo = std::move(controllo);
  return e;
}

// Returns the same result so the call can be chained.
const EsitoQuota& MostraRifiuto(const EsitoQuota& esito) {
  forms::MsgBox(esito.messaggio, forms::Buttons::OK, forms::Icon::Critical, esito.titolo);
  return esito;
}

namespace {

// The WHERE of a document row and its parameters: a "000000" row is one per CIF year,
// whoever the operator; any other document is the operator's own.
std::pair<std::string, std::vector<Variant>> condizioneDocumento(const ChiaveDocumento& doc) {
  if (doc.progrGiustificativo == GiustificativoCIF)
    return {" WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2",
            {doc.progrGiustificativo, doc.annualitaCif}};
  return {" WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo = ?3",
          {doc.grupOpe, text::trimmedBlanks(doc.operatore), doc.progrGiustificativo}};
}

}  // namespace

std::optional<double> LeggiRimanenzaEuro(db::Connection& conn, const ChiaveDocumento& doc) {
  const auto [dove, parametri] = condizioneDocumento(doc);
  auto q = conn.prepare("SELECT ImportoParzialeEuro FROM ElencoGiustif" + dove +
                        " ORDER BY AnnualitaCif LIMIT 1");
  q.bindAll(parametri);
  if (!q.step()) return std::nullopt;
  return ConvertiInNumero(q.column(0));
}

bool RettificaRimanenza(db::Connection& conn, const ChiaveDocumento& doc, double deltaEuro,
                        LireRimanenza modo) {
  const auto [dove, parametri] = condizioneDocumento(doc);
  auto q = conn.prepare("SELECT rowid, ImportoParzialeEuro FROM ElencoGiustif" + dove +
                        " ORDER BY AnnualitaCif LIMIT 1");
  q.bindAll(parametri);
  // No matching row returns false and writes nothing.
  if (!q.step()) return false;
  // The write uses the rowid of the row just read, so only that row changes.
  const Variant riga = q.column(0);
  const double prima = ConvertiInNumero(q.column(1));
  double euro = 0;
  double lire = 0;
  // In cent mode euro is rounded to two decimals and lire is euro times the rate, unrounded. In
  // the other mode, a result negative at the cent stores zero in both: 10 with -12 stores 0. A
  // result that rounds to zero, such as -0.004, is stored as computed, with lire rounded half away
  // from zero.
  if (modo == LireRimanenza::EuroAlCentesimo) {
    euro = text::Round(prima + deltaEuro, 2);
    lire = euro * LirePerEuro;
  } else {
    const double r = prima + deltaEuro;
    if (!NegativoAlCentesimo(r)) {
      euro = r;
      lire = text::RoundHalfAway(r * LirePerEuro);
    }
  }
  conn.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = ?1, ImportoParziale = ?2"
               " WHERE rowid = ?3",
               {euro, lire, riga});
  return true;
}

std::optional<long> ScriviQuota(db::Connection& conn, const RigaQuota& r) {
  // Delegation is stored as "S" or "N".
  const Variant delegata = std::string(r.qpDelegata ? "S" : "N");
  // A zero code inserts, with RiconosciutoQuotaParte and TotDocumentiCif left NULL, then reads the
  // new code back by the full key including the year.
  if (r.codGiustificativo == 0) {
    conn.execute(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro,"
        " RiconosciutoQuotaParte, TotDocumentiCif, QPdelegata)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, NULL, NULL, ?10)",
        {r.grupOpe, text::trimmedBlanks(r.operatore), r.progrGiustificativo, r.annualitaCif, r.idAttivita,
         r.codVoce, r.codSottoVoce, r.quotaParte, r.quotaParteEuro, delegata});
    return static_cast<long>(ConvertiInNumero(conn.scalar(
        "SELECT CodGiustificativo FROM GiustifCorsi WHERE GrupOpe = ?1 AND Operatore = ?2"
        " AND ProgrGiustificativo = ?3 AND AnnualitaCif = ?4 AND IdAttivita = ?5"
        " AND CodVoceSpesa = ?6 AND CodSottoVoceSpesa = ?7",
        {r.grupOpe, text::trimmedBlanks(r.operatore), r.progrGiustificativo, r.annualitaCif, r.idAttivita,
         r.codVoce, r.codSottoVoce})));
  }
  // Flag ?10 clears RiconosciutoQuotaParte and flag ?11 writes the year; otherwise both keep their
  // stored values.
  const long long scritte = conn.execute(
      "UPDATE GiustifCorsi SET GrupOpe = ?1, Operatore = ?2, ProgrGiustificativo = ?3,"
      " IdAttivita = ?4, CodVoceSpesa = ?5, CodSottoVoceSpesa = ?6, QuotaParte = ?7,"
      " QuotaParteEuro = ?8, QPdelegata = ?9,"
      " RiconosciutoQuotaParte = CASE WHEN ?10 <> 0 THEN NULL ELSE RiconosciutoQuotaParte END,"
      " AnnualitaCif = CASE WHEN ?11 <> 0 THEN ?12 ELSE AnnualitaCif END"
      " WHERE CodGiustificativo = ?13",
      {r.grupOpe, text::trimmedBlanks(r.operatore), r.progrGiustificativo, r.idAttivita, r.codVoce,
       r.codSottoVoce, r.quotaParte, r.quotaParteEuro, delegata, r.azzeraRiconosciuto ? 1 : 0,
       r.scriviAnnualita ? 1 : 0, r.annualitaCif, r.codGiustificativo});
  // Zero rows updated returns nullopt, which modifica reports as a conflict.
  if (scritte == 0) return std::nullopt;
  return r.codGiustificativo;
}

std::optional<double> LeggiImportoQuotaEuro(db::Connection& conn, long codGiustificativo) {
  auto q = conn.prepare("SELECT QuotaParteEuro FROM GiustifCorsi WHERE CodGiustificativo = ?1");
  q.bindAll({codGiustificativo});
  // A share that no longer exists gives nullopt.
  if (!q.step()) return std::nullopt;
  return ConvertiInNumero(q.column(0));
}

bool EsisteAttivita(db::Connection& conn, long idAttivita) {
  return !conn.scalar("SELECT IdAttivita FROM Corsi WHERE IdAttivita = ?1", {idAttivita}).isNull();
}

std::optional<double> ImportoDaTesto(const std::string& testo) {
  const std::string t = text::trimmedBlanks(testo);
  // Blank text gives nullopt; otherwise the result is whatever parseNumber returns, which may
  // itself be empty.
  if (t.empty()) return std::nullopt;
  return text::parseNumber(t);
}

// The invoice's share on the activity, item and sub-item, for a credit note: the note is
// paired with its invoice by number, date and supplier code.
std::optional<double> QuotaFatturaDellaNota(db::Connection& conn, const std::string& grupOpe,
                                            const std::string& operatore, long idAttivita,
                                            const std::string& codVoce,
                                            const std::string& codSottoVoce,
                                            const std::string& progrNota) {
  // A note is joined to its invoice by supplier code, date and number within the same operator.
  // When the invoice has several shares here, the one with the lowest code is used.
  auto q = conn.prepare(
      "SELECT GiustifCorsi.QuotaParteEuro FROM ElencoGiustif AS Nota"
      " INNER JOIN ElencoGiustif AS Fattura ON Nota.CodFiscFatturaAcc = Fattura.Riferimento_CodFisc"
      " AND Nota.DataFatturaAcc = Fattura.Data AND Nota.NumFatturaAcc = Fattura.NumFattura"
      " AND Nota.GrupOpe = Fattura.GrupOpe AND Nota.Operatore = Fattura.Operatore"
      " INNER JOIN GiustifCorsi ON Fattura.ProgrGiustificativo = GiustifCorsi.ProgrGiustificativo"
      " AND Fattura.Operatore = GiustifCorsi.Operatore AND Fattura.GrupOpe = GiustifCorsi.GrupOpe"
      " WHERE GiustifCorsi.IdAttivita = ?1 AND GiustifCorsi.CodVoceSpesa = ?2"
      " AND GiustifCorsi.CodSottoVoceSpesa = ?3 AND Nota.ProgrGiustificativo = ?4"
      " AND Nota.GrupOpe = ?5 AND Nota.Operatore = ?6"
      " ORDER BY GiustifCorsi.CodGiustificativo");
  q.bindAll({idAttivita, codVoce, codSottoVoce, progrNota, grupOpe, text::trimmedBlanks(operatore)});
  if (!q.step()) return std::nullopt;
  return ConvertiInNumero(q.column(0));
}

// -0.004 rounds to 0.00 and is not negative; -0.01 is.
bool NegativoAlCentesimo(double valore) { return text::Round(valore, 2) < 0; }

double DisponibilitaCIF(db::Connection& conn, const std::string& annualita) {
  // The pool is recalculated before it is read; a missing row for the year counts as 0.
  RicalcolaCIFSede(annualita);
  return LeggiRimanenzaEuro(conn, {"", "", GiustificativoCIF, annualita}).value_or(0);
}

}  // namespace vordan::shares
