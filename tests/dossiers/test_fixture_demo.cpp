// The demo dossiers of the stand-in services, downloaded as the program downloads them and
// loaded into an empty database: every loader takes its file, the rows land, and the data
// hold together (activities, reference tables, partners, delegable items, client companies,
// the chart grouped by macro-items, the activity numbers of one and of several operators,
// the office-check outcomes).
// The activities of the other lead operator's dossier are checked in the file only: the
// loading of that form is tested with its own loader.
// A fixture edit that breaks a record or a cross-reference fails here, not in the demo.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../tools/standin/server_in_prova.h"
#include "base_dati_core.h"
#include "core/fatti_pratica.h"
#include "core/record.h"
#include "dossiers/carica_attivita.h"
#include "dossiers/carica_committenti.h"
#include "dossiers/carica_cup_cif.h"
#include "dossiers/tabelle_scarico.h"
#include "dossiers/variazioni_deleghe.h"
#include "dossiers/variazioni_partner.h"
#include "platform/text/convert.h"
#include "platform/text/textfile.h"
#include "server/pacchetto_scarico.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using standin::prova::ServerInProva;

const std::string kCartellaServizi = "/fp/procedure/TM5800/";
const std::string kOperatore = "gruppo=A&codice=1234";

// A demo dossier as the lists name it, and what loading it must give.
struct PraticaDemo {
  std::string numero;
  int codDiret;
  std::string annGest;
  int attivita;      // activities of corsi.txt that the operator loads
  bool committenti;  // the directive manages client companies and has a CIF item
  bool macrovoci;    // the directive's sub-items are grouped under macro-items
  std::vector<std::string> progressivi;  // the activities' numbers as Corsi keeps them
};

const std::vector<PraticaDemo> kPraticheProprie = {
    {"2001/0047", 9, "2001", 4, false, false,
     {"A1234-00101", "A1234-00102", "A1234-00103", "A1234-00104"}},
    {"2001/0112", 13, "2001", 3, false, false, {"00201", "00202", "00203"}},
    {"2001/0203", 21, "2001", 3, true, false, {"00301", "00302", "00303"}},
    {"2001/0405", 33, "2001", 3, false, true, {"00401", "00402", "00403"}},
    {"2001/0526", 35, "2001", 3, false, false, {"A1234-7", "A1234-8", "A1234-12"}},
};
const PraticaDemo kPraticaNonCapofila = {"2001/0318", 9, "2001", 2, false, false, {}};

// An Italian VAT number: eleven digits, the last the check digit of the first ten.
bool partitaIvaValida(const std::string& codice) {
  if (codice.size() != 11 || codice.find_first_not_of("0123456789") != std::string::npos)
    return false;
  int somma = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    int cifra = codice[i] - '0';
    if (i % 2 == 1) cifra = cifra * 2 > 9 ? cifra * 2 - 9 : cifra * 2;
    somma += cifra;
  }
  return (10 - somma % 10) % 10 == codice[10] - '0';
}

std::vector<CampiRecord> recordDelFile(const fs::path& file) {
  std::vector<CampiRecord> elenco;
  for (const std::string& riga : text::readAllLines(file)) {
    if (riga.empty()) continue;
    ScomponiRecord(riga, elenco.emplace_back());
  }
  return elenco;
}

class FixtureDemo : public testing::ConBaseDati {
 protected:
  // The service's reply as the server sends it, Windows-1252 bytes and all.
  std::string chiedi(const std::string& route, const std::string& corpo) {
    httplib::Client client("127.0.0.1", server.porta());
    const auto risposta = client.Post((kCartellaServizi + route).c_str(), corpo,
                                      "application/x-www-form-urlencoded");
    if (!risposta) {
      ADD_FAILURE() << route << ": no reply";
      return "";
    }
    EXPECT_EQ(risposta->status, 200) << route;
    EXPECT_EQ(risposta->body.find("ERRORE"), std::string::npos) << route << ": " << risposta->body;
    return risposta->body;
  }

  // The installation's operator, whom the dossier's flat-rate CIF choice goes to.
  static void operatoreInstallato() {
    connessione().execute("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1234)");
  }

  // Splits a bundle into the program folder, as the download does after its request.
  void scomponi(const std::string& pacchetto) {
    const fs::path lavoro = cartella.path() / "tmpFiles.tx1";
    std::ofstream(lavoro, std::ios::binary) << pacchetto << "\r\n";
    ScomponiPacchettoScarico(lavoro);
    fs::remove(lavoro);
  }

