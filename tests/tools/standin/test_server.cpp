// The stand-in server as the program meets it: its own process, HTTP on loopback.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <sys/wait.h>

#include "server_in_prova.h"
#include "temp_folder.h"

namespace {

using standin::prova::ServerInProva;
namespace fs = std::filesystem;

const std::string kFixture = STANDIN_FIXTURE_DEMO;
const std::string kCartellaServizi = "/fp/procedure/TM5800/";
const char* kModulo = "application/x-www-form-urlencoded";

// The demo operator's reply, written out here rather than read from the fixture, so that a
// change of the bundle's layout or of the fixture's bytes shows.
const std::string kPacchettoDemo =
    "oper.txt\r\n"
    "#A#,#1234#,#Fondazione Citt\xE0 di Valmora - Centro di Formazione Professionale#,#EF#,#EF#\r\n"
    "\r\n"
    "compo.txt\r\n"
    "#A#,#1234#,#1#,#SL#,#Fondazione Citt\xE0 di Valmora - sede legale#,#990205#,"
    "#Via dei Mille 12#\r\n"
    "#A#,#1234#,#2#,#SO#,#Sede operativa di Nevra San Nicol\xF2#,#990017#,"
    "#Piazza Garibaldi 3#\r\n"
    "#A#,#1234#,#3#,#PA#,#Cooperativa Sociale L'\xC0ncora#,#990139#,#Corso Italia 45/b#\r\n"
    "EOF";

struct Esito {
  bool ricevuta = false;
  int stato = 0;
  std::string corpo;
};

Esito posta(const ServerInProva& server, const std::string& percorso, const std::string& corpo) {
  httplib::Client client("127.0.0.1", server.porta());
  client.set_read_timeout(10, 0);
  const auto risultato = client.Post(percorso.c_str(), corpo, kModulo);
  if (!risultato) return {};
  return {true, risultato->status, risultato->body};
}

Esito servizio(const ServerInProva& server, const std::string& route, const std::string& corpo) {
  return posta(server, kCartellaServizi + route, corpo);
}

// The token as the program takes it from the identity page's text: the piece between the
// first and second ";" of a text that holds "RISPOSTA: OK", blanks trimmed.
std::string tokenDallaPagina(const std::string& pagina) {
  const auto segno = pagina.find("RISPOSTA: OK");
  if (segno == std::string::npos) return {};
  const auto primo = pagina.find(';', segno);
  const auto secondo = pagina.find(';', primo + 1);
  if (primo == std::string::npos || secondo == std::string::npos) return {};
  std::string token = pagina.substr(primo + 1, secondo - primo - 1);
  while (!token.empty() && token.front() == ' ') token.erase(0, 1);
  while (!token.empty() && token.back() == ' ') token.pop_back();
  return token;
}

std::string tokenDaMorna(const ServerInProva& server) {
  httplib::Client client("127.0.0.1", server.porta());
  const auto risultato = client.Get((kCartellaServizi + "morna.jsp").c_str());
  return risultato ? tokenDallaPagina(risultato->body) : std::string{};
}

std::string ponte(const ServerInProva& server, const std::string& route,
                  const std::string& parametri) {
  return server.indirizzo() + kCartellaServizi + route + "?" + parametri;
}

bool eErrore(const Esito& esito) {
  return esito.ricevuta && esito.corpo.rfind("ERRORE: ", 0) == 0 &&
         esito.corpo.find("<h") == std::string::npos;
}

TEST(ServerStandin, OperatoreDemoRispondeColPacchettoEsatto) {
  ServerInProva server({"--fixture", kFixture});
  // Values as a peer may send them: a blank after the code, the "@" percent-encoded.
  const auto esito =
      servizio(server, "operatore.jsp", "gruppo=A&codice=1234+&email=demo%40valmora.it&tipo=Vordan");
  ASSERT_TRUE(esito.ricevuta);
  EXPECT_EQ(esito.stato, 200);
  EXPECT_EQ(esito.corpo, kPacchettoDemo);
}

TEST(ServerStandin, ServiziDirettiDelDemo) {
  ServerInProva server({"--fixture", kFixture});
  struct Caso {
    std::string route, corpo, atteso;
  } casi[] = {
      {"nreg.jsp", "gruppo=A&codice=1234&applicativo=Vordan&email=", "104527"},
      // 3.6.5 is the latest version and above the lowest allowed: it may transmit.
      {"versione.jsp", "applicativo=Vordan&anno=2001", "3.6.0#3.6.5#N#Nessuna comunicazione\r\n"},
      {"assistenza.jsp", "fr=a%40b.it&su=Vordan+(ver.+3.6.5)&g=A&c=1234&d=x&cp=&prb=%E8+rotto&ap=Vordan",
       "Richiesta di assistenza ricevuta: sarete contattati al pi\xF9 presto.\r\n"},
      // The direct address of a token service, as the test servers are reached.
      {"leggiflagsceltacif.jsp", "?vuoto=vuoto&gruppo=A&codice=1234&anno=2001&pratica=2001/0047",
       "S"},
      // A dossier's own reply file wins over the operator's.
      {"leggisceltacifpratica.jsp",
       "?vuoto=vuoto&gruppo=A&codice=1234&anno=2001&pratica=2001/0203", "F"},
      {"leggisceltacifpratica.jsp",
       "?vuoto=vuoto&gruppo=A&codice=1234&anno=2001&pratica=2001/0112", "X"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.route);
    const auto esito = servizio(server, caso.route, caso.corpo);
    ASSERT_TRUE(esito.ricevuta);
    EXPECT_EQ(esito.corpo, caso.atteso);
  }
}

const std::string kOperatoreCif = "?vuoto=vuoto&gruppo=A&codice=1234";
const std::string kRecordCif = "#21#,#2001#,#2001/0203#,#";

// The CIF reads of the demo operator, "|" after each: the flag, the choice of 2001/0203
// (which has one) and of 2001/0112 (which has none), and the two dossier lists.
std::string scelteCifLette(const ServerInProva& server) {
  std::string viste;
  for (const auto& [route, parametri] : std::vector<std::pair<std::string, std::string>>{
           {"leggiflagsceltacif.jsp", "&anno=2001"},
           {"leggisceltacifpratica.jsp", "&pratica=2001/0203"},
           {"leggisceltacifpratica.jsp", "&pratica=2001/0112"},
           {"leggisceltacifconvenzioni.jsp", ""},
           {"pratichevariazionecif.jsp", "&datamin=01/09/2001&annocif=2001"}})
    viste += servizio(server, route, kOperatoreCif + parametri).corpo + "|";
  return viste;
}

// What the reads answer when the flag is `flag` and 2001/0203's choice `codice`.
std::string scelteCif(char flag, char codice) {
  const std::string record = kRecordCif + codice + "#\r\nEOF\r\n|";
  return std::string{flag, '|', codice, '|'} + "X|" + record + record;
}

// The CIF choice written is the one read afterwards, as the archive keeps it, for the
// operator's flag, the dossier that has a choice (never one without) and the code field of
// the dossier lists; a server started anew answers the fixture again.
TEST(ServerStandin, LaSceltaCifScrittaEQuellaCheSiLegge) {
  const std::string comeFixture = scelteCif('S', 'F');
  struct Caso {
    const char* nome;
    std::string route, parametri, viste;
  } casi[] = {
      {"a code the archive does not know", "scrivisceltacifconvenzioni.jsp",
       "&anno=2001&datamin=01/09/2001&scelta=Z", comeFixture},
      {"the dossiers' choice, head-office shares", "scrivisceltacifconvenzioni.jsp",
       "&anno=2001&datamin=01/09/2001&scelta=R", scelteCif('N', 'R')},
      {"a dossier whose directive asks for no choice", "scrivisceltacifpratica.jsp",
       "&anno=2001&pratica=2001/0112&flagScelta=F", scelteCif('N', 'R')},
      {"one dossier back to the flat rate", "scrivisceltacifpratica.jsp",
       "&anno=2001&pratica=2001/0203&flagScelta=F", scelteCif('N', 'F')},
      {"the operator's flag", "scriviflagsceltacif.jsp", "&anno=2001&pratica=2001/0203&flagScelta=S",
       comeFixture},
  };
  ServerInProva server({"--fixture", kFixture});
  ASSERT_EQ(scelteCifLette(server), comeFixture);
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(servizio(server, caso.route, kOperatoreCif + caso.parametri).corpo, "OK");
    EXPECT_EQ(scelteCifLette(server), caso.viste);
  }
  servizio(server, "scrivisceltacifconvenzioni.jsp", kOperatoreCif + "&scelta=R");
  ServerInProva nuovo({"--fixture", kFixture});
  EXPECT_EQ(scelteCifLette(nuovo), comeFixture);
}

