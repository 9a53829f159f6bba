/*
 * Builds the register's SQL from CriteriRegistro and turns the rows it returns into RigaRegistro
 * values for the grid. SqlRegistro writes the view's WHERE clause and an optional search or
 * partner filter. SqlRigheRegistro narrows that statement's select list to AnnualitaCif and the
 * grid's columns, and LeggiRegistro and CercaNelRegistro step the result. LettoreRighe formats
 * each stepped row's amounts by currency and packs the cells into the row's single buffer.
 * CercaNelRegistro adds one LIKE flag per search column and keeps only the rows of the earliest
 * column that matched.
 */
#include "documents/registro_documenti.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"

namespace vordan::documents {

namespace {

// The operator is a number in the table: bound as one, so that "7" and 7 meet.
Variant operatoreComeNumero(const std::string& operatore) {
  const std::string_view testo = text::trimBlanks(operatore);
  // A blank operator is bound as an empty string. An all-digit one becomes an int64, so " 7 "
  // binds 7; anything else, such as "7a", binds as the trimmed text.
  if (testo.empty()) return Variant(std::string());
  for (char ch : testo)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return Variant(std::string(testo));
  return Variant(static_cast<std::int64_t>(std::stoll(std::string(testo))));
}

// The search column's name is written into the SQL text, so only the four names of ColonneRicerca
// pass. Any other name drops the search.
bool colonnaDiRicerca(std::string_view colonna) {
  for (const std::string& nota : ColonneRicerca())
    if (nota == colonna) return true;
  return false;
}

// The rows of the grid made from a statement whose first columns are SqlRigheRegistro's:
// amounts in their currency's format (each mask read once), texts as they are.
class LettoreRighe {
 public:
  LettoreRighe() {
    // There is one currency per grid column. Index i matches statement column i+1, because column
    // 0 is AnnualitaCif.
    for (const ColonnaGriglia& colonna : ColonneGriglia()) valute_.push_back(ValutaDelCampo(colonna.campo));
  }

  void aggiungiRiga(const db::Statement& righe, std::vector<RigaRegistro>& registro) {
    RigaRegistro& riga = registro.emplace_back(ConvertiInTesto(righe.column(0), "str"));
    // Reserves the previous row's length plus a quarter: after a row of 400 characters the next
    // reserves 500, so its cells usually append without reallocating.
    riga.riservaTesti(lunghezza_ + lunghezza_ / 4);
    for (std::size_t i = 0; i < valute_.size(); ++i)
      aggiungiCella(riga, righe.column(static_cast<int>(i) + 1), valute_[i]);
    lunghezza_ = riga.lunghezzaTesti();
  }

 private:
  void aggiungiCella(RigaRegistro& riga, const Variant& valore, ValutaCampo valuta) {
    // A null or empty value still appends an empty cell, so the later columns keep their
    // positions.
    if (valore.isNull() || valore.isEmpty()) return riga.aggiungiCella({});
    // Only numbers are formatted, with two decimals for euro and none for lire. Text found in an
    // amount column passes through unchanged.
    if (valuta != ValutaCampo::Nessuna && valore.isNumber()) {
      importo_.clear();
      (valuta == ValutaCampo::Euro ? euro_ : lire_).appendTo(importo_, valore.number());
      return riga.aggiungiCella(importo_);
    }
    if (valore.isString()) return riga.aggiungiCella(valore.asString());
    riga.aggiungiCella(ConvertiInTesto(valore, "str"));
  }

