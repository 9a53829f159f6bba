// The CIF steps of the main window's activation against the stand-in server: the first
// filling of the per-dossier choices with the operator's flag, the conflict between the
// central and the local choice (the anomaly list, the confirmed removal, the end), the
// once-per-run check, and the repair of invalid per-dossier choices. A failed central read
// (an error text, an HTML page, an empty or dropped reply) never becomes a stored choice.
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../dossiers/mondo_server.h"
#include "cif/allineamento_cif.h"
#include "core/copie_sicurezza.h"
#include "platform/text/textfile.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"
#include "server/morna.h"
#include "server/stato_richiesta.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

class AllineamentoCif : public MondoServer {
 protected:
  void SetUp() override {
    MondoServer::SetUp();
    stato().gPercorsoDB = connessione().path().string();
    esegui("INSERT INTO Operatore (GrupOpe, Operatore) VALUES ('A', 1234)");
    esegui(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
        " VALUES ('A', 1234, '000000', '0000'), ('A', 1234, '000000', '2010')");
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, FlagForfaitCIF) VALUES (7, '2010', 'S')");
    for (const auto& [id, pratica] : {std::pair{1, "P1"}, {2, "P1"}, {3, "P2"}})
      esegui("INSERT INTO Corsi (IdAttivita, NumPratica, CodDiret, AnnGest) VALUES (?1, ?2, 7, '2010')",
             {id, std::string(pratica)});
  }

  // Starts the server; `guasti` are lines KEY=MODE of single services.
  void avvia(const std::string& guasti = "") {
    fixtureFile("guasti.txt", "MORNA=nessuno\r\n" + guasti);
    const std::string servizi = avviaServer();
    std::string ini = "[Installazione]\r\nPROVIDER=Microsoft.Jet.OLEDB.4.0\r\n"
                      "[CONNESSIONE]\r\nSERVIZIOPONTE=" + servizi + "servizioponte.jsp\r\nMORNA=" +
                      servizi + "morna.jsp\r\n";
    for (const char* chiave : {"LEGGIFLAGSCELTACIF", "SCRIVIFLAGSCELTACIF", "LEGGISCELTACIFPRATICA",
                               "SCRIVISCELTACIFPRATICA", "LEGGISCELTACIFCONVENZIONI"}) {
      std::string minuscolo(chiave);
      for (char& c : minuscolo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ini += std::string(chiave) + "=" + servizi + minuscolo + ".jsp\r\n";
    }
    scriviINI(ini);
  }
  void risposta(const std::string& file, const std::string& testo) const {
    fixtureFile("operatori/A_1234/cif/" + file, testo);
  }

  static void sceltaLocale(const Variant& scelta) {
    esegui("UPDATE Operatore SET ForfaitCIF = ?1", {scelta});
  }
  static std::string sceltaOperatore() {
    return righe("SELECT IFNULL(ForfaitCIF, '<null>') FROM Operatore")[0][0];
  }
  static std::string scelteDossier() {
    std::string testo;
    for (const auto& r : righe("SELECT NumPratica, IFNULL(ForfaitCIF, '<null>')"
                               " FROM ConvenzioneSceltaCIFAnnualita ORDER BY NumPratica"))
      testo += (testo.empty() ? "" : " ") + r[0] + "=" + r[1];
    return testo;
  }
  static void quotaCIF(long idAttivita, const std::string& annualita, bool stampata = false) {
    esegui(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, ConsuntivoStampato)"
        " VALUES ('A', 1234, '000000', ?1, ?2, 'e', 31, 10, ?3)",
        {annualita, idAttivita, stampata ? Variant(std::string("S")) : Null{}});
  }
  static long quoteCIF() {
    return std::stol(righe("SELECT COUNT(*) FROM GiustifCorsi WHERE ProgrGiustificativo = '000000'")[0][0]);
  }
  std::vector<std::string> titoli() const {
    std::vector<std::string> t;
    for (const auto& m : rt.messages) t.push_back(m.title);
    return t;
  }
  bool haTesto(const std::string& parte) const {
    for (const auto& m : rt.messages)
      if (m.text.find(parte) != std::string::npos) return true;
    return false;
  }

  cif::FinestraRichiesta& finestra() {
    if (!richiesta_)
      richiesta_ = std::make_unique<cif::FinestraRichiesta>(
          cif::FinestraRichiesta{cif::FinestraCif::Main, *inet_, *pagina_, stato_});
    return *richiesta_;
  }
  cif::MostraAttesa attesa() {
    return [this](bool mostra) { attese.push_back(mostra); };
  }

  std::vector<bool> attese;

 private:
  std::unique_ptr<transfer::TransferControl> inet_ = NuovoControlloTrasferimento();
  std::unique_ptr<PaginaIdentita> pagina_ = NuovaPaginaIdentita();
  StatoRichiesta stato_;
  std::unique_ptr<cif::FinestraRichiesta> richiesta_;
};

