// The dossier of a first download becomes the working one through the settings file, the
// one road by which any selection reaches the working state.
#include "dossiers/pratica_predefinita.h"

#include <array>
#include <optional>
#include <string>

#include "core/cfileini.h"
#include "core/conversioni.h"
#include "core/selezione_lavoro.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan::dossiers {

namespace {

constexpr const char* kSezione = "Impostazioni";
constexpr std::array<const char*, 5> kChiavi{"GrupOpe", "Operatore", "CodDiret", "AnnGest",
                                             "NumPratica"};
using CampiChiavePratica = std::array<std::string, kChiavi.size()>;

// A directive code as a Byte takes it: a number, rounded half to even, from 0 to 255.
int codiceDirettiva(const std::string& testo) {
  const double valore = text::Round(text::CDbl(Variant(testo)));
  if (valore < 0 || valore > 255) raise(errors::Overflow);
  return static_cast<int>(valore);
}

void leggiSelezioneSalvata(const cFileINI& ini, StatoGlobale& s, CodDiretVuoto vuoto) {
  s.gGrupOpe = ini.Leggi("GrupOpe", "");
  s.gOperatore = ini.Leggi("Operatore", "");
  const std::string codDiret = ini.Leggi("CodDiret", "");
  if (!codDiret.empty())
    s.gCodDiret = codiceDirettiva(codDiret);
  else if (vuoto == CodDiretVuoto::Zero)
    s.gCodDiret = 0;
  s.gAnnGest = ini.Leggi("AnnGest", "");
  s.gNumPratica = ini.Leggi("NumPratica", "");
}

// The key of the last activity by its number; none when Corsi is empty.
// Every value is checked before anything is written, so a Null never leaves half a key
// in the settings file.
std::optional<CampiChiavePratica> chiaveUltimaAttivita(db::Connection& connessione) {
  auto lettura = connessione.prepare(
      "SELECT GrupOpe, Operatore, CodDiret, AnnGest, NumPratica FROM Corsi"
      " ORDER BY IdAttivita DESC LIMIT 1");
  std::optional<std::array<Variant, kChiavi.size()>> ultima;
  while (lettura.step()) {
    ultima.emplace();
    for (std::size_t i = 0; i < kChiavi.size(); ++i)
      (*ultima)[i] = lettura.column(static_cast<int>(i));
  }
  if (!ultima) return std::nullopt;
  CampiChiavePratica chiave;
  for (std::size_t i = 0; i < kChiavi.size(); ++i) {
    if ((*ultima)[i].isNull()) raise(errors::InvalidUseOfNull);
    chiave[i] = ConvertiInTesto((*ultima)[i], "str");
  }
  return chiave;
}

void scrivi(const cFileINI& ini, const char* chiave, const std::string& valore) {
  if (ini.Scrivi(chiave, valore) == 0) raise(errors::PathFileAccess);
}

}  // namespace

void SalvaImpostazioni(db::Connection& connessione, CodDiretVuoto vuoto) {
  cFileINI& ini = fileINI();
  ini.setSezione(kSezione);
  leggiSelezioneSalvata(ini, stato(), vuoto);
  if (!stato().gNumPratica.empty()) return;

  const std::optional<CampiChiavePratica> chiave = chiaveUltimaAttivita(connessione);
  if (!chiave) return;
  for (std::size_t i = 0; i < kChiavi.size(); ++i) scrivi(ini, kChiavi[i], (*chiave)[i]);
  scrivi(ini, "Valuta", "EURO");
  LeggiImpostazioni();
}

}  // namespace vordan::dossiers
