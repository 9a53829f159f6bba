/*
 * Answers the administration's services from a fixture folder. A request path is reduced to its
 * last part, which selects the identity page, the bridge, the upload or a row of kServizi; that
 * row's Fonte decides which fixture file becomes the reply. Error replies are ordinary text with
 * status 200, except for an unknown route. Tokens handed out by the identity page live in a set
 * under a mutex and are required by the bridge for rows flagged token. CIF replies pass through
 * SceltaCifScritta, which records the choice and then applies it to the fixture text.
 */
#include "servizi.h"

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "modulo.h"
#include "scelta_cif.h"

namespace standin {
namespace {

namespace fs = std::filesystem;

// Where a service's reply comes from.
enum class Fonte {
  Operatore,          // operatori/<g>_<c>/oper.txt and compo.txt, as one bundle
  NumeroInstallazione,  // operatori/<g>_<c>/nreg.txt, its first line
  Versione,           // versione.txt
  Assistenza,         // assistenza.txt
  ElencoOperatore,    // operatori/<g>_<c>/<file>
  Pratica,            // pratiche/<p>/<file>
  PraticaPrefissata,  // pratiche/<p>/<file>, after its length and "#"
  Cif,                // operatori/<g>_<c>/cif/<KEY>_<p>.txt, else cif/<KEY>.txt, as is
};

// One row of kServizi: route must equal the last part of the request path, and chiave becomes
// Risposta::servizio, names the CIF files and is compared for DATIPRATICHE.
struct Servizio {
  const char* chiave;      // the settings key
  const char* route;       // the last part of its path
  bool token;              // through the bridge it needs the identity token
  Fonte fonte;
  const char* file;        // the fixture file, where the source names one
  const char* pratica;     // the parameter that names the dossier
};

// The token flag is looked at only for bridge requests; a direct request to the same route never
// checks it.
constexpr std::array kServizi{
    Servizio{"OPERATORE", "operatore.jsp", false, Fonte::Operatore, "", ""},
    Servizio{"NREG", "nreg.jsp", false, Fonte::NumeroInstallazione, "nreg.txt", ""},
    Servizio{"VERSIONE", "versione.jsp", false, Fonte::Versione, "versione.txt", ""},
    Servizio{"ASSISTENZA", "assistenza.jsp", false, Fonte::Assistenza, "assistenza.txt", ""},
    Servizio{"LISTAPRATICHE", "listapratiche.jsp", true, Fonte::ElencoOperatore,
             "listapratiche.txt", ""},
    Servizio{"NON_INTEST_LISTAPRATICHE", "non_intest_listapratiche.jsp", true,
             Fonte::ElencoOperatore, "non_intest_listapratiche.txt", ""},
    Servizio{"DATIPRATICHE", "datipratiche.jsp", true, Fonte::PraticaPrefissata,
             "datipratiche.txt", "pratica"},
    Servizio{"DATICOMMITTENTI", "daticommittenti.jsp", false, Fonte::PraticaPrefissata,
             "daticommittenti.txt", "pratica"},
    Servizio{"AGGIORNADatiCorsi", "aggiornadaticorsi.jsp", false, Fonte::Pratica,
             "aggiornadaticorsi.txt", "pratica"},
    Servizio{"GIUST_NON_AMMISSIBILI", "giust_non_ammissibili.jsp", false, Fonte::Pratica,
             "giust_non_ammissibili.txt", "v_pratica"},
    Servizio{"LEGGIFLAGSCELTACIF", "leggiflagsceltacif.jsp", true, Fonte::Cif, "", "pratica"},
    Servizio{"SCRIVIFLAGSCELTACIF", "scriviflagsceltacif.jsp", true, Fonte::Cif, "", "pratica"},
    Servizio{"LEGGISCELTACIFCONVENZIONI", "leggisceltacifconvenzioni.jsp", true, Fonte::Cif, "",
             "pratica"},
    Servizio{"SCRIVISCELTACIFCONVENZIONI", "scrivisceltacifconvenzioni.jsp", false, Fonte::Cif,
             "", "pratica"},
    Servizio{"LEGGISCELTACIFRANGE", "leggisceltacifrange.jsp", true, Fonte::Cif, "", "pratica"},
    Servizio{"LEGGISCELTACIFPRATICA", "leggisceltacifpratica.jsp", true, Fonte::Cif, "",
             "pratica"},
    Servizio{"SCRIVISCELTACIFPRATICA", "scrivisceltacifpratica.jsp", true, Fonte::Cif, "",
             "pratica"},
    Servizio{"ELENCOPRATICHECIF40", "elencopratichecif40.jsp", true, Fonte::Cif, "", "pratica"},
    Servizio{"PRATICHEA40ANNOMAX", "pratichea40annomax.jsp", true, Fonte::Cif, "", "pratica"},
    Servizio{"PRATICHENONA40ANNOPREC", "pratichenona40annoprec.jsp", true, Fonte::Cif, "",
             "pratica"},
    Servizio{"PRATICHEVARIAZIONECIF", "pratichevariazionecif.jsp", true, Fonte::Cif, "",
             "pratica"},
    Servizio{"ANNOGESTIONEMAX", "annogestionemax.jsp", true, Fonte::Cif, "", "pratica"},
    Servizio{"DATAINIMIN", "datainimin.jsp", true, Fonte::Cif, "", "pratica"},
};

constexpr std::string_view kRoutePonte = "servizioponte.jsp";
constexpr std::string_view kRouteIdentita = "morna.jsp";
// The upload of a transmission file: its body is no form but the file's name, a line feed
// and the file's lines, each ended by a line feed.
constexpr std::string_view kRouteUpload = "allegati_fp_upload";
constexpr const char* kServizioUpload = "UPLOAD";
constexpr const char* kFileUpload = "upload.txt";

// Linear search for the first row whose route equals the given one; nullptr lets callers answer
// with a 404 or a bridge error.
const Servizio* servizioDellaRoute(std::string_view route) {
  for (const auto& servizio : kServizi)
    if (route == servizio.route) return &servizio;
  return nullptr;
}

// nullopt only when the file cannot be opened; an empty file gives an empty string, which callers
// treat as data.
std::optional<std::string> leggiFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A value that becomes one folder name: letters, digits, "-", "_" and "."; "/" and "\" of a
// dossier number ("2001/0001") become "-". Anything else (a "..", a blank) names no folder.
std::optional<std::string> nomeCartella(std::string valore) {
  for (char& c : valore)
    if (c == '/' || c == '\\') c = '-';
  // Checked after the replacement, so "../x" becomes "..-x" and is refused for its leading dot,
  // while "2001/0001" becomes "2001-0001" and passes.
  if (valore.empty() || valore.front() == '.') return std::nullopt;
  for (const unsigned char c : valore) {
    const bool ammesso = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                         (c >= 'A' && c <= 'Z') || c == '-' || c == '_' || c == '.';
    if (!ammesso) return std::nullopt;
  }
  return valore;
}

// Status and content type keep their defaults (200, text/plain), so error replies built here
// differ from data only by their text.
Risposta conTesto(const Servizio& servizio, std::string corpo) {
  Risposta risposta;
  risposta.corpo = std::move(corpo);
  risposta.servizio = servizio.chiave;
  return risposta;
}

Risposta conErrore(const Servizio& servizio, std::string_view motivo) {
  return conTesto(servizio, testoErrore(motivo));
}

// The operator's folder, or the error reply that says why there is none.
struct CartellaOperatore {
  fs::path cartella;
  std::string errore;
};
CartellaOperatore cartellaOperatore(const fs::path& fixture, const Modulo& modulo) {
  const std::string gruppo = modulo.valore("gruppo");
  const std::string codice = modulo.valore("codice");
  if (gruppo.empty() || codice.empty()) return {{}, "gruppo e codice dell'operatore mancanti"};
  const auto g = nomeCartella(gruppo);
  const auto c = nomeCartella(codice);
  // An operator whose group or code is not a valid folder name gets the same "non censito" reply
  // as one without a folder; the error_code keeps is_directory from throwing.
  const fs::path cartella = g && c ? fixture / "operatori" / (*g + "_" + *c) : fs::path{};
  std::error_code ec;
  if (cartella.empty() || !fs::is_directory(cartella, ec))
    return {{}, "operatore " + gruppo + "." + codice + " non censito"};
  return {cartella, {}};
}

Risposta daFile(const Servizio& servizio, const fs::path& file) {
  auto contenuto = leggiFile(file);
  if (!contenuto)
    return conErrore(servizio, std::string("nessun dato disponibile (") + servizio.chiave + ")");
  return conTesto(servizio, conAcapoWindows(*contenuto));
}

// The CIF replies are often one code ("S", "N", "X") compared whole: sent byte for byte.
Risposta daFileTaleQuale(const Servizio& servizio, const fs::path& file) {
  auto contenuto = leggiFile(file);
  if (!contenuto)
    return conErrore(servizio, std::string("nessun dato disponibile (") + servizio.chiave + ")");
  return conTesto(servizio, std::move(*contenuto));
}

// Text up to the first CR or LF, or all of it when there is neither: "12345" followed by CR LF
// gives "12345".
std::string primaRiga(std::string_view testo) {
  return std::string(testo.substr(0, testo.find_first_of("\r\n")));
}

// Sources that need no operator are answered in the first switch; every other source falls through
// to the lookup of the operator's folder, whose failure becomes the reply.
Risposta rispondiServizio(const fs::path& fixture, const Servizio& servizio,
                          const Modulo& modulo, SceltaCifScritta& sceltaCif) {
  switch (servizio.fonte) {
    case Fonte::Versione:
      // Versione answers only for one named applicativo; any other value, a missing one included,
      // gets an error reply.
      if (modulo.valore("applicativo") != "Vordan")
        return conErrore(servizio, "applicativo non gestito");
      return daFile(servizio, fixture / servizio.file);
    case Fonte::Assistenza:
      return daFile(servizio, fixture / servizio.file);
    case Fonte::Pratica:
    case Fonte::PraticaPrefissata: {
      const std::string numero = modulo.valore(servizio.pratica);
      const auto cartella = nomeCartella(numero);
      // An empty or invalid dossier number is refused before any path is built from it.
      if (!cartella) return conErrore(servizio, "pratica " + numero + " non valida");
      const fs::path file = fixture / "pratiche" / *cartella / servizio.file;
      std::error_code ec;
      if (!fs::is_regular_file(file, ec))
        return conErrore(servizio, "pratica " + numero + " non trovata");
      auto risposta = daFile(servizio, file);
      // The download carries the operator's CIF choice as the archive now holds it.
      if (std::string_view(servizio.chiave) == "DATIPRATICHE")
        risposta.corpo = sceltaCif.nelPacchetto(std::move(risposta.corpo));
      // The CIF choice goes in before the length prefix, so the prefix counts the final bytes: a
      // 120-byte bundle goes out as "120#" and then the bundle.
      if (servizio.fonte == Fonte::PraticaPrefissata)
        risposta.corpo = conPrefissoLunghezza(risposta.corpo);
      return risposta;
    }
    default:
      break;
  }

  const auto operatore = cartellaOperatore(fixture, modulo);
  if (!operatore.errore.empty()) return conErrore(servizio, operatore.errore);
  switch (servizio.fonte) {
    case Fonte::Operatore: {
      const auto oper = leggiFile(operatore.cartella / "oper.txt");
      const auto compo = leggiFile(operatore.cartella / "compo.txt");
      if (!oper || !compo) return conErrore(servizio, "dati anagrafici dell'operatore assenti");
      return conTesto(servizio, pacchettoOperatore(*oper, *compo));
    }
    case Fonte::NumeroInstallazione: {
      const auto numero = leggiFile(operatore.cartella / servizio.file);
      if (!numero) return conErrore(servizio, "numero di installazione non assegnato");
      // The number alone: the dialog converts the whole reply to a number.
      return conTesto(servizio, primaRiga(*numero));
    }
    case Fonte::ElencoOperatore:
      return daFile(servizio, operatore.cartella / servizio.file);
    case Fonte::Cif: {
      const fs::path cif = operatore.cartella / "cif";
      const std::string chiave = servizio.chiave;
      // cif/<KEY>.txt is the default; a dossier's own file overrides it when the parameter is a
      // valid folder name and that file exists: LEGGIFLAGSCELTACIF with pratica 2001/0001 reads
      // cif/LEGGIFLAGSCELTACIF_2001-0001.txt.
      fs::path file = cif / (chiave + ".txt");
      if (const auto pratica = nomeCartella(modulo.valore(servizio.pratica))) {
        std::error_code ec;
        const fs::path propria = cif / (chiave + "_" + *pratica + ".txt");
        if (fs::is_regular_file(propria, ec)) file = propria;
      }
      Risposta risposta = daFileTaleQuale(servizio, file);
      // A reply starting with ERRORE, whether from a missing file or from the fixture text itself,
      // goes back without being recorded or applied.
      if (risposta.corpo.rfind("ERRORE", 0) == 0) return risposta;
      // The operator by its folder's name, which a state file keeps wherever the fixture is.
      const std::string operatoreCif = operatore.cartella.filename().string();
      // registra runs before applica; any non-empty reason it gives replaces the whole reply with
      // an error.
      if (const std::string motivo = sceltaCif.registra(operatoreCif, chiave, modulo);
          !motivo.empty())
        return conErrore(servizio, "scelta CIF non registrata: " + motivo);
      risposta.corpo = sceltaCif.applica(operatoreCif, chiave, modulo, std::move(risposta.corpo));
      return risposta;
    }
    default:
      return conErrore(servizio, "servizio non gestito");
  }
}

// The only reply in this file with a status other than 200; its servizio stays empty.
Risposta rottaSconosciuta(std::string_view percorso) {
  Risposta risposta;
  risposta.stato = 404;
  risposta.corpo = testoErrore("servizio sconosciuto " + std::string(percorso));
  return risposta;
}

}  // namespace

std::string testoErrore(std::string_view motivo) {
  return "ERRORE: " + std::string(motivo) + "\r\n";
}

// Each LF, lone CR or CR LF pair becomes one CR LF: "a", LF, "b" gives "a", CR LF, "b", CR LF.
// Empty text stays empty, because the final line end is added only to non-empty output.
std::string conAcapoWindows(std::string_view testo) {
  std::string risultato;
  risultato.reserve(testo.size() + testo.size() / 16 + 2);
  for (std::size_t i = 0; i < testo.size(); ++i) {
    const char c = testo[i];
    if (c == '\r' || c == '\n') {
      risultato += "\r\n";
      if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
    } else {
      risultato += c;
    }
  }
  if (!risultato.empty() && risultato.back() != '\n') risultato += "\r\n";
  return risultato;
}

std::string pacchettoOperatore(std::string_view oper, std::string_view compo) {
  // conAcapoWindows leaves oper's text ending in CR LF, so the added CR LF makes the empty line;
  // compo's last line end sits right before EOF, which has none of its own.
  return "oper.txt\r\n" + conAcapoWindows(oper) + "\r\ncompo.txt\r\n" + conAcapoWindows(compo) +
         "EOF";
}

std::string conPrefissoLunghezza(std::string_view pacchetto) {
  // The length is the bundle's size in bytes, without the digits or the "#": a 5-byte bundle gives
  // "5#" and then the bundle.
  return std::to_string(pacchetto.size()) + "#" + std::string(pacchetto);
}

Servizi::Servizi(std::filesystem::path fixture) : fixture_(std::move(fixture)) {}

Risposta Servizi::rispondi(std::string_view percorso, std::string_view corpo) {
  const std::string route = nomeServizioDalPercorso(percorso);
  if (route == kRouteIdentita) return paginaIdentita();
  if (route == kRoutePonte) return rispondiPonte(corpo);
  if (route == kRouteUpload) return rispondiUpload(corpo);
  const Servizio* servizio = servizioDellaRoute(route);
  if (!servizio) return rottaSconosciuta(percorso);
  // Straight to a service, as the test servers are reached: no token is asked.
  return rispondiServizio(fixture_, *servizio, Modulo::leggi(corpo), sceltaCif_);
}

Risposta Servizi::rispondiUpload(std::string_view corpo) const {
  Risposta risposta;
  risposta.servizio = kServizioUpload;
  // The name runs to the first LF; without one, the whole body is the name and righe stays empty,
  // which the check below refuses.
  const std::size_t fineNome = corpo.find('\n');
  const std::string_view nome = corpo.substr(0, fineNome);
  const std::string_view righe =
      fineNome == std::string_view::npos ? std::string_view{} : corpo.substr(fineNome + 1);
  // A name with a folder part, or a file without a single record line, is refused.
  if (nome.empty() || nome.find_first_of("/\\\r") != std::string_view::npos ||
      righe.rfind("#", 0) != 0) {
    risposta.corpo = testoErrore("file di trasmissione assente o non valido");
    return risposta;
  }
  // The reply is the fixture's upload.txt whatever file was sent; the sent file is checked only
  // for a name and a leading "#".
  auto contenuto = leggiFile(fixture_ / kFileUpload);
  risposta.corpo = contenuto ? conAcapoWindows(*contenuto)
                             : testoErrore("nessun dato disponibile (UPLOAD)");
  return risposta;
}

Risposta Servizi::rispondiPonte(std::string_view corpo) {
  const RichiestaPonte richiesta = leggiCorpoPonte(corpo);
  // The bridge body names its target by path and carries the parameters as a form; the target is
  // reduced to its last part just as a direct request is.
  const Servizio* servizio = servizioDellaRoute(nomeServizioDalPercorso(richiesta.percorso));
  if (!servizio) {
    Risposta risposta;
    // An unknown target answers with status 200 and the key SERVIZIOPONTE, unlike the 404 of an
    // unknown direct route.
    risposta.corpo = testoErrore("servizio di destinazione sconosciuto " + richiesta.percorso);
    risposta.servizio = "SERVIZIOPONTE";
    return risposta;
  }
  const Modulo modulo = Modulo::leggi(richiesta.parametri);
  // Checked only for rows flagged token, against the set filled by the identity page.
  if (servizio->token && !tokenValido(modulo.valore("morna_id")))
    return conErrore(*servizio, "identificazione non valida (morna_id)");
  return rispondiServizio(fixture_, *servizio, modulo, sceltaCif_);
}

bool Servizi::tokenValido(const std::string& token) const {
  std::lock_guard lock(mutex_);
  // An empty token is never valid, even if the set held one.
  return !token.empty() && token_.count(token) > 0;
}

std::string Servizi::nuovoToken() {
  // One generator per thread, seeded once; the mutex then guards the counter and the token set
  // that all threads share.
  static thread_local std::mt19937_64 generatore{std::random_device{}()};
  std::lock_guard lock(mutex_);
  // Ten digits, as the administration's tokens; the counter keeps two of them apart.
  std::string token;
  do {
    // The modulo keeps the offset below 9000000000, so every token lies between 1000000000 and
    // 9999999999. The loop draws again only for a value already handed out, and each draw bumps
    // the counter.
    token = std::to_string(1000000000ULL + (generatore() + ++contatore_) % 9000000000ULL);
  } while (token_.count(token) > 0);
  token_.insert(token);
  return token;
}

Risposta Servizi::paginaIdentita() {
  // The program reads the text of the focused element; the whole page has that one text,
  // so a reader that takes the body's text (no focus) finds the same token.
  const std::string riga = "RISPOSTA: OK;" + nuovoToken() + ";";
  Risposta risposta;
  risposta.tipo = "text/html; charset=windows-1252";
  risposta.servizio = "MORNA";
  risposta.corpo =
      "<!DOCTYPE html>\r\n"
      "<html><head><meta charset=\"windows-1252\"><title>Identificazione</title></head>\r\n"
      "<body onload=\"document.getElementById('risposta').focus()\">\r\n"
      "<div id=\"risposta\" tabindex=\"0\" autofocus>" + riga + "</div>\r\n"
      "</body></html>\r\n";
  return risposta;
}

}  // namespace standin
