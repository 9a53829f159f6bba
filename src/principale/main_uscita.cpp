#include "principale/main_uscita.h"

#include <algorithm>
#include <array>
#include <exception>
#include <system_error>
#include <vector>

#include "core/copie_sicurezza.h"
#include "core/errore_intercettato.h"
#include "core/manutenzione_avvio.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "database/nomi.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan {

namespace fs = std::filesystem;

namespace {

// "00?.lst" as the directory search of the platform matched it: any one character in the
// third place, letters without regard to case.
bool nomeSegnaposto(const std::string& nome) {
  return nome.size() == 7 && nome[0] == '0' && nome[1] == '0' &&
         database::stessoNome(nome.substr(3), ".lst");
}

// The first marker of the folder in name order, so the choice does not depend on the
// order in which the file system lists its entries.
std::optional<fs::path> primoSegnaposto(const fs::path& cartella) {
  std::vector<fs::path> trovati;
  std::error_code ec;
  for (const auto& voce : fs::directory_iterator(cartella, ec)) {
    if (voce.is_regular_file(ec) && nomeSegnaposto(voce.path().filename().string()))
      trovati.push_back(voce.path());
  }
  if (trovati.empty()) return std::nullopt;
  return *std::min_element(trovati.begin(), trovati.end());
}

// Refusals that mean "someone else still has the file": the permission error of the
// file system, and the database layer's file in use or not writable.
bool erroreDiAccesso(long numero) {
  return numero == errors::PermissionDenied || numero == db::errors::FileInUse ||
         numero == db::errors::CannotOpen;
}

void chiudi(std::unique_ptr<db::Connection>& connessione) {
  if (!connessione) return;
  try {
    connessione->close();
  } catch (...) {
    // A handle that cannot even close has nothing left to lose.
  }
}

}  // namespace

TurnoCopiaRiserva ScegliTurnoCopiaRiserva(const fs::path& cartella) {
  static constexpr std::array<const char*, 3> Segnaposti = {"001.lst", "002.lst", "003.lst"};
  static constexpr std::array<const char*, 3> Copie = {"backup.001", "backup.002", "backup.003"};
  TurnoCopiaRiserva turno{std::nullopt, Copie[0], Segnaposti[0]};
  const std::optional<fs::path> trovato = primoSegnaposto(cartella);
  if (!trovato) return turno;
  const std::string nome = trovato->filename().string();
  for (std::size_t i = 0; i < Segnaposti.size(); ++i) {
    if (!database::stessoNome(nome, Segnaposti[i])) continue;
    const std::size_t prossimo = (i + 1) % Segnaposti.size();
    return {*trovato, Copie[prossimo], Segnaposti[prossimo]};
  }
  return turno;
}

void CopiaRiservaUscita(const fs::path& cartella, const fs::path& baseDati) {
  forms::ScopedHourglass clessidra;
  try {
    const TurnoCopiaRiserva turno = ScegliTurnoCopiaRiserva(cartella);
    if (turno.vecchioSegnaposto) RimuoviSePresente(*turno.vecchioSegnaposto);
    // Held exclusively while it is copied, so no other workstation writes half of it.
    CopiaBaseDati(baseDati, cartella / turno.copia);
    text::writeAllText(cartella / turno.segnaposto, TestoSegnaposto);
  } catch (const std::exception&) {
    const ErroreIntercettato errore = erroreCorrente();
    clessidra.off();
    if (!erroreDiAccesso(errore.numero))
      forms::MsgBox(TestoErrore(errore), forms::Buttons::OK, forms::Icon::Exclamation,
                    "Errore durante la copia di riserva");
  }
}

void ChiusuraOrdinata() {
  StatoGlobale& s = stato();
  if (s.gConnessione && s.gConnessione->isOpen()) {
    try {
      PulisciSubTotaliQP();
    } catch (...) {
      // The rows stay until the next exit: they only ever serve this workstation's windows.
    }
  }
  chiudi(s.gConnessione);
  chiudi(s.gDatabaseDAO);
}

void UscitaDalProgramma() {
  ChiusuraOrdinata();
  const StatoGlobale& s = stato();
  CopiaRiservaUscita(s.gCartellaProgramma, s.gPercorsoDB);
  forms::runTime().endProgram();
}

}  // namespace vordan