// With a state file the choices outlive the server: the next one started on the same file
// answers what the last was told, and a later write is kept on top of it. Two servers on
// one file at once (the demo's two workstations) answer as one archive. A server on
// another file, or on none, answers the fixture.
TEST(ServerStandin, LaSceltaCifScrittaSopravviveAlRiavvioSulloStessoStato) {
  vordan::testing::TempFolder cartella;
  const std::string stato = (cartella / "stato.txt").string();
  {
    ServerInProva primo({"--fixture", kFixture, "--stato", stato});
    ServerInProva accanto({"--fixture", kFixture, "--stato", stato});
    ASSERT_EQ(scelteCifLette(primo), scelteCif('S', 'F'));
    ASSERT_EQ(scelteCifLette(accanto), scelteCif('S', 'F'));
    ASSERT_EQ(servizio(primo, "scrivisceltacifconvenzioni.jsp", kOperatoreCif + "&scelta=R").corpo, "OK");
    EXPECT_EQ(scelteCifLette(accanto), scelteCif('N', 'R'));
    ASSERT_EQ(primo.ferma(), 0);
  }
  {
    ServerInProva secondo({"--fixture", kFixture, "--stato", stato});
    EXPECT_EQ(scelteCifLette(secondo), scelteCif('N', 'R'));
    ASSERT_EQ(servizio(secondo, "scrivisceltacifpratica.jsp",
                       kOperatoreCif + "&pratica=2001/0203&flagScelta=F").corpo, "OK");
    // Killed, not stopped: every write is in the file as soon as it is answered.
    ::kill(secondo.pid(), SIGKILL);
  }
  ServerInProva terzo({"--fixture", kFixture, "--stato", stato});
  EXPECT_EQ(scelteCifLette(terzo), scelteCif('N', 'F'));
  ServerInProva altro({"--fixture", kFixture, "--stato", (cartella / "altro.txt").string()});
  EXPECT_EQ(scelteCifLette(altro), scelteCif('S', 'F'));
  ServerInProva senza({"--fixture", kFixture});
  EXPECT_EQ(scelteCifLette(senza), scelteCif('S', 'F'));
}

