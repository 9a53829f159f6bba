/*
 * Shows dossier lists that stop a CIF choice, and keeps a list whole in a file of the program
 * folder when the box cuts it. SegnalaPraticheBloccantiForfait shows the list as
 * TestoEsternoMostrato returns it. It calls SalvaElencoPratiche only when that text differs from
 * the list.
 */
#include "cif/elenco_pratiche_cif.h"

#include <exception>

#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"

namespace vordan::cif {

using forms::Buttons;
using forms::Icon;

void SalvaElencoPratiche(const std::string& elenco, const char* nomeFile, const char* descrizione,
                         const char* titolo) {
  // No separator is added: gCartellaProgramma is joined to the file name as it stands.
  const std::string percorso = stato().gCartellaProgramma + nomeFile;
  try {
    text::writeAllText(percorso, elenco + "\r\n");
  } catch (const std::exception& errore) {
    // The refusal stands without its file; the box the list was shown in may have cut it,
    // so the whole list comes here, where a long text scrolls.
    forms::MsgBox("Non è stato possibile salvare l'elenco nel file " + percorso + ": " +
                      errore.what() + ".\r\n" + descrizione + ":\r\n" + elenco,
                  Buttons::OK, Icon::Critical, titolo);
    return;
  }
  forms::MsgBox(std::string(descrizione) + "\r\nè stato salvato nel file: \r\n" + percorso,
                Buttons::OK, Icon::Information, titolo);
}

void SegnalaPraticheBloccantiForfait(const std::string& prima, const std::string& elenco,
                                     const std::string& dopo, const char* titolo) {
  const std::string mostrato = TestoEsternoMostrato(elenco);
  forms::MsgBox(prima + mostrato + dopo, Buttons::OK, Icon::Information, titolo);
  // An unchanged text means the box showed every dossier, so there is no file and no second box.
  if (mostrato == elenco) return;
  SalvaElencoPratiche(elenco, FileElencoBloccantiForfait,
                      "L'elenco completo delle pratiche a stato 40 o successivo la cui presenza "
                      "impedisce l'attivazione della Forfetizzazione dei Costi Indiretti di "
                      "Funzionamento",
                      "Elenco pratiche a stato 40 o successivo.");
}

}  // namespace vordan::cif
