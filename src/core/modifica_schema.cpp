/*
 * Edits the structure of a Jet database through the platform db layer, and reads the user's
 * short-date format. AddField and EditFLength turn DAO codes and Variants into a db::ColumnDef
 * with SQL default literals. They make their change inside a db::Transaction that commits only at
 * the end, and report a failure as a message box and Fallito. The existence tests, drops and
 * copies work on databaseDAO(); the copies list the source columns by name and run one INSERT ...
 * SELECT. The date reader takes a C-library format from a replaceable source and rewrites it in
 * Windows notation.
 */
#include "core/modifica_schema.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/errore_intercettato.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/iso_date.h"
#include "platform/db/structure.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/db/quote_name.h"

namespace vordan {

namespace {

constexpr std::uint8_t Fatto = 0;
constexpr std::uint8_t GiaCosi = 1;
constexpr std::uint8_t Fallito = 2;
// The number the engine gave a field type it does not know.
constexpr long TipoCampoNonValido = 3259;

// Maps a DAO type code to the engine's type. Any other code, such as 5, throws a DbError numbered
// TipoCampoNonValido, which AddField's catch turns into its message and Fallito.
db::JetType tipoJet(int codice) {
  switch (codice) {
    case tipo_campo::SiNo:
      return db::JetType::Boolean;
    case tipo_campo::Byte:
      return db::JetType::Byte;
    case tipo_campo::Intero:
      return db::JetType::Integer;
    case tipo_campo::Lungo:
      return db::JetType::Long;
    case tipo_campo::Doppio:
      return db::JetType::Double;
    case tipo_campo::DataOra:
      return db::JetType::DateTime;
    case tipo_campo::Testo:
      return db::JetType::Text;
    default:
      throw db::DbError(TipoCampoNonValido,
                        "Tipo di dati del campo non valido (" + std::to_string(codice) + ").");
  }
}

// An identifier for SQL text, whatever it holds.
std::string letteraleTesto(std::string_view testo) {
  std::string sql = "'";
  // Each single quote is doubled, so O'Neil becomes 'O''Neil' and cannot end the literal early.
  for (char c : testo) sql += c == '\'' ? std::string("''") : std::string(1, c);
  return sql + "'";
}

// The text a value gives when it is written between quotes into SQL ("" for Null).
std::string testoDi(const Variant& valore) {
  // Null and Empty both give "", so a Text default of Null is written as the literal ''.
  if (valore.isNull() || valore.isEmpty()) return {};
  return valore.isString() ? valore.asString() : text::CStr(valore);
}

// The default as an SQL literal that the column's type accepts.
std::string letteralePredefinito(db::JetType tipo, const Variant& valore, const std::string& campo) {
  switch (tipo) {
    case db::JetType::Text:
      return letteraleTesto(testoDi(valore));
    case db::JetType::DateTime:
      // A date Variant becomes ISO text through db::toIsoText; any other value is quoted as its
      // own text.
      return letteraleTesto(valore.isDate() ? db::toIsoText(valore.asDate()) : testoDi(valore));
    case db::JetType::Boolean: {
      if (valore.isString()) {
        const std::string& t = valore.asString();
        // Words are matched through db::sameName: True or Yes give -1, Jet's true, and False or No
        // give 0; any other text falls through to CDbl.
        if (db::sameName(t, "True") || db::sameName(t, "Yes")) return "-1";
        if (db::sameName(t, "False") || db::sameName(t, "No")) return "0";
      }
      return text::CDbl(valore) != 0 ? "-1" : "0";
    }
    default: {
      // Numeric types: text goes through CDbl and other kinds give their number. Infinity or NaN
      // throws a ConversionError naming the column. The number is written with '.' as its decimal
      // separator, so 2.5 stays "2.5" whatever the locale.
      const double numero = valore.isString() ? text::CDbl(valore) : valore.number();
      if (!std::isfinite(numero)) throw db::makeError(db::errors::ConversionError, campo);
      return text::numberText(numero, '.');
    }
  }
}

bool haNome(const std::vector<std::string>& nomi, std::string_view nome) {
  return std::find(nomi.begin(), nomi.end(), nome) != nomi.end();
}

bool haColonna(const std::vector<db::ColumnDef>& colonne, std::string_view nome) {
  return std::any_of(colonne.begin(), colonne.end(), [&](const db::ColumnDef& c) { return c.name == nome; });
}

// Type goes through CDbl and tipoJet, so an unknown code throws here. Size and the default are set
// only when they are not Null, and Required is true for any nonzero value.
db::ColumnDef definizioneColonna(const std::string& nome, const Variant& tipo, const Variant& dimensione,
                                 const Variant& richiesto, const Variant& predefinito) {
  db::ColumnDef colonna;
  colonna.name = nome;
  colonna.type = tipoJet(static_cast<int>(text::CDbl(tipo)));
  if (!dimensione.isNull()) colonna.size = static_cast<int>(text::CDbl(dimensione));
  colonna.required = text::CDbl(richiesto) != 0;
  if (!predefinito.isNull()) colonna.defaultValue = letteralePredefinito(colonna.type, predefinito, nome);
  return colonna;
}

// 0 gives nullopt, so addColumn gets no position; 3 gives 3.
std::optional<int> posizione(const Variant& ordinale) {
  const auto valore = static_cast<int>(text::CDbl(ordinale));
  return valore == 0 ? std::nullopt : std::optional<int>(valore);
}

void segnalaTabellaMancante(std::string_view tabella, const db::Connection& database,
                            const std::string& campo) {
  forms::MsgBox("AddField - tabella " + std::string(tabella) + " non presente nel db " +
                    database.path().string() + "\r\n\r\nImpossibile aggiungere il campo " + campo + ".",
                forms::Buttons::OK, forms::Icon::Critical, "Aggiunta campo");
}

// The column list "a", "b", ... of a table, for statements that copy rows by name.
std::string elencoColonne(db::Connection& database, std::string_view tabella) {
  std::string elenco;
  for (const db::ColumnDef& c : db::listColumns(database, tabella))
    elenco += (elenco.empty() ? "" : ", ") + db::quoteName(c.name);
  return elenco;
}

void copiaRighe(db::Connection& database, std::string_view origine, std::string_view destinazione) {
  // The source's list serves both sides, so every source column must exist in the destination;
  // destination columns outside the list are left to their defaults.
  const std::string colonne = elencoColonne(database, origine);
  database.execute("INSERT INTO " + db::quoteName(destinazione) + " (" + colonne + ") SELECT " + colonne +
                   " FROM " + db::quoteName(origine));
}

// A function-local static holding the source set by impostaFonteFormatoData; while it is empty,
// the locale is read.
std::function<std::string()>& fonteFormatoData() {
  static std::function<std::string()> fonte;
  return fonte;
}

std::string formatoDataDelLocale() {
  // The empty locale name takes LC_TIME from the environment; if newlocale fails, "" comes back.
  const locale_t locale = ::newlocale(LC_TIME_MASK, "", locale_t{});
  if (locale == locale_t{}) return {};
  // The text is copied into a std::string before freelocale, because freelocale can invalidate the
  // pointer that nl_langinfo_l returned.
  std::string formato = ::nl_langinfo_l(D_FMT, locale);
  ::freelocale(locale);
  return formato;
}

// "%d/%m/%Y" becomes "dd/MM/yyyy"; text between the directives is kept.
std::string inNotazioneWindows(std::string_view formato) {
  // Example: "%e.%m.%Y" gives "d.MM.yyyy".
  std::string risultato;
  for (std::size_t i = 0; i < formato.size(); ++i) {
    if (formato[i] != '%' || i + 1 == formato.size()) {
      risultato += formato[i];
      continue;
    }
    char direttiva = formato[++i];
    // The E and O modifiers are dropped, so %Ey is read as %y and gives "yy".
    if ((direttiva == 'E' || direttiva == 'O') && i + 1 < formato.size()) direttiva = formato[++i];
    switch (direttiva) {
      case 'd':
        risultato += "dd";
        break;
      case 'e':
        risultato += "d";
        break;
      case 'm':
        risultato += "MM";
        break;
      case 'y':
        risultato += "yy";
        break;
      case 'Y':
        risultato += "yyyy";
        break;
      case 'b':
      case 'h':
        risultato += "MMM";
        break;
      case 'B':
        risultato += "MMMM";
        break;
      case 'a':
        risultato += "ddd";
        break;
      case 'A':
        risultato += "dddd";
        break;
      case 'D':
        risultato += "MM/dd/yy";
        break;
      case 'F':
        risultato += "yyyy-MM-dd";
        break;
      case '%':
        risultato += "%";
        break;
      default:
        // An unknown directive is kept as it stands: %j stays "%j".
        risultato += std::string("%") + direttiva;
        break;
    }
  }
  return risultato;
}

}  // namespace

std::uint8_t AddField(const std::string& Name, const Variant& Type, const Variant& Size,
                      const Variant& OrdinalPosition, const Variant& Required,
                      const Variant& /*AllowZeroLength*/, const Variant& DefaultValue,
                      std::string_view TableDef, db::Connection& Database, bool LasciaSeEsiste) {
  try {
    // A missing table gets its own message and Fallito without going through the catch.
    if (!haNome(db::listTables(Database), TableDef)) {
      segnalaTabellaMancante(TableDef, Database, Name);
      return Fallito;
    }
    const bool esisteva = haColonna(db::listColumns(Database, TableDef), Name);
    if (esisteva && LasciaSeEsiste) return GiaCosi;
    db::Transaction transazione(Database);
    if (!esisteva)
      db::addColumn(Database, TableDef, definizioneColonna(Name, Type, Size, Required, DefaultValue),
                    posizione(OrdinalPosition));
    // Jet gives a default to new rows only: the existing rows of a Text column are set here.
    if (static_cast<int>(text::CDbl(Type)) == tipo_campo::Testo)
      Database.execute("UPDATE " + db::quoteName(TableDef) + " SET " + db::quoteName(Name) + " = ?1",
                       {testoDi(DefaultValue)});
    // The commit covers both the new column and the Text filling; a throw before it goes to the
    // catch without committing.
    transazione.commit();
    // GiaCosi is returned for an existing column even when the Text filling has rewritten its
    // rows.
    return esisteva ? GiaCosi : Fatto;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("AddField - Errore " + std::to_string(errore.numero) + " --> " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "AddField");
    return Fallito;
  }
}

std::uint8_t EditFLength(std::string_view Field, int OrdinalPosition, int VecchiaDimensione,
                         int NuovaDimensione, std::string_view TableDef, db::Connection& Database) {
  try {
    const auto colonne = db::listColumns(Database, TableDef);
    // The column is found with db::sameName, whereas AddField's existence test compares names
    // exactly.
    const auto trovata = std::find_if(colonne.begin(), colonne.end(), [&](const db::ColumnDef& c) {
      return db::sameName(c.name, Field);
    });
    // A missing column throws ItemNotFound, so it ends in the catch as Fallito rather than
    // GiaCosi.
    if (trovata == colonne.end()) throw db::makeError(db::errors::ItemNotFound, std::string(Field));
    // A non-Text column, or a size other than VecchiaDimensione (50 when 40 is expected), is left
    // alone. A second run therefore finds the new size and returns GiaCosi.
    if (trovata->type != db::JetType::Text || trovata->size != VecchiaDimensione) return GiaCosi;
    // Through a temporary column, as one unit of work: a failure leaves the column as it was.
    const std::string nome = trovata->name;
    const std::string vecchio = "old_" + nome;
    db::Transaction transazione(Database);
    db::renameColumn(Database, TableDef, nome, vecchio);
    // The new column takes back the original name at OrdinalPosition, so statements that name the
    // column still find it.
    db::addColumn(Database, TableDef, db::ColumnDef{nome, db::JetType::Text, NuovaDimensione, false, {}},
                  OrdinalPosition);
    // Each row's value is copied across in one UPDATE before the old column is dropped.
    Database.execute("UPDATE " + db::quoteName(TableDef) + " SET " + db::quoteName(nome) + " = " + db::quoteName(vecchio));
    db::dropColumn(Database, TableDef, vecchio);
    transazione.commit();
    return Fatto;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox(
        "Errore: " + std::to_string(errore.numero) + " - " + errore.descrizione + " in routine EditFLength.",
        forms::Buttons::OK, forms::Icon::Critical, "EditFLength");
    return Fallito;
  }
}

bool EsisteRelazione(std::string_view Nome) {
  try {
    for (const db::RelationDef& relazione : db::listRelations(databaseDAO()))
      if (relazione.name == Nome) return true;
    return false;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Errore in EsisteRelazione - " + std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "TM5800");
    // Any failure, shown with the caption TM5800, is answered as false, the same answer as a
    // missing relation.
    return false;
  }
}

bool EsisteQuery(std::string_view Nome) {
  try {
    for (const db::QueryDef& query : db::listQueries(databaseDAO()))
      if (query.name == Nome) return true;
    return false;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Errore in EsisteQuery - " + std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "Vordan");
    return false;
  }
}

void EliminaTabella(std::string_view Nome) {
  db::Connection& database = databaseDAO();
  // Checking first turns a missing table into a no-op rather than an error.
  if (haNome(db::listTables(database), Nome)) db::dropTable(database, Nome);
}

void EliminaQuery(std::string_view Nome) {
  db::Connection& database = databaseDAO();
  const auto query = db::listQueries(database);
  if (std::any_of(query.begin(), query.end(), [&](const db::QueryDef& q) { return q.name == Nome; }))
    db::dropQuery(database, Nome);
}

void CopiaTabella(std::string_view Origine, std::string_view Destinazione) {
  db::Connection& database = databaseDAO();
  const auto tabelle = db::listTables(database);
  // Nothing happens when the source is missing or the destination already exists, so the step can
  // be run again.
  if (!haNome(tabelle, Origine) || haNome(tabelle, Destinazione)) return;
  db::Transaction transazione(database);
  // selectIntoStructure gives Origine's definition under the name Destinazione; the creation and
  // the row copy share one transaction.
  db::createTable(
      database, db::selectIntoStructure(db::tableDef(database, Origine), std::string(Destinazione)));
  copiaRighe(database, Origine, Destinazione);
  transazione.commit();
}

void CopiaDatiTabella(std::string_view Destinazione, std::string_view Origine) {
  db::Connection& database = databaseDAO();
  db::Transaction transazione(database);
  // The delete and the copy share one transaction, so a failed copy does not leave the destination
  // empty.
  database.execute("DELETE FROM " + db::quoteName(Destinazione));
  copiaRighe(database, Origine, Destinazione);
  transazione.commit();
}

std::string LeggiFormatoDataSistema() {
  const auto& fonte = fonteFormatoData();
  // A source that has been set takes precedence over the locale; either result is rewritten, and
  // "" gives "".
  return inNotazioneWindows(fonte ? fonte() : formatoDataDelLocale());
}

void impostaFonteFormatoData(std::function<std::string()> fonte) { fonteFormatoData() = std::move(fonte); }

}  // namespace vordan