// A state file that is missing, unreadable or holds a line that is no choice gives
// nothing: the server starts as the fixture says and tells why on its standard error. A
// missing file is made by the next write; one that is there but spoilt is never replaced:
// the write is refused, naming the file and its line, and the file keeps every byte.
TEST(ServerStandin, UnoStatoAssenteOGuastoLasciaLaFixtureEDiceIlPerche) {
  struct Caso {
    const char* nome;
    std::optional<std::string> contenuto;  // nothing: no file
    const char* motivo;
  } casi[] = {
      {"missing", std::nullopt, "assente"},
      {"a line of another program", std::string("A_1234 flag N\nscelta=R\n"), "non valido (riga 2)"},
      {"a code the archive does not know", std::string("A_1234 convenzioni Z\n"), "non valido (riga 1)"},
      {"cut short", std::string("A_1234 pratica 2001/0203"), "non valido (riga 1)"},
      {"binary", std::string("\x00\xFF\x10garbage", 10), "non valido (riga 1)"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    vordan::testing::TempFolder cartella;
    const fs::path stato = cartella / "stato.txt";
    if (caso.contenuto) vordan::testing::writeBytes(stato, *caso.contenuto);
    const fs::path errori = cartella / "errori.txt";
    {
      ServerInProva server({"--fixture", kFixture, "--stato", stato.string()}, errori.string());
      EXPECT_EQ(scelteCifLette(server), scelteCif('S', 'F'));
      const auto esito =
          servizio(server, "scrivisceltacifconvenzioni.jsp", kOperatoreCif + "&scelta=R");
      if (!caso.contenuto) {
        EXPECT_EQ(esito.corpo, "OK");
      } else {
        EXPECT_TRUE(eErrore(esito)) << esito.corpo;
        EXPECT_NE(esito.corpo.find("stato " + stato.string() + " " + caso.motivo),
                  std::string::npos)
            << esito.corpo;
        EXPECT_EQ(vordan::testing::readBytes(stato), *caso.contenuto);
      }
    }
    const std::string scritto = vordan::testing::readBytes(errori);
    EXPECT_NE(scritto.find("standin-server: stato " + stato.string() + " " + caso.motivo +
                           ": le scelte CIF sono quelle della fixture\n"),
              std::string::npos)
        << scritto;
    ServerInProva dopo({"--fixture", kFixture, "--stato", stato.string()});
    EXPECT_EQ(scelteCifLette(dopo), caso.contenuto ? scelteCif('S', 'F') : scelteCif('N', 'R'));
  }
}

// A state file spoilt by one line while the server runs: its good lines stay in it through
// the write that comes meanwhile, and once the line is put right the server takes them
// again and keeps the next write beside them.
TEST(ServerStandin, UnoStatoGuastoConservaLeRigheBuoneFinoAllaCorrezione) {
  vordan::testing::TempFolder cartella;
  const fs::path stato = cartella / "stato.txt";
  const std::string buone = "A_1234 flag N\nA_1234 pratica 2001/0203 R\n";
  ServerInProva server({"--fixture", kFixture, "--stato", stato.string()});
  ASSERT_EQ(servizio(server, "scriviflagsceltacif.jsp", kOperatoreCif + "&flagScelta=S").corpo, "OK");

  vordan::testing::writeBytes(stato, buone + "A_1234 pratica 2001/0203\n");
  EXPECT_EQ(scelteCifLette(server), scelteCif('S', 'F'));
  EXPECT_TRUE(eErrore(servizio(server, "scriviflagsceltacif.jsp", kOperatoreCif + "&flagScelta=S")));
  EXPECT_EQ(vordan::testing::readBytes(stato), buone + "A_1234 pratica 2001/0203\n");

  vordan::testing::writeBytes(stato, buone);
  EXPECT_EQ(scelteCifLette(server), scelteCif('N', 'R'));
  ASSERT_EQ(servizio(server, "scriviflagsceltacif.jsp", kOperatoreCif + "&flagScelta=S").corpo, "OK");
  EXPECT_EQ(scelteCifLette(server), scelteCif('S', 'R'));
  const std::string dopo = vordan::testing::readBytes(stato);
  EXPECT_NE(dopo.find("A_1234 pratica 2001/0203 R\n"), std::string::npos) << dopo;
}

// The operator's CIF choice in a dossier's download: the record of its OperForfaitCIF.txt.
std::string sceltaNelPacchetto(const std::string& scarico) {
  const std::string sezione = "\r\nOperForfaitCIF.txt\r\n";
  const auto inizio = scarico.find(sezione);
  if (inizio == std::string::npos) return "(nessuna sezione)";
  const auto da = inizio + sezione.size();
  return scarico.substr(da, scarico.find("\r\n", da) - da);
}

// Every dossier's download carries the operator's choice as the CIF services answer it
// after each write, whichever server of a state file is asked (the file's copy of the
// fixture left as it is); the length before "#" counts the bundle as sent.
TEST(ServerStandin, IlPacchettoDellaPraticaPortaLaSceltaCifRegistrata) {
  const std::vector<std::string> pratiche{"2001/0047", "2001/0112", "2001/0203",
                                          "2001/0318", "2001/0405", "2001/0526"};
  const fs::path fileFixture = fs::path(kFixture) / "pratiche" / "2001-0047" / "datipratiche.txt";
  const std::string fixtureSulDisco = vordan::testing::readBytes(fileFixture);
  struct Caso {
    const char* nome;
    std::string route, parametri;
    char scelta;
  } casi[] = {
      {"no flat rate", "scriviflagsceltacif.jsp", "&anno=2001&flagScelta=N", 'N'},
      {"the flat rate again", "scriviflagsceltacif.jsp", "&anno=2001&flagScelta=S", 'S'},
      {"the dossiers' choice, head-office shares", "scrivisceltacifconvenzioni.jsp",
       "&anno=2001&datamin=01/09/2001&scelta=R", 'N'},
      {"one dossier's choice leaves the operator's", "scrivisceltacifpratica.jsp",
       "&anno=2001&pratica=2001/0203&flagScelta=F", 'N'},
      {"the dossiers' choice, the flat rate", "scrivisceltacifconvenzioni.jsp",
       "&anno=2001&datamin=01/09/2001&scelta=F", 'S'},
  };
  vordan::testing::TempFolder cartella;
  const std::string stato = (cartella / "stato.txt").string();
  for (const bool conStato : {false, true}) {
    SCOPED_TRACE(conStato ? "state file" : "in memory");
    std::vector<std::string> argomenti{"--fixture", kFixture};
    if (conStato) argomenti.insert(argomenti.end(), {"--stato", stato});
    ServerInProva scrive(argomenti);
    std::optional<ServerInProva> altro;
    if (conStato) altro.emplace(argomenti);
    const ServerInProva& scarica = conStato ? *altro : scrive;
    for (const Caso& caso : casi) {
      SCOPED_TRACE(caso.nome);
      ASSERT_EQ(servizio(scrive, caso.route, kOperatoreCif + caso.parametri).corpo, "OK");
      ASSERT_EQ(servizio(scarica, "leggiflagsceltacif.jsp", kOperatoreCif + "&anno=2001").corpo,
                std::string(1, caso.scelta));
      for (const std::string& pratica : pratiche) {
        SCOPED_TRACE(pratica);
        const std::string scarico =
            servizio(scarica, "datipratiche.jsp", "?pratica=" + pratica).corpo;
        EXPECT_EQ(sceltaNelPacchetto(scarico), std::string("#A#,#1234#,#") + caso.scelta + "#");
        const auto cancelletto = scarico.find('#');
        EXPECT_EQ(scarico.substr(0, cancelletto), std::to_string(scarico.size() - cancelletto - 1));
      }
    }
  }
  EXPECT_EQ(vordan::testing::readBytes(fileFixture), fixtureSulDisco);
}

// Two servers on one state file, as the demo's workstations run, each taking writes at
// once: every write answered "OK" is in the file at the end, and the lines written by hand
// that the reading skips (comments, empty lines) stay where they were.
TEST(ServerStandin, DueServerSulloStessoStatoNonPerdonoScritture) {
  vordan::testing::TempFolder cartella;
  const fs::path stato = cartella / "stato.txt";
  const std::string aMano = "; scelte di prova, scritte a mano\r\n"
                            "A_1234 flag S\n"
                            "\n"
                            ";   nota tra due scelte\n"
                            "A_1234 pratica 2001/0203 F\n";
  vordan::testing::writeBytes(stato, aMano);
  const std::vector<std::string> argomenti{"--fixture", kFixture, "--stato", stato.string()};
  ServerInProva primo(argomenti);
  ServerInProva secondo(argomenti);
  constexpr int kScritture = 25;
  // Each writer its own dossiers ("<writer>/<n>"), so that no write undoes another's.
  const auto scrivi = [&](const ServerInProva& server, int scrittore, std::vector<std::string>& ok) {
    for (int n = 0; n < kScritture; ++n) {
      const std::string pratica = std::to_string(scrittore) + "/" + std::to_string(n);
      const char codice = n % 2 ? 'R' : 'F';
      if (servizio(server, "scrivisceltacifpratica.jsp",
                   kOperatoreCif + "&pratica=" + pratica + "&flagScelta=" + codice)
              .corpo == "OK")
        ok.push_back("A_1234 pratica " + pratica + " " + codice + "\n");
    }
  };
  std::vector<std::vector<std::string>> registrate(4);
  {
    std::vector<std::thread> scrittori;
    for (int i = 0; i < 4; ++i)
      scrittori.emplace_back(scrivi, std::cref(i % 2 ? secondo : primo), i, std::ref(registrate[i]));
    for (auto& scrittore : scrittori) scrittore.join();
  }
  const std::string finale = vordan::testing::readBytes(stato);
  EXPECT_EQ(finale.rfind(aMano, 0), 0u) << finale;
  for (const auto& ok : registrate) {
    EXPECT_EQ(ok.size(), std::size_t{kScritture});
    for (const std::string& riga : ok) EXPECT_NE(finale.find(riga), std::string::npos) << riga;
  }
  // The choice of every dossier takes the place of each dossier's: the flag line changes
  // where it is, the dossiers' lines go, the hand-written ones stay.
  ASSERT_EQ(servizio(secondo, "scrivisceltacifconvenzioni.jsp", kOperatoreCif + "&scelta=R").corpo,
            "OK");
  EXPECT_EQ(vordan::testing::readBytes(stato), "; scelte di prova, scritte a mano\r\n"
                                               "A_1234 flag N\n"
                                               "\n"
                                               ";   nota tra due scelte\n"
                                               "A_1234 convenzioni R\n");
}

// A write the state file cannot take is not kept: its reply is an error, not "OK", and the
// reads answer as before it.
TEST(ServerStandin, UnaSceltaCheLoStatoNonPrendeNonERegistrata) {
  vordan::testing::TempFolder cartella;
  const fs::path stato = cartella / "manca" / "stato.txt";
  ServerInProva server({"--fixture", kFixture, "--stato", stato.string()});
  const auto esito = servizio(server, "scrivisceltacifconvenzioni.jsp", kOperatoreCif + "&scelta=R");
  EXPECT_TRUE(eErrore(esito)) << esito.corpo;
  EXPECT_EQ(scelteCifLette(server), scelteCif('S', 'F'));
}

TEST(ServerStandin, RichiesteSenzaDatiDannoTestoDiErrore) {
  ServerInProva server({"--fixture", kFixture});
  struct Caso {
    std::string route, corpo;
  } casi[] = {
      {"operatore.jsp", "gruppo=A&codice=9999&email=&tipo=Vordan"},
      {"operatore.jsp", "gruppo=&codice=1234"},
      {"operatore.jsp", "gruppo=..&codice=..%2F..%2Foperatori%2FA_1234"},
      {"nreg.jsp", "gruppo=B&codice=1234&applicativo=Vordan&email="},
      {"versione.jsp", "applicativo=Altro&anno=2001"},
      {"daticommittenti.jsp", "gruppo=A&codice=1234&anno=2001&pratica=2001/9999"},
      {"daticommittenti.jsp", "gruppo=A&codice=1234&anno=2001&pratica=../../versione.txt"},
      {"annogestionemax.jsp", "gruppo=A&codice=9999&anno=2001&pratica=2001/0047"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.route + " " + caso.corpo);
    const auto esito = servizio(server, caso.route, caso.corpo);
    EXPECT_TRUE(eErrore(esito)) << esito.corpo;
    EXPECT_EQ(esito.stato, 200);
  }
}

TEST(ServerStandin, RottaSconosciutaDa404ConTestoDiErrore) {
  ServerInProva server({"--fixture", kFixture});
  const auto esito = servizio(server, "inesistente.jsp", "gruppo=A&codice=1234");
  EXPECT_EQ(esito.stato, 404);
  EXPECT_TRUE(eErrore(esito)) << esito.corpo;

  // A GET is for the identity page only.
  httplib::Client client("127.0.0.1", server.porta());
  const auto get = client.Get((kCartellaServizi + "versione.jsp").c_str());
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);
}

