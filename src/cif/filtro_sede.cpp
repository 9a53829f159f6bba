/*
 * Turns the filter window's texts into stored criteria and, from those, into a bound WHERE
 * condition, and supplies the window's key check, date check and three lists. CostruisciFiltro
 * fills the shared array: indexes 1 to 8 keep each control's text, and index 0 keeps an expression
 * with '*' wildcards and '#' dates that always ends with the year. CriteriSalvati hands the texts
 * back to the window. CondizioneDaCriteri rebuilds the condition from the same texts, binding each
 * one as a parameter and taking the year out of index 0. An empty index 0 is the only sign of no
 * filter.
 */
#include "cif/filtro_sede.h"

#include <charconv>
#include <cstdio>

#include "core/controlli_campo.h"
#include "core/totali_giustificativi.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/trim.h"

namespace vordan::cif {

namespace {

// Appended to every expression, so index 0 is never empty after CostruisciFiltro and the year's
// own key is always the last one in it.
constexpr std::string_view CondizioneAnno = " AND AnnualitaCIF='";

// Jet's "*" patterns become LIKE patterns; a "%", "_" or "\" the user typed stays literal.
std::string testoLetterale(std::string_view testo) {
  std::string uscita;
  for (char c : testo) {
    // Each of the three gets a backslash before it, matching the ESCAPE '\' that
    // CondizioneDaCriteri adds to every LIKE: "A_1%" becomes "A\_1\%".
    if (c == '%' || c == '_' || c == '\\') uscita += '\\';
    uscita += c;
  }
  return uscita;
}

// A code compared as a number: bound as one when it reads as a whole number, else as the
// text it is (which no numeric column equals).
Variant codiceNumerico(const std::string& codice) {
  long long valore = 0;
  const auto* fine = codice.data() + codice.size();
  const auto [ptr, ec] = std::from_chars(codice.data(), fine, valore);
  // The whole text must parse, a leading minus allowed: "12" binds as 12, while "1a" or an empty
  // code falls through and binds as text.
  if (ec == std::errc{} && ptr == fine && !codice.empty()) return Variant(std::int64_t{valore});
  return Variant(codice);
}

// The year written into a stored expression: what follows its last "AnnualitaCIF='".
std::string annoDellEspressione(const std::string& espressione) {
  const std::string chiave = "AnnualitaCIF='";
  // The last occurrence is taken because a typed text, such as an invoice number, may hold the
  // same key earlier in the expression. With no key the year is empty, and with no closing quote
  // it is the rest of the text.
  const auto inizio = espressione.rfind(chiave);
  if (inizio == std::string::npos) return {};
  const auto da = inizio + chiave.size();
  const auto fine = espressione.find('\'', da);
  return espressione.substr(da, fine == std::string::npos ? std::string::npos : fine - da);
}

std::string dataIso(const std::string& testo) {
  const auto data = text::parseDate(testo);
  if (!data) return testo;  // matches nothing, as a date that is not one
  char buffer[16];
  // Zero-padded year-month-day, e.g. 5 March 2010 gives "2010-03-05".
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", data->year(), data->month(),
                data->day());
  return buffer;
}

std::vector<std::string> elencoConVuota(db::Connection& connessione, std::string_view sql) {
  // The leading empty entry lets a list show no choice; each row adds "code - description", the
  // shape CodiceVoceLista reads back.
  std::vector<std::string> voci{""};
  auto st = connessione.prepare(sql);
  while (st.step()) voci.push_back(text::CStr(st.column(0)) + " - " + text::CStr(st.column(1)));
  return voci;
}

}  // namespace

std::string CodiceVoceLista(std::string_view voce) {
  // "5 - Fatture" gives "5" and "12 - Affitti" gives "12"; an entry shorter than two characters is
  // taken whole.
  return std::string(text::trimBlanks(voce.substr(0, 2)));
}

int FiltraCarattere(int codice) {
  if (codice == '*' || codice == '@' || codice == '?') {
    forms::MsgBox("Carattere non consentito");
    return 0;
  }
  return codice;
}

bool VerificaDataFiltro(std::string_view testoData) {
  // An empty box means no date criterion, so it passes without ControllaData.
  if (testoData.empty() || ControllaData(testoData)) return true;
  forms::MsgBox("E' stata indicata una data del giustificativo non corretta", forms::Buttons::OK,
                forms::Icon::Critical, "Verifica dati");
  return false;
}

void CostruisciFiltro(const TestiFiltro& testi, const std::string& annualitaCIF,
                      CriteriFiltro& criteri) {
  // Indexes 9 and 10 are never touched here.
  criteri[0].clear();
  std::string espressione;
  // Each criterion stores its text even when it is empty, so a box cleared since the last filter
  // also clears its saved text. The piece is added only for a non-empty text, although it is built
  // either way.
  const auto criterio = [&](std::size_t indice, const std::string& testo, std::string pezzo) {
    criteri[indice] = testo;
    if (!testo.empty()) espressione += pezzo;
  };
  criterio(1, testi.tipo, " AND TipoGiustif=" + CodiceVoceLista(testi.tipo));
  // Invoice number, description and supplier match anywhere ("*...*"), but the tax code only as a
  // prefix; CondizioneDaCriteri keeps the same shapes with "%".
  criterio(2, testi.numFattura, " AND NumFattura LIKE '*" + RaddoppiaApici(testi.numFattura) + "*'");
  criterio(3, testi.data, " AND Data =#" + testi.data + "#");
  criterio(4, testi.descrizione,
           " AND QryTipoGiustificativi.Descrizione LIKE '*" + RaddoppiaApici(testi.descrizione) +
               "*'");
  criterio(5, testi.codFisc,
           " AND Riferimento_CodFisc LIKE '" + RaddoppiaApici(testi.codFisc) + "*'");
  criterio(6, testi.fornitore, " AND Riferimento LIKE '*" + RaddoppiaApici(testi.fornitore) + "*'");
  criterio(7, testi.voce, " AND CodVoceSpesa='" + CodiceVoceLista(testi.voce) + "'");
  criterio(8, testi.sottoVoce, " AND CodSottoVoceSpesa=" + CodiceVoceLista(testi.sottoVoce));
  espressione += std::string(CondizioneAnno) + annualitaCIF + "'";
  // Dropping four characters removes the first piece's " AND" and keeps its space: with only the
  // year 2010 the result is " AnnualitaCIF='2010'".
  criteri[0] = espressione.substr(4);
}