  // A bundle that announces its length: the prefix must be the length of the rest.
  void scomponiConLunghezza(const std::string& risposta) {
    const auto cancelletto = risposta.find('#');
    ASSERT_NE(cancelletto, std::string::npos) << risposta;
    const std::string pacchetto = risposta.substr(cancelletto + 1);
    EXPECT_EQ(risposta.substr(0, cancelletto), std::to_string(pacchetto.size()));
    scomponi(pacchetto);
  }

  void scaricaDatiPratica(const std::string& numero) {
    scomponiConLunghezza(chiedi("datipratiche.jsp", kOperatore + "&email=demo@valmora.it&pratica=" +
                                                        numero + "&vers=365"));
  }

  fs::path file(const std::string& nome) const { return cartella.path() / nome; }

  // The list lines of a list service: directive, year, dossier.
  std::vector<std::vector<std::string>> lista(const std::string& route) {
    // A list is no bundle: the window reads the reply's record lines as they come.
    std::ofstream(file("lista.txt"), std::ios::binary) << chiedi(route, kOperatore);
    std::vector<std::vector<std::string>> righeLista;
    for (const std::string& riga : text::readAllLines(file("lista.txt"))) {
      if (riga.empty() || riga.front() != '#') continue;
      CampiRecord campi;
      ScomponiRecord(riga, campi);
      righeLista.push_back({campi[0], campi[1], campi[2]});
    }
    return righeLista;
  }

  // Cross-checks of the downloaded files against the activities of corsi.txt, before the
  // loaders consume them.
  void controllaFileCollegati(const std::set<std::string>& attivita) {
    for (const CampiRecord& partner : recordDelFile(file("CorsiPartner.txt"))) {
      SCOPED_TRACE("CorsiPartner " + partner[0] + " " + partner[1]);
      EXPECT_TRUE(attivita.count(partner[0]));
      EXPECT_TRUE(partitaIvaValida(partner[1]));
      EXPECT_FALSE(partner[2].empty());
    }
    for (const CampiRecord& voce : recordDelFile(file("CorsiVociDelega.txt"))) {
      SCOPED_TRACE("CorsiVociDelega " + voce[0] + " " + voce[1] + voce[2]);
      EXPECT_TRUE(attivita.count(voce[0]));
      // The sub-item the delegation control will look up, in the tables just loaded.
      EXPECT_EQ(conta("SELECT count(*) FROM SottoVociSpesa WHERE CodVoceSpesa = ?1 AND "
                      "CodSottoVoceSpesa = ?2",
                      {voce[1], TogliZeriIniziali(voce[2])}),
                1);
    }
  }

  static std::set<std::string> attivitaDelFile(const fs::path& corsi) {
    std::set<std::string> id;
    for (const CampiRecord& campi : recordDelFile(corsi)) id.insert(campi[0]);
    return id;
  }

  static long long conta(const std::string& sql, const std::vector<Variant>& parametri) {
    auto istruzione = connessione().prepare(sql);
    istruzione.bindAll(parametri);
    EXPECT_TRUE(istruzione.step()) << sql;
    return static_cast<long long>(text::CDbl(istruzione.column(0)));
  }

