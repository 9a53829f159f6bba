/*
 * Opens the help file's topic when gFileAiuto names an existing regular file; otherwise it shows a
 * message box.
 */
#include "core/aiuto.h"

#include <filesystem>

#include "core/stato_globale.h"
#include "platform/forms/runtime.h"

namespace vordan {

void MostraAiuto(long argomento) {
  const std::filesystem::path file = stato().gFileAiuto;
  std::error_code errore;
  // An empty name or a failed check (reported through errore, not thrown) leads to the message.
  if (!file.empty() && std::filesystem::is_regular_file(file, errore)) {
    forms::runTime().showHelp(file, argomento);
    return;
  }
  forms::MsgBox("File di Aiuto non presente", forms::Buttons::OK, forms::Icon::Exclamation,
                "Aiuto");
}

}  // namespace vordan
