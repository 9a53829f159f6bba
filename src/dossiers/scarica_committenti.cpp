// The client-company request: address, body, reply classification, the bundle split and
// the load, or the report of a request that failed.
#include "dossiers/scarica_committenti.h"

#include <string>

#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "dossiers/pratica_predefinita.h"
#include "dossiers/richiesta_pratiche.h"
#include "dossiers/sequenza_scarico.h"
#include "platform/forms/runtime.h"
#include "platform/transfer/transfer_errors.h"
#include "server/classifica_risposta.h"
#include "server/corpo_richiesta.h"
#include "server/gestore_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/server_prova.h"
#include "server/stato_richiesta.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

// gServizioURL and gPercorsoServizio of the service, production or the chosen test server.
std::string indirizzoCommittenti() {
  const char lettera = SceltaServerProva();
  if (lettera == 'P') return LeggiIndirizzoServizio("Versione320", "DATICOMMITTENTI");
  StatoGlobale& s = stato();
  s.gServizioURL =
      IndirizzoServerProva(LeggiIndirizzoServizio("scaricoTEST", "DATICOMMITTENTItest"), lettera);
  return s.gServizioURL;
}

void mostraStato(AvanzamentoCommittenti* avanzamento, std::string_view testo) {
  if (avanzamento) avanzamento->mostraStato(testo);
}

void scomponiRisposta(const std::string& pacchetto, const fs::path& cartella,
                      AvanzamentoCommittenti* avanzamento) {
  ScomponiRispostaPratica(
      cartella, pacchetto,
      {[avanzamento](const std::string& testo) { mostraStato(avanzamento, testo); }, {}});
}

void segnalaRichiestaFallita(const StatoRichiesta& richiesta, EsitoRisposta esito) {
  if (esito == EsitoRisposta::PaginaHtml) {
    GestisciPaginaErrore(richiesta.risposta);
    return;
  }
  if (richiesta.codiceErrore != 0 && richiesta.codiceErrore != transfer::ErrInvalidCA) {
    MessaggioConnessioneFallita();
    return;
  }
  const auto errore = richiesta.risposta.find("ERRORE");
  if (errore != std::string::npos) {
    forms::MsgBox(TestoEsternoMostrato(std::string_view(richiesta.risposta).substr(errore)),
                  forms::Buttons::OK, forms::Icon::Critical, "AGGIORNAMENTO DB");
    return;
  }
  // No error text: a refused certificate has been explained by the transfer handler; a
  // transfer that never completed is a failed connection all the same.
  if (richiesta.codiceErrore != transfer::ErrInvalidCA) MessaggioConnessioneFallita();
}

}  // namespace

bool ScaricaDatiCommittenti(db::Connection& connessione, GestoreTrasferimento& gestore,
                            StatoRichiesta& richiesta, const fs::path& cartella,
                            const PraticaCommittenti& pratica,
                            AvanzamentoCommittenti* avanzamento) {
  richiesta.risposta.clear();
  const std::string indirizzo = indirizzoCommittenti();
  StatoGlobale& s = stato();
  s.gCorpoRichiesta = CorpoRichiesta({{"gruppo", s.gGrupOpe},
                                      {"codice", s.gOperatore},
                                      {"anno", pratica.annGest},
                                      {"pratica", pratica.numPratica}});
  gestore.inviaEAttendi(indirizzo, s.gCorpoRichiesta);

  const EsitoRisposta esito =
      ClassificaRisposta(richiesta, MarcatoreErrore::ERRORE_DuePunti, TestHtml::InizioTag);
  forms::runTime().setHourglass(false);
  if (esito != EsitoRisposta::Riuscita) {
    segnalaRichiestaFallita(richiesta, esito);
    return false;
  }
  // A reply short of its announced length would load part of the companies as if all.
  if (!RispostaScaricoIntera(richiesta.risposta)) {
    MessaggioConnessioneFallita();
    return false;
  }
  scomponiRisposta(TogliPrefissoLunghezza(richiesta.risposta), cartella, avanzamento);
  const bool caricati = CaricaCommittentiScaricati(connessione, cartella, pratica, avanzamento);
  SalvaImpostazioni(connessione);
  forms::runTime().setHourglass(false);
  return caricati;
}

}  // namespace vordan::dossiers
