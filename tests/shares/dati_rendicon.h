/*
 * Sets up a fixed set of rows and session values that cost-share tests read. SetUp runs the base
 * setup first, then resets the search state and sets the global session values. It then empties
 * thirteen tables, inserts the reference rows and adds one activity, 101. The static helpers
 * corso, documento and quota each insert one row through esegui with positional parameters, so a
 * test adds its own activities, documents and shares after SetUp. Every row uses the same
 * operator, directive and year as the session values, so the rows and the state agree.
 */
#pragma once
// The world of the cost-share form by activity: a current database as gConnessione with
// operator A/5, a dossier "P1" of directive 7 / 2006, its items, sub-items, activities and
// documents, and helpers that add shares.
#include <string>

#include "base_dati_core.h"
#include "core/stato_cerca.h"
#include "core/stato_globale.h"

namespace vordan::testing {

class ConRendicon : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    resetStatoCerca();
    auto& s = stato();
    s.gGrupOpe = "A";
    s.gOperatore = "5";
    s.gValuta = "EURO";
    s.gCodDiret = 7;
    s.gAnnGest = "2006";
    s.gNumPratica = "P1";
    s.gAnnoFormativo = "2005/2006";
    s.gNumDetermina = "D-12";
    s.gDataDetermina = "01/02/2006";
    // The value is text shaped as an SQL list; activity 101, of type C, falls within it.
    s.gTipoAttRendiconto = "( 'C', 'I' )";
    s.gSceltaForfaitPratica = "N";
    s.gRegimeContabile = "F";
    s.gAnnualitaCIF = "2005";
    s.gPostazione = "PC-UNO";
    s.gVoceSpesaCIF = "e";
    // Emptying these tables first keeps rows already in the database out of the counts.
    // GiustifSede, SubTotaliQP and Componenti are left empty.
    for (const char* t : {"GiustifCorsi", "ElencoGiustif", "Corsi", "Operatore", "VociSpesa",
                          "SottoVociSpesa", "VociSpesaDirettiva", "Direttiva", "RegimeContabile",
                          "GiustifSede", "SubTotaliQP", "Componenti", "TipoGiustif"})
      esegui(std::string("DELETE FROM ") + t);
    esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 5)");
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, FlagForfaitCIF) VALUES (7, '2006', 'S')");
    esegui(
        "INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'FATTURE'), (2, 'BUSTE PAGA'), "
        "(3, 'ALTRI'), (4, 'NOTE DI ACCREDITO')");
    esegui(
        "INSERT INTO RegimeContabile (RegimeCont, PeriodoDal, PeriodoAl) VALUES "
        "('F', '01/09', '31/08'), ('S', '01/01', '31/12')");
    esegui(
        "INSERT INTO VociSpesa (CodVoceSpesa, Descrizione) VALUES ('a', 'Docenza'), "
        "('b', 'Aule'), ('e', 'Costi indiretti')");
    esegui(
        "INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione) VALUES "
        "('a', 1, 'Docenti'), ('a', 2, 'Tutor'), ('b', 5, 'Affitto'), ('e', 30, 'Altro'), "
        "('e', 31, 'CIF')");
    // Only item 'e' is marked S, the same code as gVoceSpesaCIF.
    esegui(
        "INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, "
        "CostoIndirettoFunzionamento) VALUES ('a', 7, '2006', 'N'), ('b', 7, '2006', 'N'), "
        "('e', 7, '2006', 'S')");
    corso(101, "C", "00000000001", "2005", 1, "Saldatura");
  }

  // ?1 is bound twice, so the activity is its own main activity. The parent defaults to 0, and
  // operator, directive, year and CodPercorso are fixed.
  static void corso(long id, const char* tipo, const char* progr, const char* anno, int accorp,
                    const char* den, long padre = 0, const char* numPratica = "P1") {
    esegui(
        "INSERT INTO Corsi (IdAttivita, TipoAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, "
        "DenCorso, IdCorsoPadre, IdCorsoPrincipale, GrupOpe, Operatore, NumPratica, CodDiret, "
        "AnnGest, CodPercorso) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?1, 'A', 5, ?8, 7, '2006', 1)",
        {id, tipo, progr, anno, accorp, den, padre, numPratica});
  }

  // A tipo of 0 or a null quietanza stores NULL. The lire amount is the euro amount times 1936.27:
  // 100 € gives 193627, just as the fixed 1936270 total matches 1000 €. 'F-' || ?1 makes progr "7"
  // into F-7.
  static void documento(const char* progr, int tipo, double parzialeEuro,
                        const char* annualita = "9999", const char* quietanza = "2006-03-01") {
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
        "NumFattura, Descrizione, Data, Riferimento, DataQuietanza, ImportoTotale, "
        "ImportoTotaleEuro, ImportoParziale, ImportoParzialeEuro, AnnualitaCif) VALUES "
        "('A', 5, ?1, ?2, 'F-' || ?1, 'Doc ' || ?1, '2006-02-01', 'Fornitore', ?3, 1936270, "
        "1000, ?4, ?5, ?6)",
        {progr, tipo == 0 ? Variant(Null{}) : Variant(tipo),
         quietanza == nullptr ? Variant(Null{}) : Variant(quietanza), parzialeEuro * 1936.27,
         parzialeEuro, annualita});
  }

  // Euro and lire are both taken as given, not derived from each other. The annualita default
  // matches documento's, so a share and a document added with defaults carry the same
  // AnnualitaCif.
  static void quota(const char* progr, long idAttivita, const char* voce, int sottovoce,
                    double euro, double lire, const char* annualita = "9999",
                    const char* delegata = "N") {
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
        "IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, QPdelegata) "
        "VALUES ('A', 5, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        {progr, annualita, idAttivita, voce, sottovoce, lire, euro, delegata});
  }
};

}  // namespace vordan::testing
