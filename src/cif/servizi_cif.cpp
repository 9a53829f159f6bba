/*
 * Sends each CIF request of the three windows through the window's own transfer control and turns
 * its reply into a code, a text or a loaded file. Most requests go through a bridge: inviaPonte
 * picks production or, after a server prompt, a test server. It reads the bridge and service
 * addresses from CONNESSIONE or scaricoTEST and wraps the service address, its pairs and the
 * identity token into the bridge's body. The developer's direct posts skip the bridge.
 * rispostaBuona then classifies the reply held in the window's StatoRichiesta, reports failures
 * and leaves the hourglass on for a good one. The writes read the value back through the same
 * window, so each reply overwrites the last one in that shared buffer.
 */
#include "cif/servizi_cif.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>

#include "cif/annullo_richiesta_cif.h"
#include "core/cfileini.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "platform/text/case.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/transfer/transfer_control.h"
#include "server/classifica_risposta.h"
#include "server/corpo_richiesta.h"
#include "server/gestore_trasferimento.h"
#include "server/indirizzo_servizio.h"
#include "server/invia_e_attendi.h"
#include "server/morna.h"
#include "server/server_prova.h"
#include "server/stato_richiesta.h"

namespace vordan::cif {

namespace {

// Sections of the configuration that LeggiIndirizzo and LeggiIndirizzoServizio read: CONNESSIONE
// holds the production addresses, scaricoTEST the test ones, whose service keys end in "test".
constexpr const char* Connessione = "CONNESSIONE";
constexpr const char* SezioneProva = "scaricoTEST";
constexpr const char* Ponte = "SERVIZIOPONTE";
// The certificate refusal: the transfer handler has already given its advice.
constexpr long ErroreCertificato = 12045;

// How a window's copy of a request may be sent elsewhere than to production.
enum class ModoProva {
  Nessuno,
  PromptPonteProva,         // server prompt; bridge of scaricoTEST, letter into the target
  PromptPonteProvaTalQuale, // server prompt; bridge of scaricoTEST, target as read
  PromptPonteConnessione,   // server prompt; bridge of CONNESSIONE, letter into the target
};

// One bridged request as inviaPonte consumes it; modo Nessuno means production with no server
// prompt.
struct RichiestaPonte {
  std::string chiave;          // the service's key in CONNESSIONE
  ParametriRichiesta parametri;  // the service's own pairs, the token not included
  ModoProva modo = ModoProva::Nessuno;
  bool scrittura = false;      // nothing goes out without a token
  bool scarico = false;        // the hourglass is shown before the request is built
};

// What the reply's classification reports on its own.
struct Segnalazione {
  // Passing {} gives these defaults: no server message before an error page, the generic message
  // for other failures, and no check for "ERROR:".
  bool messaggioPagina = false;  // the server message before an error page
  bool messaggioErrore = true;   // "Operazione non riuscita" for any other failure
  bool erroreInglese = false;    // "ERROR:" is a failure too
};

bool contiene(const std::string& testo, std::string_view cercato) {
  return testo.find(cercato) != std::string::npos;
}

// "DEBUG" or "TEST" in any letter case.
bool rigaComandoProva() {
  // The comparison is made after upper-casing, so "debug" or "Test" count as well; the other
  // checks in this file compare gRigaComando with "DEBUG" exactly.
  const std::string riga = text::toUpper(stato().gRigaComando);
  return riga == "DEBUG" || riga == "TEST";
}

std::string togliAcapo(std::string testo) {
  // Removes every CR LF pair wherever it stands, so "S\r\n" gives "S"; a lone CR or LF stays.
  for (auto da = testo.find("\r\n"); da != std::string::npos; da = testo.find("\r\n", da))
    testo.erase(da, 2);
  return testo;
}

// The operator's pairs, group then code, that open the pairs of the bridged requests and of most
// direct posts.
ParametriRichiesta operatore() { return {{"gruppo", stato().gGrupOpe}, {"codice", stato().gOperatore}}; }

ParametriRichiesta conAggiunte(ParametriRichiesta parametri, const ParametriRichiesta& altri) {
  parametri.insert(parametri.end(), altri.begin(), altri.end());
  return parametri;
}

VarianteGestore varianteDi(FinestraCif finestra) {
  // Only Main uses its own handler variant; Selezion and TipoScaricoPratica share the other one.
  return finestra == FinestraCif::Main ? VarianteInstOperMain() : VarianteSelezion();
}

// Posts the body through the window's control, the request variables written first.
void invia(FinestraRichiesta& f, const std::string& indirizzo, const std::string& corpo) {
  StatoGlobale& s = stato();
  // These are written before the post, so the global state describes this post while it runs and
  // after it ends.
  s.gServizioURL = indirizzo;
  s.gCorpoRichiesta = corpo;
  GestoreTrasferimento(f.Inet, f.risposta, varianteDi(f.finestra)).inviaEAttendi(indirizzo, corpo);
}

// A direct post to a test server's service (key + "test" of scaricoTEST). The service's
// path in the messages stays the one of the last request.
void inviaDirettaProva(FinestraRichiesta& f, const std::string& chiave, const std::string& corpo) {
  // The window's control and buffer are readied first; the address is the test one, with no bridge
  // and no server prompt, and the body goes out as given, with no identity token added.
  PreparaTrasferimento(f.Inet, f.risposta);
  invia(f, LeggiIndirizzo(SezioneProva, chiave + "test"), corpo);
}

// The bridged request. False when a write found no token: nothing was sent.
bool inviaPonte(FinestraRichiesta& f, const RichiestaPonte& r) {
  PreparaTrasferimento(f.Inet, f.risposta);
  // Downloads show the hourglass at once; DoEvents lets the window repaint before the blocking
  // work.
  if (r.scarico) {
    forms::runTime().setHourglass(true);
    forms::DoEvents();
  }
  // 'P' is production. In any test mode SceltaServerProva asks the user, and a 'P' answer then
  // takes the production branch as well.
  const char lettera = r.modo == ModoProva::Nessuno ? 'P' : SceltaServerProva();
  // The token is read for every request, reads included, and goes into the body even when it is
  // empty; only a write stops without it.
  const std::string token = Morna2(f.WebBrowser1);
  std::string ponte;
  std::string servizio;
  if (lettera == 'P') {
    ponte = LeggiIndirizzoServizio(Connessione, Ponte);
    servizio = LeggiIndirizzo(Connessione, r.chiave);
  } else {
    // Only PromptPonteConnessione keeps the production bridge while the service address is a test
    // one.
    const char* sezionePonte =
        r.modo == ModoProva::PromptPonteConnessione ? Connessione : SezioneProva;
    ponte = LeggiIndirizzoServizio(sezionePonte, Ponte);
    servizio = LeggiIndirizzo(SezioneProva, r.chiave + "test");
    // IndirizzoServerProva puts the chosen letter into the test address; PromptPonteProvaTalQuale
    // keeps the address as read.
    if (r.modo != ModoProva::PromptPonteProvaTalQuale)
      servizio = IndirizzoServerProva(servizio, lettera);
  }
  // A write without a token stops before anything is posted; the hourglass is turned off here
  // because no wait will follow.
  if (r.scrittura && token.empty()) {
    forms::MsgBox("Autenticazione non riuscita", forms::Buttons::OK, forms::Icon::Critical,
                  "Lista pratiche");
    forms::runTime().setHourglass(false);
    return false;
  }
  // The post goes to the bridge; the service's own address travels inside the body that CorpoPonte
  // builds.
  invia(f, ponte, CorpoPonte(servizio, r.parametri, &token));
  return true;
}

// After the wait: good replies keep the hourglass; failed ones are reported here.
bool rispostaBuona(FinestraRichiesta& f, const Segnalazione& segnala) {
  // The hourglass goes off so that any message below is not shown under it; DoEvents repaints.
  forms::runTime().setHourglass(false);
  forms::DoEvents();
  const std::string& testo = f.risposta.risposta;
  EsitoRisposta esito =
      ClassificaRisposta(f.risposta, MarcatoreErrore::ERRORE_Maiuscolo, TestHtml::HtmlMaiuscolo);
  // With erroreInglese, a reply classified as good but holding "ERROR:" in any case, such as
  // "Error: x", becomes a failure.
  if (esito == EsitoRisposta::Riuscita && segnala.erroreInglese &&
      contiene(text::toUpper(testo), "ERROR:"))
    esito = EsitoRisposta::Fallita;
  if (esito == EsitoRisposta::Riuscita) {
    // A good reply turns the hourglass back on because callers go on working, for example with the
    // read-back of a write; they turn it off themselves.
    forms::runTime().setHourglass(true);
    forms::DoEvents();
    return true;
  }
  // The user cancelled: the server said nothing, and whoever cancelled tells it.
  if (TrasferimentoAnnullato(f.risposta)) return false;
  // An error page goes to GestisciPaginaErrore, which shows the server's message first when
  // messaggioPagina is set. Any other failure gets MessaggioErroreServer only when messaggioErrore
  // is set.
  if (esito == EsitoRisposta::PaginaHtml)
    GestisciPaginaErrore(testo, segnala.messaggioPagina);
  else if (segnala.messaggioErrore)
    MessaggioErroreServer(testo);
  return false;
}

// A bridged read: the reply, or nothing after a failure (already reported).
std::optional<std::string> leggi(FinestraRichiesta& f, const RichiestaPonte& r) {
  // The result is not checked: every read in this file leaves scrittura false, so inviaPonte
  // always posts.
  inviaPonte(f, r);
  if (!rispostaBuona(f, {})) return std::nullopt;
  return f.risposta.risposta;
}

// An empty text gives "" rather than throwing.
std::string primoCarattere(const std::string& testo) { return testo.substr(0, 1); }

// What a download's reply must hold before its file is written.
enum class Contenuto {
  Qualunque,       // an empty list is a list
  AlmenoUnRecord,  // a reply with no "#" record line came spoilt (an empty body, a page)
};

// The download requests: the reply written to its file of the program folder (replacing
// the last one) and loaded.
bool scaricaSuFile(FinestraRichiesta& f, const RichiestaPonte& r, const char* file,
                   bool messaggioErrore, const CaricatoreFileCif& carica,
                   Contenuto contenuto = Contenuto::Qualunque) {
  // The guard turns the hourglass off on every way out, returns and caught exceptions alike.
  struct PuntatoreNormale {
    ~PuntatoreNormale() { forms::runTime().setHourglass(false); }
  } puntatore;
  try {
    // No download sets scrittura, so the post always happens.
    inviaPonte(f, r);
    // The generic message follows the caller's flag; an error page is handled without the server's
    // message, and "ERROR:" is not checked.
    if (!rispostaBuona(f, {false, messaggioErrore, false})) return false;
    // The reply is checked before writing, so a refused reply leaves the previous file in place
    // and the loader is not called.
    if (contenuto == Contenuto::AlmenoUnRecord && !contiene(f.risposta.risposta, "#")) return false;
    forms::DoEvents();
    // The file is replaced whole with the reply plus one CR LF; a failed write throws and is
    // caught below, before the loader runs.
    text::writeAllText(stato().gCartellaProgramma + file, f.risposta.risposta + "\r\n");
    // With no loader the download answers false even though the file was written.
    return carica ? carica() : false;
  } catch (const std::exception& errore) {
    // A developer sees what went wrong; the user only that the download failed.
    if (stato().gRigaComando == "DEBUG") forms::MsgBox(errore.what());
    return false;
  }
}

RichiestaPonte richiestaFlag(FinestraCif finestra) {
  const StatoGlobale& s = stato();
  RichiestaPonte r{"LEGGIFLAGSCELTACIF", conAggiunte(operatore(), {{"anno", s.gAnnGest}})};
  // Main and TipoScaricoPratica also send the dossier number; Selezion sends only the operator and
  // the year.
  if (finestra != FinestraCif::Selezion) r.parametri.push_back({"pratica", s.gNumPratica});
  // Main's test mode uses scaricoTEST's bridge; the other windows use CONNESSIONE's bridge with a
  // test service.
  r.modo = finestra == FinestraCif::Main ? ModoProva::PromptPonteProva
                                         : ModoProva::PromptPonteConnessione;
  return r;
}

std::string flagDaRisposta(const std::string& risposta, FinestraCif finestra) {
  // Only TipoScaricoPratica reads the first character as received, so a reply "\r\nS" gives "S" in
  // the other windows and "Errore" there. Any other first character, "s" included, is a failed
  // read.
  const std::string codice =
      primoCarattere(finestra == FinestraCif::TipoScaricoPratica ? risposta : togliAcapo(risposta));
  if (codice == "S" || codice == "N" || codice == "X") return codice;
  return std::string(ErroreLetturaCif);
}

std::string sceltaDaRisposta(const std::string& risposta, FinestraCif finestra) {
  // Maps the archive's letters: "F…" gives "S" and "R…" gives "N"; X gives "" in Main and "X" in
  // the other windows.
  const std::string codice = primoCarattere(togliAcapo(risposta));
  if (codice == "F") return "S";
  if (codice == "R") return "N";
  if (codice == "X") return finestra == FinestraCif::Main ? "" : "X";
  return std::string(ErroreLetturaCif);
}

// Selezion's write under "DEBUG"/"TEST": a warning, and under "DEBUG" the offer of
// TEST817A. True when the flag went to the test server.
bool scriviFlagSuProva(FinestraRichiesta& f, const std::string& flag) {
  // Under neither command line the ordinary bridged write follows.
  if (!rigaComandoProva()) return false;
  forms::MsgBox(
      "Fai molta attenzione alla scelta del DB su cui stai per scrivere. (tavola su "
      "DB_OPERATORE_RENDICONTO).");
  // Under "TEST" only the warning is shown and the bridged write follows; under "DEBUG" a No
  // answer does the same.
  if (stato().gRigaComando != "DEBUG") return false;
  if (forms::MsgBox("Vuoi scaricare da TEST817A?", forms::Buttons::YesNo, forms::Icon::None,
                    "Scelta base dati") != forms::Answer::Yes)
    return false;
  const StatoGlobale& s = stato();
  // This direct post carries TokenProva as morna_id instead of the identity token and goes to the
  // test address as read, with no letter put into it.
  inviaDirettaProva(f, "SCRIVIFLAGSCELTACIF",
                    "?vuoto=vuoto&" + CorpoRichiesta(conAggiunte(operatore(),
                                                                 {{"anno", s.gAnnGest},
                                                                  {"pratica", s.gNumPratica},
                                                                  {"flagScelta", flag},
                                                                  {"morna_id", std::string(TokenProva)}})));
  return true;
}

}  // namespace

std::string LeggiFlagSceltaCIFCentrale(FinestraRichiesta& f) {
  // TipoScaricoPratica under "DEBUG"/"TEST" reads straight from the test service, with no bridge
  // and no token; Main and Selezion always go through the bridge, each with its own test mode.
  if (f.finestra == FinestraCif::TipoScaricoPratica && rigaComandoProva()) {
    forms::MsgBox("Stai scaricando da TEST");
    const StatoGlobale& s = stato();
    inviaDirettaProva(f, "LEGGIFLAGSCELTACIF",
                      "?" + CorpoRichiesta(conAggiunte(operatore(), {{"anno", s.gAnnGest},
                                                                     {"pratica", s.gNumPratica}})));
    if (!rispostaBuona(f, {})) return std::string(ErroreLetturaCif);
    return flagDaRisposta(f.risposta.risposta, f.finestra);
  }
  const auto risposta = leggi(f, richiestaFlag(f.finestra));
  return risposta ? flagDaRisposta(*risposta, f.finestra) : std::string(ErroreLetturaCif);
}

bool ScriviFlagSceltaCIF(FinestraRichiesta& f, const std::string& flag) {
  try {
    const StatoGlobale& s = stato();
    // Only Selezion may write to the test server directly; when it does, the reply is already in
    // the buffer and is checked below like the bridged one.
    const bool suProva = f.finestra == FinestraCif::Selezion && scriviFlagSuProva(f, flag);
    if (!suProva) {
      RichiestaPonte r{"SCRIVIFLAGSCELTACIF",
                       conAggiunte(operatore(), {{"anno", s.gAnnGest},
                                                 {"pratica", s.gNumPratica},
                                                 {"flagScelta", flag}})};
      r.scrittura = true;
      // Main's test write keeps the test address as read; the other windows write to production
      // with no prompt.
      if (f.finestra == FinestraCif::Main) r.modo = ModoProva::PromptPonteProvaTalQuale;
      // False with no token: nothing was sent and the message has already been shown.
      if (!inviaPonte(f, r)) return false;
    }
    // The write's reply is checked before the read-back, which reuses the same buffer and
    // overwrites it. Error pages get the server's message.
    if (!rispostaBuona(f, {true, true, false})) return false;
    // Written only when the archive can be read back: a failed read confirms nothing.
    const std::string letto = LeggiFlagSceltaCIFCentrale(f);
    // The read-back left the hourglass on after a good reply.
    forms::runTime().setHourglass(false);
    // True whenever a code comes back, "S", "N" or "X"; the code read back is not compared with
    // flag.
    return !letto.empty() && !LetturaCifFallita(letto);
  } catch (const std::exception&) {
    forms::runTime().setHourglass(false);
    return false;
  }
}

std::string LeggiSceltaCIFPratica(FinestraRichiesta& f, const std::string& pratica) {
  // Selezion under "DEBUG"/"TEST" reads from the test service with TokenProva; this body carries
  // no year.
  if (f.finestra == FinestraCif::Selezion && rigaComandoProva()) {
    forms::MsgBox("Stai scaricando da TEST");
    inviaDirettaProva(f, "LEGGISCELTACIFPRATICA",
                      CorpoRichiesta(conAggiunte(operatore(),
                                                 {{"pratica", pratica},
                                                  {"morna_id", std::string(TokenProva)}})));
    if (!rispostaBuona(f, {})) return std::string(ErroreLetturaCif);
    return sceltaDaRisposta(f.risposta.risposta, f.finestra);
  }
  RichiestaPonte r{"LEGGISCELTACIFPRATICA", conAggiunte(operatore(), {{"pratica", pratica}})};
  // Only Main prompts for a test server; Selezion without "DEBUG"/"TEST", and TipoScaricoPratica,
  // read production.
  if (f.finestra == FinestraCif::Main) r.modo = ModoProva::PromptPonteProva;
  const auto risposta = leggi(f, r);
  return risposta ? sceltaDaRisposta(*risposta, f.finestra) : std::string(ErroreLetturaCif);
}

bool ScriviSceltaCIFPratica(FinestraRichiesta& f, const std::string& pratica,
                            const std::string& scelta) {
  try {
    RichiestaPonte r{"SCRIVISCELTACIFPRATICA",
                     conAggiunte(operatore(), {{"anno", stato().gAnnGest},
                                               {"pratica", pratica},
                                               {"flagScelta", scelta}})};
    // Every window prompts for the test server here, whatever f.finestra is.
    r.modo = ModoProva::PromptPonteProva;
    r.scrittura = true;
    if (!inviaPonte(f, r)) return false;
    // Here "ERROR:" also counts as a failure, and error pages get the server's message.
    if (!rispostaBuona(f, {true, true, true})) return false;
    // The read-back goes through the same window: in Main an X comes back as "" and the write
    // answers false.
    const std::string letto = LeggiSceltaCIFPratica(f, pratica);
    forms::runTime().setHourglass(false);
    return !letto.empty() && !LetturaCifFallita(letto);
  } catch (const std::exception&) {
    forms::runTime().setHourglass(false);
    return false;
  }
}

bool LeggiSceltaCIFConvenzioni(FinestraRichiesta& f, const CaricatoreFileCif& carica) {
  // Same service as ScaricaVerificaCifPratiche, but this one prompts for a test server and writes
  // its own file.
  RichiestaPonte r{"LEGGISCELTACIFCONVENZIONI", operatore()};
  r.modo = ModoProva::PromptPonteProva;
  r.scarico = true;
  return scaricaSuFile(f, r, "SceltaCifPratiche.txt", true, carica);
}

bool ScaricaVerificaCifPratiche(FinestraRichiesta& f, const CaricatoreFileCif& carica) {
  RichiestaPonte r{"LEGGISCELTACIFCONVENZIONI", operatore()};
  // No test mode, so this download always goes to production with no prompt.
  r.scarico = true;
  return scaricaSuFile(f, r, "VerificaCifPratiche.txt", true, carica);
}

bool ScaricaVariazioneCifPratiche(FinestraRichiesta& f, const std::string& dataInizioMinima,
                                  const std::string& annoGestioneMax,
                                  const CaricatoreFileCif& carica) {
  RichiestaPonte r{"PRATICHEVARIAZIONECIF",
                   conAggiunte(operatore(), {{"datamin", dataInizioMinima},
                                             {"annocif", annoGestioneMax}})};
  // In test mode this keeps the production bridge and sends to a test service.
  r.modo = ModoProva::PromptPonteConnessione;
  r.scarico = true;
  // A change that concerns no dossier cannot be verified once written, so a list without a
  // record is a spoilt reply: loaded, it would empty the scratch table and let the change
  // be written centrally with no share of the other mode counted.
  return scaricaSuFile(f, r, "VariazioneCifPratiche.txt", false, carica, Contenuto::AlmenoUnRecord);
}

std::string LeggiElencoPraticheSceltaCIFstato40(FinestraRichiesta& f) {
  const StatoGlobale& s = stato();
  RichiestaPonte r{"ELENCOPRATICHECIF40", conAggiunte(operatore(), {{"anno", s.gAnnGest},
                                                                    {"pratica", s.gNumPratica}})};
  // Only Selezion prompts for a test server; the other windows read production.
  if (f.finestra == FinestraCif::Selezion) {
    MsgDebug("questa routine appartiene alla versione 3.5.0");
    r.modo = ModoProva::PromptPonteProva;
  }
  // A failed read becomes "Errore"; a good reply comes back with its CR LF pairs still in it.
  return leggi(f, r).value_or(std::string(ErroreLetturaCif));
}

std::string LeggiAnnoGestioneMax(FinestraRichiesta& f) {
  const StatoGlobale& s = stato();
  RichiestaPonte r{"ANNOGESTIONEMAX", conAggiunte(operatore(), {{"anno", s.gAnnGest},
                                                                {"pratica", s.gNumPratica}})};
  r.modo = ModoProva::PromptPonteProva;
  const auto risposta = leggi(f, r);
  // The CR LF pairs are removed before 4 characters are taken, so "2012\r\n" gives "2012"; a
  // shorter reply comes back whole.
  return risposta ? togliAcapo(*risposta).substr(0, 4) : std::string(ErroreLetturaCif);
}

std::string LeggiDataInizioMinima(FinestraRichiesta& f, const std::string& anno) {
  RichiestaPonte r{"DATAINIMIN", conAggiunte(operatore(), {{"anno", anno}})};
  r.modo = ModoProva::PromptPonteConnessione;
  const auto risposta = leggi(f, r);
  // Here 10 characters are taken, so "03/05/2010\r\n" gives "03/05/2010".
  return risposta ? togliAcapo(*risposta).substr(0, 10) : std::string(ErroreLetturaCif);
}

std::string LeggiPraticheA40AnnoMax(FinestraRichiesta& f, const std::string& anno) {
  RichiestaPonte r{"PRATICHEA40ANNOMAX", conAggiunte(operatore(), {{"anno", anno}})};
  r.modo = ModoProva::PromptPonteConnessione;
  const auto risposta = leggi(f, r);
  return risposta ? togliAcapo(*risposta) : std::string(ErroreLetturaCif);
}

std::string LeggiPraticheNonA40AnnoPrec(FinestraRichiesta& f, const std::string& anno,
                                        const std::string& data) {
  RichiestaPonte r{"PRATICHENONA40ANNOPREC",
                   conAggiunte(operatore(), {{"anno", anno}, {"datamin", ConvertiDataMese(data)}})};
  r.modo = ModoProva::PromptPonteProva;
  const auto risposta = leggi(f, r);
  return risposta ? togliAcapo(*risposta) : std::string(ErroreLetturaCif);
}

namespace {

// The address with the host prefix after the "//" that follows the scheme.
std::string conPrefissoHost(const std::string& indirizzo) {
  const auto barra = indirizzo.find('/');
  const std::size_t taglio =
      std::min(indirizzo.size(), barra == std::string::npos ? std::size_t{1} : barra + 2);
  return indirizzo.substr(0, taglio) + stato().gPrefissoHost + indirizzo.substr(taglio);
}

void segnalaScritturaConvenzioniFallita(const StatoRichiesta& richiesta) {
  const StatoGlobale& s = stato();
  // A cancelled transfer is reported by whoever cancelled it.
  if (TrasferimentoAnnullato(richiesta)) return;
  if (richiesta.codiceErrore != 0) {
    // A certificate refusal has already had its advice from the transfer handler, so no second
    // message is shown.
    if (richiesta.codiceErrore == ErroreCertificato) return;
    // gPercorsoServizio was set from the address before the post, so the message names this
    // service.
    forms::MsgBox("Errore di connessione al server (server: " + s.gIndirizzoServer +
                      ", servizio: " + s.gPercorsoServizio +
                      "). Riprovare in un secondo momento, oppure contattare il servizio di "
                      "assistenza Brenvo riportando questo messaggio.",
                  forms::Buttons::OK, forms::Icon::Critical, "Errore di connessione");
  } else if (ContienePaginaHtml(richiesta.risposta, TestHtml::InizioTag)) {
    // A reply that starts an HTML tag is an error page, shown with the server's message.
    GestisciPaginaErrore(richiesta.risposta, true);
  } else {
    MessaggioErroreServer(richiesta.risposta);
  }
}

}  // namespace

bool ScriviSceltaCIFConvenzioni(FinestraRichiesta& f, const std::string& datamin,
                                const std::string& anno, const std::string& scelta) {
  struct PuntatoreNormale {
    ~PuntatoreNormale() { forms::runTime().setHourglass(false); }
  } puntatore;
  try {
    // This is a direct post with no bridge and no identity token; the guard above turns the
    // hourglass off on every way out.
    forms::runTime().setHourglass(true);
    PreparaTrasferimento(f.Inet, f.risposta);
    // "S" sends "F"; any other scelta, "N" included, sends "R".
    const std::string codice = scelta == "S" ? "F" : "R";
    // The server choice is asked in every window; 'P' writes to production.
    const char lettera = SceltaServerProva();
    StatoGlobale& s = stato();
    std::string indirizzo;
    if (lettera == 'P') {
      MsgDebug("ATTENZIONE STATI SCRIVENDO SUL DB DI PRODUZIONE");
      indirizzo = LeggiIndirizzo(Connessione, "SCRIVISCELTACIFCONVENZIONI");
    } else {
      indirizzo = IndirizzoServerProva(LeggiIndirizzo(SezioneProva, "SCRIVISCELTACIFCONVENZIONItest"),
                                       lettera);
    }
    // The body opens with vuoto=vuoto and then the operator's code, ahead of the other pairs.
    const std::string corpo = "?vuoto=vuoto&" + CorpoRichiesta({{"codice", s.gOperatore},
                                                                {"anno", anno},
                                                                {"datamin", datamin},
                                                                {"scelta", codice},
                                                                {"gruppo", s.gGrupOpe}});
    s.gPercorsoServizio = PercorsoServizio(indirizzo);
    // The host prefix goes into the address actually posted; gPercorsoServizio was taken from the
    // address without it.
    invia(f, conPrefissoHost(indirizzo), corpo);
    const std::string& testo = f.risposta.risposta;
    // Good only when the transfer succeeded and the reply holds neither "ERRORE:", in any case,
    // nor an HTML start tag.
    if (f.risposta.riuscita() && !contiene(text::toUpper(testo), "ERRORE:") &&
        !ContienePaginaHtml(testo, TestHtml::InizioTag))
      return true;
    segnalaScritturaConvenzioniFallita(f.risposta);
    return false;
  } catch (const RuntimeError& errore) {
    // RuntimeError is caught first so that its own number is shown; any other exception shows 0.
    forms::MsgBox("Errore in 'ScaricoDatiRicalcoloCofinanziamento': " + errore.description() +
                      " - " + std::to_string(errore.number()),
                  forms::Buttons::OK, forms::Icon::Critical, "Nuovo PLX4700");
    return false;
  } catch (const std::exception& errore) {
    forms::MsgBox("Errore in 'ScaricoDatiRicalcoloCofinanziamento': " + std::string(errore.what()) +
                      " - 0",
                  forms::Buttons::OK, forms::Icon::Critical, "Nuovo PLX4700");
    return false;
  }
}

}  // namespace vordan::cif
