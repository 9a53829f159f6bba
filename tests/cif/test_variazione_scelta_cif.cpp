// The first choice of the CIF mode and its change from the dossier choice: every pair of
// central flag and new choice reaches its outcome, no CIF share goes without being counted
// and confirmed, and a failed central read or write leaves the local data as they were.
// The central archive is a stand-in that records what it was asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../dossiers/inet_registrato.h"
#include "../dossiers/mondo_server.h"
#include "cif/elenco_pratiche_cif.h"
#include "cif/prima_scelta_cif.h"
#include "cif/servizi_cif.h"
#include "cif/richieste_scelta_cif.h"
#include "cif/variazione_scelta_cif.h"
#include "platform/text/textfile.h"
#include "platform/transfer/inet.h"
#include "server/controllo_trasferimento.h"
#include "server/invia_e_attendi.h"
#include "server/morna.h"
#include "server/stato_richiesta.h"
#include "platform/transfer/forwarding_control.h"
#include "quote_cif_prova.h"
#include "testi_esterni_grandi.h"

namespace vordan::testing {
namespace {

using forms::Answer;
using forms::Icon;
namespace cif = vordan::cif;

// What the central archive answers, and every request it was sent.
struct Centrale {
  // The answer to a read of the central flag: the tables below use "X" for no choice registered
  // centrally and "Errore" for a failed read.
  std::string flag = "X";
  // Result of the flag write; false leads to the "Scelta NON registrata." outcome, and nothing is
  // kept locally.
  bool scritturaFlagRiesce = true;
  // Reply about dossiers at state 40: "Via libera" and an empty reply let the flat rate through,
  // while "via libera" in lower case, "Errore" or a list of dossiers refuse it.
  std::string elenco40 = "Via libera";
  // When false, the download loads nothing and reports failure, which ends the program (see
  // AFailedDownloadOfTheCentralChoicesEndsTheProgram).
  bool verificaRiesce = true;
  // Dossier and choice pairs that both downloads copy into VariazioneSceltaCIFAnnualita.
  std::vector<std::pair<std::string, std::string>> sceltePratiche;  // for both downloads
  bool variazioneRiesce = true;
  // These defaults let the year checks pass: latest year 2011, earliest start 01/09/2011, and no
  // blocking dossier in either list.
  std::string annoMax = "2011";
  std::string dataMin = "01/09/2011";
  std::string a40 = "nessuna pratica";
  std::string nonA40 = "nessuna pratica";
  bool scritturaConvenzioniRiesce = true;
  // Runs inside the write of the dossiers' choices, before its result is returned, so a test can
  // change local data between the counted question and the end of the change.
  std::function<void()> durante;  // runs during the write of the dossiers' choices
  // What reading back a dossier's choice returns; "S" matches the flat rate that CambioScelta
  // writes, so the verification passes.
  std::string sceltaPratica = "S";

  // Every request in the order it was made, with its arguments; tests compare the whole vector.
  std::vector<std::string> chiamate;

  // Deletes before inserting so a second download replaces the rows instead of adding to them;
  // CodDiret 7 and AnnGest 2010 match the directive and year the fixture sets.
  void caricaVariazione() const {
    connessione().execute("DELETE FROM VariazioneSceltaCIFAnnualita");
    for (const auto& [pratica, scelta] : sceltePratiche)
      connessione().execute(
          "INSERT INTO VariazioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
          " VALUES (?1, 7, '2010', ?2)",
          {pratica, scelta});
  }

  // Each callback records its request first and then answers from the fields as they stand at call
  // time; varia builds a fresh set for every change.
  cif::RichiesteSceltaCif richieste() {
    cif::RichiesteSceltaCif r;
    r.leggiFlagCentrale = [this] { chiamate.push_back("flag"); return flag; };
    r.scriviFlag = [this](const std::string& f) {
      chiamate.push_back("scriviFlag " + f);
      return scritturaFlagRiesce;
    };
    r.elencoPraticheStato40 = [this] { chiamate.push_back("stato40"); return elenco40; };
    r.scaricaVerifica = [this] {
      chiamate.push_back("verifica");
      // Local rows are written only on success, so a failed download leaves the table as it was.
      if (verificaRiesce) caricaVariazione();
      return verificaRiesce;
    };
    r.scaricaVariazione = [this](const std::string& data, const std::string& anno) {
      chiamate.push_back("variazione " + data + " " + anno);
      if (variazioneRiesce) caricaVariazione();
      return variazioneRiesce;
    };
    r.annoGestioneMax = [this] { chiamate.push_back("annoMax"); return annoMax; };
    r.dataInizioMinima = [this](const std::string& anno) {
      chiamate.push_back("dataMin " + anno);
      return dataMin;
    };
    r.praticheA40AnnoMax = [this](const std::string& anno) {
      chiamate.push_back("a40 " + anno);
      return a40;
    };
    r.praticheNonA40AnnoPrec = [this](const std::string& anno, const std::string& data) {
      chiamate.push_back("nonA40 " + anno + " " + data);
      return nonA40;
    };
    r.scriviSceltaConvenzioni = [this](const std::string& data, const std::string& anno,
                                       const std::string& scelta) {
      chiamate.push_back("scriviConvenzioni " + data + " " + anno + " " + scelta);
      if (durante) durante();
      return scritturaConvenzioniRiesce;
    };
    r.sceltaPratica = [this](const std::string& pratica) {
      chiamate.push_back("sceltaPratica " + pratica);
      return sceltaPratica;
    };
    return r;
  }
};

// The texts of the three list items come from the library, so these tests follow its wording.
const std::string NonOperata(cif::VoceSceltaNonOperata);
const std::string Forfait(cif::VoceSceltaForfait);
const std::string Sede(cif::VoceSceltaSede);

// P1 (activities 1, 2) and P2 (activity 3) chose head-office shares; activity 1 holds a
// flat-rate share and a per-year one, activity 3 a per-year one (printed), activity 4 of P3
// a per-year one no change lists.
class VariazioneSceltaCif : public QuoteCIFProva {
 protected:
  // P1 is the current dossier, under directive 7 and year 2010; all three dossiers start with the
  // choice N.
  void SetUp() override {
    QuoteCIFProva::SetUp();
    auto& s = stato();
    s.gNumPratica = "P1";
    s.gCodDiret = 7;
    s.gAnnGest = "2010";
    direttiva(7, "N", "S");
    attivita(1, "P1", 7, 1);
    attivita(2, "P1", 7, 1);
    attivita(3, "P2", 7, 1);
    attivita(4, "P3", 7, 1);
    scelta("P1", "N");
    scelta("P2", "N");
    scelta("P3", "N");
    // quotaCIF takes the activity, the year and the amount; the year "0000" marks the flat-rate
    // share, and true marks the printed share of activity 3.
    quotaCIF(1, "0000", 1.0);
    quotaCIF(1, "2010", 2.0);
    quotaCIF(3, "2010", 3.0, true);
    quotaCIF(4, "2011", 4.0);
    // An ordinary share on activity 2 that quoteOrdinarie() counts; no removal of CIF shares may
    // touch it.
    quotaOrdinaria(2);
  }