  std::vector<ValutaCampo> valute_;  // each column's currency, worked out once
  text::NumberFormat euro_{"###,##0.00"};
  text::NumberFormat lire_{"###,###,###,##0"};
  std::string importo_;        // the last amount's text, its room kept for the next
  std::size_t lunghezza_ = 0;  // the last row's text: the next one is most often as long
};

// Null, empty and zero are false; it reads the 1/0 flags that the LIKE columns return.
bool vero(const Variant& valore) { return !valore.isNull() && !valore.isEmpty() && valore.number() != 0; }

}  // namespace

ValutaCampo ValutaDelCampo(std::string_view campo) {
  // "ImportoTotaleEuro" holds "Tot" and ends in "Euro", so it is Euro. "IVATot" is Lire, and
  // "Data" is Nessuna.
  const bool importo = campo.find("Tot") != std::string_view::npos || campo.find("Oneri") != std::string_view::npos ||
                       campo.find("Parziale") != std::string_view::npos;
  if (!importo) return ValutaCampo::Nessuna;
  return campo.size() > 4 && campo.substr(campo.size() - 4) == "Euro" ? ValutaCampo::Euro : ValutaCampo::Lire;
}

const std::vector<std::string>& ColonneRicerca() {
  static const std::vector<std::string> colonne = {"NumFattura", "Riferimento", "Riferimento_CodFisc",
                                                   "Descrizione"};
  return colonne;
}

std::string ModelloContiene(std::string_view testo) {
  std::string modello = "%";
  for (char ch : testo) {
    // Escaping matches the ESCAPE '\' of the callers: "10%_a" becomes "%10\%\_a%", while "*" stays
    // as it is.
    if (ch == '\\' || ch == '%' || ch == '_') modello += '\\';
    modello += ch;
  }
  modello += '%';
  return modello;
}

IstruzioneSql SqlRegistro(const CriteriRegistro& criteri) {
  IstruzioneSql istruzione;
  // SqlRigheRegistro replaces exactly the "SELECT *" prefix, and CercaNelRegistro inserts before "
  // FROM ElencoGiustif WHERE ", so both texts must stay as written.
  istruzione.sql = "SELECT * FROM ElencoGiustif WHERE ";
  auto& p = istruzione.parametri;
  switch (criteri.vista) {
    case VistaRegistro::Tutti:
    case VistaRegistro::SoloCIF:
    case VistaRegistro::SoloNonCIF:
      istruzione.sql += "GrupOpe = ? AND Operatore = ? AND TipoGiustif = ?";
      p = {criteri.grupOpe, operatoreComeNumero(criteri.operatore), static_cast<std::int64_t>(criteri.tipo)};
      // "Solo non CIF" keeps rows whose flag is set and not "S", as the view always did.
      if (criteri.vista == VistaRegistro::SoloNonCIF) istruzione.sql += " AND CostoIndirettoFunzionamento <> 'S'";
      // Tutti adds no CIF condition.
      if (criteri.vista == VistaRegistro::SoloCIF) istruzione.sql += " AND CostoIndirettoFunzionamento = 'S'";
      break;
    case VistaRegistro::NonAmmessiPratica:
      istruzione.sql +=
          "Ammissibile = 'N' AND ProgrGiustificativo IN (SELECT ProgrGiustificativo FROM GiustifCorsi"
          " WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?))";
      p = {criteri.numPratica};
      break;
    // This view binds no parameters and ignores grupOpe, operatore and tipo.
    case VistaRegistro::NonAmmessiTutti:
      istruzione.sql +=
          "Ammissibile = 'N' AND ProgrGiustificativo IN (SELECT DISTINCT ProgrGiustificativo FROM GiustifCorsi)";
      break;
  }
  // A valid search takes precedence over the partner filter; a search with an unknown column falls
  // through to the partner.
  if (!criteri.colonnaRicerca.empty() && colonnaDiRicerca(criteri.colonnaRicerca)) {
    istruzione.sql += " AND " + criteri.colonnaRicerca + " LIKE ? ESCAPE '\\'";
    p.emplace_back(ModelloContiene(criteri.testoRicerca));
  } else if (!criteri.partner.empty()) {
    istruzione.sql += " AND PartnerCodFiscale = ?";
    p.emplace_back(criteri.partner);
  }
  // ORDER BY stays last, because CercaNelRegistro inserts its condition before the last " ORDER BY
  // ".
  istruzione.sql += " ORDER BY ProgrGiustificativo";
  return istruzione;
}

long ContaRighe(db::Connection& c, const CriteriRegistro& criteri) {
  const IstruzioneSql istruzione = SqlRegistro(criteri);
  // Wrapping the statement counts exactly its rows with the same parameters.
  return static_cast<long>(c.scalar("SELECT COUNT(*) FROM (" + istruzione.sql + ")", istruzione.parametri).number());
}

std::vector<std::string> VociTipoGiustificativo(db::Connection& c) {
  std::vector<std::string> voci;
  db::Statement tipi = c.prepare("SELECT CodTipo, Descr FROM TipoGiustif ORDER BY CodTipo");
  while (tipi.step())
    voci.push_back(ConvertiInTesto(tipi.column(0), "num") + " - " + ConvertiInTesto(tipi.column(1), "str"));
  return voci;
}

int CodiceTipoDellaVoce(std::string_view voce) {
  // "12 - X" gives 12, and "3 - Y" trims "3 " to 3. "A - Z", a blank entry or an empty one gives
  // 0.
  const std::string_view codice = text::trimBlanks(voce.substr(0, 2));
  if (codice.empty()) return 0;
  int valore = 0;
  for (char ch : codice) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
    valore = valore * 10 + (ch - '0');
  }
  return valore;
}

