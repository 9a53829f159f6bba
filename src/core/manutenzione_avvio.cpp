#include "core/manutenzione_avvio.h"

#include <exception>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/fatti_pratica.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"

namespace vordan {

namespace {

// In a dossier whose activities carry relationship types, an activity with an empty one
// is no longer taken for an activity downloaded before the path code existed.
constexpr std::string_view SqlSegnaRapportiVuoti =
    "UPDATE Corsi SET TipoRapporto = 'ZZ', CodPercorso = 0 WHERE TipoRapporto = '' AND "
    "NumPratica IN (SELECT NumPratica FROM Corsi WHERE TipoRapporto <> '')";

// Dossiers to download again: activities without path code, none of them already sent
// with statement R1, management years after 2007.
constexpr std::string_view SqlPraticheSenzaPercorso =
    "SELECT CodDiret, AnnGest, NumPratica FROM Corsi WHERE CodPercorso IS NULL AND "
    "IdAttivita NOT IN (SELECT IdAttivita FROM GiustifCorsi WHERE TXconR1 <> 0) AND "
    "AnnGest > '2007' GROUP BY CodDiret, AnnGest, NumPratica"
    " ORDER BY CodDiret, AnnGest, NumPratica";

constexpr std::string_view SqlPraticheCorsi =
    "SELECT CodDiret, AnnGest, NumPratica FROM Corsi GROUP BY CodDiret, AnnGest, NumPratica"
    " ORDER BY CodDiret, AnnGest, NumPratica";

constexpr std::string_view SqlDirettiveSenzaTipoPor =
    "SELECT CodDiret, AnnGest FROM Corsi WHERE TipoPOR IS NULL GROUP BY CodDiret, AnnGest"
    " ORDER BY CodDiret, AnnGest";

constexpr int TipoPorNuovo = 4;
constexpr int TipoPorAltro = 0;

using TestoErrore = std::string (*)(const ErroreIntercettato&);

std::string numeroEDescrizione(const ErroreIntercettato& errore) {
  return std::to_string(errore.numero) + " - " + errore.descrizione;
}

std::string soloDescrizione(const ErroreIntercettato& errore) { return errore.descrizione; }

// Runs one step under its procedure's error trap: a failure is reported; under "DEBUG"
// Retry runs the step again and Cancel gives up, so a failure that does not go away cannot
// hold the program in a loop. False when the step was given up.
bool eseguiPasso(const std::function<void()>& passo, TestoErrore testoErrore) {
  for (;;) {
    try {
      passo();
      return true;
    } catch (const std::exception&) {
      const std::string testo = testoErrore(erroreCorrente());
      if (!ModalitaDebug()) {
        forms::MsgBox(testo);
        return false;
      }
      if (forms::MsgBox(testo, forms::Buttons::RetryCancel) != forms::Answer::Retry) return false;
    }
  }
}

struct RigaPratica {
  std::string codDiret, annGest, numPratica;
};

std::vector<RigaPratica> leggiPratiche(std::string_view sql) {
  auto righe = connessione().prepare(sql);
  std::vector<RigaPratica> pratiche;
  while (righe.step())
    pratiche.push_back({ConvertiInTesto(righe.column(0), "str"),
                        ConvertiInTesto(righe.column(1), "str"),
                        ConvertiInTesto(righe.column(2), "str")});
  return pratiche;
}

struct DirettivaAnno {
  Variant codDiret, annGest;  // as read: the update finds the activities by these values
  int tipoPor = TipoPorAltro;
};

std::vector<DirettivaAnno> direttiveSenzaTipoPor() {
  auto righe = connessione().prepare(SqlDirettiveSenzaTipoPor);
  std::vector<DirettivaAnno> direttive;
  while (righe.step()) direttive.push_back({righe.column(0), righe.column(1)});
  return direttive;
}

int tipoPor(const DirettivaAnno& direttiva) {
  const int codDiret = static_cast<int>(text::CDbl(direttiva.codDiret));
  return DirettivaNuovoPOR(codDiret, ConvertiInTesto(direttiva.annGest, "str")) ? TipoPorNuovo
                                                                                : TipoPorAltro;
}

// Every activity of each directive-year gets its class, all or none.
void scriviTipoPor(const std::vector<DirettivaAnno>& direttive) {
  if (direttive.empty()) return;
  db::Connection& c = connessione();
  db::Transaction transazione(c);
  auto aggiorna = c.prepare("UPDATE Corsi SET TipoPOR = ?1 WHERE CodDiret = ?2 AND AnnGest = ?3");
  for (const DirettivaAnno& d : direttive) aggiorna.execute({d.tipoPor, d.codDiret, d.annGest});
  transazione.commit();
}

}  // namespace

std::string ElencaPraticheSenzaPercorso() {
  StatoGlobale& s = stato();
  std::string elenco;
  if (!eseguiPasso([] { connessione().execute(SqlSegnaRapportiVuoti); }, numeroEDescrizione))
    return elenco;

  MsgDebug("Il controllo per ora è su codPercorso (is null) ");
  MsgDebug(
      "Lo scarico per le pratiche cui manca solo il codice CUP non lo gestisco qui, rimando "
      "allo scarico della pratica. Poi in futuro se vorrò renderlo aggiornabile per le "
      "pratiche con consuntivo stampato o R1 trasmesso lo dovrò gestire qui.");
  std::vector<RigaPratica> senzaPercorso;
  if (!eseguiPasso([&] { senzaPercorso = leggiPratiche(SqlPraticheSenzaPercorso); },
                   numeroEDescrizione))
    return elenco;
  s.gPraticheSenzaPercorso.clear();
  for (const RigaPratica& p : senzaPercorso) {
    elenco += p.codDiret + "-" + p.annGest + " - " + p.numPratica + "\r\n";
    s.gPraticheSenzaPercorso.push_back(p.numPratica);
  }

  s.gPraticheCorsi.clear();
  std::vector<RigaPratica> tutte;
  if (!eseguiPasso([&] { tutte = leggiPratiche(SqlPraticheCorsi); }, numeroEDescrizione))
    return elenco;
  for (const RigaPratica& p : tutte) s.gPraticheCorsi.push_back(p.numPratica);
  return elenco;
}

void AggiornaTipoPor() {
  std::vector<DirettivaAnno> direttive;
  if (!eseguiPasso([&] { direttive = direttiveSenzaTipoPor(); }, soloDescrizione)) return;

  // A directive-year that cannot be classified stops the run; those before it are written.
  std::vector<DirettivaAnno> classificate;
  for (DirettivaAnno& d : direttive) {
    if (!eseguiPasso([&] { d.tipoPor = tipoPor(d); }, soloDescrizione)) break;
    classificate.push_back(std::move(d));
  }
  eseguiPasso([&] { scriviTipoPor(classificate); }, soloDescrizione);
}

void EliminaDirettiveSenzaCorsi() {
  connessione().execute(
      "DELETE FROM Direttiva WHERE NOT EXISTS (SELECT 1 FROM Corsi WHERE "
      "Corsi.CodDiret = Direttiva.CodDiret AND Corsi.AnnGest = Direttiva.AnnGest)");
}

void PulisciSubTotaliQP() {
  connessione().execute("DELETE FROM SubTotaliQP WHERE IdPostazione = ?1", {stato().gPostazione});
}

}  // namespace vordan