  // Replaces the only Operatore row, so forfaitOperatore can always read the first row.
  static void sceltaLocale(const Variant& forfait) {
    esegui("DELETE FROM Operatore");
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, ForfaitCIF) VALUES ('A', 123, ?1)",
           {forfait});
  }
  static std::string forfaitOperatore() {
    // ifnull turns a null choice into "", so a null choice and an empty one compare the same in
    // the tables.
    return righe("SELECT ifnull(ForfaitCIF, '') FROM Operatore")[0][0];
  }
  // Produces, e.g., "P1=N P2=N P3=N " with its trailing space, ordered by dossier.
  static std::string scelteConvenzioni() {
    std::string testo;
    for (const auto& r : righe("SELECT NumPratica, ifnull(ForfaitCIF, '') FROM "
                               "ConvenzioneSceltaCIFAnnualita ORDER BY NumPratica"))
      testo += r[0] + "=" + r[1] + " ";
    return testo;
  }
  std::vector<std::string> titoli() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.title);
    return t;
  }
  // combo is the item chosen in the list; iniziale is the item the list showed before.
  void varia(const std::string& combo, const std::string& iniziale) {
    cif::EseguiVariazioneSceltaCIF(centrale.richieste(), combo, iniziale);
  }

  Centrale centrale;
};

const std::string Titolo = "Variazione della modalità di gestione dei CIF";
// Every CIF share of the fixture as activity/year, the form quoteCIFRimaste returns.
const std::string Tutte = "1/0000 1/2010 3/2010 4/2011";

// Each pair of central flag and choice in the list, with the local choice before: the
// messages by title, the requests sent, what is stored.
TEST_F(VariazioneSceltaCif, EveryPairReachesItsOutcome) {
  // The default title, which the boxes use when they carry no title of their own.
  const std::string App(forms::defaultTitle());
  struct Caso {
    const char* nome;
    const char* locale;
    std::string flag;
    std::string combo;
    std::string iniziale;
    std::vector<std::string> titoli;
    std::vector<std::string> chiamate;
    const char* forfaitDopo;
    bool controlloSessione;
    // Each case sets "-" before the call, so "-" afterwards means the outcome left the global
    // choice untouched.
    const char* sceltaOperatore;  // gSceltaForfaitOperatore after ("-" untouched)
    std::string elenco40 = "Via libera";
    bool scritturaFlag = true;
  };
  // Trailing fields may be omitted, keeping "Via libera" and a flag write that succeeds; e.g. "X-S
  // blocked" gives "via libera", which refuses the flat rate before any flag write.
  const Caso casi[] = {
      {"no choice, a local one kept", "S", "X", NonOperata, Forfait, {App}, {}, "S", false, "-"},
      {"no choice anywhere", "", "X", NonOperata, NonOperata, {App}, {}, "", true, "-"},
      {"list untouched", "N", "N", Sede, Sede, {}, {}, "N", false, "-"},
      {"central read failed", "", "Errore", Forfait, NonOperata,
       {Titolo, "Anomalia accesso archivio centrale."}, {"flag"}, "", false, "-"},
      {"a text none of the items: nothing registered", "", "X", "Altro", NonOperata, {Titolo},
       {"flag"}, "", false, "-"},
      {"central flag with no choice in the list", "S", "S", "", Forfait, {Titolo}, {"flag"},
       "S", false, "-"},
      {"X-S with the way free", "", "X", Forfait, NonOperata, {Titolo},
       {"flag", "stato40", "scriviFlag S"}, "S", false, "S"},
      {"X-S with the way free, empty reply", "", "X", Forfait, NonOperata, {Titolo},
       {"flag", "stato40", "scriviFlag S"}, "S", false, "S", ""},
      {"X-S blocked (case matters)", "", "X", Forfait, NonOperata,
       {Titolo, "Scelta non consentita"}, {"flag", "stato40"}, "", false, "-",
       "via libera"},
      {"X-S, a failed list read", "", "X", Forfait, NonOperata,
       {Titolo, "Scelta non consentita"}, {"flag", "stato40"}, "", false, "-", "Errore"},
      {"X-N asks no list", "", "X", Sede, NonOperata, {Titolo}, {"flag", "scriviFlag N"}, "N",
       false, "N"},
      {"X-N not written centrally: not kept locally", "", "X", Sede, NonOperata,
       {Titolo, "Scelta NON registrata."}, {"flag", "scriviFlag N"}, "", false, "-",
       "Via libera", false},
      {"S-S with a local choice: only the local write", "N", "S", Forfait, Sede, {Titolo},
       {"flag"}, "S", true, "S"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Global flags, the local choice, the recording and the central answers are all reset, since
    // each case runs on the same fixture.
    stato().gControlloCIFSessione = false;
    stato().gSceltaForfaitOperatore = "-";
    sceltaLocale(c.locale);
    rt.clearRecord();
    // Assigning a fresh Centrale also empties chiamate and clears durante.
    centrale = {};
    centrale.flag = c.flag;
    centrale.elenco40 = c.elenco40;
    centrale.scritturaFlagRiesce = c.scritturaFlag;
    varia(c.combo, c.iniziale);
    EXPECT_EQ(titoli(), c.titoli);
    EXPECT_EQ(centrale.chiamate, c.chiamate);
    EXPECT_EQ(forfaitOperatore(), c.forfaitDopo);
    EXPECT_EQ(stato().gControlloCIFSessione, c.controlloSessione);
    EXPECT_EQ(stato().gSceltaForfaitOperatore, c.sceltaOperatore);
    // No pair in this table touches the dossiers' choices or any share.
    EXPECT_EQ(scelteConvenzioni(), "P1=N P2=N P3=N ");
    EXPECT_EQ(quoteCIFRimaste(), Tutte);
    // The hourglass must be off after every outcome, refusals and failures included.
    EXPECT_FALSE(rt.hourglass());
  }
}

TEST_F(VariazioneSceltaCif, TheMessagesOfNoChoiceAndOfARefusedFlatRate) {
  sceltaLocale("S");
  varia(NonOperata, Forfait);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Non è stata indicata la scelta della modalità di gestione dei Costi Indiretti di "
            "Funzionamento.\r\nVerrà mantenuta la scelta precedentemente indicata.");

  sceltaLocale("");
  rt.clearRecord();
  // A blocking list: the second box quotes it verbatim between the fixed sentences.
  centrale.elenco40 = "#9#,#2001#,#2001/0047#";
  varia(Forfait, NonOperata);
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "La scelta della modalità di gestione dei Costi Indiretti di funzionamento è stata "
            "variata,\r\nConfermando l'operazione verranno effettuate le verifiche necessarie "
            "sui dati presenti nell'archivio locale e quelli presenti nella base dati "
            "centralizzata.\r\nSe non verrà rilevata alcuna anomalia il valore della nuova "
            "scelta verrà registrato in entrambi gli archivi e applicato per tutte le pratiche "
            "che rientrano nella annualità più recente\r\nProcedere con l'aggiornamento?");
  EXPECT_EQ(rt.messages[1].text,
            "Sugli archivi centrali è stata rilevata la presenza di pratiche stato 40 o "
            "successivo.\r\n#9#,#2001#,#2001/0047#\r\nPer poter attivare la modalità di "
            "Forfetizzazione è prima necessario chiederne lo sblocco.");
  EXPECT_EQ(rt.messages[1].icon, Icon::Information);
}