// Central "S", no local choice: the choices loaded, the notice, the copy named, 'S' written.
TEST_F(AllineamentoCif, FirstFillingWritesTheCentralChoiceWhenNoneIsLocal) {
  avvia();
  risposta("LEGGISCELTACIFCONVENZIONI.txt", "#7#,#2010#,#P1#,#F#\r\n");
  risposta("LEGGIFLAGSCELTACIF.txt", "S\r\n");

  EXPECT_EQ(cif::AggiornaTabellaSceltaPraticheCIF(finestra(), attesa()), "S");

  EXPECT_EQ(sceltaOperatore(), "S");
  EXPECT_EQ(scelteDossier(), "P1=S");
  // P2 got no choice from the archive: set aside, not asked again.
  EXPECT_EQ(righe("SELECT NumPratica FROM PraticheATS")[0][0], "P2");
  const std::string copia = NomeCopiaVersione(stato().gPercorsoDB);
  EXPECT_TRUE(fs::exists(copia));
  EXPECT_TRUE(haTesto("E' stata creata una copia di back up della base dati (" + copia + ")"));
  ASSERT_FALSE(rt.messages.empty());
  EXPECT_EQ(rt.messages.front().title, "Aggiornamento base dati");
  EXPECT_EQ(rt.messages.back().title, "Allineamento scelta gestione CIF centrale.");
  EXPECT_EQ(rt.messages.back().text, "Aggiornamento effettuato con successo.");
  EXPECT_EQ(rt.messages.back().icon, forms::Icon::Information);
  EXPECT_EQ(stato().gSceltaForfaitOperatore, "S");
  EXPECT_TRUE(stato().gControlloCIFSessione);
  EXPECT_EQ(attese, std::vector<bool>{true});

  // Every dossier is now known: the filling does not run again.
  rt.clearRecord();
  EXPECT_EQ(cif::AggiornaTabellaSceltaPraticheCIF(finestra(), attesa()), "");
  EXPECT_TRUE(rt.messages.empty());
}

// The operator's flag cannot be read: nothing is written and "Errore" is kept nowhere.
TEST_F(AllineamentoCif, FirstFillingWithAFailedFlagReadStoresNothing) {
  for (const std::string& flag : {std::string("ERRORE: servizio"), std::string("<HTML><BODY>x"),
                                  std::string(""), std::string("s")}) {
    SCOPED_TRACE(flag);
    esegui("DELETE FROM ConvenzioneSceltaCIFAnnualita");
    esegui("DELETE FROM PraticheATS");
    sceltaLocale("N");
    stato().gSceltaForfaitOperatore = "N";
    avvia();
    risposta("LEGGISCELTACIFCONVENZIONI.txt", "#7#,#2010#,#P1#,#R#\r\n");
    risposta("LEGGIFLAGSCELTACIF.txt", flag);
    EXPECT_EQ(cif::AggiornaTabellaSceltaPraticheCIF(finestra(), attesa()), "Errore");
    EXPECT_EQ(sceltaOperatore(), "N");
    EXPECT_EQ(stato().gSceltaForfaitOperatore, "N");
    EXPECT_EQ(scelteDossier(), "P1=N");
    server.reset();
  }
}

