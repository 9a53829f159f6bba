// The main window's CIF steps as the activation runs them: the first filling of the
// per-dossier choices marks the check done for the run, so neither the once-per-run check
// nor the version check follows it in that run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/copie_sicurezza.h"
#include "core/stato_globale.h"
#include "mondo_main.h"
#include "platform/transfer/transfer_control.h"
#include "principale/main_finestra.h"
#include "server/controllo_trasferimento.h"
#include "server/controllo_versione.h"
#include "server/morna.h"
#include "servizio_versione_corrente.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

// The administration's services as one control: each request recorded, the reply chosen
// by the service the request names.
class ServiziRegistrati final : public RispostaImmediata {
 public:
  explicit ServiziRegistrati(std::vector<std::string>& richieste) : richieste_(richieste) {}

 protected:
  std::string risposta(const std::string& url, const std::string& body) override {
    const std::string richiesta = url + " " + body;
    richieste_.push_back(richiesta);
    if (richiesta.find("leggisceltacifconvenzioni") != std::string::npos) return "#5#,#2006#,#P1#,#F#\r\n";
    if (richiesta.find("leggiflagsceltacif") != std::string::npos) return "S\r\n";
    return versioneCorrente();
  }

 private:
  std::vector<std::string>& richieste_;
};

// The identity page of a signed-in operator.
class PaginaConToken final : public PaginaIdentita {
 public:
  void navigate(const std::string&) override {}
  bool busy() const override { return false; }
  std::optional<std::string> activeElementText() const override {
    return std::string("RISPOSTA: OK;token;");
  }
};

constexpr const char* TitoloVerifica =
    "Verifica della modalità di gestione dei Costi Indiretti di Funzionamento.";

class CifMain : public MondoMain {
 protected:
  void SetUp() override {
    MondoMain::SetUp();
    impostaFabbricaControllo([this] { return std::make_unique<ServiziRegistrati>(richieste); });
    impostaFabbricaPagina([] { return std::make_unique<PaginaConToken>(); });
  }
  void TearDown() override {
    impostaFabbricaPagina(nullptr);
    MondoMain::TearDown();
  }

  // The addresses of the services the steps ask, added to the settings file.
  void indirizziServizi() const {
    const auto file = cartella / "Vordan.INI";
    std::string ini = readBytes(file);
    const std::string sezione = "[CONNESSIONE]\r\n";
    ini.insert(ini.find(sezione) + sezione.size(),
               "SERVIZIOPONTE=http://servizi/servizioponte.jsp\r\n"
               "MORNA=http://servizi/morna.jsp\r\n"
               "VERSIONE=http://servizi/versione.jsp\r\n"
               "LEGGIFLAGSCELTACIF=http://servizi/leggiflagsceltacif.jsp\r\n"
               "LEGGISCELTACIFCONVENZIONI=http://servizi/leggisceltacifconvenzioni.jsp\r\n");
    writeBytes(file, ini);
  }
  bool richiestaVersione() const {
    for (const auto& r : richieste)
      if (r.find("versione.jsp") != std::string::npos) return true;
    return false;
  }
  bool haTitolo(const std::string& titolo) const {
    for (const auto& m : rt.messages)
      if (m.title == titolo) return true;
    return false;
  }

  // The workstation before the main window's first activation in the run; `praticaNota`:
  // P1 already holds its choice, so the filling has nothing to do.
  void preparaPrimaAttivazione(bool praticaNota, bool clientConnesso = false) {
    esegui("UPDATE Operatore SET ForfaitCIF = 'S'");
    if (praticaNota)
      esegui("INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF)"
             " VALUES ('P1', 5, '2006', 'S')");
    Postazione p;
    p.sceltaCIFMancante = true;
    p.clientConnesso = clientConnesso;
    prepara(p);
    indirizziServizi();
    stato().gControlloCIFSessione = false;
  }
  void attivaConPratica(bool praticaNota) {
    preparaPrimaAttivazione(praticaNota);
    rt.showModeless(finestra);
  }
  static std::string sceltaP1() {
    return stato()
        .gConnessione->scalar("SELECT ForfaitCIF FROM ConvenzioneSceltaCIFAnnualita WHERE NumPratica = 'P1'")
        .asString();
  }

  std::vector<std::string> richieste;
  Main finestra;
};

// The filling marks the check done for the run: neither the check nor the version check.
TEST_F(CifMain, TheFirstFillingSkipsTheCheckAndTheVersionCheckOfThatRun) {
  attivaConPratica(false);
  EXPECT_TRUE(haTitolo("Aggiornamento base dati"));
  EXPECT_EQ(sceltaP1(), "S");
  EXPECT_FALSE(haTitolo(TitoloVerifica));
  EXPECT_FALSE(richiestaVersione());
  EXPECT_TRUE(stato().gControlloCIFSessione);
}

// The same activation when every dossier is known: the check and the version check run.
TEST_F(CifMain, WithoutTheFillingTheCheckAndTheVersionCheckRun) {
  attivaConPratica(true);
  EXPECT_FALSE(haTitolo("Aggiornamento base dati"));
  EXPECT_TRUE(haTitolo(TitoloVerifica));
  EXPECT_TRUE(richiestaVersione());
  EXPECT_TRUE(stato().gControlloCIFSessione);
}

// A CLIENT stays connected when the filling needs the database alone: Annulla at the
// request to close the other connections ends the start-up, and nothing has been asked of
// the archive, copied or written.
TEST_F(CifMain, AnnullaWhileAClientStaysConnectedEndsTheStartUpWithNothingChanged) {
  preparaPrimaAttivazione(false, true);
  const std::string altriUtenti =
      "Altri utenti sono connessi alla base dati. Tali collegamenti devono essere chiusi";
  int richiesteChiusura = 0;
  rt.onMessage = [&](const forms::RecordedMessage& m) {
    // Bounded: a wait that ignored Annulla fails here instead of hanging.
    if (m.text == altriUtenti && ++richiesteChiusura > 2)
      throw std::runtime_error("the wait does not end");
  };
  for (const forms::Answer a : {forms::Answer::OK, forms::Answer::OK, forms::Answer::Cancel})
    rt.queueAnswer(a);  // the notice, the refusal, Annulla

  EXPECT_TRUE(terminaProgramma([&] { rt.showModeless(finestra); }));
  rt.onMessage = nullptr;

  EXPECT_EQ(richiesteChiusura, 1);
  EXPECT_EQ(rt.messages.back().text, altriUtenti);
  EXPECT_EQ(rt.messages.back().buttons, forms::Buttons::RetryCancel);
  EXPECT_TRUE(richieste.empty());
  EXPECT_FALSE(std::filesystem::exists(NomeCopiaVersione(percorsoBaseDati())));
  EXPECT_FALSE(stato().gControlloCIFSessione);
  ConnettiDB("ADO");
  EXPECT_EQ(stato().gConnessione->scalar("SELECT count(*) FROM ConvenzioneSceltaCIFAnnualita").number(), 0);
  EXPECT_EQ(stato().gConnessione->scalar("SELECT count(*) FROM PraticheATS").number(), 0);
  EXPECT_EQ(stato().gConnessione->scalar("SELECT ForfaitCIF FROM Operatore").asString(), "S");
}

}  // namespace
}  // namespace vordan::testing