// No to the first question stops the change before any request, the flag read included.
TEST_F(VariazioneSceltaCif, ANoToTheFirstQuestionSendsNothing) {
  sceltaLocale("N");
  rt.queueAnswer(Answer::No);
  varia(Forfait, Sede);
  EXPECT_TRUE(centrale.chiamate.empty());
  EXPECT_EQ(forfaitOperatore(), "N");
}

// Pair "N-N" without a local choice: the central dossier choices come down and are copied.
TEST_F(VariazioneSceltaCif, AlignedWithoutContraryShares_CopiesTheCentralDossierChoices) {
  sceltaLocale("");
  // Removes the flat-rate share, so under N nothing contrary remains, and no counted question is
  // asked.
  esegui("DELETE FROM GiustifCorsi WHERE AnnualitaCif = '0000'");
  centrale.flag = "N";
  // P9 has no local dossier row and gains none; P3, which the download does not list, keeps N.
  centrale.sceltePratiche = {{"P1", "N"}, {"P2", "S"}, {"P9", "S"}};
  varia(Sede, NonOperata);
  EXPECT_EQ(titoli(), std::vector<std::string>{Titolo});
  EXPECT_EQ(centrale.chiamate, (std::vector<std::string>{"flag", "verifica"}));
  EXPECT_EQ(forfaitOperatore(), "N");
  EXPECT_EQ(scelteConvenzioni(), "P1=N P2=S P3=N ");  // P9 has no row: it gets none
  EXPECT_TRUE(stato().gControlloCIFSessione);
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "N");
}

// Pair "S-S" without a local choice, a dossier differing and shares of the other mode: the
// question names how many go; Yes removes exactly those, No leaves everything.
TEST_F(VariazioneSceltaCif, AlignedWithContraryShares_CountedAndConfirmedBeforeRemoval) {
  for (const Answer risposta : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(risposta == Answer::Yes ? "Yes" : "No");
    sceltaLocale("");
    rt.clearRecord();
    centrale = {};
    centrale.flag = "S";
    centrale.sceltePratiche = {{"P1", "S"}, {"P2", "S"}};
    // The first Yes answers the change question; the second answer goes to the removal question.
    rt.queueAnswer(Answer::Yes);
    rt.queueAnswer(risposta);
    varia(Forfait, NonOperata);
    ASSERT_EQ(rt.messages.size(), 2u);
    // The count 2 is the per-year shares 1/2010 and 3/2010 of P1 and P2, the printed one included;
    // 1/0000 is flat-rate and 4/2011 belongs to P3.
    EXPECT_EQ(rt.messages[1].text,
              "Sono presenti quote parte CIF gestite nella modalità Senza Forfetizzazione "
              "CIF\r\nConfermando l'operazione tali quote verranno rimosse in "
              "automatico.\r\nQuote parte CIF da rimuovere: 2\r\nProseguire con la rimozione?");
    if (risposta == Answer::No) {
      EXPECT_EQ(forfaitOperatore(), "");
      EXPECT_EQ(quoteCIFRimaste(), Tutte);
    } else {
      EXPECT_EQ(forfaitOperatore(), "S");
      EXPECT_EQ(quoteCIFRimaste(), "1/0000 4/2011");  // the printed one counted too
    }
    // The dossiers' choices stay N on both answers in this path.
    EXPECT_EQ(scelteConvenzioni(), "P1=N P2=N P3=N ");
    EXPECT_EQ(quoteOrdinarie(), 1);
  }
}

