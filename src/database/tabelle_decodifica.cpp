/*
 * Lists the decoding tables and loads them from record files in the program folder, as the
 * installa or aggiorna marker asks. CaricaTabelleDecodifica picks the mode from the marker, loads
 * each listed table in order through AggiornaTabella and moves each loaded file into TabDecodCar.
 * It removes the marker at the end, or on the first failed table after setting that file aside as
 * .bad.
 */
#include "database/tabelle_decodifica.h"

#include <optional>
#include <system_error>

#include "core/splash_screen.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan::database {

namespace fs = std::filesystem;

namespace {

// Short names so the key columns of the table list stay on their lines.
constexpr TipoChiave T = TipoChiave::Testo;
constexpr TipoChiave N = TipoChiave::Numero;

std::optional<fs::path> marcatore(const fs::path& cartella, std::string_view nome) {
  return text::findFileNoCase(cartella, nome);
}

// A file not found in any letter case still gets a path under its listed name, which
// AggiornaTabella treats as a missing file.
fs::path fileNellaCartella(const fs::path& cartella, const std::string& nome) {
  if (auto trovato = text::findFileNoCase(cartella, nome)) return *trovato;
  return cartella / nome;
}

void avvisaMarcatoriAmbigui() {
  SplashScreen::chiudiSeVisibile();
  forms::MsgBox(
      "Rilevata presenza di entrambi i files INSTALLA.TAB e AGGIORNA.TAB. \r\n"
      "Ambiguità nell'operazione da eseguire sulle tabelle di decodifica. \r\n"
      "Impossibile continuare. Si procederà con il caricamento della procedura senza alcuna "
      "modifica delle tabelle di decodifica.",
      forms::Buttons::OK, forms::Icon::Exclamation, "Installa/Aggiorna tabelle di decodifica");
}

}  // namespace

const std::vector<TabellaDecodifica>& tabelleDecodifica() {
  // Built once on first use and kept afterwards. Each entry gives the file looked for, its name in
  // TabDecodCar, the table, the fields written, the key columns and, for Direttiva only, one
  // optional field after its 18.
  static const std::vector<TabellaDecodifica> elenco = {
      {"Asse.txt", "asse.txt", "Asse", 3, {{"CodAsse", T}, {"AnnGest", T}}},
      {"Misura.txt", "Misura.txt", "Misura", 4,
       {{"CodAsse", T}, {"CodMisura", T}, {"AnnGest", T}}},
      {"Azione.txt", "Azione.txt", "Azione", 5,
       {{"CodAsse", T}, {"CodMisura", T}, {"CodAzione", T}, {"AnnGest", T}}},
      {"Comuni.txt", "Comuni.txt", "Comuni", 4, {{"CodComune", T}}},
      {"Direttiva.txt", "Direttiva.txt", "Direttiva", 18, {{"CodDiret", N}, {"AnnGest", T}}, 1},
      {"ModPag.txt", "ModPag.txt", "ModPag", 3, {{"CodPag", N}}},
      {"TipoGiustif.txt", "TipoGiustif.txt", "TipoGiustif", 2, {{"CodTipo", N}}},
      {"VociSpesa.txt", "VociSpesa.txt", "VociSpesa", 2, {{"CodVoceSpesa", T}}},
      {"VociSpesaDirettiva.txt", "VociSpesaDirettiva.txt", "VociSpesaDirettiva", 4,
       {{"CodVoceSpesa", T}, {"CodDocumento", N}, {"AnnoGestione", T}}},
      {"SottoVociSpesa.txt", "SottoVociSpesa.txt", "SottoVociSpesa", 5,
       {{"CodVoceSpesa", T}, {"CodSottoVoceSpesa", N}}},
      {"direttivemultiop.txt", "direttivemultiop.txt", "DirettiveMultiOp", 2,
       {{"CodDiret", N}, {"AnnGest", T}}},
  };
  return elenco;
}

void InstallaAggiornaTabelleDecodifica(db::Connection& connessione,
                                       AvanzamentoCaricamento& avanzamento) {
  // Start-up rules. The answer is dropped because under these rules a failed table ends the
  // program inside AggiornaTabella instead of returning false.
  CaricaTabelleDecodifica(connessione, fs::path(stato().gCartellaProgramma), tabelleDecodifica(),
                          RegoleCaricamento{}, avanzamento);
}

bool CaricaTabelleDecodifica(db::Connection& connessione, const fs::path& cartella,
                             const std::vector<TabellaDecodifica>& elenco,
                             const RegoleCaricamento& regole,
                             AvanzamentoCaricamento& avanzamento) {
  const auto installa = marcatore(cartella, MarcatoreInstallazione);
  const auto aggiorna = marcatore(cartella, MarcatoreAggiornamento);
  // With both markers there is a warning and nothing is loaded; both markers stay in place, and
  // the answer is true, as with no marker.
  if (installa && aggiorna) {
    avvisaMarcatoriAmbigui();
    return true;
  }
  if (!installa && !aggiorna) return true;

  SplashScreen::chiudiSeVisibile();
  // Only one marker is present here: installa selects the full refill, aggiorna the update by key.
  const ModoCaricamento modo =
      installa ? ModoCaricamento::Installazione : ModoCaricamento::Aggiornamento;
  avanzamento.mostraTitolo(installa ? "INSTALLAZIONE TABELLE" : "AGGIORNAMENTO TABELLE");
  forms::ScopedHourglass clessidra;  // for the whole load, however it ends

  // Example of the moves: Asse.txt, found as ASSE.TXT, goes to TabDecodCar/asse.txt when it loads,
  // and to TabDecodCar/asse.bad when it fails, since replace_extension swaps .txt for .bad.
  const fs::path caricati = cartella / CartellaCaricati;
  for (const TabellaDecodifica& t : elenco) {
    const fs::path file = fileNellaCartella(cartella, t.file);
    // Tables before the failed one stay loaded with their files already moved; the tables after it
    // are not tried.
    if (!AggiornaTabella(connessione, file, t, modo, avanzamento, regole)) {
      // A download sets the refused file aside and takes the marker: left in place, the
      // start-up would load the same file again and end the program on it at every start.
      // The next download brings its files and its marker afresh.
      SpostaFile(file, caricati / fs::path(t.fileSpostato).replace_extension(".bad"), text::Links::Replace);
      RimuoviSePresente(installa ? *installa : *aggiorna);
      return false;
    }
    SpostaFile(file, caricati / t.fileSpostato, text::Links::Replace);
  }
  // The marker goes only once every table has loaded: until then the next start repeats the
  // load with the files still in the program folder.
  RimuoviSePresente(installa ? *installa : *aggiorna);
  // True also when each listed table's load succeeded without its file being present, since
  // AggiornaTabella does nothing for a missing file.
  return true;
}

}  // namespace vordan::database