// The choices cannot be downloaded: the table emptied and the program ended.
TEST_F(AllineamentoCif, FirstFillingEndsWhenTheChoicesCannotBeLoaded) {
  esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
         " VALUES ('P1', 7, '2010', 'S')");
  avvia("LEGGISCELTACIFCONVENZIONI=chiudi\r\n");
  risposta("LEGGISCELTACIFCONVENZIONI.txt", "#7#,#2010#,#P2#,#F#\r\n");
  EXPECT_TRUE(terminaProgramma([&] { cif::AggiornaTabellaSceltaPraticheCIF(finestra(), attesa()); }));
  EXPECT_EQ(scelteDossier(), "");
  EXPECT_EQ(rt.messages.back().title, "Allineamento scelta modalità gestione CIF.");
  EXPECT_FALSE(stato().gControlloCIFSessione);
}

// Another workstation stays connected: each refused attempt asks the user, OK tries again
// (the filling goes on once the workstation has left), Annulla ends the program before
// anything is copied, downloaded or written.
TEST_F(AllineamentoCif, FirstFillingWaitsForTheOtherWorkstationUntilTheUserGivesUp) {
  const std::string altriUtenti =
      "Altri utenti sono connessi alla base dati. Tali collegamenti devono essere chiusi";
  const std::string copia = NomeCopiaVersione(stato().gPercorsoDB);
  for (const bool annulla : {true, false}) {
    SCOPED_TRACE(annulla ? "Annulla" : "OK");
    esegui("DELETE FROM ConvenzioneSceltaCIFAnnualita");
    esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
           " VALUES ('P1', 7, '2010', 'S')");
    sceltaLocale("N");
    avvia();
    risposta("LEGGISCELTACIFCONVENZIONI.txt", "#7#,#2010#,#P2#,#R#\r\n");
    risposta("LEGGIFLAGSCELTACIF.txt", "N\r\n");
    rt.clearRecord();
    db::Connection client;
    client.open(stato().gPercorsoDB, PasswordBaseDati);
    int richiesteChiusura = 0;
    rt.onMessage = [&](const forms::RecordedMessage& m) {
      if (m.text != altriUtenti) return;
      // Bounded: a wait that ignored Annulla fails here instead of hanging.
      if (++richiesteChiusura > 3) throw std::runtime_error("the wait does not end");
      if (richiesteChiusura == 2 && !annulla) client.close();
    };
    if (annulla)
      for (const forms::Answer a : {forms::Answer::OK, forms::Answer::OK, forms::Answer::Retry,
                                    forms::Answer::OK, forms::Answer::Cancel})
        rt.queueAnswer(a);  // notice, refusal, retry, refusal, Annulla

    std::string centrale;
    EXPECT_EQ(terminaProgramma([&] {
                centrale = cif::AggiornaTabellaSceltaPraticheCIF(finestra(), attesa());
              }),
              annulla);
    rt.onMessage = nullptr;
    EXPECT_EQ(richiesteChiusura, 2);
    for (const auto& m : rt.messages)
      if (m.text == altriUtenti) {
        EXPECT_EQ(m.buttons, forms::Buttons::RetryCancel);
        EXPECT_EQ(m.icon, forms::Icon::None);
      }
    if (annulla) {
      client.close();
      connessione().open(stato().gPercorsoDB, PasswordBaseDati);
      EXPECT_EQ(scelteDossier(), "P1=S");
      EXPECT_TRUE(righe("SELECT NumPratica FROM PraticheATS").empty());
      EXPECT_FALSE(fs::exists(copia));
      EXPECT_TRUE(attese.empty());
      EXPECT_FALSE(stato().gControlloCIFSessione);
    } else {
      EXPECT_EQ(centrale, "N");
      EXPECT_EQ(scelteDossier(), "P1=S P2=N");
      EXPECT_TRUE(fs::exists(copia));
      EXPECT_TRUE(stato().gControlloCIFSessione);
    }
    EXPECT_EQ(sceltaOperatore(), "N");
    server.reset();
  }
}