TEST_F(VariazioneSceltaCif, AFailedDownloadOfTheCentralChoicesEndsTheProgram) {
  sceltaLocale("");
  centrale.flag = "S";
  centrale.verificaRiesce = false;
  // terminaProgramma reports whether the call ended the program; the local choice stays empty.
  EXPECT_TRUE(terminaProgramma([&] { varia(Forfait, NonOperata); }));
  EXPECT_EQ(titoli().back(), "Controllo dati pratiche CIF");
  EXPECT_EQ(forfaitOperatore(), "");
}

// A real change, "N-S": the checks, the download, the counted question, the central write
// and its verification, then the local alignment and the removal.
class CambioScelta : public VariazioneSceltaCif {
 protected:
  // Local N and central N, so the change to S is a real one; the download lists P1 and P2 as S.
  void SetUp() override {
    VariazioneSceltaCif::SetUp();
    sceltaLocale("N");
    centrale.flag = "N";
    centrale.sceltePratiche = {{"P1", "S"}, {"P2", "S"}};
  }
  // The previous year is the latest one less one: annoMax 2011 gives "nonA40 2010", and the start
  // date from dataMin is passed on to the later requests.
  const std::vector<std::string> richiesteFinoAllaScrittura{
      "flag", "annoMax", "dataMin 2011", "a40 2011", "nonA40 2010 01/09/2011",
      "variazione 01/09/2011 2011", "scriviConvenzioni 01/09/2011 2011 S"};
  // Nothing local changed, nothing deleted.
  void nienteCambiato() {
    EXPECT_EQ(forfaitOperatore(), "N");
    EXPECT_EQ(scelteConvenzioni(), "P1=N P2=N P3=N ");
    EXPECT_EQ(quoteCIFRimaste(), Tutte);
    EXPECT_FALSE(stato().gControlloCIFSessione);
  }
};

TEST_F(CambioScelta, ConfirmedChangeAlignsAndRemovesTheCountedShares) {
  varia(Forfait, Sede);
  auto attese = richiesteFinoAllaScrittura;
  // After the write, the flag and then P1's choice are read back as the verification.
  attese.insert(attese.end(), {"flag", "sceltaPratica P1"});
  EXPECT_EQ(centrale.chiamate, attese);
  ASSERT_EQ(rt.messages.size(), 3u);
  // This question reads "dovranno" and "l'aggiornamento", unlike the alignment path's "verranno"
  // and "rimozione".
  EXPECT_EQ(rt.messages[1].text,
            "Sono presenti quote parte CIF gestite nella modalità Senza Forfetizzazione "
            "CIF\r\nConfermando l'operazione tali quote dovranno essere rimosse in "
            "automatico.\r\nQuote parte CIF da rimuovere: 2\r\nProseguire con l'aggiornamento?");
  EXPECT_EQ(rt.messages[2].title, "Modalità gestione CIF - Scelta registrata.");
  EXPECT_EQ(forfaitOperatore(), "S");
  EXPECT_EQ(scelteConvenzioni(), "P1=S P2=S P3=N ");
  EXPECT_EQ(quoteCIFRimaste(), "1/0000 4/2011");
  EXPECT_TRUE(stato().gControlloCIFSessione);
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "S");
  // Both global choices take the new value only once the verification has passed.
  EXPECT_EQ(stato().gSceltaForfaitPratica, "S");
  EXPECT_FALSE(rt.hourglass());
}

TEST_F(CambioScelta, NoToTheRemovalWritesNothingAnywhere) {
  rt.queueAnswer(Answer::Yes);
  rt.queueAnswer(Answer::No);
  varia(Forfait, Sede);
  // No to the removal: the last request is the download, and there is no central write.
  EXPECT_EQ(centrale.chiamate.back(), "variazione 01/09/2011 2011");
  nienteCambiato();
}

// A dropped connection during the central write, or a verification that does not find the
// choice, leaves the local data and the shares as they were.
TEST_F(CambioScelta, AFailedCentralWriteOrVerificationChangesNothingLocally) {
  struct Caso {
    const char* nome;
    bool scrittura;
    std::string sceltaPratica;
    bool svuotaVariazione;
  };
  for (const Caso& c : {Caso{"write dropped", false, "S", false},
                        Caso{"verification read failed", true, "Errore", false},
                        Caso{"verification finds the other choice", true, "N", false},
                        Caso{"nothing to verify", true, "S", true}}) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    centrale.chiamate.clear();
    centrale.scritturaConvenzioniRiesce = c.scrittura;
    centrale.sceltaPratica = c.sceltaPratica;
    // The lambda captures c by reference, which stays valid because varia runs within the same
    // iteration.
    centrale.durante = [&] {
      // Emptying the downloaded rows during the write leaves nothing to verify, which counts as a
      // failure.
      if (c.svuotaVariazione) esegui("DELETE FROM VariazioneSceltaCIFAnnualita");
    };
    varia(Forfait, Sede);
    EXPECT_EQ(titoli().back(), "Scelta NON registrata.");
    nienteCambiato();
  }
}

// Shares added after the user counted them: the removal refuses, the local alignment is
// undone with it, and the user is told to repeat.
TEST_F(CambioScelta, SharesThatChangedAfterTheQuestionAreNotRemoved) {
  // A share added during the write makes the shares differ from the two that were counted and
  // confirmed, so the removal refuses and the alignment is undone.
  centrale.durante = [] { quotaCIF(2, "2010", 9.0); };
  varia(Forfait, Sede);
  EXPECT_EQ(titoli().back(), "Scelta NON registrata.");
  EXPECT_EQ(forfaitOperatore(), "N");
  EXPECT_EQ(scelteConvenzioni(), "P1=N P2=N P3=N ");
  // The late share stays as well, listed after the others.
  EXPECT_EQ(quoteCIFRimaste(), Tutte + " 2/2010");
}

TEST_F(CambioScelta, AFailedDownloadOfTheChangeStops) {
  centrale.variazioneRiesce = false;
  varia(Forfait, Sede);
  EXPECT_EQ(titoli().back(), "Controlli non completati");
  EXPECT_EQ(rt.messages.back().icon, Icon::Critical);
  nienteCambiato();
}

