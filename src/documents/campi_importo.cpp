/*
 * The euro and lire amount logic of the document editor, without widgets. A euro change flows from
 * cambiaEuro into its lire twin through cambiaLire, and then into both totals. A text that is not
 * a number counts as 0 in the sums, and an empty text is never taken for a number.
 */
#include "documents/campi_importo.h"

#include <cstddef>

#include "core/filtri_input.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/variant.h"

namespace vordan::documents {
namespace {

bool eNumero(std::string_view testo) {
  // The empty check comes first, so an empty box is never passed to IsNumeric.
  return !testo.empty() && text::IsNumeric(Variant(std::string(testo)));
}

double valoreOZero(std::string_view testo) {
  return eNumero(testo) ? text::CDbl(Variant(std::string(testo))) : 0.0;
}

double somma(const std::array<std::string, 3>& testi) {
  double totale = 0.0;
  // Blank or partial boxes add 0, so a total is shown even while the other boxes are being typed.
  for (const auto& t : testi) totale += valoreOZero(t);
  return totale;
}

// Relies on Voce's values 0, 1 and 2 being the array positions.
std::size_t indice(Voce voce) { return static_cast<std::size_t>(voce); }

}  // namespace

int FiltraTastoImportoEuro(int codice) {
  return codice == ',' ? codice : FiltraTastoNumerico(codice);
}

std::string lireDaEuro(std::string_view euro) {
  if (!eNumero(euro)) return "";
  // The product is formatted with whole lire and a required last digit. riformattaLire then
  // regroups the result for the lire box.
  return riformattaLire(text::Format(valoreOZero(euro) * LirePerEuro, "###,###,###,##0"));
}

std::string riformattaLire(std::string_view lire) {
  // The lire pattern has no required digit and would blank a zero amount.
  if (lire == "0") return "0";
  return FormattaImporto(lire, 0, FormatoLire).testo;
}

std::string riformattaTotaleLire(std::string_view totale) {
  // A non-number comes back unchanged, so a stored total that is not a number is not lost.
  if (!eNumero(totale)) return std::string(totale);
  return text::Format(valoreOZero(totale), FormatoTotaleLire);
}

std::string totaleEuro(const std::array<std::string, 3>& euro) {
  return text::Format(somma(euro), FormatoEuro);
}

std::string totaleLire(const std::array<std::string, 3>& lire) {
  return text::Format(somma(lire), FormatoTotaleLire);
}

UscitaImporto uscitaImportoEuro(std::string_view testo) {
  if (testo.empty()) return {true, ""};
  if (!eNumero(testo)) return {false, std::string(testo)};
  const std::string arrotondato = FormattaImporto(testo, 0, FormatoEuro).testo;
  // The box would cut such a twin short and the shortened lire would be stored.
  if (lireDaEuro(arrotondato).size() > static_cast<std::size_t>(LunghezzaImporto))
    return {false, std::string(testo)};
  return {true, arrotondato};
}

void ImportiDocumento::cambiaEuro(Voce voce, std::string_view testo) {
  euro[indice(voce)] = std::string(testo);
  // The lire twin and the lire total are updated before the euro total.
  cambiaLire(voce, lireDaEuro(testo));
  totaleEuro = documents::totaleEuro(euro);
}

void ImportiDocumento::cambiaLire(Voce voce, std::string_view testo) {
  lire[indice(voce)] = riformattaLire(testo);
  totaleLire = documents::totaleLire(lire);
}

void ImportiDocumento::cambiaTotaleLire(std::string_view testo) {
  totaleLire = riformattaTotaleLire(testo);
}

bool ImportiDocumento::esceEuro(Voce voce) {
  const UscitaImporto uscita = uscitaImportoEuro(euro[indice(voce)]);
  if (!uscita.valido) return false;
  // cambiaEuro runs only when rounding changed the text, so an unchanged box triggers no
  // recomputation.
  if (uscita.testo != euro[indice(voce)]) cambiaEuro(voce, uscita.testo);
  return true;
}

std::string testoDataAlFocus(std::string_view testo, bool nuovoDocumento, bool& ripristina,
                             std::string_view dataCaricata) {
  if (nuovoDocumento || !ripristina) return std::string(testo);
  // The flag is cleared even when the box still holds a date, so the loaded date is restored at
  // most once.
  ripristina = false;
  if (testo.empty() || testo == DataVuota) return std::string(dataCaricata);
  return std::string(testo);
}

std::string testoDataAllUscita(std::string_view testo) {
  return testo == DataVuota ? std::string() : std::string(testo);
}

}  // namespace vordan::documents
