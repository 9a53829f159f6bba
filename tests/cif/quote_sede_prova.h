#pragma once
// A current database for the head-office shares: operator A/123, the items and sub-items
// the rules name, documents by number with their remaining amount, head-office shares and
// the CIF-pool shares of an activity (which use up a year's pool) added directly.
#include <string>

#include "base_dati_core.h"
#include "core/stato_globale.h"

namespace vordan::testing {

class QuoteSedeProva : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    auto& s = stato();
    s.gGrupOpe = "A";
    s.gOperatore = "123";
    s.gAnnualitaCIF = "2010";
    esegui("INSERT OR IGNORE INTO Operatore (GrupOpe, Operatore) VALUES ('A', 123)");
    esegui("INSERT OR IGNORE INTO VociSpesa (CodVoceSpesa, Descrizione)"
           " VALUES ('b', 'Docenti'), ('e', 'Funzionamento'), ('q', 'Altre')");
    esegui("INSERT OR IGNORE INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione)"
           " VALUES ('b', 31, 'Trentuno'), ('e', 5, 'Affitti'), ('e', 31, 'CIF'),"
           " ('q', 5, 'Varie'), ('q', 31, 'CIF q')");
    esegui("INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest)"
           " VALUES (100, 'P1', 7, '2010')");
  }

  // An ordinary document (type 1 unless said) with its remaining amount in euro and lire.
  static void documento(const std::string& progr, double rimanente, int tipo = 1,
                        const std::string& numFattura = "F1") {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif, NumFattura, Data, Riferimento_CodFisc, DataQuietanza,"
           " ImportoTotaleEuro, ImportoParzialeEuro, ImportoParziale)"
           " VALUES ('A', 123, ?1, '9999', ?2, ?3, '2010-03-01', '12345678901', '2010-04-01',"
           " ?4, ?4, ?5)",
           {progr, tipo, numFattura, rimanente, rimanente * 1936.27});
  }
  // A credit note referring to the invoice numbered `fattura` of 01/03/2010.
  static void notaDiCredito(const std::string& progr, double rimanente, const std::string& fattura) {
    documento(progr, rimanente, 4, "N" + progr);
    esegui("UPDATE ElencoGiustif SET NumFatturaAcc = ?1, DataFatturaAcc = '2010-03-01',"
           " CodFiscFatturaAcc = '12345678901' WHERE ProgrGiustificativo = ?2",
           {fattura, progr});
  }
  static long quotaSede(const std::string& progr, double euro, const std::string& voce = "q",
                        int sottoVoce = 5, const std::string& annualita = "2010") {
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('A', 123, ?1, ?2, ?3, ?4, ?5)",
           {progr, voce, sottoVoce, euro, annualita});
    return static_cast<long>(
        connessione().scalar("SELECT max(Contatore) FROM GiustifSede").number());
  }
  // An activity's share of the year's pool: what is left of the pool drops by `euro`.
  static void consumoPool(double euro, const std::string& annualita) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " ImportoParzialeEuro, ImportoParziale) SELECT 'A', 123, '000000', ?1, 0, 0"
           " WHERE NOT EXISTS (SELECT 1 FROM ElencoGiustif WHERE ProgrGiustificativo = '000000'"
           " AND AnnualitaCif = ?1)",
           {annualita});
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro)"
           " VALUES ('A', 123, '000000', ?1, 100, 'e', 31, ?2)",
           {annualita, euro});
  }
  static double pool(const std::string& annualita) {
    return connessione()
        .scalar("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo ="
                " '000000' AND AnnualitaCif = ?1",
                {annualita})
        .number();
  }
  static double rimanente(const std::string& progr) {
    return connessione()
        .scalar("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = ?1",
                {progr})
        .number();
  }
  static double rimanenteLire(const std::string& progr) {
    return connessione()
        .scalar("SELECT ImportoParziale FROM ElencoGiustif WHERE ProgrGiustificativo = ?1",
                {progr})
        .number();
  }
  static long quoteSede() {
    return static_cast<long>(connessione().scalar("SELECT count(*) FROM GiustifSede").number());
  }
};

}  // namespace vordan::testing