  // The reference tables every download brings are whole: every directive has its
  // flat-rate CIF flag (else every start asks for a download) and its expense items.
  static void controllaTabelleDiRiferimento() {
    EXPECT_GT(conta("SELECT count(*) FROM Direttiva", {}), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM Direttiva WHERE FlagForfaitCIF IS NULL OR "
                    "FlagForfaitCIF NOT IN ('S', 'N')",
                    {}),
              0);
    EXPECT_EQ(conta("SELECT count(*) FROM Direttiva d WHERE NOT EXISTS (SELECT 1 FROM "
                    "VociSpesaDirettiva v WHERE v.CodDocumento = d.CodDiret AND "
                    "v.AnnoGestione = d.AnnGest)",
                    {}),
              0);
  }

  // A directive that groups its sub-items has every one of them under a macro-item of the
  // chart, other than the sub-item's own item (that mark means an interrupted grouped print)
  // and one sub-item number per macro-item, since the grouped chart is keyed by the two; a
  // directive that does not group has none.
  static void controllaMacrovoci(const PraticaDemo& p) {
    const std::vector<Variant> direttiva{p.codDiret, p.annGest};
    EXPECT_EQ(conta("SELECT count(*) FROM Direttiva WHERE CodDiret = ?1 AND AnnGest = ?2 AND "
                    "AssocMacrovoci = 'S'",
                    direttiva),
              p.macrovoci ? 1 : 0);
    const std::string sottoVoci =
        " FROM VociSpesaDirettiva v JOIN SottoVociSpesa s ON s.CodVoceSpesa = v.CodVoceSpesa "
        "WHERE v.CodDocumento = ?1 AND v.AnnoGestione = ?2";
    const long long tutte = conta("SELECT count(*)" + sottoVoci, direttiva);
    EXPECT_GT(tutte, 0);
    const long long raggruppate =
        conta("SELECT count(*)" + sottoVoci + " AND s.AssocVoceSpesa <> ''", direttiva);
    EXPECT_EQ(raggruppate, p.macrovoci ? tutte : 0);
    EXPECT_EQ(conta("SELECT count(*)" + sottoVoci +
                        " AND s.AssocVoceSpesa <> '' AND (s.AssocVoceSpesa = s.CodVoceSpesa OR "
                        "s.AssocVoceSpesa NOT IN (SELECT CodVoceSpesa FROM VociSpesa))",
                    direttiva),
              0);
    EXPECT_EQ(conta("SELECT count(DISTINCT s.AssocVoceSpesa || '/' || s.CodSottoVoceSpesa)" +
                        sottoVoci + " AND s.AssocVoceSpesa <> ''",
                    direttiva),
              raggruppate);
  }

  // On a directive of several operators every activity number names its operator
  // ("A1234-7"); on any other it is a bare number: the transmission file is written from it.
  static void controllaFormaProgressivi(const PraticaDemo& p) {
    const bool multiOperatore =
        conta("SELECT count(*) FROM DirettiveMultiOp WHERE CodDiret = ?1 AND AnnGest = ?2",
              {p.codDiret, p.annGest}) > 0;
    for (const std::string& progressivo : p.progressivi) {
      SCOPED_TRACE(progressivo);
      const auto trattino = progressivo.find('-');
      const std::string numero =
          trattino == std::string::npos ? progressivo : progressivo.substr(trattino + 1);
      EXPECT_FALSE(numero.empty());
      EXPECT_EQ(numero.find_first_not_of("0123456789"), std::string::npos);
      EXPECT_EQ(trattino != std::string::npos, multiOperatore);
      if (trattino != std::string::npos) {
        EXPECT_EQ(progressivo.substr(0, trattino), "A1234");
      }
    }
  }

  ServerInProva server{std::vector<std::string>{"--fixture", STANDIN_FIXTURE_DEMO}};
};

TEST_F(FixtureDemo, ListsNameTheOwnDossiersAndTheOneOfAnotherLeadOperator) {
  Righe attese;
  for (const PraticaDemo& p : kPraticheProprie)
    attese.push_back({std::to_string(p.codDiret), p.annGest, p.numero});
  EXPECT_EQ(lista("listapratiche.jsp"), attese);
  EXPECT_EQ(lista("non_intest_listapratiche.jsp"),
            (Righe{{std::to_string(kPraticaNonCapofila.codDiret), kPraticaNonCapofila.annGest,
                    kPraticaNonCapofila.numero}}));
}

