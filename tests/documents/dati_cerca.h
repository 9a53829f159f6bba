#pragma once
// The world of the document picker's tests: a current database with the four document
// types and a handful of documents of operator A/5 (and of two other operators with the
// same numbers), the working state of that operator in euro.
#include <string>

#include "base_dati_core.h"
#include "core/stato_globale.h"

namespace vordan::testing {

class ConDocumenti : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    resetStatoCerca();
    stato().gGrupOpe = "A";
    stato().gOperatore = "5";
    stato().gValuta = "EURO";
    esegui("DELETE FROM TipoGiustif");
    esegui(
        "INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'FATTURE'), (2, 'BUSTE PAGA'), "
        "(3, 'ALTRI'), (4, 'NOTE DI ACCREDITO')");
    // An invoice of indirect costs, paid, with a remaining amount.
    documento("A", 5, "000001", 1, "F-1", "Aula", "L'Officina", "RSSMRA80A01V501U",
              "2010-04-01", 1936270, 1234.5, "S");
    // An invoice wholly distributed, unpaid, with a "%" and a "*" in its texts.
    documento("A", 5, "000002", 1, "100%", "Docenza", "Stella*Polare", "VRDLGU80A01V501U",
              nullptr, 0, 0, "N");
    // A payslip whose shares exceed it.
    documento("A", 5, "000003", 2, "B-9", "Stipendio", "Mario Rossi", "RSSMRA70A01V501U",
              nullptr, -9681, -5, "N");
    // The indirect-cost pool document and other operators' documents: never listed.
    documento("A", 5, "000000", 1, "", "Pool", "", "", nullptr, 0, 10, "S", "2010");
    documento("B", 5, "000001", 1, "X", "Altro gruppo", "L'Officina", "", "2010-04-01", 1, 1,
              "S");
    documento("A", 6, "000004", 1, "Y", "Altro operatore", "L'Officina", "", "2010-04-01", 1, 1,
              "S");
  }

  static void documento(const char* grupOpe, long operatore, const char* progr, int tipo,
                        const char* numFattura, const char* descrizione, const char* riferimento,
                        const char* codFisc, const char* dataQuietanza, double parziale,
                        double parzialeEuro, const char* cif, const char* annualita = "9999") {
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
        "NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc, DataQuietanza, "
        "ImportoTotale, ImportoTotaleEuro, ImportoParziale, ImportoParzialeEuro, "
        "CostoIndirettoFunzionamento, AnnualitaCif) VALUES "
        "(?1, ?2, ?3, ?4, ?5, ?6, '2010-03-15', ?7, ?8, ?9, 1936270, 1000, ?10, ?11, ?12, ?13)",
        {grupOpe, operatore, progr, tipo, numFattura, descrizione, riferimento, codFisc,
         dataQuietanza == nullptr ? Variant(Null{}) : Variant(dataQuietanza), parziale,
         parzialeEuro, cif, annualita});
  }

  static void quotaParte(const char* grupOpe, long operatore, const char* progr, long idAttivita,
                         const char* voce, int sottovoce) {
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
        "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, QuotaParteEuro) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, '9999', 1)",
        {grupOpe, operatore, progr, idAttivita, voce, sottovoce});
  }
};

}  // namespace vordan::testing