// Central "N", local "S", P1 chose flat rate and holds per-year shares. The user's answer
// and the printed shares decide: No keeps every share and ends; Yes removes the not-printed
// ones and goes on unless printed ones remain.
TEST_F(AllineamentoCif, ConflictListsTheDossiersAndRemovesSharesOnlyWhenConfirmed) {
  struct Caso {
    const char* nome;
    forms::Answer risposta;
    bool stampata;
    bool termina;
    long quoteRimaste;
    std::string scelte;
  };
  for (const Caso& caso : std::vector<Caso>{
           {"No", forms::Answer::No, false, true, 2, ""},
           {"Yes", forms::Answer::Yes, false, false, 0, "P1=S P2=S"},
           {"Yes, printed share", forms::Answer::Yes, true, true, 1, "P1=S P2=S"},
       }) {
    SCOPED_TRACE(caso.nome);
    esegui("DELETE FROM ConvenzioneSceltaCIFAnnualita");
    esegui("DELETE FROM PraticheATS");
    esegui("DELETE FROM GiustifCorsi");
    rt.clearRecord();
    sceltaLocale("S");
    quotaCIF(1, "2010", caso.stampata);
    quotaCIF(2, "2010");
    avvia();
    risposta("LEGGISCELTACIFCONVENZIONI.txt", "#7#,#2010#,#P1#,#F#\r\n#7#,#2010#,#P2#,#F#\r\n");
    risposta("LEGGIFLAGSCELTACIF.txt", "N");
    rt.queueAnswer(forms::Answer::OK);  // the notice
    rt.queueAnswer(forms::Answer::OK);  // the safety copy
    rt.queueAnswer(forms::Answer::OK);  // the conflict
    rt.queueAnswer(caso.risposta);

    EXPECT_EQ(terminaProgramma([&] { cif::AggiornaTabellaSceltaPraticheCIF(finestra(), attesa()); }),
              caso.termina);
    EXPECT_EQ(sceltaOperatore(), "N");  // the central choice is written before the question
    EXPECT_EQ(quoteCIF(), caso.quoteRimaste);
    EXPECT_EQ(scelteDossier(), caso.scelte);
    const fs::path anomalie = cartella / "PresenzaQuoteCIFanomale.txt";
    ASSERT_TRUE(fs::exists(anomalie));
    EXPECT_EQ(text::readAllText(anomalie), "\r\nP1\r\n");
    const auto domanda = std::find_if(rt.messages.begin(), rt.messages.end(), [](const auto& m) {
      return m.title == "Incoerenza parametri gestione CIF";
    });
    ASSERT_NE(domanda, rt.messages.end());
    EXPECT_EQ(domanda->buttons, forms::Buttons::YesNo);
    EXPECT_NE(domanda->text.find("(E' stato creato il file" + (cartella / "").string() +
                                 "PresenzaQuoteCIFanomale.txt contenente"),
              std::string::npos)
        << domanda->text;
    EXPECT_NE(domanda->text.find("\r\n\r\nP1\r\nProcedere con l'aggiornamento?"), std::string::npos);
    if (caso.stampata) {
      EXPECT_EQ(rt.messages.back().title, "Chiusura Vordan.");
    }
    server.reset();
    fs::remove(anomalie);
  }
}