// The checks of the latest and previous years: each refusal with its messages, the list file
// where there is one.
TEST_F(CambioScelta, TheYearChecksRefuseWithTheirMessagesAndLists) {
  const std::string NonUltimabili = "Verifiche non ultimabili.";
  const std::string NonConsentita = "Variazione non consentita";
  const std::string Esito = "Esito Controllo Variazione Scelta.";
  const std::string Elenco = "Elenco pratiche rendicontate sull'annualità più recente.";
  const std::string NonCompletati = "Controlli non completati";
  struct Caso {
    const char* nome;
    std::string annoMax, dataMin, a40, nonA40;
    std::vector<std::string> titoli;
    const char* file;
    const char* contenuto;
  };
  // The list reaches its file with the EOF markers stripped and ending in CRLF: "P7 P8EOF" gives
  // "P7 P8\r\n", and "EOFP5EOF" gives "P5\r\n".
  const Caso casi[] = {
      {"year 1900", "1900", "", "", "", {Titolo, NonUltimabili, NonConsentita}, nullptr, ""},
      {"year 2100", "2100", "", "", "", {Titolo, NonUltimabili, NonConsentita}, nullptr, ""},
      {"year unread", "Errore", "", "", "", {Titolo, NonUltimabili, NonConsentita}, nullptr, ""},
      {"start date unread", "2011", "Errore", "", "", {Titolo, NonUltimabili, NonConsentita},
       nullptr, ""},
      {"latest year blocked", "2011", "01/09/2011", "P7 P8EOF", "nessuna",
       {Titolo, Esito, Elenco, NonConsentita}, "ElencoPraticheBloccantiVariazioneCIF.txt",
       "P7 P8\r\n"},
      {"previous year not sent", "2011", "01/09/2011", "nessuna", "EOFP5EOF",
       {Titolo, Esito, Elenco, NonConsentita}, "ElencoPraticheNonRendicontate.txt", "P5\r\n"},
      // An empty list is a reply cut short, a failed read no reply: no dossier named, no
      // list written.
      {"latest year list empty", "2011", "01/09/2011", "", "nessuna",
       {Titolo, NonCompletati}, nullptr, ""},
      {"previous year list empty", "2011", "01/09/2011", "nessuna", "",
       {Titolo, NonCompletati}, nullptr, ""},
      {"latest year unread", "2011", "01/09/2011", "Errore", "nessuna",
       {Titolo, NonCompletati}, nullptr, ""},
      {"previous year unread", "2011", "01/09/2011", "nessuna", "Errore",
       {Titolo, NonCompletati}, nullptr, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    centrale.annoMax = c.annoMax;
    centrale.dataMin = c.dataMin;
    centrale.a40 = c.a40;
    centrale.nonA40 = c.nonA40;
    varia(Forfait, Sede);
    EXPECT_EQ(titoli(), c.titoli);
    if (c.file) {
      const auto percorso = cartella.path() / c.file;
      EXPECT_EQ(text::readAllText(percorso), c.contenuto);
      // The third box names the list file by its full path under gCartellaProgramma.
      EXPECT_NE(rt.messages[2].text.find(stato().gCartellaProgramma + c.file), std::string::npos);
      std::filesystem::remove(percorso);
    }
    // After any case no list file remains, since the expected one was removed above.
    for (const char* elenco :
         {"ElencoPraticheBloccantiVariazioneCIF.txt", "ElencoPraticheNonRendicontate.txt"})
      EXPECT_FALSE(std::filesystem::exists(cartella.path() / elenco)) << elenco;
    nienteCambiato();
  }
}

// A list of the central archive of megabytes is kept whole in its file, but the box shows
// its beginning, cut: the whole of it would hold the box for most of a minute.
TEST_F(CambioScelta, ABlockingListOfMegabytesIsShownCutAndKeptWhole) {
  centrale.annoMax = "2011";
  centrale.dataMin = "01/09/2011";
  centrale.nonA40 = "nessuna";
  // Each large outside text begins with "P7 "; every shape must be shown cut and written out
  // whole.
  for (const auto& [forma, elenco] : testing::TestiEsterniGrandi("P7 ")) {
    SCOPED_TRACE(forma);
    rt.clearRecord();
    centrale.a40 = elenco;
    varia(Forfait, Sede);
    ASSERT_EQ(rt.messages.size(), 4u);
    const std::string& mostrato = rt.messages[1].text;
    const std::size_t inizio = mostrato.find("P7 ");
    ASSERT_NE(inizio, std::string::npos);
    // The box text before the first "P7 " is the fixed preamble; after it the list must appear cut
    // as the helper expects, with nothing appended.
    testing::AttesoTestoEsternoTagliato(mostrato, mostrato.substr(0, inizio), elenco, "");
    EXPECT_LT(testing::SecondiPerMostrare(rt.messages[1]), testing::SecondiBoxAlMassimo);
    const auto percorso = cartella.path() / "ElencoPraticheBloccantiVariazioneCIF.txt";
    // The file keeps the whole list, followed by CRLF.
    EXPECT_EQ(text::readAllText(percorso), elenco + "\r\n");
    std::filesystem::remove(percorso);
    nienteCambiato();
  }
}

TEST_F(CambioScelta, NoStartDateEndsTheProgram) {
  // A start date of "null" ends the program with the restart message, whereas "Errore" only stops
  // the checks.
  centrale.dataMin = "null";
  EXPECT_TRUE(terminaProgramma([&] { varia(Forfait, Sede); }));
  EXPECT_EQ(titoli().back(), forms::defaultTitle());
  EXPECT_EQ(rt.messages.back().text, "Si rende necessario riavviare l'applicativo");
  nienteCambiato();
}

// --- The first choice, from the dossier-download menu.

class PrimaSceltaCif : public VariazioneSceltaCif {
 protected:
  void primaScelta() { cif::SceltaGestioneCIF(centrale.richieste()); }
};

TEST_F(PrimaSceltaCif, EachStateOfTheChoiceGetsItsStep) {
  struct Caso {
    const char* nome;
    const char* locale;
    std::string flag;
    const char* risposta;  // nullptr: no input box expected
    std::string elenco40;
    bool scrittura;
    std::vector<std::string> titoli;
    std::vector<std::string> chiamate;
    const char* forfaitDopo;
  };
  const std::string App(forms::defaultTitle());
  const std::string Gia = "Scelta già effettuata.";
  const std::string Registrata = "Scelta registrata.";
  // Lower case s and n are accepted, while "SI" and an empty input (a cancel) are not; the first
  // choice writes the central flag but leaves the local choice empty, except a central N, which is
  // copied.
  const Caso casi[] = {
      {"local choice: nothing asked", "N", "S", nullptr, "", true, {Gia}, {}, "N"},
      {"central read failed", "", "Errore", nullptr, "", true,
       {"Anomalia accesso archivio centrale."}, {"flag"}, ""},
      {"central N copied silently", "", "N", nullptr, "", true, {}, {"flag"}, "N"},
      {"s in lower case registers S", "", "X", "s", "", true, {Registrata},
       {"flag", "stato40", "scriviFlag S"}, ""},
      {"S with the service's Via libera", "", "X", "S", "Via libera\r\n", true, {Registrata},
       {"flag", "stato40", "scriviFlag S"}, ""},
      {"S blocked", "", "X", "S", "2001/0047", true,
       {"Consuntivi già trasmessi con precedente gestione CIF."}, {"flag", "stato40"}, ""},
      {"S, list unread", "", "X", "S", "Errore", true, {App}, {"flag", "stato40"}, ""},
      {"S not written", "", "X", "S", "", false, {"Scelta NON registrata."},
       {"flag", "stato40", "scriviFlag S"}, ""},
      {"N registered", "", "X", "n", "", true, {Registrata}, {"flag", "scriviFlag N"}, ""},
      {"SI is not an answer", "", "X", "SI", "", true, {App}, {"flag"}, ""},
      {"cancelled", "", "X", "", "", true, {App}, {"flag"}, ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    sceltaLocale(c.locale);
    rt.clearRecord();
    centrale = {};
    centrale.flag = c.flag;
    centrale.elenco40 = c.elenco40;
    centrale.scritturaFlagRiesce = c.scrittura;
    // An answer is queued only where an input box is expected; the size of inputs then shows
    // whether one was asked.
    if (c.risposta) rt.queueInput(c.risposta);
    primaScelta();
    EXPECT_EQ(rt.inputs.size(), c.risposta ? 1u : 0u);
    EXPECT_EQ(titoli(), c.titoli);
    EXPECT_EQ(centrale.chiamate, c.chiamate);
    EXPECT_EQ(forfaitOperatore(), c.forfaitDopo);
  }
}

// A list of dossiers that stop the flat rate reaches the user whole, where the first choice
// meets it and where a change from no choice does: the box shows it as every outside text,
// cut, and comes at once; when the cut hides any dossier, the whole list is in its file and a
// second box says where. A list the box shows whole writes no file.
TEST_F(PrimaSceltaCif, EveryDossierThatStopsTheFlatRateReachesTheUser) {
  const std::string primo = "#9#,#2001#,#2001/0047#\r\n";
  std::string sessanta;
  // Sixty entries, #2001/1001# to #2001/1060#, each on its own line, too many for the box to show
  // whole.
  for (int i = 1; i <= 60; ++i) sessanta += "#9#,#2001#,#2001/" + std::to_string(1000 + i) + "#\r\n";
  std::vector<std::pair<std::string, std::string>> elenchi = {
      {"3 dossiers", primo + "#9#,#2001#,#2001/0048#\r\n#9#,#2002#,#2002/0001#"},
      {"60 dossiers", sessanta}};
  for (auto& [forma, testo] : testing::TestiEsterniGrandi(primo)) elenchi.emplace_back(forma, testo);
  struct Strada {
    const char* nome;
    std::function<void()> percorri;
    std::string titolo, prima, dopo;
  };
  // Each way gives the title of the box that carries the list and the fixed text before and after
  // it.
  const Strada strade[] = {
      {"first choice", [&] { rt.queueInput("S"); primaScelta(); },
       "Consuntivi già trasmessi con precedente gestione CIF.",
       "Non è possibile attivare la Forfetizzazione dei costi Indiretti di Funzionamento in "
       "quanto sugli archivi centrali sono già presenti Consuntivi di pratiche interessate "
       "dalla scelta ma gestite senza forfetizzazione.\r\nSe la scelta della Forfetizzazione "
       "è fondantale occorre contattare i referenti provinciali e concordare la rimozione dei "
       "consuntivi già acquisiti collegati a queste pratiche.\r\n",
       ""},
      {"change from no choice", [&] { varia(Forfait, NonOperata); }, "Scelta non consentita",
       "Sugli archivi centrali è stata rilevata la presenza di pratiche stato 40 o "
       "successivo.\r\n",
       "\r\nPer poter attivare la modalità di Forfetizzazione è prima necessario chiederne lo "
       "sblocco."},
  };
  const auto file = cartella.path() / cif::FileElencoBloccantiForfait;
  for (const Strada& strada : strade) {
    for (const auto& [forma, elenco] : elenchi) {
      SCOPED_TRACE(std::string(strada.nome) + ", " + forma);
      sceltaLocale("");
      rt.clearRecord();
      centrale = {};
      centrale.elenco40 = elenco;
      strada.percorri();
      // The box is found by title, because other boxes, such as the change's first question, come
      // before it.
      const auto box = std::find_if(rt.messages.begin(), rt.messages.end(),
                                    [&](const auto& m) { return m.title == strada.titolo; });
      ASSERT_NE(box, rt.messages.end());
      EXPECT_EQ(box->icon, Icon::Information);
      EXPECT_LT(testing::SecondiPerMostrare(*box), testing::SecondiBoxAlMassimo);
      // A short list is shown exactly and ends the sequence; no file is written.
      if (forma == "3 dossiers") {
        EXPECT_EQ(box->text, strada.prima + elenco + strada.dopo);
        EXPECT_EQ(box + 1, rt.messages.end());
        EXPECT_FALSE(std::filesystem::exists(file));
        continue;
      }
      testing::AttesoTestoEsternoTagliato(box->text, strada.prima, elenco, strada.dopo);
      // A cut list is followed by exactly one more box, which names the file holding it whole.
      ASSERT_EQ(rt.messages.end() - box, 2);
      EXPECT_EQ((box + 1)->title, "Elenco pratiche a stato 40 o successivo.");
      EXPECT_NE((box + 1)->text.find("è stato salvato nel file: \r\n" +
                                     stato().gCartellaProgramma + cif::FileElencoBloccantiForfait),
                std::string::npos);
      EXPECT_TRUE(text::readAllText(file) == elenco + "\r\n");
      std::filesystem::remove(file);
      EXPECT_EQ(forfaitOperatore(), "");
      // Only the flag and the state-40 list were requested; nothing was written centrally or
      // locally.
      EXPECT_EQ(centrale.chiamate, (std::vector<std::string>{"flag", "stato40"}));
    }
  }
}

TEST(SceltaCifCombo, TheListsTextsAndTheirCodes) {
  // An empty text counts as no choice made; the comparison is case-sensitive, so "tramite
  // forfetizzazione CIF." maps to "".
  EXPECT_EQ(cif::LeggiSceltaCIFCombo(""), "X");
  EXPECT_EQ(cif::LeggiSceltaCIFCombo("Scelta non ancora operata."), "X");
  EXPECT_EQ(cif::LeggiSceltaCIFCombo("Tramite forfetizzazione CIF."), "S");
  EXPECT_EQ(cif::LeggiSceltaCIFCombo("Tramite Quote Parte Sede-Organismo (CIF non forfetizzati)"),
            "N");
  EXPECT_EQ(cif::LeggiSceltaCIFCombo("tramite forfetizzazione CIF."), "");
}

TEST_F(VariazioneSceltaCif, AFailedReadIsNeverStoredAsTheLocalChoice) {
  sceltaLocale("N");
  // numeroErrore returns the number of the error the call raised: 5 for "Errore" in both local
  // writers, and the stored choice stays N.
  EXPECT_EQ(numeroErrore([] { cif::ScriviSceltaForfaitCIFlocale("Errore"); }), 5);
  EXPECT_EQ(numeroErrore([] { cif::AllineaDatiConvenzionieOperatoreLocale("Errore"); }), 5);
  EXPECT_EQ(forfaitOperatore(), "N");
}


// --- The change through the dossier choice's own requests, against the stand-in server.

// The operator A/1234 keeps head-office shares on dossier 2002/0001, which holds one share of
// the 2002 pool; the archive allows the change to the flat rate.
class VariazioneSulServer : public MondoServer {
 protected:
  // Operator A/1234 has one share of 5 on activity 1 of dossier 2002/0001, and the local choices
  // are N.
  void SetUp() override {
    MondoServer::SetUp();
    auto& s = stato();
    s.gNumPratica = "2002/0001";
    s.gCodDiret = 9;
    s.gAnnGest = "2002";
    esegui("DELETE FROM Operatore");
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, ForfaitCIF) VALUES ('A', 1234, 'N')");
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, FlagForfaitCIF) VALUES (9, '2002', 'S')");
    esegui("INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest) VALUES"
           " (1, '2002/0001', 9, '2002')");
    esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
           " VALUES ('2002/0001', 9, '2002', 'N')");
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
           " VALUES ('A', 1234, '000000', '2002')");
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro)"
           " VALUES ('A', 1234, '000000', '2002', 1, 'q', 31, 5)");
    // One reply file per request key under the operator's folder; the dossier read-back key
    // carries the dossier number with a dash.
    for (const auto& [chiave, testo] : std::vector<std::pair<std::string, std::string>>{
             {"LEGGIFLAGSCELTACIF", "N"},
             {"ANNOGESTIONEMAX", "2002"},
             {"DATAINIMIN", "01/09/2002"},
             {"PRATICHEA40ANNOMAX", "nessuna pratica"},
             {"PRATICHENONA40ANNOPREC", "nessuna pratica"},
             {"PRATICHEVARIAZIONECIF", "#9#,#2002#,#2002/0001#,#R#\r\nEOF"},
             {"SCRIVISCELTACIFCONVENZIONI", "OK, scelta registrata per tutte le pratiche"},
             {"LEGGISCELTACIFPRATICA_2002-0001", "F"},
             {"ELENCOPRATICHECIF40", "Via libera"},
             {"SCRIVIFLAGSCELTACIF", "OK"},
             {"LEGGISCELTACIFCONVENZIONI", "#9#,#2002#,#2002/0001#,#F#\r\nEOF"}})
      fixtureFile("operatori/A_1234/cif/" + chiave + ".txt", testo);
  }
  void avvia(const std::string& guasti) {
    // The fault file always sets MORNA=nessuno, followed by the faults of the test.
    fixtureFile("guasti.txt", "MORNA=nessuno\r\n" + guasti);
    const std::string servizi = avviaServer();
    std::string ini = "[CONNESSIONE]\r\nSERVIZIOPONTE=" + servizi +
                      "servizioponte.jsp\r\nMORNA=" + servizi + "morna.jsp\r\n";
    // Each request key maps to a page named after the lower-case key, e.g. LEGGIFLAGSCELTACIF to
    // leggiflagsceltacif.jsp.
    for (const char* chiave :
         {"LEGGIFLAGSCELTACIF", "LEGGISCELTACIFPRATICA", "PRATICHEVARIAZIONECIF",
          "ANNOGESTIONEMAX", "DATAINIMIN", "PRATICHEA40ANNOMAX", "PRATICHENONA40ANNOPREC",
          "SCRIVISCELTACIFCONVENZIONI", "ELENCOPRATICHECIF40", "SCRIVIFLAGSCELTACIF",
          "LEGGISCELTACIFCONVENZIONI"}) {
      std::string minuscolo(chiave);
      // The cast to unsigned char keeps std::tolower defined for chars with negative values.
      for (char& c : minuscolo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ini += std::string(chiave) + "=" + servizi + minuscolo + ".jsp\r\n";
    }
    scriviINI(ini);
  }
  void cambiaInForfait() {
    // A fresh transfer control and identity page for every change, bound to the Selezion window
    // with its own response state.
    const auto Inet = NuovoControlloTrasferimento();
    const auto WebBrowser1 = NuovaPaginaIdentita();
    StatoRichiesta risposta;
    cif::FinestraRichiesta selezion{cif::FinestraCif::Selezion, *Inet, *WebBrowser1, risposta};
    cif::EseguiVariazioneSceltaCIF(selezion, Forfait, Sede);
  }
  std::vector<std::string> titoli() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.title);
    return t;
  }
  // Returns the operator's choice, the dossier's choice and the count of shares joined by spaces:
  // "N N 1" before any change, "S S 0" after a registered one.
  static std::string stato3() {
    return righe("SELECT ForfaitCIF FROM Operatore")[0][0] + " " +
           righe("SELECT ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita")[0][0] + " " +
           righe("SELECT count(*) FROM GiustifCorsi")[0][0];
  }
};

