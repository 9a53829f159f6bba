#include "shares/elimina_quota.h"

#include <cstdlib>
#include <string>

#include "cif/documenti_cif.h"
#include "cif/idoneita_cif.h"
#include "cif/quote_cif.h"
#include "cif/scelta_cif.h"
#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"
#include "shares/messaggi_quota.h"
#include "shares/salva_quota.h"
#include "shares/tetto_forfait.h"

namespace vordan::shares {

namespace {

constexpr const char* MsgVistaForfait =
    "La pratica prevede la gestione dei CIF a forfait.\r\nLe quote parte CIF non possono "
    "essere inserite qui\r\n(verranno create in modo automatico in fase di gestione dei dati di "
    "riconosciuto nell'applicativo TM5800).";
constexpr const char* TitoloVistaForfait = "Gestione quote parte CIF a 'RICONOSCIUTO'. ";
constexpr const char* TitoloCIF = "Costi Indiretti Funzionamento";
constexpr const char* TitoloCIFDi = "Costi Indiretti di Funzionamento";

EsitoQuota fatto(long cod = 0) {
  EsitoQuota e;
  e.codGiustificativo = cod;
  return e;
}

EsitoQuota rinunciato() {
  EsitoQuota e;
  e.stato = EsitoQuota::Stato::Rinunciato;
  return e;
}

// A refusal shown at once with its own icon (the commands' checks hold no transaction).
EsitoQuota rifiuta(const std::string& messaggio, const std::string& titolo,
                   forms::Icon icona = forms::Icon::Critical) {
  forms::MsgBox(messaggio, forms::Buttons::OK, icona, titolo);
  return Rifiuto(messaggio, titolo);
}

// The share before K in the list of the activity, item and sub-item, else the one after it.
long vicina(db::Connection& conn, const DatiEliminaQuota& d, long cod) {
  const char* base =
      " FROM GiustifCorsi WHERE IdAttivita = ?1 AND CodVoceSpesa = ?2"
      " AND CodSottoVoceSpesa = ?3 AND CodGiustificativo ";
  Variant v = conn.scalar(std::string("SELECT Max(CodGiustificativo)") + base + "< ?4",
                          {d.idAttivita, d.codVoce, d.codSottoVoce, cod});
  if (v.isNull())
    v = conn.scalar(std::string("SELECT Min(CodGiustificativo)") + base + "> ?4",
                    {d.idAttivita, d.codVoce, d.codSottoVoce, cod});
  return v.isNull() ? 0 : static_cast<long>(ConvertiInNumero(v));
}

struct QuotaMemorizzata {
  std::string grupOpe;
  std::string operatore;
  std::string progrGiustificativo;
  std::string annualitaCif;
  double euro = 0;
};

std::optional<QuotaMemorizzata> leggiQuota(db::Connection& conn, long cod) {
  auto q = conn.prepare(
      "SELECT GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, QuotaParteEuro"
      " FROM GiustifCorsi WHERE CodGiustificativo = ?1");
  q.bindAll({cod});
  if (!q.step()) return std::nullopt;
  return QuotaMemorizzata{ConvertiInTesto(q.column(0), "str"), ConvertiInTesto(q.column(1), "num"),
                          ConvertiInTesto(q.column(2), "str"), ConvertiInTesto(q.column(3), "str"),
                          ConvertiInNumero(q.column(4))};
}

}  // namespace

EsitoQuota VerificaVincoliNuova(const VincoliPratica& v) {
  if (v.vistaForfait)
    return rifiuta(MsgVistaForfait, TitoloVistaForfait, forms::Icon::Information);
  const char* seconda = "\r\nNon è possibile inserire nuove quote parte.";
  if (v.r1Stampato)
    return rifiuta(std::string("Per la pratica selezionata risulta già inviato il modello R1.") +
                       seconda,
                   "Inserimento non effettuabile");
  if (v.revisoreRichiesto)
    return rifiuta(
        std::string("Per la pratica selezionata risulta già inviata la richiesta del revisore.") +
            seconda,
        "Inserimento non effettuabile");
  return fatto();
}

EsitoQuota VerificaVincoliModifica(const VincoliPratica& v, const QuotaCorrente& q) {
  if (v.vistaForfait)
    return rifiuta(MsgVistaForfait, TitoloVistaForfait, forms::Icon::Information);
  if (q.listaVuota)
    return rifiuta("Attenzione: nessuna quota parte da modificare.", "Modifica Quota Parte");
  if (q.txConR1)
    return rifiuta("La quota parte in oggetto è stata già trasmessa unitamente al modello R1.",
                   "Modifica non abilitata.", forms::Icon::Information);
  if (v.revisoreRichiesto)
    return rifiuta("Per la pratica selezionata è già stata inviata la richiesta del Revisore.",
                   "Modifica non abilitata.");
  if (q.riconosciutoPresente &&
      forms::MsgBox("ATTENZIONE - La variazione dell'importo della quota parte provocherà "
                    "l'annullamento dell'importo riconosciuto inserito dal revisore.\r\nPer poter "
                    "trasmettere il rendiconto sarà necessario valorizzare nuovamente l'importo "
                    "riconosciuto della quota parte.\r\nProcedere comunque con la variazione?",
                    forms::Buttons::YesNo, forms::Icon::None,
                    "Controllo certificazione quota parte.") != forms::Answer::Yes)
    return rinunciato();
  return fatto();
}

NuovaQuotaCIF PreparaNuovaQuotaCIF(db::Connection& conn, const DatiNuovaCIF& d) {
  NuovaQuotaCIF n;
  const bool doppia =
      !conn.scalar("SELECT CodGiustificativo FROM GiustifCorsi WHERE GrupOpe = ?1"
                   " AND Operatore = ?2 AND ProgrGiustificativo = ?3 AND IdAttivita = ?4"
                   " AND CodVoceSpesa = ?5 AND CodSottoVoceSpesa = ?6 AND AnnualitaCif = ?7",
                   {d.grupOpe, text::trimmedBlanks(d.operatore), GiustificativoCIF, d.idAttivita, d.codVoce,
                    d.codSottoVoce, d.annualitaCIF})
           .isNull();
  if (doppia) {
    n.esito = rifiuta(
        "Per l'attività selezionata è già stata inserita una quota parte su questa voce di "
        "spesa/annualità.",
        TitoloCIF, forms::Icon::Information);
    n.riabilitaOpzioniCIF = true;
    return n;
  }
  if (d.optCIFsi && !d.voceCIFSelezionata) {
    n.esito = rifiuta("In base alle nuove disposizioni l'unica voce di spesa ora prevista per i "
                      "C.I.F. è la " +
                          d.voceCIF + "-" + d.sottoVoceCIF + " .",
                      TitoloCIF, forms::Icon::Information);
    return n;
  }
  n.annualitaCIF = d.annualitaCIF;
  if (d.sceltaForfaitPratica == "S" && LeggiFlagForfaitCIF(d.codDiret, d.annGest))
    n.annualitaCIF = AnnualitaForfait;
  if (n.annualitaCIF != AnnualitaForfait) {
    RicalcolaCIFSede(n.annualitaCIF);
    // The pool of that year, found with its year (never another year's "000000" row).
    n.importoMassimo =
        LeggiRimanenzaEuro(conn, {"", "", GiustificativoCIF, n.annualitaCIF}).value_or(0);
    if (n.importoMassimo <= 0) {
      n.esito = rifiuta("La disponibilità dell'insieme Costi Indiretti di Funzionamento è pari "
                        "a 0.\r\nVerificare i dati inseriti nella sezione\r\n'Quote parte CIF di "
                        "livello Sede Organismo'.",
                        TitoloCIFDi, forms::Icon::Information);
      return n;
    }
    n.modoForm = ModoInserzioneCIF;
    n.descrizione = "Insieme dei C.I.F. " + n.annualitaCIF;
  } else {
    n.importoMassimo = SommaCostiDiretti(d.idAttivita);
    if (n.importoMassimo > 0) n.importoMassimo = TettoForfait(n.importoMassimo);
    if (n.importoMassimo <= 0) {
      n.esito = rifiuta("Per l'attività selezionata non è possibile inserire una quota parte "
                        "CIF.\r\nIl valore massimo inseribile (corrispondente al 20% della somma "
                        "delle quote parte dei costi diretti) \r\na livello di singola attività è "
                        "pari a " +
                            text::Format(n.importoMassimo, "###,##0.00") + " euro.",
                        TitoloCIFDi, forms::Icon::Information);
      return n;
    }
    n.modoForm = ModoInserzioneCIFForfait;
    n.descrizione = "Gestione dei C.I.F. a Forfait ";
  }
  n.esito = fatto();
  return n;
}

bool VerificaQuotaNotaAccredito(db::Connection& conn, const std::string& progrGiustificativo,
                                long idAttivita, const std::string& codVoce,
                                const std::string& codSottoVoce) {
  return !conn.scalar(
                  "SELECT Quota.CodGiustificativo FROM GiustifCorsi AS Quota"
                  " INNER JOIN ElencoGiustif AS Fattura"
                  " ON Fattura.ProgrGiustificativo = Quota.ProgrGiustificativo"
                  " AND Fattura.Operatore = Quota.Operatore AND Fattura.GrupOpe = Quota.GrupOpe"
                  " INNER JOIN ElencoGiustif AS Nota ON Fattura.NumFattura = Nota.NumFatturaAcc"
                  " AND Fattura.Data = Nota.DataFatturaAcc"
                  " AND Fattura.Riferimento_CodFisc = Nota.CodFiscFatturaAcc"
                  " INNER JOIN GiustifCorsi AS QuotaNota"
                  " ON Nota.ProgrGiustificativo = QuotaNota.ProgrGiustificativo"
                  " AND Nota.Operatore = QuotaNota.Operatore AND Nota.GrupOpe = QuotaNota.GrupOpe"
                  " AND Quota.IdAttivita = QuotaNota.IdAttivita"
                  " AND Quota.CodVoceSpesa = QuotaNota.CodVoceSpesa"
                  " AND Quota.CodSottoVoceSpesa = QuotaNota.CodSottoVoceSpesa"
                  " WHERE Fattura.ProgrGiustificativo = ?1 AND Quota.IdAttivita = ?2"
                  " AND Quota.CodVoceSpesa = ?3 AND Quota.CodSottoVoceSpesa = ?4 LIMIT 1",
                  {progrGiustificativo, idAttivita, codVoce, codSottoVoce})
              .isNull();
}

EsitoQuota EliminaQuotaAttivita(db::Connection& conn, const DatiEliminaQuota& d) {
  const auto& v = d.vincoli;
  if (v.vistaForfait)
    return rifiuta("Attenzione: la quota parte relativa ai costi indiretti di funzionamento in "
                   "modalità 'a Forfait' non è modificabile.",
                   "Modifica Quota Parte");
  if (text::trimmedBlanks(d.codGiustificativo).empty())
    return rifiuta("Attenzione: nessuna quota parte da cancellare.", TitoloCancella);
  if (VerificaQuotaNotaAccredito(conn, d.progrGiustificativo, d.idAttivita, d.codVoce,
                                 d.codSottoVoce))
    return rifiuta("Attenzione: sulla stessa sottovoce di spesa esiste una quota parte relativa "
                   "alla Nota di Accredito.",
                   TitoloCancella);
  const char* seconda = "\r\nNon è possibile modificare o rimuovere le quote parte.";
  if (v.r1Stampato)
    return rifiuta(
        std::string("Attenzione: per la pratica è già avvenuta la trasmissione del modello R1.") +
            seconda,
        TitoloCancella);
  if (v.revisoreRichiesto)
    return rifiuta(
        std::string("Attenzione: per la pratica è già avvenuta la richiesta del Revisore.") +
            seconda,
        TitoloCancella);

  const long cod = std::atol(text::trimmedBlanks(d.codGiustificativo).c_str());
  // The cap is the one the direct costs will have without this share, whatever the share
  // counts for (an unpaid document or a CIF item lowers nothing).
  bool tettoConfermato = false;
  if (d.optCIFno && EsisteCIFForfaitAttivita(d.idAttivita)) {
    const PrevisioneTetto p = PrevediTetto(conn, d.idAttivita, cod, 0);
    if (p.eccede) {
      if (!ChiediAdeguamentoTetto(p, DomandaTetto::Cancellazione)) return rinunciato();
      tettoConfermato = true;
    }
  }
  if (!tettoConfermato &&
      forms::MsgBox("Confermi cancellazione ?", forms::Buttons::YesNo, forms::Icon::None,
                    TitoloCancella) != forms::Answer::Yes)
    return rinunciato();

  forms::ScopedHourglass clessidra;
  long prossima = 0;
  {
    db::Transaction tx(conn);
    const auto quota = leggiQuota(conn, cod);
    // The flat-rate question belongs to the direct-cost view only.
    if (!quota || (d.optCIFno && TettoCambiatoAltrove(conn, d.idAttivita, cod, 0,
                                                      tettoConfermato))) {
      clessidra.off();
      MostraConflittoSalvataggio();
      EsitoQuota e;
      e.stato = EsitoQuota::Stato::Conflitto;
      return e;
    }
    // The amount given back is the stored one; a pool share gives back to its own year.
    RettificaRimanenza(conn,
                       {quota->grupOpe, quota->operatore, quota->progrGiustificativo,
                        quota->annualitaCif},
                       quota->euro, LireRimanenza::EuroAlCentesimo);
    prossima = vicina(conn, d, cod);
    conn.execute("DELETE FROM GiustifCorsi WHERE CodGiustificativo = ?1", {cod});
    ApplicaTettoDopoModifica(conn, d.idAttivita, tettoConfermato);
    RicalcolaCIFSede(d.annualitaCIF);
    if (quota->progrGiustificativo == GiustificativoCIF && quota->annualitaCif != d.annualitaCIF)
      RicalcolaCIFSede(quota->annualitaCif);
    tx.commit();
  }
  clessidra.off();
  if (prossima == 0)
    forms::MsgBox("La quota parte è stata cancellata.", forms::Buttons::OK,
                  forms::Icon::Information, "Elimina Quota Parte");
  return fatto(prossima);
}

}  // namespace vordan::shares
