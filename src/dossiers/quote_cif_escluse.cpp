#include "dossiers/quote_cif_escluse.h"

namespace vordan::dossiers {
void ControllaQuoteParteCIF(db::Connection&) {}
}  // namespace vordan::dossiers
