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
  const Variant massimo = connessione.scalar("SELECT max(" + nomeTabella + "." + db::quoteName(colonna) +
                                             ") AS Massimo FROM " + nomeTabella);
  if (massimo.isNull()) return "0";
  return text::CStr(massimo);
}

}  // namespace vordan::import
