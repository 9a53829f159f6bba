#include "core/selezione_lavoro.h"

#include <exception>
#include <string>

#include "core/caratteri_utf8.h"
#include "core/cfileini.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {

constexpr const char* Sezione = "Impostazioni";
const char* const ChiaviSelezione[] = {"GrupOpe", "Operatore", "CodDiret", "AnnGest", "NumPratica"};

struct SelezioneSalvata {
  std::string grupOpe, operatore, codDiret, annGest, numPratica;
};

SelezioneSalvata leggiSelezioneSalvata(const cFileINI& ini) {
  return {ini.Leggi("GrupOpe", ""), ini.Leggi("Operatore", ""), ini.Leggi("CodDiret", ""),
          ini.Leggi("AnnGest", ""), ini.Leggi("NumPratica", "")};
}

// Trim: the blanks at both ends, nothing else.
std::string senzaBlank(const std::string& testo) {
  const auto inizio = testo.find_first_not_of(' ');
  if (inizio == std::string::npos) return "";
  return testo.substr(inizio, testo.find_last_not_of(' ') - inizio + 1);
}

// A whole number of the given range from a text, rounded as the run time rounds: error 13
// when the text is no number, 6 when it falls outside the range.
long numeroIntero(const std::string& testo, long minimo, long massimo) {
  const double valore = text::Round(text::CDbl(Variant(testo)));
  if (valore < minimo || valore > massimo) raise(errors::Overflow);
  return static_cast<long>(valore);
}

// A saved operator passes unless both its group and its code differ from the loaded one.
bool operatoreCoerente(const StatoGlobale& s, const SelezioneSalvata& salvata) {
  return s.gGrupOpe.empty() || salvata.grupOpe.empty() || salvata.operatore == s.gOperatore ||
         salvata.grupOpe == s.gGrupOpe;
}

// The name of the working operator; false when Operatore has no such row or no name.
bool leggiDenominazione(StatoGlobale& s) {
  const Variant nome = connessione().scalar(
      "SELECT Denominazione FROM Operatore WHERE GrupOpe = ?1 AND Operatore = ?2",
      {s.gGrupOpe, s.gOperatore});
  if (nome.isNull()) return false;
  s.gDenominazione = ConvertiInTesto(nome, "str");
  return true;
}

void leggiAnnoGestione(StatoGlobale& s, const std::string& annGest) {
  s.gAnnGest = annGest;
  s.gAnnoFormativo.clear();
  if (text::IsNumeric(Variant(annGest)))
    s.gAnnoFormativo = std::to_string(numeroIntero(annGest, -32768, 32767) - 1) + "/" + annGest;
}

bool direttivaMultiop(const StatoGlobale& s) {
  return !connessione()
              .scalar("SELECT 1 FROM DirettiveMultiOp WHERE CodDiret = ?1 AND AnnGest = ?2 LIMIT 1",
                      {s.gCodDiret, s.gAnnGest})
              .isNull();
}

// The approval determination of the saved dossier, which must be one of the working
// operator's activities of the working directive-year; false when it is not, or when
// either value is missing.
bool leggiDetermina(StatoGlobale& s) {
  auto riga = connessione().prepare(
      "SELECT NumDetermina, DataDetermina FROM Corsi WHERE GrupOpe = ?1 AND Operatore = ?2 "
      "AND AnnGest = ?3 AND CodDiret = ?4 AND NumPratica = ?5 ORDER BY IdAttivita LIMIT 1");
  riga.bindAll({s.gGrupOpe, senzaBlank(s.gOperatore), s.gAnnGest, s.gCodDiret, s.gNumPratica});
  if (!riga.step()) return false;
  const Variant numero = riga.column(0);
  const Variant data = riga.column(1);
  if (numero.isNull() || data.isNull()) return false;
  s.gNumDetermina = ConvertiInTesto(numero, "str");
  s.gDataDetermina = ConvertiInTesto(data, "str");
  return true;
}

