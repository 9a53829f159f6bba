#include "transmission/record_quote.h"

#include <cmath>
#include <vector>

#include "platform/db/connection.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "transmission/campi_documento.h"
#include "transmission/errore_export.h"
#include "transmission/file_export.h"
#include "transmission/riga_record.h"

namespace vordan::transmission {

namespace {

// A whole number of the given range as the run time converts a text (CInt, CLng): half
// to even, 13 when it is no number, 6 outside the range.
long long intero(const std::string& testo, double minimo, double massimo) {
  const auto numero = text::parseNumber(testo);
  if (!numero) raise(errors::TypeMismatch);
  const double arrotondato = text::Round(*numero, 0);
  if (arrotondato < minimo || arrotondato > massimo) raise(errors::Overflow);
  return static_cast<long long>(arrotondato);
}

// The form the directive-year asks for: a bare number with one operator, anything else
// with several.
void controllaForma(const std::string& progr, bool multiop) {
  if (text::IsNumeric(Variant(progr)) == multiop)
    throw ErroreExport(MsgProgrAttivitaNonValido, TitoloProgrAttivitaNonValido,
                       forms::Icon::Critical);
}

}  // namespace

std::string EstraiGrupOpeAtt(const std::string& grupOpe, const std::string& progr, bool multiop) {
  controllaForma(progr, multiop);
  return multiop ? progr.substr(0, 1) : grupOpe;
}

std::int32_t EstraiOperatoreAtt(std::int32_t operatore, const std::string& progr, bool multiop) {
  controllaForma(progr, multiop);
  if (!multiop) return operatore;
  const auto trattino = progr.find('-');
  if (trattino == std::string::npos) raise(errors::InvalidProcedureCall);
  return static_cast<std::int32_t>(
      intero(progr.substr(1, trattino - 1), -2147483648.0, 2147483647.0));
}

std::int16_t EstraiProgrAttivita(const std::string& progr, bool multiop) {
  controllaForma(progr, multiop);
  if (!multiop) return static_cast<std::int16_t>(intero(progr, -32768, 32767));
  const auto trattino = progr.find('-');
  const std::string numero = trattino == std::string::npos ? progr : progr.substr(trattino + 1);
  return static_cast<std::int16_t>(intero(numero, -32768, 32767));
}

namespace {

void scriviQuote(db::Connection& conn, FileExport& file, bool multiop, bool completo) {
  auto q = conn.prepare(
      "SELECT A.GrupOpe, A.Operatore, A.ProgrGiustificativo, A.CodVoceSpesa, A.CodSottoVoceSpesa,"
      " A.QuotaParteEuro, A.AnnualitaCif, A.QPdelegata, B.ProgrAttivita, B.AnnoInizio,"
      " B.ProgrAccorp, B.AnnGest FROM ExportTipoC A INNER JOIN Corsi B ON A.IdAttivita = B.IdAttivita"
      " ORDER BY A.GrupOpe, A.Operatore, A.ProgrGiustificativo, A.CodVoceSpesa,"
      " A.CodSottoVoceSpesa, A.IdAttivita");
  while (q.step()) {
    std::vector<std::string> campi = {"C"};
    for (int c = 0; c < 3; ++c) campi.push_back(TestoCampo(q.column(c)));
    const Variant progr = q.column(8);
    if (progr.isNull()) raise(errors::InvalidUseOfNull);
    const std::string progrAttivita = TestoCampo(progr);
    if (completo) {
      const Variant grupOpe = q.column(0);
      const Variant operatore = q.column(1);
      if (grupOpe.isNull() || operatore.isNull()) raise(errors::InvalidUseOfNull);
      campi.push_back(EstraiGrupOpeAtt(campi[1], progrAttivita, multiop));
      campi.push_back(std::to_string(EstraiOperatoreAtt(
          static_cast<std::int32_t>(operatore.number()), progrAttivita, multiop)));
    }
    campi.push_back(std::to_string(EstraiProgrAttivita(progrAttivita, multiop)));
    for (int c = 9; c < 12; ++c) campi.push_back(TestoCampo(q.column(c)));
    campi.push_back(TestoCampo(q.column(3)));
    campi.push_back(TestoCampo(q.column(4)));
    campi.push_back("0");
    const Variant importo = q.column(5);
    if (!importo.isNumber())
      throw ErroreExport(MessaggioDatoMancante(campi[1], campi[2], campi[3],
                                               "l'importo di una quota parte"),
                         TitoloEsportazione, forms::Icon::Critical);
    campi.push_back(TestoImporto(importo.number()));
    campi.push_back("E");
    campi.push_back(TestoCampo(q.column(6)));
    campi.push_back(TestoCampo(q.column(7)));
    campi.push_back(file.numInstall());
    file.scriviRecord(campi);
  }
}

}  // namespace

void ScriviRecordC(db::Connection& conn, FileExport& file, bool multiop) {
  scriviQuote(conn, file, multiop, true);
}
void ScriviRecordC_PF(db::Connection& conn, FileExport& file, bool multiop) {
  scriviQuote(conn, file, multiop, false);
}

}  // namespace vordan::transmission