TestiFiltro CriteriSalvati(const CriteriFiltro& criteri) {
  return {criteri[1], criteri[2], criteri[3], criteri[4],
          criteri[5], criteri[6], criteri[7], criteri[8]};
}

CondizioneFiltro CondizioneDaCriteri(const CriteriFiltro& criteri) {
  CondizioneFiltro c;
  // Only a removed filter clears index 0, since CostruisciFiltro never leaves it empty, so this
  // test tells no filter from a filter on the year alone.
  if (criteri[0].empty()) return c;
  const auto confronto = [&c](std::string colonna, std::string operatore, Variant valore) {
    if (!c.sql.empty()) c.sql += " AND ";
    c.parametri.push_back(std::move(valore));
    // Placeholders are numbered by the parameter count, so "?n" always names the value just
    // pushed: number "A_1" with year 2010 gives "NumFattura LIKE ?1 ESCAPE '\' AND AnnualitaCif =
    // ?2", bound to "%A\_1%" and "2010".
    c.sql += colonna + operatore + "?" + std::to_string(c.parametri.size());
    if (operatore == " LIKE ") c.sql += " ESCAPE '\\'";
  };
  const auto& t = criteri;
  if (!t[1].empty()) confronto("TipoGiustif", " = ", codiceNumerico(CodiceVoceLista(t[1])));
  if (!t[2].empty()) confronto("NumFattura", " LIKE ", "%" + testoLetterale(t[2]) + "%");
  if (!t[3].empty()) confronto("Data", " = ", dataIso(t[3]));
  if (!t[4].empty())
    confronto("\"QryTipoGiustificativi.Descrizione\"", " LIKE ", "%" + testoLetterale(t[4]) + "%");
  if (!t[5].empty()) confronto("Riferimento_CodFisc", " LIKE ", testoLetterale(t[5]) + "%");
  if (!t[6].empty()) confronto("Riferimento", " LIKE ", "%" + testoLetterale(t[6]) + "%");
  // The item code is bound as text, while the type and sub-item codes are bound as numbers,
  // mirroring the quoted and unquoted forms in CostruisciFiltro.
  if (!t[7].empty()) confronto("CodVoceSpesa", " = ", CodiceVoceLista(t[7]));
  if (!t[8].empty()) confronto("CodSottoVoceSpesa", " = ", codiceNumerico(CodiceVoceLista(t[8])));
  // Always added last, so a filter on the year alone gives "AnnualitaCif = ?1".
  confronto("AnnualitaCif", " = ", annoDellEspressione(t[0]));
  return c;
}

std::vector<std::string> ElencoTipiGiustificativo(db::Connection& connessione) {
  return elencoConVuota(connessione, "SELECT CodTipo, Descr FROM TipoGiustif ORDER BY CodTipo");
}

std::vector<std::string> ElencoVociCIF(db::Connection& connessione) {
  return elencoConVuota(
      connessione,
      "SELECT VociSpesaDirettiva.CodVoceSpesa, VociSpesa.Descrizione"
      " FROM VociSpesaDirettiva INNER JOIN VociSpesa"
      " ON VociSpesaDirettiva.CodVoceSpesa = VociSpesa.CodVoceSpesa"
      " WHERE VociSpesaDirettiva.CostoIndirettoFunzionamento = 'S'"
      " GROUP BY VociSpesaDirettiva.CodVoceSpesa, VociSpesa.Descrizione"
      " ORDER BY VociSpesaDirettiva.CodVoceSpesa, VociSpesa.Descrizione");
}

std::vector<std::string> ElencoSottoVociCIF(db::Connection& connessione) {
  // Every sub-item of every indirect-cost item, whichever item is chosen: the list is
  // the same for all of them.
  return elencoConVuota(
      connessione,
      "SELECT SottoVociSpesa.CodSottoVoceSpesa, SottoVociSpesa.Descrizione"
      " FROM (VociSpesaDirettiva INNER JOIN VociSpesa"
      " ON VociSpesaDirettiva.CodVoceSpesa = VociSpesa.CodVoceSpesa)"
      " INNER JOIN SottoVociSpesa ON VociSpesa.CodVoceSpesa = SottoVociSpesa.CodVoceSpesa"
      " WHERE VociSpesaDirettiva.CostoIndirettoFunzionamento = 'S'"
      " GROUP BY VociSpesaDirettiva.CodVoceSpesa, VociSpesa.Descrizione,"
      " SottoVociSpesa.CodSottoVoceSpesa, SottoVociSpesa.Descrizione,"
      " VociSpesaDirettiva.CostoIndirettoFunzionamento"
      " ORDER BY VociSpesaDirettiva.CodVoceSpesa, VociSpesa.Descrizione,"
      " SottoVociSpesa.CodSottoVoceSpesa, SottoVociSpesa.Descrizione");
}

}  // namespace vordan::cif