TEST(ServerStandin, PaginaIdentitaDaUnTokenNuovoOgniVolta) {
  ServerInProva server({"--fixture", kFixture});
  httplib::Client client("127.0.0.1", server.porta());
  const auto pagina = client.Post((kCartellaServizi + "morna.jsp").c_str(), "", kModulo);
  ASSERT_TRUE(pagina);
  EXPECT_NE(pagina->body.find("autofocus"), std::string::npos);
  const std::string primo = tokenDallaPagina(pagina->body);
  const std::string secondo = tokenDaMorna(server);
  EXPECT_EQ(primo.size(), 10u) << pagina->body;
  EXPECT_EQ(primo.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(primo, secondo);
}

TEST(ServerStandin, PonteConTokenServeIlServizioDiDestinazione) {
  ServerInProva server({"--fixture", kFixture});
  const std::string token = tokenDaMorna(server);
  ASSERT_FALSE(token.empty());

  auto esito = servizio(server, "servizioponte.jsp",
                        ponte(server, "listapratiche.jsp", "gruppo=A&codice=1234&morna_id=" + token));
  EXPECT_EQ(esito.corpo,
            "#9#,#2001#,#2001/0047#\r\n#13#,#2001#,#2001/0112#\r\n#21#,#2001#,#2001/0203#\r\n"
            "#33#,#2001#,#2001/0405#\r\n#35#,#2001#,#2001/0526#\r\nEOF\r\n");

  // A test server's folder ("TM5800B") reaches the same service.
  esito = servizio(server, "servizioponte.jsp",
                   server.indirizzo() + "/fp/procedure/TM5800B/non_intest_listapratiche.jsp"
                                        "?gruppo=A&codice=1234&morna_id=" + token);
  EXPECT_EQ(esito.corpo, "#9#,#2001#,#2001/0318#\r\nEOF\r\n");

  // The download: the bundle's length, "#", the bundle; the dossier number keeps its "/".
  esito = servizio(server, "servizioponte.jsp",
                   ponte(server, "datipratiche.jsp",
                         "gruppo=A&codice=1234&email=a@b.it&pratica=2001/0047&vers=365&morna_id=" +
                             token));
  const auto cancelletto = esito.corpo.find('#');
  ASSERT_NE(cancelletto, std::string::npos) << esito.corpo;
  const std::string pacchetto = esito.corpo.substr(cancelletto + 1);
  EXPECT_EQ(esito.corpo.substr(0, cancelletto), std::to_string(pacchetto.size()));
  EXPECT_EQ(pacchetto.rfind("corsi.txt\r\n", 0), 0u) << pacchetto;
  EXPECT_NE(pacchetto.find("\r\nns_ribaltAPP.txt\r\nEOF"), std::string::npos);
}

TEST(ServerStandin, PonteSenzaTokenValidoRifiutaIServiziCheLoChiedono) {
  ServerInProva server({"--fixture", kFixture});
  const std::string token = tokenDaMorna(server);
  struct Caso {
    std::string nome, parametri;
  } casi[] = {
      {"senza morna_id", "gruppo=A&codice=1234"},
      {"morna_id vuoto", "gruppo=A&codice=1234&morna_id="},
      {"morna_id mai dato", "gruppo=A&codice=1234&morna_id=1234567890"},
      {"token di un altro campo", "gruppo=A&codice=1234&pratica=" + token},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    const auto esito =
        servizio(server, "servizioponte.jsp", ponte(server, "listapratiche.jsp", caso.parametri));
    EXPECT_TRUE(eErrore(esito)) << esito.corpo;
  }
  // The bridge services sent without a token answer all the same.
  const auto corsi = servizio(server, "servizioponte.jsp",
                              ponte(server, "aggiornadaticorsi.jsp",
                                    "gruppo=A&codice=1234&pratica=2001/0047&vers=365"));
  EXPECT_EQ(corsi.corpo.rfind("CodiciPercorsoRapporto.txt\r\n", 0), 0u) << corsi.corpo;
  const auto giust = servizio(server, "servizioponte.jsp",
                              ponte(server, "giust_non_ammissibili.jsp",
                                    "v_pratica=2001/0047&v_flagTest=Produzione"));
  EXPECT_EQ(giust.corpo.rfind("GiustificativiControllati.tx1\r\n", 0), 0u) << giust.corpo;
  // A bridge to something that is no service.
  const auto ignoto = servizio(server, "servizioponte.jsp", ponte(server, "morna.jsp", ""));
  EXPECT_TRUE(eErrore(ignoto)) << ignoto.corpo;
}

TEST(ServerStandin, GuastoHtmlEdErroreValgonoPerOgniRisposta) {
  for (const std::string modo : {"html", "errore"}) {
    SCOPED_TRACE(modo);
    ServerInProva server({"--fixture", kFixture, "--guasto", modo});
    for (const std::string route : {"operatore.jsp", "versione.jsp", "morna.jsp"}) {
      const auto esito = servizio(server, route, "gruppo=A&codice=1234&applicativo=Vordan");
      ASSERT_TRUE(esito.ricevuta);
      if (modo == "html") {
        EXPECT_EQ(esito.corpo.rfind("<html>", 0), 0u) << esito.corpo;
        EXPECT_EQ(esito.stato, 500);
      } else {
        EXPECT_TRUE(eErrore(esito)) << esito.corpo;
        EXPECT_EQ(tokenDallaPagina(esito.corpo), "");
      }
    }
  }
}

TEST(ServerStandin, GuastoChiudiInterrompeLaRisposta) {
  ServerInProva server({"--fixture", kFixture, "--guasto", "chiudi"});
  const auto esito = servizio(server, "operatore.jsp", "gruppo=A&codice=1234");
  EXPECT_FALSE(esito.ricevuta) << esito.corpo;
}

TEST(ServerStandin, GuastoLentoConsegnaTuttoAPezzi) {
  ServerInProva server({"--fixture", kFixture, "--guasto", "lento"});
  const auto inizio = std::chrono::steady_clock::now();
  const auto esito = servizio(server, "operatore.jsp", "gruppo=A&codice=1234");
  const auto durata = std::chrono::steady_clock::now() - inizio;
  EXPECT_EQ(esito.corpo, kPacchettoDemo);
  // 16 bytes every 40 ms: the bundle takes well over half a second.
  EXPECT_GE(durata, std::chrono::milliseconds(500));
}

// The silent service of the tests of waits: not a byte while it runs, and it still stops
// at once, cleanly.
TEST(ServerStandin, GuastoMutoNonRispondeFinoAllArresto) {
  ServerInProva server({"--fixture", kFixture, "--guasto", "muto"});
  httplib::Client client("127.0.0.1", server.porta());
  client.set_read_timeout(1, 0);
  const auto inizio = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Post((kCartellaServizi + "versione.jsp").c_str(), "applicativo=Vordan", kModulo));
  EXPECT_GE(std::chrono::steady_clock::now() - inizio, std::chrono::milliseconds(900));
  const int stato = server.ferma();
  ASSERT_TRUE(WIFEXITED(stato)) << stato;
  EXPECT_EQ(WEXITSTATUS(stato), 0);
}

