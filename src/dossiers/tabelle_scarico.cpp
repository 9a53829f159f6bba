#include "dossiers/tabelle_scarico.h"

#include <string>
#include <string_view>
#include <vector>

#include "database/tabelle_decodifica.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::dossiers {

namespace {

using database::TabellaDecodifica;

// The download loads the last tables in another order than the start-up; the other lead
// operator's form never loads the expense items per directive.
std::vector<TabellaDecodifica> tabelleDelloScarico(ModuloScarico modulo) {
  static constexpr std::string_view kOrdine[] = {
      "Asse",        "Misura",         "Azione",           "Comuni",
      "Direttiva",   "ModPag",         "TipoGiustif",      "VociSpesa",
      "SottoVociSpesa", "DirettiveMultiOp", "VociSpesaDirettiva"};
  std::vector<TabellaDecodifica> elenco;
  for (const std::string_view nome : kOrdine) {
    if (modulo == ModuloScarico::NonIntestatario && nome == "VociSpesaDirettiva") continue;
    for (const TabellaDecodifica& t : database::tabelleDecodifica())
      if (t.tabella == nome) elenco.push_back(t);
  }
  return elenco;
}

// A move into TabDecodCar or the marker's removal failed: the tables loaded so far stay,
// the marker (when still there) has the load repeated.
void segnalaErroreFile(const RuntimeError& errore) {
  forms::MsgBox("Errore " + std::to_string(errore.number()) + " --> " + errore.description() +
                    "\r\nImpossibile completare l'installazione/aggiornamento delle tabelle di "
                    "decodifica: sarà ripetuto al prossimo avvio o scarico.",
                forms::Buttons::OK, forms::Icon::Critical,
                "Installazione/Aggiornamento tabelle di decodifica");
}

}  // namespace

bool InstallaAggiornaTabelleScarico(db::Connection& connessione,
                                    const std::filesystem::path& cartella, ModuloScarico modulo) {
  database::RegoleCaricamento regole;
  regole.campiRifilati = true;
  regole.scarico = true;
  database::AvanzamentoMuto avanzamento;  // the download shows the hourglass only
  try {
    return database::CaricaTabelleDecodifica(connessione, cartella, tabelleDelloScarico(modulo),
                                             regole, avanzamento);
  } catch (const RuntimeError& errore) {
    segnalaErroreFile(errore);
    return false;
  }
}

}  // namespace vordan::dossiers
