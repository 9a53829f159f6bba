/*
 * Tells, by counting GiustifCorsi rows on the CIF document, whether an activity or a dossier
 * carries flat-rate or per-year CIF shares. The four dossier variants share one query builder,
 * which picks the year test and can add the printed-statement filter.
 */
#include "cif/quote_cif.h"


#include "cif/documento_cif.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"

namespace vordan {

namespace {

enum class Tipo { Forfait, Annualita };
enum class Stampate { Tutte, SoloConsuntivo };

// The CIF shares of one kind on the activities of a dossier.
bool esistonoQuotePratica(const std::string& numPratica, Tipo tipo, Stampate stampate) {
  std::string sql =
      "SELECT count(*) FROM GiustifCorsi"
      " WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)"
      " AND ProgrGiustificativo = ?2";
  // ?3 is always bound to the flat-rate year: Forfait keeps only that year, Annualita every other
  // year.
  sql += tipo == Tipo::Forfait ? " AND AnnualitaCif = ?3" : " AND AnnualitaCif <> ?3";
  // The printed-only filter is one more condition; all three parameters stay bound in both cases.
  if (stampate == Stampate::SoloConsuntivo) sql += " AND ConsuntivoStampato = 'S'";
  return connessione()
             .scalar(sql, {numPratica, cif::ProgrDocumentoCIF, cif::AnnualitaForfait})
             .number() > 0;
}

}  // namespace

// Checks one activity directly, with no dossier subquery.
bool EsisteCIFForfaitAttivita(long IdAttivita) {
  return connessione()
             .scalar(
                 "SELECT count(*) FROM GiustifCorsi"
                 " WHERE IdAttivita = ?1 AND ProgrGiustificativo = ?2 AND AnnualitaCif = ?3",
                 {IdAttivita, cif::ProgrDocumentoCIF, cif::AnnualitaForfait})
             .number() > 0;
}

bool EsisteCIFForfaitPratica(const std::string& NumPratica) {
  return esistonoQuotePratica(NumPratica, Tipo::Forfait, Stampate::Tutte);
}

bool EsisteCIFForfaitPraticaConsuntivo(const std::string& NumPratica) {
  return esistonoQuotePratica(NumPratica, Tipo::Forfait, Stampate::SoloConsuntivo);
}

bool EsisteCIFAnnualitaPratica(const std::string& NumPratica) {
  return esistonoQuotePratica(NumPratica, Tipo::Annualita, Stampate::Tutte);
}

bool EsisteCIFAnnualitaPraticaConsuntivo(const std::string& NumPratica) {
  return esistonoQuotePratica(NumPratica, Tipo::Annualita, Stampate::SoloConsuntivo);
}

}  // namespace vordan