TEST(ServerStandin, GuastiPerServizioDallaFixture) {
  vordan::testing::TempFolder cartella;
  fs::copy(kFixture, cartella.path(), fs::copy_options::recursive);
  vordan::testing::writeBytes(cartella / "guasti.txt",
                              "; guasti di prova\r\nVERSIONE=errore\r\nLISTAPRATICHE=html\r\n");
  ServerInProva server({"--fixture", cartella.path().string()});

  EXPECT_TRUE(eErrore(servizio(server, "versione.jsp", "applicativo=Vordan&anno=2001")));
  EXPECT_EQ(servizio(server, "operatore.jsp", "gruppo=A&codice=1234").corpo, kPacchettoDemo);
  // Through the bridge the mode of the target service applies.
  const auto lista = servizio(server, "servizioponte.jsp",
                              ponte(server, "listapratiche.jsp",
                                    "gruppo=A&codice=1234&morna_id=" + tokenDaMorna(server)));
  EXPECT_EQ(lista.corpo.rfind("<html>", 0), 0u) << lista.corpo;
}

TEST(ServerStandin, FixtureConLineeLfEsconoConCrLf) {
  vordan::testing::TempFolder cartella;
  fs::create_directories(cartella / "operatori" / "B_7");
  vordan::testing::writeBytes(cartella / "operatori" / "B_7" / "oper.txt", "#B#,#7#,#Ente#,#EF#\n");
  vordan::testing::writeBytes(cartella / "operatori" / "B_7" / "compo.txt", "#B#,#7#,#1#\n#B#,#7#,#2#");
  ServerInProva server({"--fixture", cartella.path().string()});
  EXPECT_EQ(servizio(server, "operatore.jsp", "gruppo=B&codice=7").corpo,
            "oper.txt\r\n#B#,#7#,#Ente#,#EF#\r\n\r\ncompo.txt\r\n#B#,#7#,#1#\r\n#B#,#7#,#2#\r\nEOF");
}