// The three own dossiers downloaded one after the other into a new installation's
// database (its operator alone), each through the loading steps of the download, the
// client companies where the directive asks for them.
TEST_F(FixtureDemo, OwnDossiersLoadOneAfterAnotherIntoAnEmptyDatabase) {
  operatoreInstallato();
  long long attivitaCaricate = 0;
  for (const PraticaDemo& p : kPraticheProprie) {
    SCOPED_TRACE(p.numero);
    scaricaDatiPratica(p.numero);
    for (const char* nome : {"corsi.txt", "CodiceCUP.txt", "OperForfaitCIF.txt", "CorsiPartner.txt",
                             "CorsiVociDelega.txt", "ns_ribaltAPP.txt", "aggiorna.tab"})
      ASSERT_TRUE(fs::exists(file(nome))) << nome;

    // Every download brings the reference tables the new installation lacks.
    EXPECT_TRUE(InstallaAggiornaTabelleScarico(connessione(), cartella.path(),
                                               ModuloScarico::Intestatario));
    EXPECT_FALSE(fs::exists(file("aggiorna.tab")));
    EXPECT_TRUE(fs::exists(cartella.path() / "TabDecodCar" / "Direttiva.txt"));
    for (const auto& caricato : fs::directory_iterator(cartella.path() / "TabDecodCar"))
      EXPECT_NE(caricato.path().extension(), ".bad") << caricato.path();
    controllaTabelleDiRiferimento();
    controllaMacrovoci(p);

    const std::set<std::string> attivita = attivitaDelFile(file("corsi.txt"));
    EXPECT_EQ(attivita.size(), static_cast<std::size_t>(p.attivita));
    controllaFileCollegati(attivita);

    ChiavePratica chiave;
    ASSERT_TRUE(CaricaCorsi(connessione(), file("corsi.txt"), chiave));
    EXPECT_EQ(chiave.numPratica, p.numero);
    EXPECT_EQ(chiave.annGest, p.annGest);
    EXPECT_EQ(chiave.codDiret, p.codDiret);
    const std::vector<Variant> dossier{p.numero};
    attivitaCaricate += p.attivita;
    // The numbers as the administration sends them: zero-padded, and on a directive of
    // several operators with the operator in front.
    EXPECT_EQ(database::prova::righe(connessione(), "SELECT ProgrAttivita FROM Corsi WHERE "
                                                    "NumPratica = '" + p.numero +
                                                    "' ORDER BY IdAttivita"),
              [&] {
                Righe attese;
                for (const std::string& n : p.progressivi) attese.push_back({n});
                return attese;
              }());
    controllaFormaProgressivi(p);
    EXPECT_EQ(conta("SELECT count(*) FROM Corsi WHERE NumPratica = ?1 AND CodDiret = "
                    "?2 AND AnnGest = ?3 AND GrupOpe = 'A' AND Operatore = 1234",
                    {p.numero, p.codDiret, p.annGest}),
              p.attivita);
    // Each activity names an action of the reference tables, one of the operator's sites
    // and a directive of its year.
    EXPECT_EQ(conta("SELECT count(*) FROM Corsi c WHERE NumPratica = ?1 AND (NOT EXISTS "
                    "(SELECT 1 FROM Azione a WHERE a.CodAsse = c.CodAsse AND a.CodMisura = "
                    "c.CodMisura AND a.CodAzione = c.CodAzione AND a.AnnGest = c.AnnGest) OR "
                    "NOT EXISTS (SELECT 1 FROM Direttiva d WHERE d.CodDiret = c.CodDiret AND "
                    "d.AnnGest = c.AnnGest) OR c.Componente NOT IN (1, 2, 3))",
                    dossier),
              0);

    ASSERT_TRUE(CaricaCodiceCUP(connessione(), file("CodiceCUP.txt")));
    EXPECT_EQ(conta("SELECT count(*) FROM Corsi WHERE NumPratica = ?1 AND length(CodiceCUP) = 15 "
                    "AND IdOperazione > 0 AND denOperazione <> ''",
                    dossier),
              p.attivita);

    // The operator's flat-rate choice, the same in every bundle: no incoherence.
    ASSERT_TRUE(CaricaOperForfaitCIF(connessione(), file("OperForfaitCIF.txt")));
    EXPECT_TRUE(fs::exists(cartella.path() / "CAR" / "OperForfaitCIF.car"));

    const auto partnerNelFile = recordDelFile(file("CorsiPartner.txt")).size();
    const auto vociNelFile = recordDelFile(file("CorsiVociDelega.txt")).size();
    EXPECT_TRUE(ControllaVariazioniPartner(connessione(), cartella.path(), p.numero));
    EXPECT_TRUE(ControllaVariazioniDeleghe(connessione(), cartella.path(), p.numero));
    const std::string delDossier =
        " WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)";
    EXPECT_EQ(conta("SELECT count(*) FROM CorsiPartner" + delDossier, dossier),
              static_cast<long long>(partnerNelFile));
    EXPECT_EQ(conta("SELECT count(*) FROM CorsiVociDelega" + delDossier, dossier),
              static_cast<long long>(vociNelFile));

    const bool gestioneCommittenti = LeggiGestioneCommittenti(chiave.codDiret, chiave.annGest);
    const bool voceCIF = LeggiVoceSpesaCIF(chiave.codDiret, chiave.annGest);
    EXPECT_EQ(gestioneCommittenti && voceCIF, p.committenti);
    if (!p.committenti) continue;

    scomponiConLunghezza(chiedi("daticommittenti.jsp", kOperatore + "&anno=" + p.annGest +
                                                           "&pratica=" + p.numero));
    ASSERT_TRUE(CaricaCommittentiScaricati(connessione(), cartella.path(),
                                           {chiave.numPratica, chiave.annGest, chiave.codDiret}));
    // Every client company is on an activity of the dossier, under a valid VAT number, with
    // a total that is the sum of its two contributions.
    const Righe aziende = database::prova::righe(
        connessione(),
        "SELECT a.AzCodFiscale, a.IdAttivita IN (SELECT IdAttivita FROM Corsi c WHERE "
        "c.NumPratica = a.NumPratica), round(a.ContribPubblico + a.ContribPrivato - "
        "a.CostoTotale, 2) = 0 FROM AziendeCorsi a");
    EXPECT_EQ(aziende.size(), 5u);
    for (const auto& azienda : aziende) {
      SCOPED_TRACE(azienda[0]);
      EXPECT_TRUE(partitaIvaValida(azienda[0]));
      EXPECT_EQ(azienda[1], "1");
      EXPECT_EQ(azienda[2], "1");
    }
    EXPECT_TRUE(EsisteScaricoAziende(p.numero, p.annGest, p.codDiret));
  }
  EXPECT_EQ(conta("SELECT count(*) FROM Corsi", {}), attivitaCaricate);
  EXPECT_EQ(conta("SELECT count(*) FROM Operatore WHERE ForfaitCIF = 'S'", {}), 1);
  // Nothing failed and nothing was incoherent: no loader had anything to say.
  for (const auto& messaggio : rt.messages) ADD_FAILURE() << messaggio.title << ": " << messaggio.text;
}

