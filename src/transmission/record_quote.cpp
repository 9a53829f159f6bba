#include "transmission/record_quote.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/db/connection.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "transmission/campi_documento.h"
#include "transmission/chiave_export.h"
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

// An activity's part of its shares' records: Corsi's values as they are written, and the
// progressive taken apart once its form has passed for the first share of the activity
// (the parts depend on nothing else, and a form that fails stops the export at that share).
struct Attivita {
  Variant progr;
  std::string annoInizio, progrAccorp, annGest;
  bool controllata = false;
  std::string grupOpeAtt, operatoreAtt, progrAtt;  // the first two only with several operators
};

// The activities of the shares, read once: each share names one (IdAttivita is Corsi's key).
std::unordered_map<long long, Attivita> attivitaDelleQuote(db::Connection& conn) {
  std::unordered_map<long long, Attivita> attivita;
  auto q = conn.prepare(
      "SELECT IdAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest FROM Corsi"
      " WHERE IdAttivita IN (SELECT IdAttivita FROM ExportTipoC)");
  while (q.step()) {
    Attivita a;
    a.progr = q.column(1);
    a.annoInizio = TestoCampo(q.column(2));
    a.progrAccorp = TestoCampo(q.column(3));
    a.annGest = TestoCampo(q.column(4));
    attivita.emplace(static_cast<long long>(q.column(0).number()), std::move(a));
  }
  return attivita;
}

void scriviQuote(db::Connection& conn, FileExport& file, bool multiop, bool completo) {
  auto attivita = attivitaDelleQuote(conn);
  // The join keeps only the shares whose activity is there; its values come from the map.
  auto q = conn.prepare(
      "SELECT A.GrupOpe, A.Operatore, A.ProgrGiustificativo, A.CodVoceSpesa, A.CodSottoVoceSpesa,"
      " A.QuotaParteEuro, A.AnnualitaCif, A.QPdelegata, A.IdAttivita"
      " FROM ExportTipoC A INNER JOIN Corsi B ON A.IdAttivita = B.IdAttivita"
      " ORDER BY A.GrupOpe, A.Operatore, A.ProgrGiustificativo, A.CodVoceSpesa,"
      " A.CodSottoVoceSpesa, A.IdAttivita");
  std::vector<std::string> campi;
  campi.reserve(18);
  while (q.step()) {
    campi.clear();
    campi.emplace_back("C");
    const Variant grupOpe = q.column(0);
    const Variant operatore = q.column(1);
    campi.push_back(TestoCampo(grupOpe));
    campi.push_back(TestoCampo(operatore));
    campi.push_back(TestoCampo(q.column(2)));
    const auto trovata = attivita.find(static_cast<long long>(q.column(8).number()));
    if (trovata == attivita.end()) raise(errors::InvalidUseOfNull);  // joined, so never
    Attivita& a = trovata->second;
    if (a.progr.isNull()) raise(errors::InvalidUseOfNull);
    if (completo && (grupOpe.isNull() || operatore.isNull())) raise(errors::InvalidUseOfNull);
    if (!a.controllata) {
      const std::string progrAttivita = TestoCampo(a.progr);
      if (completo) {
        a.grupOpeAtt = EstraiGrupOpeAtt(campi[1], progrAttivita, multiop);
        a.operatoreAtt = std::to_string(EstraiOperatoreAtt(
            static_cast<std::int32_t>(operatore.number()), progrAttivita, multiop));
      }
      a.progrAtt = std::to_string(EstraiProgrAttivita(progrAttivita, multiop));
      a.controllata = true;
    }
    if (completo) {
      // With one operator the activity is the document's own operator's.
      campi.push_back(multiop ? a.grupOpeAtt : campi[1]);
      campi.push_back(multiop ? a.operatoreAtt
                              : std::to_string(static_cast<std::int32_t>(operatore.number())));
    }
    campi.push_back(a.progrAtt);
    campi.push_back(a.annoInizio);
    campi.push_back(a.progrAccorp);
    campi.push_back(a.annGest);
    campi.push_back(TestoCampo(q.column(3)));
    campi.push_back(TestoCampo(q.column(4)));
    campi.emplace_back("0");
    const Variant importo = q.column(5);
    if (!importo.isNumber())
      throw ErroreExport(MessaggioDatoMancante(campi[1], campi[2], campi[3],
                                               "l'importo di una quota parte"),
                         TitoloEsportazione, forms::Icon::Critical);
    campi.push_back(TestoImporto(importo.number()));
    campi.emplace_back("E");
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
