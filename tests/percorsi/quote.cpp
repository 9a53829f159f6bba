/*
 * Builds cost shares on a demo dossier as the share form would save them. datiQuotaSuAttivita
 * reads the expense item, the activity and the document from the program's database and the global
 * state into a DatiQuotaAttivita, and quotaSuAttivita hands it to the program's own save.
 * documentiDemoDalRegistro enters the demo documents through the register window, and
 * praticaConDocumentiEQuote then gives each ordinary document a share of its whole total on the
 * dossier's first activity. Both fixtures run these after the first start and then clear the
 * record.
 */
#include "quote.h"

#include <gtest/gtest.h>

#include "comandi_form.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "esportazione.h"
#include "documents/cerca.h"
#include "documents/finestra_cerca_da_main.h"
#include "platform/db/connection.h"
#include "shares/salva_quota.h"

namespace vordan::percorsi {

void datiQuotaSuAttivita(Percorso& percorso, const std::string& progr, long idAttivita,
                         const std::string& euro, shares::DatiQuotaAttivita& d) {
  const StatoGlobale& s = stato();
  const std::string direttiva = std::to_string(s.gCodDiret);
  // The lowest non-CIF item of the working directive and year (a NULL flag counts as 'N') with its
  // lowest sub-item; the JOIN skips an item that has no sub-items.
  const Righe voce = percorso.righe(
      "SELECT v.CodVoceSpesa, min(s.CodSottoVoceSpesa) FROM VociSpesaDirettiva v "
      "JOIN SottoVociSpesa s ON s.CodVoceSpesa = v.CodVoceSpesa WHERE v.CodDocumento = " +
      direttiva + " AND v.AnnoGestione = '" + s.gAnnGest +
      "' AND IFNULL(v.CostoIndirettoFunzionamento, 'N') <> 'S' GROUP BY v.CodVoceSpesa "
      "ORDER BY v.CodVoceSpesa LIMIT 1");
  ASSERT_EQ(voce.size(), 1u);
  const Righe attivita = percorso.righe(
      "SELECT ProgrAttivita, AnnoInizio, ProgrAccorp FROM Corsi WHERE IdAttivita = " +
      std::to_string(idAttivita));
  ASSERT_EQ(attivita.size(), 1u);
  // Only the row of annuity '9999' is read, the one the other queries here also take as the
  // document.
  const Righe documento = percorso.righe(
      "SELECT TipoGiustif, CostoIndirettoFunzionamento, ImportoParzialeEuro FROM ElencoGiustif "
      "WHERE ProgrGiustificativo = '" + progr + "' AND AnnualitaCif = '9999'");
  ASSERT_EQ(documento.size(), 1u);

  // Reset first, so no field of an earlier call survives in the caller's struct.
  d = {};
  d.modoForm = shares::ModoInserzione;
  d.progrGiustificativo = progr;
  d.codTipoGiustif = documento[0][0];
  d.flagCif = documento[0][1];
  d.importoEuro = euro;
  d.importoLire = "1";
  // The remaining amount is the document's partial amount, as the form shows it before the save.
  d.quotaRimanenteEuro = documento[0][2];
  d.idAttivita = idAttivita;
  d.progrAttivita = attivita[0][0];
  d.annoInizio = attivita[0][1];
  // The query returns a NULL as the text "NULL", which stands for no grouping, 0.
  d.progrAccorp = attivita[0][2] == "NULL" ? 0 : std::stoi(attivita[0][2]);
  d.codVoce = voce[0][0];
  d.codSottoVoce = voce[0][1];
  // The item texts are just the codes.
  d.testoVoce = d.codVoce;
  d.testoSottoVoce = d.codSottoVoce;
  d.annualitaCIF = s.gAnnualitaCIF;
  d.grupOpe = s.gGrupOpe;
  d.operatore = s.gOperatore;
  d.codDiret = s.gCodDiret;
  d.annGest = s.gAnnGest;
}

void quotaSuAttivita(Percorso& percorso, const std::string& progr, long idAttivita,
                     const std::string& euro) {
  shares::DatiQuotaAttivita d;
  // An ASSERT inside the helper only returns from it, so its fatal failure is checked here to stop
  // this one too.
  ASSERT_NO_FATAL_FAILURE(datiQuotaSuAttivita(percorso, progr, idAttivita, euro, d));
  const shares::EsitoQuota esito = shares::SalvaQuotaAttivita(connessione(), d);
  // The messages shown explain a refused save.
  ASSERT_TRUE(esito.fatto()) << progr << ": " << ::testing::PrintToString(percorso.notizie());
}

void documentiDemoDalRegistro(Percorso& percorso) {
  // Fails at once when the command opened no register, instead of only at the case's end.
  bool aperto = false;
  percorso.inFinestra("CercaDaMain", [&](forms::Form& registro) {
    aperto = true;
    for (const DocumentoDigitato& d : documentiDemo())
      ASSERT_NO_FATAL_FAILURE(nuovoDocumento(percorso, registro, d));
  });
  percorso.premiComando("cmdGiustificativi");
  ASSERT_TRUE(aperto);
}

void praticaConDocumentiEQuote(Percorso& percorso) {
  ASSERT_NO_FATAL_FAILURE(documentiDemoDalRegistro(percorso));
  // The first activity is the lowest IdAttivita of the working dossier.
  const long prima = std::stol(percorso.valore(
      "SELECT min(IdAttivita) FROM Corsi WHERE NumPratica = '" + stato().gNumPratica + "'"));
  // The amount is formatted as the form types it: a total of 1234.5 becomes "1234,50", so each
  // document is shared for its whole total.
  const Righe ordinari = percorso.righe(
      "SELECT ProgrGiustificativo, replace(printf('%.2f', ImportoTotaleEuro), '.', ',') "
      "FROM ElencoGiustif WHERE AnnualitaCif = '9999' AND CostoIndirettoFunzionamento = 'N' "
      "AND ProgrGiustificativo <> '000000' ORDER BY 1");
  for (const auto& doc : ordinari)
    ASSERT_NO_FATAL_FAILURE(quotaSuAttivita(percorso, doc[0], prima, doc[1]));
}

void PercorsoConQuote::SetUp() {
  Percorso::SetUp();
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
  ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
  // The cases then see only their own messages.
  rt.clearRecord();
}

Righe PercorsoConQuote::conti() {
  Righe r = righe(
      "SELECT Descrizione, ImportoTotaleEuro, ImportoParzialeEuro FROM ElencoGiustif "
      "WHERE ProgrGiustificativo <> '000000' ORDER BY 1, 2, 3");
  for (const Righe& altre : {quoteEsportate(*this), quoteSedeEsportate(*this)})
    r.insert(r.end(), altre.begin(), altre.end());
  return r;
}

void PercorsoSuPraticaConQuote::SetUp() {
  Percorso::SetUp();
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPratiche());
  // Every dossier is downloaded first, then the parameter is chosen as the working one.
  ASSERT_NO_FATAL_FAILURE(scegli(GetParam()));
  ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
  rt.clearRecord();
}

