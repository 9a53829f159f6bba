#include "import/valore_massimo.h"

#include "platform/db/connection.h"
#include "platform/db/quote_name.h"
#include "platform/text/convert.h"
#include "platform/text/variant.h"

namespace vordan::import {

std::string LeggiValoreMassimo(db::Connection& connessione, std::string_view colonna, std::string_view tabella) {
  // The column is named through its table: a lone quoted name that matches no column would
  // be taken for a text, and the "largest value" would be the column's own name.
  const std::string nomeTabella = db::quoteName(tabella);
  const std::string c = nomeTabella + "." + db::quoteName(colonna);
  // Numbers stored as text compare as numbers ("000010" above "9", which a text maximum
  // would reverse); a value that is not all digits is no number and is passed over.
  const Variant massimo = connessione.scalar("SELECT " + c + " FROM " + nomeTabella + " WHERE CAST(" + c +
                                             " AS TEXT) GLOB ?1 AND CAST(" + c + " AS TEXT) NOT GLOB ?2" +
                                             " ORDER BY CAST(" + c + " AS INTEGER) DESC LIMIT 1",
                                             {Variant(std::string("[0-9]*")), Variant(std::string("*[^0-9]*"))});
  if (massimo.isNull()) return "0";
  return text::CStr(massimo);
}

}  // namespace vordan::import
