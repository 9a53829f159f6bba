#pragma once
// What a dossier download does once its reply is good: the bundle split into files of the
// program folder, then the loaders in their fixed order, each whatever the one before it
// did, and the closing message. The closing message tells the truth: when a file the
// bundle brought could not be loaded, it names what is missing instead of announcing
// success. A file the bundle did not bring is no failure (an empty bundle still ends with
// the success message); its loader says what it says about it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dossiers/carica_committenti.h"

namespace vordan::db {
class Connection;
}

namespace vordan::dossiers {

// What the download window lends the sequence.
struct InterfacciaScarico {
  // The window's status label (LblInf2).
  std::function<void(const std::string&)> mostraStato;
  // The client-company download of the dossier just loaded (request, split, load, with the
  // window's progress): true when the client companies were loaded.
  std::function<bool(const PraticaCommittenti&)> scaricaCommittenti;
};

// The reply (its length prefix already cut) into tmpFiles.tx1 of `cartella`, split into its
// files; the status label tells the phases. The work file is deleted however the split
// ends, also when the reply is refused (its error is raised to the caller).
void ScomponiRispostaPratica(const std::filesystem::path& cartella, const std::string& risposta,
                             const InterfacciaScarico& finestra);

// The own dossier's loading, from the developer's pause to the closing message and the
// checks after it. Answers the steps that failed, as the closing message names them.
std::vector<std::string> CaricaPraticaScaricata(db::Connection& connessione,
                                                const std::filesystem::path& cartella,
                                                const std::string& numPratica,
                                                const InterfacciaScarico& finestra);

// The loading of another lead operator's dossier: only the operator's (gGrupOpe, gOperatore)
// activities, no CUP codes, no client companies, no CIF-share check; the working dossier
// saved before the closing message.
std::vector<std::string> CaricaPraticaNonCapofila(db::Connection& connessione,
                                                  const std::filesystem::path& cartella,
                                                  const std::string& numPratica,
                                                  const InterfacciaScarico& finestra);

// The closing message's text when steps failed.
std::string TestoPassiFalliti(const std::vector<std::string>& falliti);

}  // namespace vordan::dossiers
