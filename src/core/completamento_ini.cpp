#include "core/completamento_ini.h"

#include <string_view>
#include <system_error>
#include <vector>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan {
namespace fs = std::filesystem;

namespace {

std::string urlExtranet(const char* percorso) {
  return std::string("http://") + HostExtranet + percorso;
}

// A completion that cannot replace the file says which file and why; the file is left as
// it was. A read-only file is refused as the private-profile writer refuses it.
[[noreturn]] void segnalaFileNonAggiornato(const std::error_code& ec, const fs::path& ini) {
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
      ec == std::errc::read_only_file_system) {
    throw RuntimeError(errors::PermissionDenied,
                       "Impossibile aggiornare il file " + ini.string() +
                           ": il file o la sua cartella sono di sola lettura.");
  }
  throw RuntimeError(errors::PathFileAccess, "Impossibile aggiornare il file " + ini.string() +
                                                 " (" + ec.message() + ").");
}

// Writes the settings file's lines with `righe` appended into a new file, keeps the old
// file as VordanINI.OLD and puts the new one in its place in one step: at no moment is
// Vordan.INI missing or half-written. Vordan.INI reached through a link is rewritten where
// the link leads, as every setting is written (a user may keep it elsewhere on purpose);
// VordanINI.OLD is the program's own name, and a link there gives way to the copy.
void riscriviConAggiunta(const std::vector<std::string>& righe) {
  const fs::path ini = fileNelProgramma(NomeFileINI);
  const fs::path vecchio = ini.parent_path() / "VordanINI.OLD";
  const std::error_code ec = text::replaceFileWith(ini, [&](const fs::path& nuovo) {
    {
      text::TextReader lettore(ini);
      text::TextWriter scrittore(nuovo);
      while (!lettore.eof()) scrittore.printLine(lettore.readLine());
      for (const auto& riga : righe) scrittore.printLine(riga);
      scrittore.close();
    }
    CopiaSostituendo(ini, vecchio, text::Links::Replace);
    return std::error_code();
  }, text::Links::Follow);
  if (ec) segnalaFileNonAggiornato(ec, ini);
}

// A byte-order mark before the first line (an editor that saved the file as UTF-8) is not
// part of it; read as Windows-1252, its three bytes are these three characters.
std::string_view senzaBOM(std::string_view riga) {
  constexpr std::string_view bom = "\xC3\xAF\xC2\xBB\xC2\xBF";  // "ï»¿"
  if (riga.substr(0, bom.size()) == bom) riga.remove_prefix(bom.size());
  return riga;
}

}  // namespace

bool EsisteSezioneINI(const std::string& sezione) {
  const std::string cercata = "[" + sezione + "]";
  text::TextReader lettore(fileNelProgramma(NomeFileINI));
  bool trovata = false;
  bool prima = true;
  while (!lettore.eof()) {
    const std::string riga = lettore.readLine();
    if (text::trimBlanksAndTabs(prima ? senzaBOM(riga) : riga) == cercata) trovata = true;
    prima = false;
  }
  return trovata;
}

void CompletaINIApprendistato() {
  riscriviConAggiunta({
      "",
      "[APPRENDISTATO]",
      "NON_INTEST_LISTAPRATICHE=" +
          urlExtranet("/fp/procedure/TM5800/serVordan_ListaPraticheNonIntest.jsp"),
  });
}

void CompletaINIInstallazione() {
  riscriviConAggiunta({
      "",
      "[Installazione]",
      "Tipo=",
      "PROVIDER=Microsoft.Jet.OLEDB.4.0",
      "Versione=",
      "",
      "[Impostazioni]",
      "GrupOpe=",
      "Operatore=",
      "CodDiret=",
      "AnnGest=",
      "NumPratica=",
      "Valuta=EURO",
      "",
  });
}

void CompletaINIVersione320() {
  cFileINI& ini = fileINI();
  ini.setSezione("Versione320");
  const std::string annualita = ini.Leggi("AnnualitaCIF", "");
  const std::string datiCommittenti = ini.Leggi("DATICOMMITTENTI", "");
  if (annualita.empty() && datiCommittenti.empty()) {
    riscriviConAggiunta({
        "",
        "[Versione320]",
        "AnnualitaCIF=2005",
        "DATICOMMITTENTI=" + urlExtranet("/fp/procedure/TM5800/serTM5800_Committenti.jsp"),
        "",
    });
  } else if (annualita.empty()) {
    ini.setSezione("Versione320");
    ini.Scrivi("AnnualitaCif", "2005");
  }
}

}  // namespace vordan