// The once-per-run check: each central-local pair's notice and what it clears; a failed
// read keeps the local choice.
TEST_F(AllineamentoCif, TheCheckOfTheOperatorsFlagClearsOnlyWhatThePairSays) {
  struct Caso {
    std::string centrale;
    std::string locale;
    std::string titolo;       // of the first message; "" none
    std::string sceltaDopo;
  };
  avvia();
  for (const Caso& caso : std::vector<Caso>{
           {"S", "S", "", "S"},
           {"S", "", "Forfetizzazione CIF", "<null>"},
           {"X", "N", "Forfetizzazione CIF", ""},
           {"N", "S", "Forfetizzazione CIF", ""},
           {"ERRORE", "S", "Verifica scelta modalità gestione CIF", "S"},
           {"<html>", "N", "Verifica scelta modalità gestione CIF", "N"},
       }) {
    SCOPED_TRACE(caso.centrale + "-" + caso.locale);
    rt.clearRecord();
    sceltaLocale(caso.locale.empty() ? Variant(Null{}) : Variant(caso.locale));
    stato().gSceltaForfaitOperatore = caso.locale;
    risposta("LEGGIFLAGSCELTACIF.txt", caso.centrale);
    EXPECT_TRUE(cif::LeggiFlagSceltaCIF(finestra()));
    EXPECT_EQ(sceltaOperatore(), caso.sceltaDopo);
    EXPECT_NE(stato().gSceltaForfaitOperatore, "Errore");
    if (caso.titolo.empty()) {
      EXPECT_TRUE(rt.messages.empty());
    } else {
      ASSERT_FALSE(rt.messages.empty());
      EXPECT_EQ(rt.messages.back().title, caso.titolo);
    }
  }
}

// Invalid per-dossier choices take the archive's; a failed read stops the repair with
// nothing stored (it would otherwise be stored, found invalid and asked for forever).
TEST_F(AllineamentoCif, RepairStoresOnlyChoicesTheArchiveGave) {
  esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
         " VALUES ('P1', 7, '2010', ''), ('P2', 7, '2010', NULL)");
  {
    SCOPED_TRACE("good replies");
    avvia();
    risposta("LEGGISCELTACIFPRATICA_P1.txt", "F\r\n");
    risposta("LEGGISCELTACIFPRATICA_P2.txt", "R\r\n");
    cif::AllineaPraticheSenzaScelta(finestra(), "", attesa());
    EXPECT_EQ(scelteDossier(), "P1=S P2=N");
    EXPECT_EQ(rt.messages.front().title, "Allineamento dati su archivio centrale.");
    EXPECT_EQ(attese, (std::vector<bool>{true, false}));
    server.reset();
  }
  for (const std::string guasto : {"html", "errore", "chiudi"}) {
    SCOPED_TRACE(guasto);
    esegui("UPDATE ConvenzioneSceltaCIFAnnualita SET ForfaitCIF = ''");
    avvia("LEGGISCELTACIFPRATICA=" + guasto + "\r\n");
    risposta("LEGGISCELTACIFPRATICA_P1.txt", "F\r\n");
    risposta("LEGGISCELTACIFPRATICA_P2.txt", "F\r\n");
    // A dossier the archive could not be read for is not taken for one without a choice:
    // the operator's flag is not written over whatever the archive holds for it.
    risposta("LEGGIFLAGSCELTACIF.txt", "S\r\n");
    risposta("SCRIVISCELTACIFPRATICA.txt", "OK\r\n");
    EXPECT_FALSE(terminaProgramma([&] { cif::AllineaPraticheSenzaScelta(finestra(), "", attesa()); }));
    EXPECT_EQ(scelteDossier(), "P1= P2=");
    server.reset();
  }
  {
    SCOPED_TRACE("filling read X");
    rt.clearRecord();
    cif::AllineaPraticheSenzaScelta(finestra(), "X", attesa());
    EXPECT_TRUE(rt.messages.empty());
  }
}

