#include "server/controllo_versione.h"

#include <algorithm>
#include <cctype>

#include "core/completamento_ini.h"
#include "core/record.h"
#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "platform/transfer/transfer_control.h"
#include "platform/transfer/transfer_errors.h"
#include "server/classifica_risposta.h"
#include "server/controllo_trasferimento.h"
#include "server/frm_attesa_versione.h"
#include "server/gestore_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/invia_e_attendi.h"
#include "server/stato_richiesta.h"
#include "versione.h"

namespace vordan {

namespace {

using forms::Icon;

const char* const TitoloControllo = "Controllo Versione";
const char* const CorpoVersione = "applicativo=Vordan&anno=2001";

std::string_view senzaSpaziAiLati(std::string_view testo) {
  const auto spazio = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!testo.empty() && spazio(testo.front())) testo.remove_prefix(1);
  while (!testo.empty() && spazio(testo.back())) testo.remove_suffix(1);
  return testo;
}

// The parts of a version as digit texts without leading zeros, so parts of any length
// compare without overflow; nothing when the text is not a version.
std::optional<std::vector<std::string_view>> partiVersione(std::string_view testo) {
  testo = senzaSpaziAiLati(testo);
  std::vector<std::string_view> parti;
  while (true) {
    const std::size_t punto = testo.find('.');
    std::string_view parte = testo.substr(0, punto);
    if (parte.empty()) return std::nullopt;
    for (char c : parte)
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    while (parte.size() > 1 && parte.front() == '0') parte.remove_prefix(1);
    parti.push_back(parte);
    if (punto == std::string_view::npos) return parti;
    testo.remove_prefix(punto + 1);
  }
}

int confrontaNumeri(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool contieneMaiuscolo(std::string_view testo, std::string_view cercato) {
  std::string copia(testo);
  for (char& c : copia) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return copia.find(cercato) != std::string::npos;
}

std::string nonPiuGestito(std::string_view versione, const char* seconda) {
  return "Il presente applicativo ( " + std::string(versione) +
         " ) non è più gestito dalla Regione.\r\n" + seconda +
         " ulteriori informazioni contattare il servizio di assistenza Brenvo.";
}

std::string presenteVersione(std::string_view versione) {
  return "La presente versione dell'applicativo ( " + std::string(versione) + " ) ";
}

void mostra(const MessaggioVersione& m) {
  if (m.puntatore == Puntatore::Prima) forms::runTime().setHourglass(false);
  forms::MsgBox(m.testo, forms::Buttons::OK, m.icona, m.titolo);
  if (m.puntatore == Puntatore::Dopo) forms::runTime().setHourglass(false);
}

void puntatoreNormale() { forms::runTime().setHourglass(false); }

// The notice of the code, which the command's check gives after its verdict.
std::optional<MessaggioVersione> avvisoDelCodice(const CampiVersione& campi,
                                                 std::string_view versione) {
  const char* const titolo = "Informazioni aggiuntive Vordan.";
  if (campi.codice == "S")
    return MessaggioVersione{nonPiuGestito(versione, "per"), Icon::Exclamation,
                             "Controllo Versione Vordan.", Puntatore::Prima};
  if (campi.codice == "A")
    return MessaggioVersione{TestoEsternoMostrato(campi.avviso), Icon::Critical, titolo};
  if (campi.codice == "M")
    return MessaggioVersione{TestoEsternoMostrato(campi.avviso), Icon::Information, titolo};
  return std::nullopt;
}

// The command's and the menu's report of a reply that is not successful.
void segnalaRispostaNonRiuscita(EsitoVersione esito, const std::string& risposta) {
  const StatoGlobale& s = stato();
  switch (esito) {
    case EsitoVersione::ConnessioneFallita:
      forms::MsgBox("Errore di connessione al server (server: " + s.gIndirizzoServer +
                        ", servizio: " + s.gPercorsoServizio +
                        "). Riprovare in un secondo momento, oppure contattare il servizio di "
                        "assistenza Brenvo riportando questo messaggio.",
                    forms::Buttons::OK, Icon::Critical, "Errore di connessione");
      break;
    case EsitoVersione::PaginaHtml: GestisciPaginaErrore(risposta); break;
    case EsitoVersione::ErroreServer: MessaggioErroreServer(risposta); break;
    default: break;
  }
}

// The request with the waiting window up while it waits: the window says what the
// program waits for, and its Annulla gives the check up (the request ends cancelled).
void richiestaConAttesa(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                        ControlloDiVersione quale, const char* notaAnnulla) {
  server::FrmAttesaVersione finestra(controllo, notaAnnulla);
  RichiestaVersione(controllo, richiesta, quale,
                    [&finestra](bool inAttesa) { finestra.attesa(inAttesa); });
}

void controlloInformativo(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                          ControlloDiVersione quale) {
  // The menu's check runs before the menu is on screen: without the window nothing would
  // show for the whole wait, and there would be no way out of it.
  if (quale == ControlloDiVersione::Menu)
    richiestaConAttesa(controllo, richiesta, quale,
                       "Con Annulla il menù di scarico si apre senza attendere la verifica.");
  else
    RichiestaVersione(controllo, richiesta, quale);
  const EsitoVersione esito = ClassificaRispostaVersione(richiesta, quale);
  if (esito == EsitoVersione::Vuota) {
    mostra(MessaggioRispostaVuota(quale));
    return;
  }
  if (esito != EsitoVersione::Riuscita) {
    puntatoreNormale();
    segnalaRispostaNonRiuscita(esito, richiesta.risposta);
    return;
  }
  const CampiVersione campi = LeggiCampiVersione(richiesta.risposta);
  const std::string versione = TestoVersioneProgramma();
  const auto messaggi = DecidiControlloVersione(campi, versione, quale);
  if (!messaggi) {
    // Fields the check cannot read are the server's fault: its page or text is shown.
    puntatoreNormale();
    segnalaRispostaNonRiuscita(ContienePaginaHtml(richiesta.risposta, TestHtml::InizioTag)
                                   ? EsitoVersione::PaginaHtml
                                   : EsitoVersione::ErroreServer,
                               richiesta.risposta);
    return;
  }
  for (const MessaggioVersione& m : *messaggi) mostra(m);
}

}  // namespace

std::string TestoVersioneProgramma() { return versione::Testo; }

std::optional<int> ConfrontaVersioni(std::string_view a, std::string_view b) {
  const auto partiA = partiVersione(a);
  const auto partiB = partiVersione(b);
  if (!partiA || !partiB) return std::nullopt;
  const std::size_t quante = std::max(partiA->size(), partiB->size());
  for (std::size_t i = 0; i < quante; ++i) {
    const std::string_view x = i < partiA->size() ? (*partiA)[i] : "0";
    const std::string_view y = i < partiB->size() ? (*partiB)[i] : "0";
    if (const int c = confrontaNumeri(x, y); c != 0) return c;
  }
  return 0;
}

CampiVersione LeggiCampiVersione(std::string_view risposta) {
  if (risposta.size() >= 2 && risposta.substr(risposta.size() - 2) == "\r\n")
    risposta.remove_suffix(2);
  else if (!risposta.empty())
    risposta.remove_suffix(1);
  return {EstraiCampoSeparato(risposta, '#', 1), EstraiCampoSeparato(risposta, '#', 2),
          EstraiCampoSeparato(risposta, '#', 3), EstraiCampoSeparato(risposta, '#', 4)};
}

EsitoVersione ClassificaRispostaVersione(const StatoRichiesta& richiesta,
                                         ControlloDiVersione controllo) {
  const std::string& risposta = richiesta.risposta;
  if (risposta.empty()) return EsitoVersione::Vuota;
  const long codice = richiesta.codiceErrore;
  const bool erroreTrasferimento = codice != 0 && codice != transfer::ErrInvalidCA;
  if (controllo == ControlloDiVersione::Avvio) {
    const bool pagina = ContienePaginaHtml(risposta, TestHtml::InizioTag);
    if (richiesta.riuscita() && !pagina && !contieneMaiuscolo(risposta, "ERRORE"))
      return EsitoVersione::Riuscita;
    if (pagina) return EsitoVersione::PaginaHtml;
    return erroreTrasferimento ? EsitoVersione::ConnessioneFallita : EsitoVersione::ErroreServer;
  }
  // The command's and the menu's checks have no HTML test for success: a page is told
  // only when the server's reply is reported.
  if (richiesta.riuscita() && !contieneMaiuscolo(risposta, "ERRORE:"))
    return EsitoVersione::Riuscita;
  if (erroreTrasferimento) return EsitoVersione::ConnessioneFallita;
  if (codice == transfer::ErrInvalidCA) return EsitoVersione::CertificatoRifiutato;
  if (ContienePaginaHtml(risposta, TestHtml::InizioTag)) return EsitoVersione::PaginaHtml;
  return EsitoVersione::ErroreServer;
}

VerdettoAvvio DecidiAvvio(const CampiVersione& campi, std::string_view versione) {
  VerdettoAvvio verdetto;
  auto& messaggi = verdetto.messaggi;
  if (campi.codice == "S") {
    messaggi.push_back({nonPiuGestito(versione, "Per"), Icon::Exclamation, TitoloControllo,
                        Puntatore::Prima});
    return verdetto;
  }
  if (campi.codice == "A") {
    messaggi.push_back(
        {TestoEsternoMostrato(campi.avviso), Icon::Critical, "Trasmissione", Puntatore::Dopo});
    return verdetto;
  }
  if (campi.codice == "M")
    messaggi.push_back(
        {TestoEsternoMostrato(campi.avviso), Icon::Information, "Trasmissione", Puntatore::Dopo});

  const auto sottoMinima = ConfrontaVersioni(versione, campi.minima);
  const auto sottoUltima = ConfrontaVersioni(versione, campi.ultima);
  // A version the check cannot read never ends the program, as a reply it cannot read.
  if (!sottoMinima || !sottoUltima) return verdetto;
  if (*sottoMinima < 0) {
    messaggi.push_back({presenteVersione(versione) +
                            "non è autorizzata a trasmettere.\r\n"
                            "Scaricare da Internet la nuova versione: " +
                            TestoEsternoMostrato(campi.ultima),
                        Icon::Critical, TitoloControllo, Puntatore::Prima});
    verdetto.prosegui = false;
  } else if (*sottoUltima < 0) {
    messaggi.push_back({presenteVersione(versione) +
                            "non è la più recente.\r\n"
                            "Si consiglia di scaricare da Internet la nuova versione: " +
                            TestoEsternoMostrato(campi.ultima) +
                            "\r\nLa trasmissione avverrà comunque.",
                        Icon::Exclamation, TitoloControllo});
  }
  return verdetto;
}

std::optional<std::vector<MessaggioVersione>> DecidiControlloVersione(
    const CampiVersione& campi, std::string_view versione, ControlloDiVersione controllo) {
  const auto sottoMinima = ConfrontaVersioni(versione, campi.minima);
  const auto rispettoUltima = ConfrontaVersioni(versione, campi.ultima);
  if (!sottoMinima || !rispettoUltima) return std::nullopt;
  std::vector<MessaggioVersione> messaggi;
  if (*sottoMinima < 0) {
    messaggi.push_back({presenteVersione(versione) +
                            "non è aggiornata.\r\nScaricare da Internet la nuova versione: " +
                            TestoEsternoMostrato(campi.ultima),
                        Icon::Critical, TitoloControllo, Puntatore::Prima});
  } else if (*rispettoUltima != 0) {
    // A version above the latest (a test build) is told of the latest one too.
    messaggi.push_back({"E' disponibile una versione piu' recente dell'applicativo (" +
                            TestoEsternoMostrato(campi.ultima) + ").\r\n" +
                            presenteVersione(versione) + "è comunque utilizzabile.",
                        Icon::Critical, TitoloControllo});
  } else {
    messaggi.push_back({presenteVersione(versione) +
                            "è aggiornata alla versione piu' recente.",
                        Icon::Information, TitoloControllo, Puntatore::Prima});
  }
  if (controllo == ControlloDiVersione::Comando) {
    if (auto avviso = avvisoDelCodice(campi, versione)) messaggi.push_back(*avviso);
  }
  return messaggi;
}

MessaggioVersione MessaggioRispostaVuota(ControlloDiVersione controllo) {
  const char* const titolo = "Vordan - Controllo Versione";
  if (controllo != ControlloDiVersione::Avvio) {
    return {"A causa di un errore nella risposta del server non è possibile stabilire se "
            "questa versione è aggiornata.",
            Icon::Critical, titolo};
  }
  return {std::string("Si è verificato un errore durante la verifica della Versione "
                      "utilizzata.\r\n"
                      "Non è stato possibile verificare che l'applicativo sia aggiornato.\r\n"
                      "E' possibile accertarsi che la presente versione di Vordan sia "
                      "aggiornata \r\n"
                      "utilizzando la funzione 'Verifica Versione' presente nel menù "
                      "principale\r\n"
                      "oppure verificando sul sito internet della Formazione Professionale\r\n"
                      "http://") +
              HostExtranet + "/fp/procedure/TM5800/sw-vd-patch.jsp",
          Icon::Critical, titolo};
}

void RichiestaVersione(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                       ControlloDiVersione quale, std::function<void(bool)> attesa) {
  richiesta.risposta.clear();
  const std::string indirizzo = LeggiIndirizzoServizio("CONNESSIONE", "VERSIONE");
  GestoreTrasferimento gestore(controllo, richiesta,
                               quale == ControlloDiVersione::Menu ? VarianteSelezion()
                                                                  : VarianteInstOperMain());
  gestore.attesaAnnullabile = std::move(attesa);
  gestore.inviaEAttendi(indirizzo, CorpoVersione);
}

bool ControlloVerAvvio(transfer::TransferControl& controllo, StatoRichiesta& richiesta) {
  richiestaConAttesa(controllo, richiesta, ControlloDiVersione::Avvio,
                     "Con Annulla l'avvio prosegue senza attendere la verifica.");
  switch (ClassificaRispostaVersione(richiesta, ControlloDiVersione::Avvio)) {
    case EsitoVersione::Vuota:
      mostra(MessaggioRispostaVuota(ControlloDiVersione::Avvio));
      return true;
    case EsitoVersione::Riuscita: break;
    case EsitoVersione::PaginaHtml:
      puntatoreNormale();
      GestisciPaginaErrore(richiesta.risposta);
      return true;
    case EsitoVersione::ConnessioneFallita:
      puntatoreNormale();
      MessaggioConnessioneFallita();
      return true;
    default:
      // A complete reply that holds the error marker passes silently.
      puntatoreNormale();
      return true;
  }
  const VerdettoAvvio verdetto =
      DecidiAvvio(LeggiCampiVersione(richiesta.risposta), TestoVersioneProgramma());
  for (const MessaggioVersione& m : verdetto.messaggi) mostra(m);
  return verdetto.prosegui;
}

bool ControlloVerAvvio() {
  const auto controllo = NuovoControlloTrasferimento();
  StatoRichiesta richiesta;
  return ControlloVerAvvio(*controllo, richiesta);
}

void ControlloVersione(transfer::TransferControl& controllo, StatoRichiesta& richiesta) {
  controlloInformativo(controllo, richiesta, ControlloDiVersione::Comando);
  puntatoreNormale();
}

void ControlloVersione() {
  const auto controllo = NuovoControlloTrasferimento();
  StatoRichiesta richiesta;
  ControlloVersione(*controllo, richiesta);
}

void ControlloVersioneMenu(transfer::TransferControl& controllo, StatoRichiesta& richiesta) {
  controlloInformativo(controllo, richiesta, ControlloDiVersione::Menu);
}

}  // namespace vordan