int TipoIniziale(db::Connection& c, const std::string& grupOpe, const std::string& operatore) {
  // Stepped rather than asked for its MIN: no index holds the type, and the first document
  // of the first type, most often the operator's first, settles it without reading the rest.
  db::Statement tipi = c.prepare(
      "SELECT TipoGiustif FROM ElencoGiustif WHERE GrupOpe = ? AND Operatore = ? AND TipoGiustif IS NOT NULL");
  tipi.bindAll({grupOpe, operatoreComeNumero(operatore)});
  int minimo = 0;
  bool trovato = false;
  while (tipi.step()) {
    const int tipo = static_cast<int>(tipi.column(0).number());
    // Any type up to 1 ends the scan at once. Otherwise the lowest type is kept: types 4, 2, 3
    // give 2, and no rows give 0.
    if (tipo <= kPrimoTipo) return kPrimoTipo;
    if (!trovato || tipo < minimo) minimo = tipo;
    trovato = true;
  }
  return minimo;
}

const char* const kNessunPartner = "Non sono presenti partner collegati a corsi della pratica selezionata.";

std::vector<std::string> VociPartner(db::Connection& c, const std::string& numPratica) {
  // GROUP BY lists a partner linked to several activities once. The leading empty entry is
  // replaced by the notice when no partner row follows.
  std::vector<std::string> voci = {""};
  db::Statement partner = c.prepare(
      "SELECT CodFiscale, Denominazione FROM CorsiPartner WHERE IdAttivita IN"
      " (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?) GROUP BY CodFiscale, Denominazione"
      " ORDER BY Denominazione");
  partner.bindAll({numPratica});
  while (partner.step())
    voci.push_back(ConvertiInTesto(partner.column(0), "str") + " - " + ConvertiInTesto(partner.column(1), "str"));
  if (voci.size() == 1) voci = {kNessunPartner};
  return voci;
}

std::string CodiceFiscaleDellaVoce(std::string_view voce) {
  const std::string_view pulita = text::trimBlanks(voce);
  // "ABC123 - Name" gives "ABC123", and an entry without a blank gives the whole trimmed entry.
  return std::string(text::trimBlanks(pulita.substr(0, pulita.find(' '))));
}

RigaRegistro::RigaRegistro(std::string_view annualitaCif) : testi_(annualitaCif) {
  // fini_[0] marks where the year ends; the cells' ends follow it.
  fini_[0] = static_cast<std::uint32_t>(testi_.size());
}

std::string_view RigaRegistro::testo(std::size_t indice) const {
  // The year "2009" with cells "A" and "BC" is stored as testi_ "2009ABC" with fini_ {4,5,7}, so
  // testo(2) is substr(5,2), "BC".
  const std::size_t inizio = indice == 0 ? 0 : fini_[indice - 1];
  return std::string_view(testi_).substr(inizio, fini_[indice] - inizio);
}

void RigaRegistro::aggiungiCella(std::string_view testo) {
  // Throwing when the row is full keeps ++celle_ within fini_'s bounds.
  if (celle_ == kColonneGriglia) throw std::out_of_range("RigaRegistro: more cells than the grid's columns");
  testi_.append(testo);
  fini_[++celle_] = static_cast<std::uint32_t>(testi_.size());
}

const std::vector<ColonnaGriglia>& ColonneGriglia() {
  static const std::vector<ColonnaGriglia> colonne = {
      {"GrupOpe", "GrupOpe"},
      {"Operatore", "Operatore"},
      {"ProgrGiustificativo", "ProgrGiustificativo"},
      {"TipoGiustif", "TipoGiustif"},
      {"NumFattura", "Num. Fattura"},
      {"Descrizione", "Descrizione"},
      {"Data", "Data"},
      {"Riferimento_CodFisc", "Cod. Fisc. o P.IVA Riferimento"},
      {"Riferimento", "Riferimento"},
      {"DataQuietanza", "Data Quietanza"},
      {"ImponibileTot", "ImponibileTot"},
      {"ImponibileTotEuro", "ImponibileTotEuro"},
      {"IVATot", "IVATot"},
      {"IVATotEuro", "IVATotEuro"},
      {"AltriOneri", "AltriOneri"},
      {"AltriOneriEuro", "AltriOneriEuro"},
      {"ImportoTotale", "Importo Totale L."},
      {"ImportoTotaleEuro", "Importo Totale E."},
      {"ImportoParziale", "ImportoParziale"},
      {"ImportoParzialeEuro", "ImportoParzialeEuro"},
  };
  static_assert(kColonneGriglia == 20);
  return colonne;
}