TEST_F(VariazioneSulServer, TheChangeRegisteredCentrallyAlignsTheLocalData) {
  avvia("");
  cambiaInForfait();
  EXPECT_EQ(titoli().back(), "Modalità gestione CIF - Scelta registrata.");
  EXPECT_EQ(stato3(), "S S 0");
  EXPECT_TRUE(stato().gControlloCIFSessione);
}

TEST_F(VariazioneSulServer, AConnectionDroppedDuringTheWriteLeavesTheLocalDataAndTheShares) {
  // "chiudi" drops the connection on the write of the dossiers' choices.
  avvia("SCRIVISCELTACIFCONVENZIONI=chiudi\r\n");
  cambiaInForfait();
  // The request reports the dropped connection, then the change says it was not registered.
  EXPECT_EQ(titoli(),
            (std::vector<std::string>{Titolo, forms::defaultTitle(), "Errore di trasmissione",
                                      "Errore di connessione", "Scelta NON registrata."}));
  EXPECT_EQ(stato3(), "N N 1");
  EXPECT_FALSE(stato().gControlloCIFSessione);
}

// The window's transfer control, whose user presses Annulla as soon as request `annullata`
// (counted from 1) has been posted.
class InetAnnullato final : private testing::ConInet, public transfer::ForwardingControl {
 public:
  // ConInet is the first base, so it is built before ForwardingControl receives its inet_.
  explicit InetAnnullato(int annullata) : transfer::ForwardingControl(inet_), annullata_(annullata) {}
  void execute(const std::string& url, const std::string& method, const std::string& body,
               const std::string& headerBlock) override {
    ForwardingControl::execute(url, method, body, headerBlock);
    // The request is forwarded first and counted after, so the cancel hits a request that is
    // already posted and waiting.
    if (++inviate == annullata_) AnnullaRichiestaInCorso(inet_);
  }