// The refresh service answers, for each own dossier, the path codes and CUP codes of its
// own activities, as the dossier download delivered them.
TEST_F(FixtureDemo, RefreshRepliesMatchTheDownloadedActivities) {
  for (const PraticaDemo& p : kPraticheProprie) {
    SCOPED_TRACE(p.numero);
    scaricaDatiPratica(p.numero);
    std::vector<CampiRecord> corsi = recordDelFile(file("corsi.txt"));
    const std::vector<CampiRecord> cupScarico = recordDelFile(file("CodiceCUP.txt"));
    fs::remove(file("CodiceCUP.txt"));

    scomponi(chiedi("aggiornadaticorsi.jsp", kOperatore + "&pratica=" + p.numero + "&vers=365"));
    const std::vector<CampiRecord> percorsi = recordDelFile(file("CodiciPercorsoRapporto.txt"));
    ASSERT_EQ(percorsi.size(), corsi.size());
    for (std::size_t i = 0; i < corsi.size(); ++i) {
      EXPECT_EQ(percorsi[i][0], corsi[i][0]);
      EXPECT_EQ(percorsi[i][1], corsi[i][19]);  // CodPercorso
      EXPECT_EQ(percorsi[i][2], corsi[i][20]);  // TipoRapporto
    }
    EXPECT_EQ(recordDelFile(file("CodiceCUP.txt")), cupScarico);
  }
}

// The dossier of another lead operator carries the lead's activities and the demo
// operator's, told apart by the operator before the progressive's "-".
TEST_F(FixtureDemo, NonLeadDossierCarriesTheOperatorsOwnActivities) {
  const PraticaDemo& p = kPraticaNonCapofila;
  operatoreInstallato();
  scaricaDatiPratica(p.numero);
  EXPECT_TRUE(InstallaAggiornaTabelleScarico(connessione(), cartella.path(),
                                             ModuloScarico::NonIntestatario));
  // That form never loads the expense items per directive.
  EXPECT_TRUE(fs::exists(file("VociSpesaDirettiva.txt")));

  std::set<std::string> proprie;
  int altre = 0;
  for (const CampiRecord& campi : recordDelFile(file("corsi.txt"))) {
    EXPECT_EQ(campi[16], p.numero);
    const std::string operatore = campi[6].substr(0, campi[6].find('-'));
    ASSERT_NE(campi[6].find('-'), std::string::npos) << campi[6];
    if (operatore == "A1234") {
      proprie.insert(campi[0]);
      EXPECT_TRUE(campi[11] == "1" || campi[11] == "2" || campi[11] == "3") << campi[11];
    } else {
      ++altre;
    }
  }
  EXPECT_EQ(proprie.size(), static_cast<std::size_t>(p.attivita));
  EXPECT_GT(altre, 0);
  controllaFileCollegati(proprie);

  EXPECT_TRUE(CaricaOperForfaitCIF(connessione(), file("OperForfaitCIF.txt")));
  EXPECT_TRUE(ControllaVariazioniPartner(connessione(), cartella.path(), p.numero));
  EXPECT_TRUE(ControllaVariazioniDeleghe(connessione(), cartella.path(), p.numero));
  for (const auto& messaggio : rt.messages) ADD_FAILURE() << messaggio.title << ": " << messaggio.text;
}

}  // namespace
}  // namespace vordan::dossiers
