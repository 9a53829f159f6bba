#include "core/completamento_ini.h"

#include <string_view>
#include <vector>

#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "platform/text/textfile.h"

namespace vordan {
namespace fs = std::filesystem;

namespace {

std::string_view senzaSpazi(std::string_view s) {
  const auto inizio = s.find_first_not_of(" \t");
  if (inizio == std::string_view::npos) return {};
  const auto fine = s.find_last_not_of(" \t");
  return s.substr(inizio, fine - inizio + 1);
}

std::string urlExtranet(const char* percorso) {
  return std::string("http://") + HostExtranet + percorso;
}

// Copies the settings file into VordanNEW.INI with `righe` appended, keeps the old file
// as VordanINI.OLD and puts the new one in its place. The rename makes the replacement
// atomic: at no moment is Vordan.INI missing.
void riscriviConAggiunta(const std::vector<std::string>& righe) {
  const fs::path ini = fileNelProgramma(NomeFileINI);
  const fs::path cartella = ini.parent_path();
  const fs::path vecchio = cartella / "VordanINI.OLD";
  const fs::path nuovo = cartella / "VordanNEW.INI";

  {
    text::TextReader lettore(ini);
    text::TextWriter scrittore(nuovo);
    while (!lettore.eof()) scrittore.printLine(lettore.readLine());
    for (const auto& riga : righe) scrittore.printLine(riga);
    scrittore.close();
  }
  CopiaSostituendo(ini, vecchio);
  RinominaSostituendo(nuovo, ini);
}

}  // namespace

bool EsisteSezioneINI(const std::string& sezione) {
  const std::string cercata = "[" + sezione + "]";
  text::TextReader lettore(fileNelProgramma(NomeFileINI));
  bool trovata = false;
  while (!lettore.eof()) {
    if (senzaSpazi(lettore.readLine()) == cercata) trovata = true;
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
