/*
 * Checks and enforces the cap on an activity's flat-rate CIF share, which is 20% of its direct
 * costs. ContributoCostiDiretti and CostiDirettiDopoModifica predict the direct costs once a share
 * changes. PrevediTetto turns that prediction into a cap and compares the flat-rate share with it,
 * and ChiediAdeguamentoTetto asks the user. ApplicaTettoDopoModifica and AdeguaQuotaForfait write
 * the result, and TettoCambiatoAltrove lets a caller inside its transaction see that an unasked
 * change now breaks the cap. CalcolaTettoForfait is a separate command that only raises the share
 * up to the cap.
 */
#include "shares/tetto_forfait.h"

#include <cmath>
#include <string>

#include "cif/idoneita_cif.h"
#include "cif/quote_cif.h"
#include "cif/scelta_cif.h"
#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "shares/salva_quota.h"

namespace vordan::shares {

namespace {

// The cap is 0.2 × direct costs, so 940 euro of direct costs cap the share at 188.00.
constexpr double QuotaTetto = 0.2;

// A number as the user reads it: regional decimal separator, no fixed decimals.
// An amount in euro inside a message: thousands grouped and two decimals.
std::string testoEuro(double valore) { return text::Format(valore, "###,##0.00"); }

// Shows the message, then reports the ending as Rifiutato with the same message and title for the
// caller.
EsitoQuota informazione(const std::string& messaggio, const std::string& titolo) {
  forms::MsgBox(messaggio, forms::Buttons::OK, forms::Icon::Information, titolo);
  EsitoQuota e;
  e.stato = EsitoQuota::Stato::Rifiutato;
  e.messaggio = messaggio;
  e.titolo = titolo;
  return e;
}

}  // namespace

double TettoForfait(double costiDirettiEuro) {
  // Rounded to cents: 1234.567 × 0.2 = 246.9134 becomes 246.91.
  return text::Round(costiDirettiEuro * QuotaTetto, 2);
}

ContributoQuota ContributoCostiDiretti(db::Connection& conn, long codGiustificativo,
                                       double importoEuro) {
  // The same rule as the direct-cost sum: paid documents, items other than the CIF ones,
  // credit notes subtracted. A share without its document contributes nothing.
  auto q = conn.prepare(
      "SELECT GiustifCorsi.CodVoceSpesa, ElencoGiustif.DataQuietanza, ElencoGiustif.TipoGiustif,"
      " ElencoGiustif.ProgrGiustificativo"
      " FROM GiustifCorsi LEFT JOIN ElencoGiustif"
      " ON GiustifCorsi.AnnualitaCif = ElencoGiustif.AnnualitaCif"
      " AND GiustifCorsi.ProgrGiustificativo = ElencoGiustif.ProgrGiustificativo"
      " AND GiustifCorsi.Operatore = ElencoGiustif.Operatore"
      " AND GiustifCorsi.GrupOpe = ElencoGiustif.GrupOpe"
      " WHERE GiustifCorsi.CodGiustificativo = ?1");
  q.bindAll({codGiustificativo});
  ContributoQuota c;
  // With no GiustifCorsi row, trovata stays false and contributo stays 0.
  if (!q.step()) return c;
  c.trovata = true;
  const std::string voce = ConvertiInTesto(q.column(0), "str");
  const bool pagato = !q.column(1).isNull();
  // Presence is tested on ProgrGiustificativo, which the LEFT JOIN leaves NULL when no
  // ElencoGiustif row matches.
  const bool documento = !q.column(3).isNull();
  // Shares under items e/E or q/Q, unpaid documents and shares without a document add nothing.
  if (!documento || !pagato || voce == "e" || voce == "E" || voce == "q" || voce == "Q")
    return c;
  // A credit note (TipoGiustif 4) subtracts its amount instead of adding it.
  c.contributo = ConvertiInNumero(q.column(2)) == 4 ? -importoEuro : importoEuro;
  return c;
}

double CostiDirettiDopoModifica(db::Connection& conn, long idAttivita, long codGiustificativo,
                                double nuovoImportoEuro) {
  // Code 0 means no change, so the sum is answered as it stands.
  double somma = SommaCostiDiretti(idAttivita);
  if (codGiustificativo == 0) return somma;
  const auto ora = LeggiImportoQuotaEuro(conn, codGiustificativo);
  // A share whose current amount cannot be read leaves the sum unchanged.
  if (!ora) return somma;
  // Swaps the share's current contribution for its new one. Example: sum 1000, share now 100 on a
  // paid document, new amount 40, so 1000 - 100 + 40 = 940, which caps the flat-rate share at
  // 188.00.
  somma -= ContributoCostiDiretti(conn, codGiustificativo, *ora).contributo;
  somma += ContributoCostiDiretti(conn, codGiustificativo, nuovoImportoEuro).contributo;
  return somma;
}

double LeggiQuotaForfaitSu(db::Connection& conn, long idAttivita) {
  // With several flat-rate rows, the ORDER BY and LIMIT 1 pick the same row every time.
  return ConvertiInNumero(conn.scalar(
      "SELECT QuotaParteEuro FROM GiustifCorsi WHERE IdAttivita = ?1"
      " AND AnnualitaCif = ?2 AND ProgrGiustificativo = ?3"
      " ORDER BY GrupOpe, Operatore, CodVoceSpesa, CodSottoVoceSpesa LIMIT 1",
      {idAttivita, AnnualitaForfait, GiustificativoCIF}));
}

namespace {

bool haQuotaForfait(db::Connection& conn, long idAttivita) {
  return !conn.scalar("SELECT CodGiustificativo FROM GiustifCorsi WHERE IdAttivita = ?1"
                      " AND AnnualitaCif = ?2 AND ProgrGiustificativo = ?3",
                      {idAttivita, AnnualitaForfait, GiustificativoCIF})
              .isNull();
}

}  // namespace

PrevisioneTetto PrevediTetto(db::Connection& conn, long idAttivita, long codGiustificativo,
                             double nuovoImportoEuro) {
  PrevisioneTetto p;
  // Without a flat-rate share, the default answer has eccede false and quota and tetto at 0.
  if (!haQuotaForfait(conn, idAttivita)) return p;
  p.quota = LeggiQuotaForfaitSu(conn, idAttivita);
  p.tetto = TettoForfait(
      CostiDirettiDopoModifica(conn, idAttivita, codGiustificativo, nuovoImportoEuro));
  // The difference is rounded to cents before the test, so a share of 188.004 against a cap of
  // 188.00 does not exceed it.
  p.eccede = text::Round(p.quota - p.tetto, 2) > 0;
  return p;
}

bool ChiediAdeguamentoTetto(const PrevisioneTetto& p, DomandaTetto domanda) {
  const std::string quota = text::Format(p.quota, "###,###.00");
  const std::string tetto = text::Format(p.tetto, "###,##0.00");
  // Both questions show the current share and the new cap, and only the wording differs between a
  // delete and a reduction. Yes answers true.
  if (domanda == DomandaTetto::Cancellazione) {
    return forms::MsgBox(
               "La cancellazione della quota parte comporta la riduzione dell'importo dei "
               "costi diretti dell'attività.\r\nPer l'attività è presente una quota parte sui "
               "costi indiretti il cui importo è pari ad euro " +
                   quota +
                   ".\r\nL'importo di questa quota parte supera la disponibilità ricalcolata "
                   "(pari al 20% dei costi diretti).\r\nPer poter proseguire occorre aggiornare "
                   "l'importo della quota parte relativa ai costi indiretti.\r\nRispondendo Sì, "
                   "l'importo verrà aggiornato ad euro " +
                   tetto + "\r\nProcedere?",
               forms::Buttons::YesNo, forms::Icon::None, "Verifica Dati") ==
           forms::Answer::Yes;
  }
  return forms::MsgBox(
             "La riduzione dell'importo della quota parte comporta la riduzione dell'importo dei "
             "costi diretti dell'attività.\r\nPer l'attività è presente una quota parte sui "
             "costi indiretti (a gestione forfettaria).\r\nL'importo di questa quota parte (" +
                 quota +
                 " euro) supera la disponibilità ricalcolata (pari al 20% dei costi "
                 "diretti).\r\nPer poter ridurre l'importo di questa quota parte occorre ridurre "
                 "l'importo della quota parte relativa ai costi indiretti.\r\nRispondendo Sì "
                 "l'importo della quota parte indiretta verrà aggiornato ad euro " +
                 tetto + "\r\nProseguire?",
             forms::Buttons::YesNo, forms::Icon::None, "Verifica Dati") == forms::Answer::Yes;
}

EsitoTetto ApplicaTettoDopoModifica(db::Connection& conn, long idAttivita, bool confermato) {
  if (!confermato) return EsitoTetto::Invariato;
  // With code 0 the cap is read from the direct costs as they stand now, with the change already
  // written.
  const PrevisioneTetto p = PrevediTetto(conn, idAttivita, 0, 0);
  if (!p.eccede) return EsitoTetto::Invariato;
  // Reached only above the cap, so the share is lowered here and never raised.
  AdeguaQuotaForfait(conn, idAttivita, p.tetto);
  return EsitoTetto::Adeguato;
}

bool TettoCambiatoAltrove(db::Connection& conn, long idAttivita, long codGiustificativo,
                          double nuovoImportoEuro, bool confermato) {
  // A confirmed change was already asked about. An unconfirmed change is flagged only when it
  // would now exceed the cap.
  return !confermato &&
         PrevediTetto(conn, idAttivita, codGiustificativo, nuovoImportoEuro).eccede;
}

void AdeguaQuotaForfait(db::Connection& conn, long idAttivita, double tettoEuro) {
  // A cap of 0 or less deletes the flat-rate row instead of writing a zero share. Lire are
  // tettoEuro × LirePerEuro rounded half away from zero to a whole number.
  if (tettoEuro > 0) {
    conn.execute("UPDATE GiustifCorsi SET QuotaParte = ?1, QuotaParteEuro = ?2"
                 " WHERE ProgrGiustificativo = ?3 AND AnnualitaCif = ?4 AND IdAttivita = ?5",
                 {text::RoundHalfAway(tettoEuro * LirePerEuro), tettoEuro, GiustificativoCIF,
                  AnnualitaForfait, idAttivita});
  } else {
    conn.execute("DELETE FROM GiustifCorsi"
                 " WHERE ProgrGiustificativo = ?1 AND AnnualitaCif = ?2 AND IdAttivita = ?3",
                 {GiustificativoCIF, AnnualitaForfait, idAttivita});
  }
}

EsitoQuota CalcolaTettoForfait(db::Connection& conn, const DatiCalcolaTetto& d) {
  // Only dossiers with flat-rate choice "S" whose CIF flag is set can use the command. Every other
  // dossier gets an information message.
  if (!(d.sceltaForfaitPratica == "S" && LeggiFlagForfaitCIF(d.codDiret, d.annGest)))
    return informazione(
        "Questa funzionalità è attiva solo per le pratiche interessate dalla gestione a "
        "Forfait dei costi indiretti di funzionamento.",
        "Funzione non attiva per i criteri selezionati.");
  // The hourglass covers the two reads and is turned off before any message box.
  forms::ScopedHourglass clessidra;
  const double tetto = TettoForfait(SommaCostiDiretti(d.idAttivita));
  const double quota = LeggiQuotaForfaitSu(conn, d.idAttivita);
  clessidra.off();
  // A share at or above the cap is left alone, because this command never lowers a share.
  if (!(quota < tetto))
    return informazione(
        "L'importo della quota parte relativa ai CIF corrisponde all'importo massimo "
        "inseribile.",
        "Verifica importo quota parte CIF");
  const std::string testoMassimo =
      "Per l'attività selezionata l'importo massimo della quota parte relativa ai costi "
      "indiretti di funzionamento è pari ad euro " +
      testoEuro(tetto);
  // After either printout, or when there is no share yet (quota 0), the maximum is only shown.
  if (d.consuntivoStampato || d.r1Stampato || quota == 0)
    return informazione(testoMassimo, "Verifica importo massimo CIF");
  if (forms::MsgBox(testoMassimo + "\r\n(quello inserito è pari ad euro " +
                        testoEuro(quota) +
                        ")\r\nSi desidera aumentare l'importo con il valore ricalcolato?",
                    forms::Buttons::YesNo, forms::Icon::None,
                    "Verifica importo massimo CIF") != forms::Answer::Yes) {
    // The user said No, so nothing is written.
    EsitoQuota e;
    e.stato = EsitoQuota::Stato::Rinunciato;
    return e;
  }
  {
    clessidra.on();
    db::Transaction tx(conn);
    // Read again in the transaction: the update never lowers a share another workstation
    // raised meanwhile.
    const double tettoOra = TettoForfait(SommaCostiDiretti(d.idAttivita));
    // The share is raised only if it is still below the cap recomputed inside the transaction.
    // Share 150 with the cap now 188 becomes 188. A share already set to 200 meanwhile stays as it
    // is.
    if (LeggiQuotaForfaitSu(conn, d.idAttivita) < tettoOra)
      AdeguaQuotaForfait(conn, d.idAttivita, tettoOra);
    tx.commit();
    clessidra.off();
  }
  forms::MsgBox(
      "L'importo della quota parte relativa ai CIF è stato aggiornato al 20% dei costi "
      "diretti.",
      forms::Buttons::OK, forms::Icon::Information, "Aggiornamento importo quota parte CIF");
  EsitoQuota e;
  return e;
}

}  // namespace vordan::shares
