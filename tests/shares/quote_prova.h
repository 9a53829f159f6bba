#pragma once
// A current database with one activity and the documents the cost-share rules are tried
// on: the operator A/123, activity 100 of dossier P1 (directive 7, year 2010), documents
// added by number with their remaining amount, shares added directly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base_dati_prova.h"
#include "programma_con_connessione.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"

namespace vordan::shares::prova {

class QuoteProva : public testing::ProgrammaConConnessione {
 protected:
  static constexpr long Attivita = 100;

  void SetUp() override {
    ProgrammaConConnessione::SetUp();
    esegui("INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest, ProgrAttivita,"
           " AnnoInizio, ProgrAccorp) VALUES (?1, 'P1', 7, '2010', 'C1', '2010', 0)",
           {Attivita});
  }
  std::string uno(const std::string& sql) { return righe(sql).at(0).at(0); }

  // An ordinary document of A/123 with total and remaining amount in euro; paid unless said.
  void documento(const std::string& progr, double rimanente, int tipo = 1, bool pagato = true,
                 const std::string& numFattura = "") {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif, NumFattura, Data, Riferimento_CodFisc, DataQuietanza,"
           " ImportoTotaleEuro, ImportoParzialeEuro, ImportoParziale)"
           " VALUES ('A', 123, ?1, '9999', ?2, ?3, '2010-03-01', '12345678901', ?4, ?5, ?5, ?6)",
           {progr, tipo, numFattura.empty() ? Variant(Null{}) : Variant(numFattura),
            pagato ? Variant(std::string("2010-04-01")) : Variant(Null{}), rimanente,
            rimanente * 1936.27});
  }
  // A credit note referring to invoice number `fattura` of 01/03/2010.
  void notaDiCredito(const std::string& progr, double rimanente, const std::string& fattura) {
    documento(progr, rimanente, 4);
    esegui("UPDATE ElencoGiustif SET NumFatturaAcc = ?1, DataFatturaAcc = '2010-03-01',"
           " CodFiscFatturaAcc = '12345678901' WHERE ProgrGiustificativo = ?2",
           {fattura, progr});
  }
  long quota(const std::string& progr, double euro, const std::string& voce = "b",
             int sottoVoce = 1, const std::string& annualita = "9999", long attivita = Attivita) {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, QPdelegata)"
           " VALUES ('A', 123, ?1, ?2, ?3, ?4, ?5, ?6, ?7, 'N')",
           {progr, annualita, attivita, voce, sottoVoce, euro * 1936.27, euro});
    return static_cast<long>(c().lastInsertRowId());
  }
  // The flat-rate CIF share of the activity.
  long quotaForfait(double euro) {
    documentoCIF("0000");
    return quota("000000", euro, "e", 31, "0000");
  }
  // The "000000" document of a CIF year (or of the flat rate, "0000") the shares hang on.
  void documentoCIF(const std::string& annualita) {
    if (c().scalar("SELECT 1 FROM ElencoGiustif WHERE ProgrGiustificativo = '000000'"
                   " AND AnnualitaCif = ?1",
                   {annualita})
            .isNull())
      esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
             " ImportoParzialeEuro, ImportoParziale) VALUES ('A', 123, '000000', ?1, 0, 0)",
             {annualita});
  }
  // A flat-rate dossier: directive 7/2010 asks for the flat rate.
  void direttivaForfait() {
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, FlagForfaitCIF) VALUES (7, '2010', 'S')");
  }
  double rimanente(const std::string& progr) {
    return c().scalar("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = ?1",
                      {progr}).number();
  }
  // QuotaParte and QuotaParteEuro of the flat-rate share.
  std::pair<double, double> forfait() {
    auto q = c().prepare("SELECT QuotaParte, QuotaParteEuro FROM GiustifCorsi"
                         " WHERE ProgrGiustificativo = '000000' AND AnnualitaCif = '0000'");
    if (!q.step()) return {-1, -1};
    return {q.column(0).number(), q.column(1).number()};
  }
  long contaQuote() { return std::stol(uno("SELECT count(*) FROM GiustifCorsi")); }
};

}  // namespace vordan::shares::prova
