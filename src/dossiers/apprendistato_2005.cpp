#include "dossiers/apprendistato_2005.h"

#include <optional>
#include <string_view>
#include <system_error>

#include "core/record.h"
#include "core/resoconti.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/crlf.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kIntestazione[] = {
    "E' stato effettuato un controllo sulle pratiche rientranti nella direttiva 13-2005",
    "presenti nella base dati.",
    "Le pratiche sottoelencate sono state 'ribaltate' sull'anno gestione 2007 e devono ",
    "essere aggiornate (riscaricandole dal menù principale):",
};
constexpr std::string_view kAltreProvince =
    "Le operazioni di ribaltamento in futuro potrebbero interessare altre pratiche di altre "
    "province.";
constexpr std::string_view kReferenti = "In caso di dubbio contattare i propri referenti provinciali.";

std::string intestazione() {
  std::string testo;
  for (const std::string_view riga : kIntestazione) testo += std::string(riga) + text::CRLF;
  return testo;
}

// The numbers of the file's dossiers that some activity still holds under 2005, each
// followed by CR LF, in file order (a number repeated in the file is listed again). The
// number is a bound value, so a quote in it is just a character.
std::string praticheAncoraNel2005(db::Connection& connessione, const fs::path& file) {
  db::Statement cerca = connessione.prepare(
      "SELECT 1 FROM Corsi WHERE NumPratica = ?1 AND AnnGest = '2005' LIMIT 1");
  text::TextReader lettore(file);
  CampiRecord campi;
  std::string elenco;
  while (!lettore.eof()) {
    const std::string testo = lettore.readLine();
    const std::string_view riga = text::trimBlanks(testo);
    if (riga.empty()) continue;  // a blank line names no dossier
    ScomponiRecord(riga, campi);
    cerca.reset();
    cerca.bind(1, Variant(campi[0]));
    if (cerca.step()) elenco += campi[0] + text::CRLF;
    cerca.reset();
  }
  return elenco;
}

std::string testoReport(const std::string& elenco) {
  const std::string a(text::CRLF);
  return intestazione() + a + elenco + a + std::string(kAltreProvince) + a +
         std::string(kReferenti) + a;
}

// The report of a later run replaces the earlier one whole, whatever the case of its name.
void scriviReport(const fs::path& cartella, const std::string& testo) {
  const std::optional<fs::path> vecchio = text::findFileNoCase(cartella, NomeReportApprendistato2005);
  const fs::path percorso = cartella / NomeReportApprendistato2005;
  text::writeAllText(percorso, testo);
  std::error_code ec;
  if (vecchio && !fs::equivalent(*vecchio, percorso, ec)) fs::remove(*vecchio, ec);
}

void controlla(db::Connection& connessione, const fs::path& cartella, const fs::path& file) {
  const std::string elenco = praticheAncoraNel2005(connessione, file);
  if (elenco.empty()) return;
  const std::string a(text::CRLF);
  forms::MsgBox(intestazione() + elenco + a, forms::Buttons::OK, forms::Icon::Information,
                "Controllo pratiche apprendistato 2005");
  scriviReport(cartella, testoReport(elenco));
  forms::MsgBox("Nella cartella " + cartella.string() + " è stato creato il file " +
                    NomeReportApprendistato2005 + " " + a +
                    "contenente l'elenco delle pratiche che devono essere aggiornate." + a +
                    std::string(kAltreProvince) + " " + std::string(kReferenti),
                forms::Buttons::OK, forms::Icon::Information, "Elenco Pratiche da aggiornare");
}

// The developer may run the check again after a failure, or give up.
bool ripeti() {
  return ModalitaDebug() &&
         forms::MsgBox("Resume", forms::Buttons::RetryCancel) == forms::Answer::Retry;
}

}  // namespace

bool ControllaPraticheApprendistato2005(db::Connection& connessione, const fs::path& file,
                                        ModuloScarico) {
  const fs::path cartella = file.parent_path();
  const std::optional<fs::path> trovato = text::findFileNoCase(cartella, file.filename().string());
  if (!trovato) return true;
  for (;;) {
    try {
      controlla(connessione, cartella, *trovato);
      return true;
    } catch (const RuntimeError&) {
      // The check only informs: its failure is not reported to the user.
    }
    if (!ripeti()) return false;
  }
}

}  // namespace vordan::dossiers