TEST(ServerStandin, SigtermFermaIlServerConUscitaPulita) {
  ServerInProva server({"--fixture", kFixture});
  ASSERT_TRUE(servizio(server, "versione.jsp", "applicativo=Vordan").ricevuta);
  const int stato = server.ferma();
  ASSERT_TRUE(WIFEXITED(stato)) << stato;
  EXPECT_EQ(WEXITSTATUS(stato), 0);
}

TEST(ServerStandin, RigaDiComandoOFixtureErrataEsceConDue) {
  vordan::testing::TempFolder guastiErrati;
  vordan::testing::writeBytes(guastiErrati / "guasti.txt", "VERSIONE=esplodi\r\n");
  const std::vector<std::vector<std::string>> righe = {
      {"--porta", "0", "--fixture", guastiErrati.path().string()},
      {"--fixture", kFixture},
      {"--porta", "0"},
      {"--porta", "abc", "--fixture", kFixture},
      {"--porta", "0", "--fixture", kFixture, "--guasto", "esplodi"},
      {"--porta", "0", "--fixture", "/nessuna/cartella"},
      {"--porta", "0", "--fixture", kFixture, "--sconosciuta", "1"},
      {"--porta", "0", "--fixture", kFixture, "--stato"},
      {"--porta", "0", "--fixture", kFixture, "--stato", ""},
  };
  for (const auto& riga : righe) {
    const int stato = standin::prova::eseguiServer(riga);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 2);
  }
}

}  // namespace