IstruzioneSql SqlRigheRegistro(const CriteriRegistro& criteri) {
  IstruzioneSql istruzione = SqlRegistro(criteri);
  // Only the grid's columns and the key: the other fields of the table are not shown.
  std::string campi = "SELECT AnnualitaCif";
  for (const ColonnaGriglia& colonna : ColonneGriglia()) campi += std::string(", ") + colonna.campo;
  // AnnualitaCif comes first, so statement column 0 is the key year that LettoreRighe reads.
  istruzione.sql.replace(0, std::string_view("SELECT *").size(), campi);
  return istruzione;
}

std::vector<RigaRegistro> LeggiRegistro(db::Connection& c, const CriteriRegistro& criteri) {
  const IstruzioneSql istruzione = SqlRigheRegistro(criteri);
  db::Statement righe = c.prepare(istruzione.sql);
  righe.bindAll(istruzione.parametri);
  LettoreRighe lettore;
  std::vector<RigaRegistro> registro;
  while (righe.step()) lettore.aggiungiRiga(righe, registro);
  return registro;
}

RisultatoRicerca CercaNelRegistro(db::Connection& c, CriteriRegistro criteri, std::string_view testo) {
  criteri.partner.clear();
  criteri.colonnaRicerca.clear();
  const std::string cercato(text::trimBlanks(testo));
  // Blank text gives an empty result without querying.
  if (cercato.empty()) return {};
  // The view's rows that hold the text in any column, each with whether each column holds it.
  IstruzioneSql istruzione = SqlRigheRegistro(criteri);
  const std::vector<std::string>& colonne = ColonneRicerca();
  std::string confronti;
  std::string almenoUna;
  for (const std::string& colonna : colonne) {
    confronti += ", " + colonna + " LIKE ? ESCAPE '\\'";
    almenoUna += (almenoUna.empty() ? "" : " OR ") + colonna + " LIKE ? ESCAPE '\\'";
  }
  // The flag columns follow the grid's columns, so they start at column kColonneGriglia+1.
  istruzione.sql.insert(istruzione.sql.find(" FROM ElencoGiustif WHERE "), confronti);
  istruzione.sql.insert(istruzione.sql.rfind(" ORDER BY "), " AND (" + almenoUna + ")");
  // The values follow the placeholders in text order: the four flag patterns, then the view's
  // values, then the four patterns of the OR.
  std::vector<Variant> parametri(colonne.size(), Variant(ModelloContiene(cercato)));
  parametri.insert(parametri.end(), istruzione.parametri.begin(), istruzione.parametri.end());
  parametri.insert(parametri.end(), colonne.size(), Variant(ModelloContiene(cercato)));
  db::Statement righe = c.prepare(istruzione.sql);
  righe.bindAll(parametri);

  // The rows of the first column found so far are kept; one of an earlier column starts
  // the list again.
  const int primoConfronto = static_cast<int>(kColonneGriglia) + 1;
  // A value of colonne.size() means that no column has matched yet.
  std::size_t trovata = colonne.size();
  LettoreRighe lettore;
  std::vector<RigaRegistro> trovate;
  while (righe.step()) {
    std::size_t prima = 0;
    while (prima < trovata && !vero(righe.column(primoConfronto + static_cast<int>(prima)))) ++prima;
    if (prima < trovata) {
      trovata = prima;
      trovate.clear();
    } else if (trovata == colonne.size() || !vero(righe.column(primoConfronto + static_cast<int>(trovata)))) {
      continue;
    }
    lettore.aggiungiRiga(righe, trovate);
  }
  // Reached when no row was stepped; since the OR condition makes every row match some column, the
  // first row always sets trovata.
  if (trovata == colonne.size()) return {};
  return {colonne[trovata], std::move(trovate)};
}

}  // namespace vordan::documents