// Under "DEBUG" only, and only while the check has not run, the developer may skip it.
TEST_F(AllineamentoCif, TheDevelopersBypassIsAskedOnlyUnderDebugBeforeTheCheck) {
  struct Caso {
    const char* riga;
    bool giaControllato;
    forms::Answer risposta;
    bool domanda;
    bool controllatoDopo;
  };
  for (const Caso& caso : std::vector<Caso>{
           {"DEBUG", false, forms::Answer::Yes, true, true},
           {"DEBUG", false, forms::Answer::No, true, false},
           {"DEBUG", true, forms::Answer::Yes, false, true},
           {"debug", false, forms::Answer::Yes, false, false},
           {"TEST", false, forms::Answer::Yes, false, false},
           {"", false, forms::Answer::Yes, false, false},
       }) {
    SCOPED_TRACE(std::string(caso.riga) + (caso.giaControllato ? " checked" : "") +
                 (caso.risposta == forms::Answer::Yes ? " Yes" : " No"));
    rt.clearRecord();
    stato().gRigaComando = caso.riga;
    stato().gControlloCIFSessione = caso.giaControllato;
    if (caso.domanda) rt.queueAnswer(caso.risposta);
    cif::BypassControlloCIFSessione();
    EXPECT_EQ(stato().gControlloCIFSessione, caso.controllatoDopo);
    ASSERT_EQ(rt.messages.size(), caso.domanda ? 1u : 0u);
    if (caso.domanda) {
      EXPECT_EQ(rt.messages[0].text, "Vuoi BYPASSARE IL CONTROLLO CtrlCentraleForfaitSessione?");
      EXPECT_EQ(rt.messages[0].title, "OPZIONI RISERVATE ALLA MODALITA' DEBUG");
      EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);
    }
  }
}

// No central choice for the dossier: the operator's flag is written for it ("F" for "S",
// "R" for "N") and what the archive then gives back is stored. The stand-in's files do not
// change on a write, so the archive takes the written choice as the write goes out.
TEST_F(AllineamentoCif, RepairWritesTheOperatorsChoiceAndStoresWhatIsReadBack) {
  esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
         " VALUES ('P1', 7, '2010', '')");
  struct Caso {
    std::string flag;
    std::string scritta;
    std::string scelta;
  };
  for (const Caso& caso : std::vector<Caso>{{"S", "F", "P1=S"}, {"N", "R", "P1=N"}}) {
    SCOPED_TRACE(caso.flag);
    esegui("UPDATE ConvenzioneSceltaCIFAnnualita SET ForfaitCIF = ''");
    rt.clearRecord();
    avvia();
    risposta("LEGGISCELTACIFPRATICA_P1.txt", "X\r\n");
    risposta("LEGGIFLAGSCELTACIF.txt", caso.flag + "\r\n");
    risposta("SCRIVISCELTACIFPRATICA.txt", "OK\r\n");
    std::string scrittura;
    QTimer archivio;
    QObject::connect(&archivio, &QTimer::timeout, [&] {
      const std::string& corpo = stato().gCorpoRichiesta;
      if (!scrittura.empty() || corpo.find("flagScelta=") == std::string::npos) return;
      scrittura = corpo;
      risposta("LEGGISCELTACIFPRATICA_P1.txt", caso.scritta + "\r\n");
    });
    archivio.start(0);

    EXPECT_FALSE(terminaProgramma([&] { cif::AllineaPraticheSenzaScelta(finestra(), "", attesa()); }));

    EXPECT_NE(scrittura.find("flagScelta=" + caso.scritta), std::string::npos) << scrittura;
    EXPECT_NE(scrittura.find("pratica=P1"), std::string::npos) << scrittura;
    EXPECT_EQ(scelteDossier(), caso.scelta);
    const std::vector<std::string> mostrati = titoli();
    EXPECT_EQ(std::count(mostrati.begin(), mostrati.end(), "Errore pratica P1"), 0);
    server.reset();
  }
}

// No central choice for the dossier: the operator's is written for it; a write the archive
// does not confirm ends the program.
TEST_F(AllineamentoCif, RepairEndsWhenTheDossiersChoiceCannotBeWritten) {
  esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
         " VALUES ('P1', 7, '2010', 'Z')");
  avvia();
  risposta("LEGGISCELTACIFPRATICA_P1.txt", "X\r\n");
  risposta("LEGGIFLAGSCELTACIF.txt", "S\r\n");
  risposta("SCRIVISCELTACIFPRATICA.txt", "OK\r\n");
  EXPECT_TRUE(terminaProgramma([&] { cif::AllineaPraticheSenzaScelta(finestra(), "", attesa()); }));
  EXPECT_EQ(rt.messages.back().title, "Errore pratica P1");
  EXPECT_EQ(scelteDossier(), "P1=Z");
}

}  // namespace
}  // namespace vordan::testing
