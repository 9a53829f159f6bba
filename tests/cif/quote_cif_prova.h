/*
 * Seeds a database for the CIF share checks and offers static helpers to build each case. SetUp
 * sets operator A/123 in the state and adds the '000000' rows for years '0000', '2010' and '2011',
 * plus one ordinary document '000001'. Tests then insert activities, directives, client companies,
 * shares and dossier choices, run the code under test, and read the result through quoteCIFRimaste
 * and quoteOrdinarie. Throughout, a share is a CIF share exactly when its ProgrGiustificativo is
 * '000000'.
 */
#pragma once
// A small database of activities, directives, dossier choices and CIF shares for the
// consistency checks of the CIF shares.
#include <string>

#include "base_dati_core.h"
#include "platform/text/runtime_error.h"

namespace vordan::testing {

class QuoteCIFProva : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    auto& s = stato();
    s.gGrupOpe = "A";
    s.gOperatore = "123";
    // These keys match the GrupOpe, Operatore, ProgrGiustificativo and AnnualitaCif that quotaCIF
    // inserts, so quotaCIF's years should be among '0000', '2010' and '2011'.
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
        " VALUES ('A', 123, '000000', '0000'), ('A', 123, '000000', '2010'),"
        " ('A', 123, '000000', '2011')");
    // TipoGiustif 1 under year '9999' is the key that quotaOrdinaria's shares use.
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " TipoGiustif) VALUES ('A', 123, '000001', '9999', 1)");
  }

  // A null principale leaves IdCorsoPrincipale empty, meaning the activity hangs on no other
  // course. Year defaults to "2010".
  static void attivita(long id, const std::string& pratica, int codDiret, const Variant& percorso,
                       const Variant& principale = Null{}, const std::string& annGest = "2010") {
    esegui(
        "INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest, CodPercorso,"
        " IdCorsoPrincipale) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        {id, pratica, codDiret, annGest, percorso, principale});
  }
  static void direttiva(int codDiret, const char* gestioneCommittenti, const char* flagForfait,
                        const std::string& annGest = "2010") {
    esegui(
        "INSERT INTO Direttiva (CodDiret, AnnGest, GestioneCommittenti, FlagForfaitCIF)"
        " VALUES (?1, ?2, ?3, ?4)",
        {codDiret, annGest, gestioneCommittenti, flagForfait});
  }
  static void scaricoAziende(const std::string& pratica, int codDiret) {
    esegui("INSERT INTO ScaricoAziendeCorsi (NumPratica, CodDiret, AnnGest) VALUES (?1, ?2, '2010')",
           {pratica, codDiret});
  }
  static void azienda(long idAttivita, long codice, const std::string& grupOpe, long operatore) {
    // NumPratica, IP address and the last two columns are fixed, so only activity, company code
    // and owning operator vary between calls.
    esegui(
        "INSERT INTO AziendeCorsi (IdAttivita, NumPratica, AnnGest, AzIpAddress, AzCodice,"
        " AzGruppoOperatore, AzCodOperatore, AzCompSubCodice, StatoAvanzamento)"
        " VALUES (?1, 'X', '2010', 'ip', ?2, ?3, ?4, 0, 0)",
        {idAttivita, codice, grupOpe, operatore});
  }
  // A CIF share ("0000": flat rate, a year: that year's pool), printed when `stampata`.
  static void quotaCIF(long idAttivita, const std::string& annualita, const Variant& euro,
                       bool stampata = false, const std::string& voce = "e") {
    // Sub-item is always 31. An unprinted share stores NULL in ConsuntivoStampato rather than
    // another letter.
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, ConsuntivoStampato)"
        " VALUES ('A', 123, '000000', ?1, ?2, ?3, 31, ?4, ?5)",
        {annualita, idAttivita, voce, euro, stampata ? Variant(std::string("S")) : Null{}});
  }
  // A share of an ordinary document: never a CIF share.
  static void quotaOrdinaria(long idAttivita) {
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro)"
        " VALUES ('A', 123, '000001', '9999', ?1, 'a', 1, 10)",
        {idAttivita});
  }
  static void scelta(const std::string& pratica, const Variant& forfait) {
    // Directive 7 and year 2010 are fixed, so every choice belongs to the same directive and year.
    esegui(
        "INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
        " VALUES (?1, 7, '2010', ?2)",
        {pratica, forfait});
  }
  // The CIF shares left, as "activity/year" in counter order.
  static std::string quoteCIFRimaste() {
    std::string testo;
    // For example, a share of activity 3 for 2010 inserted before one of activity 4 for 0000 gives
    // "3/2010 4/0000".
    for (const auto& r : righe("SELECT IdAttivita, AnnualitaCif FROM GiustifCorsi"
                               " WHERE ProgrGiustificativo = '000000' ORDER BY CodGiustificativo"))
      testo += (testo.empty() ? "" : " ") + r[0] + "/" + r[1];
    return testo;
  }
  static long quoteOrdinarie() {
    // Counts every non-CIF share, including those of activities whose CIF shares were removed.
    return static_cast<long>(
        connessione().scalar("SELECT count(*) FROM GiustifCorsi WHERE ProgrGiustificativo <> '000000'")
            .asInteger());
  }

  // Turns a refused call into its RuntimeError number. It returns 0 when nothing is thrown, and
  // any other exception type passes through uncaught.
  template <class Azione>
  static long numeroErrore(Azione azione) {
    try {
      azione();
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0;
  }
};

}  // namespace vordan::testing
