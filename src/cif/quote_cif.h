#pragma once
// Whether an activity or a dossier carries CIF shares of one kind. A CIF share is a
// GiustifCorsi row on the document "000000": AnnualitaCif "0000" marks a flat-rate share,
// any other year a share of that year's pool. "Consuntivo" counts only the shares printed
// in the final statement (ConsuntivoStampato 'S'). A dossier is its number alone, in any
// directive and management year. Database errors go to the caller.
#include <string>

namespace vordan {

bool EsisteCIFForfaitAttivita(long IdAttivita);
bool EsisteCIFForfaitPratica(const std::string& NumPratica);
bool EsisteCIFForfaitPraticaConsuntivo(const std::string& NumPratica);
bool EsisteCIFAnnualitaPratica(const std::string& NumPratica);
bool EsisteCIFAnnualitaPraticaConsuntivo(const std::string& NumPratica);

}  // namespace vordan