void finestraQuotePerAttivita(Percorso& percorso, const std::function<void(forms::Form&)>& lavoro) {
  // The activity form is scripted inside the method window's action, before cmdConfer opens it;
  // scripted after, it would come unscripted.
  percorso.inFinestra("SelMetodoImp", [&percorso, &lavoro](forms::Form& metodo) {
    percorso.inFinestra("Rendicon", [&lavoro](forms::Form& r) {
      lavoro(r);
      prova::clicca(r, "cmdEsci");
    });
    prova::clicca(metodo, "cmdConfer");
  });
  percorso.premiComando("cmdQP");
}

void scegliDocumentoNelPicker(Percorso& percorso, const std::string& tipo, const std::string& progr) {
  // Captured by value: the script runs at the next showing, after this function has returned.
  percorso.inFinestra("Cerca", [tipo, progr](forms::Form& picker) {
    auto* cerca = dynamic_cast<documents::Cerca*>(&picker);
    ASSERT_NE(cerca, nullptr);
    ASSERT_NO_FATAL_FAILURE(scegliVoce(picker, "cmb_fattura", tipo + " -"));
    // The picker's shown keys, in row order, let cliccaRigaDi find the row of `progr`.
    ASSERT_NO_FATAL_FAILURE(cliccaRigaDi(picker, "grdGiustif", cerca->documentiMostrati(), progr));
    prova::clicca(picker, "cmdSele2");
  });
}

Righe contiStorti(Percorso& percorso) {
  // A remaining amount off by half a cent or more from total less shares, or a share whose
  // document or activity is missing.
  return percorso.righe(
      "SELECT 'rimanenza', e.ProgrGiustificativo FROM ElencoGiustif e WHERE e.AnnualitaCif = '9999'"
      " AND e.ProgrGiustificativo <> '000000' AND abs(e.ImportoTotaleEuro - IFNULL(e.ImportoParzialeEuro, 0)"
      " - IFNULL((SELECT sum(q.QuotaParteEuro) FROM GiustifCorsi q WHERE q.GrupOpe = e.GrupOpe"
      " AND q.Operatore = e.Operatore AND q.ProgrGiustificativo = e.ProgrGiustificativo), 0)) >= 0.005"
      " UNION ALL SELECT 'orfana', q.CodGiustificativo FROM GiustifCorsi q WHERE q.AnnualitaCif = '9999' AND"
      " (NOT EXISTS (SELECT 1 FROM ElencoGiustif e WHERE e.GrupOpe = q.GrupOpe AND e.Operatore = q.Operatore"
      " AND e.ProgrGiustificativo = q.ProgrGiustificativo) OR"
      " NOT EXISTS (SELECT 1 FROM Corsi c WHERE c.IdAttivita = q.IdAttivita))");
}

}  // namespace vordan::percorsi
