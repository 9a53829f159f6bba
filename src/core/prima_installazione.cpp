#include "core/prima_installazione.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "core/caratteri_utf8.h"
#include "core/cartella_programma.h"
#include "core/cfileini.h"
#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"

namespace vordan {

namespace {

constexpr std::size_t CaratteriMostrati = 55;

// Local files of a workstation and the names they take on a CLIENT, in renaming order.
constexpr std::pair<std::string_view, std::string_view> FileClient[] = {
    {"Vordan.mdb", "Vordan.cli"},     {"oper.tx1", "oper.cli"},
    {"compo.tx1", "compo.cli"},       {"sediocc.tx1", "sediocc.cli"},
    {"sediutil.tx1", "sediutil.cli"},
};

std::string ultimiTreInMaiuscolo(const std::string& nome) {
  std::string coda = nome.substr(nome.size() - std::min<std::size_t>(3, nome.size()));
  std::transform(coda.begin(), coda.end(), coda.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return coda;
}

void rinominaSeLibero(const std::filesystem::path& cartella, std::string_view da,
                      std::string_view a) {
  const auto origine = text::findFileNoCase(cartella, da);
  if (!origine || text::findFileNoCase(cartella, a)) return;
  std::error_code errore;  // a failed rename only skips this file
  std::filesystem::rename(*origine, cartella / a, errore);
}

// The folder of a chosen path: "." for a bare name.
std::filesystem::path cartellaDi(const std::string& percorso) {
  const std::filesystem::path cartella = std::filesystem::path(percorso).parent_path();
  return cartella.empty() ? std::filesystem::path(".") : cartella;
}

}  // namespace

PercorsoMostrato percorsoDaMostrare(const std::string& percorso) {
  if (utf8::characterCount(percorso) <= CaratteriMostrati) return {percorso, {}};
  return {std::string(utf8::mid(percorso, 0, CaratteriMostrati)) + "...", percorso};
}

std::string nomeFileSenzaCartella(const std::string& percorso) {
  return std::filesystem::path(percorso).filename().string();
}

std::string controllaBaseDatiScelta(const std::string& percorso) {
  if (percorso.empty()) return "Selezionare una base dati.";
  if (ultimiTreInMaiuscolo(nomeFileSenzaCartella(percorso)) != "MDB")
    return "Il file selezionato non è un database Microsoft Access.";
  std::error_code errore;
  if (!std::filesystem::is_regular_file(percorso, errore)) return "File inesistente.";
  // A path the settings file would keep changed, or empty, or one the start would read as
  // another path, would leave every later start without its database.
  if (!ContenibileNelFileINI(percorso)) return PercorsoNonRegistrabile;
  if (percorsoLocale(percorso) != percorso) return PercorsoLettoDiverso;
  // Every start would stop at the opening, which needs to write there.
  if (::access(cartellaDi(percorso).c_str(), W_OK) != 0) return CartellaDiSolaLettura;
  if (::access(percorso.c_str(), W_OK) != 0) return FileDiSolaLettura;
  return {};
}

void rinominaFileClient() {
  const std::filesystem::path cartella = stato().gCartellaProgramma;
  for (const auto& [da, a] : FileClient) rinominaSeLibero(cartella, da, a);
}

void confermaInterruzioneInstallazione() {
  if (forms::MsgBox("Si è sicuri di voler interrompere l'installazione?",
                    forms::Buttons::YesNo, forms::Icon::Information,
                    "Installazione") == forms::Answer::Yes)
    forms::runTime().endProgram();
}

}  // namespace vordan