  // Counts every posted request; the test expects it to equal annullata, which shows nothing is
  // posted after the cancel.
  int inviate = 0;

 private:
  const int annullata_;
};

// Annulla while any request of the change waits ends the change there, with one message
// that says so: no transfer error, no server error, no failed step, nothing asked or sent
// after it, and the local choice, the dossiers' choices and the shares as they were. Each
// way through the change: a real change (central N to S), a first registration (central
// X), an alignment with the central choice whose download once ended the program.
TEST_F(VariazioneSulServer, AnnullaDuringAnyRequestEndsTheChangeWithOneMessage) {
  struct Caso {
    const char* nome;
    const char* flagCentrale;
    bool localeVuoto;
    int annullata;
    std::vector<std::string> domande;  // the titles of the questions before the cancel
  };
  const std::string Rimozione(forms::defaultTitle());
  // annullata counts the requests of each way from 1: the change makes nine, with the removal
  // question asked before the seventh, the write.
  const Caso casi[] = {
      {"change: central flag", "N", false, 1, {Titolo}},
      {"change: latest year", "N", false, 2, {Titolo}},
      {"change: earliest start", "N", false, 3, {Titolo}},
      {"change: dossiers at 40", "N", false, 4, {Titolo}},
      {"change: previous year", "N", false, 5, {Titolo}},
      {"change: download of the dossiers", "N", false, 6, {Titolo}},
      {"change: central write", "N", false, 7, {Titolo, Rimozione}},
      {"change: flag read back", "N", false, 8, {Titolo, Rimozione}},
      {"change: dossier choice read back", "N", false, 9, {Titolo, Rimozione}},
      {"registration: blocking list", "X", false, 2, {Titolo}},
      {"registration: flag write", "X", false, 3, {Titolo}},
      {"registration: flag read back", "X", false, 4, {Titolo}},
      {"alignment: download of the central choices", "S", true, 2, {Titolo}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    rt.clearRecord();
    stato().gControlloCIFSessione = false;
    // Each case's central flag is written before the server starts.
    fixtureFile("operatori/A_1234/cif/LEGGIFLAGSCELTACIF.txt", c.flagCentrale);
    // The alignment case needs a null local choice; the other cases keep N.
    esegui("UPDATE Operatore SET ForfaitCIF = ?1",
           {c.localeVuoto ? Variant() : Variant(std::string("N"))});
    avvia("");
    // Snapshot of the three values, which the cancel must leave as they were.
    const std::string prima = stato3();

    InetAnnullato Inet(c.annullata);
    const auto WebBrowser1 = NuovaPaginaIdentita();
    StatoRichiesta risposta;
    cif::FinestraRichiesta selezion{cif::FinestraCif::Selezion, Inet, *WebBrowser1, risposta};
    cif::EseguiVariazioneSceltaCIF(selezion, Forfait, Sede);

    EXPECT_EQ(Inet.inviate, c.annullata);
    std::vector<std::string> attesi = c.domande;
    attesi.push_back(Titolo);
    // Only the questions asked before the cancel, followed by the single message carrying the
    // change's title.
    EXPECT_EQ(titoli(), attesi);
    EXPECT_EQ(rt.messages.back().text, "Operazione annullata.");
    EXPECT_EQ(stato3(), prima);
    EXPECT_FALSE(stato().gControlloCIFSessione);
    EXPECT_FALSE(rt.hourglass());
  }
}

}  // namespace
}  // namespace vordan::testing