namespace {

// The upload is no form: the file's name, a line feed, its lines each ended by a line feed.
TEST(ServerStandin, UploadRiceveIlFileEdEscludeCorpiSenzaRecord) {
  ServerInProva server({"--fixture", kFixture});
  const std::string percorso = "/cgi-bin/fp/upload/allegati_fp_upload";
  const auto ricevuto = posta(server, percorso, "Vordan_1.A1234\n#Z#,#x#\n#A#,#y#\n");
  ASSERT_TRUE(ricevuto.ricevuta);
  EXPECT_EQ(ricevuto.stato, 200);
  EXPECT_EQ(ricevuto.corpo.rfind("Trasmissione completata con successo", 0), 0u) << ricevuto.corpo;
  EXPECT_EQ(ricevuto.corpo.substr(ricevuto.corpo.size() - 2), "\r\n");

  for (const std::string corpo : {"", "Vordan_1.A1234\n", "\n#Z#,#x#\n", "../x\n#Z#\n",
                                  "a=b&c=d"}) {
    SCOPED_TRACE(corpo);
    const auto esito = posta(server, percorso, corpo);
    EXPECT_TRUE(eErrore(esito)) << esito.corpo;
    EXPECT_EQ(esito.corpo.find("completata"), std::string::npos);
  }
}

}  // namespace
