/*
 * Deletes one cost share from the form by document. The guards run first, and each one shows its
 * own box. Then comes either the flat-rate cap question or a plain confirmation. The give-back,
 * the neighbour lookup, the delete and the cap then run inside one transaction. The pool
 * recomputation and the closing message come only after that transaction is over, so no box
 * appears while it is open.
 */
#include "shares/elimina_quota_documento.h"

#include <cstdlib>
#include <string>

#include "cif/documenti_cif.h"
#include "cif/quote_cif.h"
#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/trim.h"
#include "shares/messaggi_quota.h"
#include "shares/salva_quota.h"
#include "shares/tetto_forfait.h"

namespace vordan::shares {

namespace {

// Builds a result with only the state and the code set; messaggio, titolo and controllo stay
// empty.
EsitoQuota esitoDi(EsitoQuota::Stato s, long cod = 0) {
  EsitoQuota e;
  e.stato = s;
  e.codGiustificativo = cod;
  return e;
}

// Shows the box here and now, outside any transaction, and hands back the same refusal; the caller
// must not pass it to MostraRifiuto again.
EsitoQuota rifiutoSemplice(const std::string& messaggio) {
  forms::MsgBox(messaggio, forms::Buttons::OK, forms::Icon::Critical, TitoloCancella);
  return Rifiuto(messaggio, TitoloCancella);
}

// The share before K among the document's shares on the item and sub-item, else the one
// after it; 0 when K is the only one.
long vicina(db::Connection& conn, const DatiEliminaQuotaDocumento& d, long cod) {
  // The tail ends on the column name, so each query appends its own comparison against ?6.
  const std::string base =
      " FROM GiustifCorsi WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo = ?3"
      " AND CodVoceSpesa = ?4 AND CodSottoVoceSpesa = ?5 AND CodGiustificativo ";
  // One parameter list serves both queries; ?6 is the share being deleted.
  const std::vector<Variant> p{d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo, d.codVoce,
                               d.codSottoVoce, cod};
  // The comparisons are strict, so K itself is never picked. With shares 4, 7 and 9, deleting 7
  // gives Max(<7) = 4.
  Variant v = conn.scalar("SELECT Max(CodGiustificativo)" + base + "< ?6", p);
  // Max over no rows is NULL, so the first share falls back to the next one: deleting 4 gives
  // Min(>4) = 7.
  if (v.isNull()) v = conn.scalar("SELECT Min(CodGiustificativo)" + base + "> ?6", p);
  // Both queries NULL means K was the only share, and the result is 0.
  return v.isNull() ? 0 : static_cast<long>(ConvertiInNumero(v));
}

}  // namespace

EsitoQuota EliminaQuotaDocumento(db::Connection& conn, const DatiEliminaQuotaDocumento& d) {
  if (text::trimmedBlanks(d.codGiustificativo).empty())
    return rifiutoSemplice("Attenzione: nessuna quota parte da cancellare.");
  if (VerificaQuotaNotaAccredito(conn, d.progrGiustificativo, d.idAttivita, d.codVoce,
                                 d.codSottoVoce))
    return rifiutoSemplice(
        "Attenzione: sulla stessa sottovoce di spesa esiste una quota parte relativa alla Nota "
        "di Accredito.");
  // A shared second line for both dossier-lock refusals.
  const char* seconda = "\r\nNon è possibile modificare o rimuovere le quote parte.";
  if (d.r1Stampato)
    return rifiutoSemplice(
        std::string("Attenzione: per la pratica è già avvenuta la trasmissione del modello R1.") +
        seconda);
  if (d.revisoreRichiesto)
    return rifiutoSemplice(
        std::string("Attenzione: per la pratica è già avvenuta la richiesta del Revisore.") +
        seconda);

  const long cod = std::atol(text::trimmedBlanks(d.codGiustificativo).c_str());
  bool tettoConfermato = false;
  // The cap is forecast before any question. When it would be exceeded, accepting the cap question
  // replaces the plain confirmation below, so the user is asked only once.
  if (EsisteCIFForfaitAttivita(d.idAttivita)) {
    const PrevisioneTetto p = PrevediTetto(conn, d.idAttivita, cod, 0);
    if (p.eccede) {
      if (!ChiediAdeguamentoTetto(p, DomandaTetto::Cancellazione))
        return esitoDi(EsitoQuota::Stato::Rinunciato);
      tettoConfermato = true;
    }
  }
  if (!tettoConfermato &&
      forms::MsgBox("Confermi cancellazione ?", forms::Buttons::YesNo, forms::Icon::None,
                    TitoloCancella) != forms::Answer::Yes)
    return esitoDi(EsitoQuota::Stato::Rinunciato);

  forms::ScopedHourglass clessidra;
  long prossima = 0;
  bool conflitto = false;
  {
    db::Transaction tx(conn);
    // The amount given back is the stored one, read in the transaction.
    const auto euro = LeggiImportoQuotaEuro(conn, cod);
    // A share no longer found, or a cap that changed since the forecast, ends the transaction
    // without writing anything.
    if (!euro || TettoCambiatoAltrove(conn, d.idAttivita, cod, 0, tettoConfermato)) {
      conflitto = true;
    } else {
      // The stored amount goes back to the document's remaining amount for the ordinary year.
      RettificaRimanenza(conn, {d.grupOpe, text::trimmedBlanks(d.operatore), d.progrGiustificativo,
                                AnnualitaOrdinaria},
                         *euro, LireRimanenza::EuroAlCentesimo);
      // Read before the DELETE, while K still exists, inside the same transaction.
      prossima = vicina(conn, d, cod);
      conn.execute("DELETE FROM GiustifCorsi WHERE CodGiustificativo = ?1", {cod});
      ApplicaTettoDopoModifica(conn, d.idAttivita, tettoConfermato);
      tx.commit();
    }
  }
  // The hourglass is turned off before any message box below.
  clessidra.off();
  if (conflitto) {
    MostraConflittoSalvataggio();
    return esitoDi(EsitoQuota::Stato::Conflitto);
  }
  // Runs after commit, with the year the form had selected.
  RicalcolaCIFSede(d.annualitaCIF);
  if (prossima == 0)
    forms::MsgBox(
        "Tutte le quote parti per il giustificativo, la voce e la sottovoce di spesa "
        "selezionati sono state cancellate.",
        forms::Buttons::OK, forms::Icon::Information, "Elimina Quota Parte");
  return esitoDi(EsitoQuota::Stato::Fatto, prossima);
}

}  // namespace vordan::shares