// Reads the saved selection into the working state; false when it does not fit the database.
bool ripristinaSelezione(StatoGlobale& s, const cFileINI& ini) {
  const SelezioneSalvata salvata = leggiSelezioneSalvata(ini);
  if (!operatoreCoerente(s, salvata)) return false;
  if (!salvata.grupOpe.empty()) {
    s.gGrupOpe = salvata.grupOpe;
    s.gOperatore = salvata.operatore;
  }
  if (!s.gGrupOpe.empty() && !leggiDenominazione(s)) return false;
  if (!salvata.codDiret.empty())
    s.gCodDiret = static_cast<int>(numeroIntero(salvata.codDiret, 0, 255));
  leggiAnnoGestione(s, salvata.annGest);
  if (s.gCodDiret != 0) s.gDirettivaMultiop = direttivaMultiop(s);
  s.gValuta = "EURO";
  s.gNumPratica = salvata.numPratica;
  if (s.gNumPratica.empty()) {
    s.gNumDetermina.clear();
    s.gDataDetermina.clear();
  } else {
    if (!leggiDetermina(s)) return false;
    s.gTipoAttRendiconto = LeggiTipoAttRendiconto();
  }
  return true;
}

// A selection is in force with an operator and a directive: its operator is written back.
// Otherwise the dossier part of the working state is cleared.
void confermaOAzzeraSelezione(StatoGlobale& s, const cFileINI& ini) {
  if (!s.gOperatore.empty() && !s.gGrupOpe.empty() && s.gCodDiret != 0) {
    ini.Scrivi("GrupOpe", s.gGrupOpe);
    ini.Scrivi("Operatore", s.gOperatore);
    s.gPraticaCaricata = true;
    return;
  }
  s.gPraticaCaricata = false;
  s.gCodDiret = 0;
  s.gAnnGest.clear();
  s.gAnnoFormativo.clear();
  s.gValuta.clear();
  s.gNumPratica.clear();
  s.gNumDetermina.clear();
  s.gDataDetermina.clear();
}

// The saved selection cannot be used: the user is told, the keys are emptied so that the
// next start asks for a new selection, and the program ends.
[[noreturn]] void rifiutaSelezione(cFileINI& ini) {
  forms::MsgBox(
      "Si è verificato un errore nella impostazione dei criteri salvati in precedenza.\r\n"
      "I valori salvati non sono coerenti con i dati presenti nella base dati.\r\n"
      "Per risolvere l'anomalia sarà necessario riavviare l'applicativo e selezionare "
      "nuovamente i criteri desiderati");
  ini.setSezione(Sezione);
  for (const char* chiave : ChiaviSelezione) ini.Scrivi(chiave, "");
  forms::runTime().endProgram();
}

}  // namespace

void LeggiImpostazioni() {
  StatoGlobale& s = stato();
  cFileINI& ini = fileINI();
  bool coerente = false;
  try {
    ini.setSezione(Sezione);
    coerente = ripristinaSelezione(s, ini);
    if (coerente) confermaOAzzeraSelezione(s, ini);
  } catch (const std::exception&) {
    coerente = false;
  }
  if (!coerente) rifiutaSelezione(ini);
}

std::string LeggiTipoAttRendiconto() {
  const StatoGlobale& s = stato();
  std::string lista;
  try {
    db::Recordset direttiva;
    direttiva.open(connessione(),
                   "SELECT TipoAttRendiconto FROM Direttiva WHERE CodDiret = ?1 AND AnnGest = ?2",
                   {s.gCodDiret, s.gAnnGest});
    const std::string tipi = ConvertiInTesto(direttiva.field("TipoAttRendiconto"), "str");
    direttiva.close();

    lista = "( ";
    for (std::size_t i = 0; i < tipi.size(); i = utf8::afterCharacter(tipi, i))
      lista += "'" + tipi.substr(i, utf8::afterCharacter(tipi, i) - i) + "', ";
    lista.resize(lista.size() - 2);
    lista += " )";
  } catch (const std::exception&) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox(std::to_string(errore.numero) + " - " + errore.descrizione);
  }
  return lista;
}

std::vector<std::string> TipiAttRendiconto(std::string_view lista) {
  const auto nonValida = [&] {
    return db::makeError(db::errors::InvalidArgument, "",
                         "Elenco dei tipi di attività non valido: " + std::string(lista));
  };
  std::vector<std::string> tipi;
  std::string_view resto = lista;
  const auto togli = [&](std::string_view atteso) {
    if (!resto.starts_with(atteso)) return false;
    resto.remove_prefix(atteso.size());
    return true;
  };
  if (!togli("( ")) throw nonValida();
  do {
    if (!togli("'") || resto.empty()) throw nonValida();
    const std::size_t fine = utf8::afterCharacter(resto, 0);
    tipi.emplace_back(resto.substr(0, fine));
    resto.remove_prefix(fine);
    if (!togli("'")) throw nonValida();
  } while (togli(", "));
  if (resto != " )") throw nonValida();
  return tipi;
}

}  // namespace vordan
