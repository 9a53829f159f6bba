// The refresh of downloaded dossiers against the stand-in server: the working list and its
// cap, the replies written into Corsi, the first failing dossier stopping the refresh, any
// "errore" taken for the server's error, fields that are no numbers, and the final 'ZZ'
// marking of empty relationship types.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/stato_globale.h"
#include "dossiers/aggiorna_dati_corsi.h"
#include "dossiers/frm_list_prat_aggiorna.h"
#include "mondo_server.h"
#include "platform/forms/form.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;
using forms::Icon;

// Every outcome message carries this title, and esito checks it on the last message shown.
const std::string Titolo = "Aggiornamento Codice Percorso e Tipo Rapporto";
// Expected when every dossier taken was refreshed, including the case where there is nothing to
// take.
const std::string Riuscito =
    "L'aggiornamento è stato effettuato per tutte le attività che lo richiedevano.";
// Expected once any dossier fails: a missing file in its reply, an "errore" word, or a field that
// is no number.
const std::string NonRiuscito =
    "L'aggiornamento NON è stato effettuato per tutte le attività che lo richiedevano.\r\n"
    "e' possibile procedere allo scarico manuale di una pratica alla volta oppure riprovare in "
    "seguito. Se il problema persiste contattare l'assistenza tecnica riportando questo "
    "messaggio.";

// Builds the prefix followed by 1 up to quante, so numerate("P", 3) gives P1, P2, P3; a count of
// zero gives an empty list.
std::vector<std::string> numerate(const char* prefisso, int quante) {
  std::vector<std::string> pratiche;
  for (int i = 1; i <= quante; ++i) pratiche.push_back(prefisso + std::to_string(i));
  return pratiche;
}

TEST(PraticheDaAggiornare, TheDossiersWithoutPathCodeWinAndEveryOneIsTaken) {
  struct Caso {
    const char* nome;
    std::vector<std::string> senzaPercorso, corsi;
    std::vector<std::string> attese;
  };
  // gPraticheSenzaPercorso is used when its first entry is non-empty, and it is read only up to
  // its first empty entry. Otherwise gPraticheCorsi is taken whole. So {"S1", "", "S3"} gives only
  // S1, and {""} falls back to A, B.
  const std::vector<Caso> casi = {
      {"both empty", {}, {}, {}},
      {"an empty first entry is no list", {""}, {"A", "B"}, {"A", "B"}},
      {"without path code wins", {"S1", "S2"}, {"A", "B", "C"}, {"S1", "S2"}},
      {"an empty entry ends the list", {"S1", "", "S3"}, {"A"}, {"S1"}},
      {"300 dossiers give all 300", {}, numerate("P", 300), numerate("P", 300)},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Each case starts from a fresh global state, so lists set by an earlier case cannot leak in.
    resetStato();
    stato().gPraticheSenzaPercorso = caso.senzaPercorso;
    stato().gPraticheCorsi = caso.corsi;
    EXPECT_EQ(dossiers::PraticheDaAggiornare(), caso.attese);
  }
}

// A dossier's reply: its two files with their record lines; a file given as nullopt is
// left out of the bundle.
std::string risposta(const std::optional<std::vector<std::string>>& percorsi,
                     const std::optional<std::vector<std::string>>& cup) {
  // Builds a bundle in which each present file is its name line, then its records, then a blank
  // line, with EOF closing the bundle. For example, percorsi {"a"} with no cup gives
  // "CodiciPercorsoRapporto.txt\r\na\r\n\r\nEOF\r\n".
  std::string testo;
  const auto file = [&testo](const char* nome, const std::optional<std::vector<std::string>>& righe) {
    if (!righe) return;
    testo += std::string(nome) + "\r\n";
    for (const std::string& riga : *righe) testo += riga + "\r\n";
    testo += "\r\n";
  };
  file("CodiciPercorsoRapporto.txt", percorsi);
  file("CodiceCUP.txt", cup);
  return testo + "EOF\r\n";
}

class AggiornaDatiCorsi : public MondoServer {
 protected:
  void SetUp() override {
    MondoServer::SetUp();
    // This directive row matches the CodDiret 5 and AnnGest '2008' that every activity below is
    // inserted with.
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto) VALUES (5, '2008', 'F')");
    fs::create_directories(fixture() / "pratiche");
  }

  // An activity of a dossier, with its relationship type and path code (Null when nullopt).
  static void attivita(long id, const std::string& pratica, const Variant& tipoRapporto,
                       const Variant& codPercorso = Variant()) {
    // Every activity belongs to group A, operator 1234. These are the values that appear as
    // gruppo=A&codice=1234 in the request.
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "NumDetermina, DataDetermina, TipoRapporto, CodPercorso) VALUES (?1, 'A', 1234, 5, "
        "'2008', ?2, 'D1', '01/02/2008', ?3, ?4)",
        {id, pratica, tipoRapporto, codPercorso});
  }
  void rispondi(const std::string& pratica, const std::string& testo) {
    fixtureFile("pratiche/" + pratica + "/aggiornadaticorsi.txt", testo);
  }
  void avvia() {
    const std::string radice = avviaServer();
    scriviINI("[CONNESSIONE]\r\nAGGIORNADatiCorsi=" + radice + "aggiornadaticorsi.jsp\r\n"
              "SERVIZIOPONTE=" + radice + "servizioponte.jsp\r\n");
  }

  // Opens the window on these lists and presses "Scarica".
  void aggiorna(std::vector<std::string> senzaPercorso, std::vector<std::string> corsi = {}) {
    stato().gPraticheSenzaPercorso = std::move(senzaPercorso);
    stato().gPraticheCorsi = std::move(corsi);
    // Records how many dossiers the window listed, presses Scarica, and records whether the window
    // unloaded itself afterwards.
    rt.onModal([this](forms::Form& f) {
      elencate = f.control<QListWidget>("lstPratiche")->count();
      f.control<QPushButton>("CmdScar")->click();
      chiusa = !f.isLoaded();
    });
    dossiers::MostraFrmListPratAggiorna();
  }

  // The last message is the refresh's outcome, and the window closed after it.
  void esito(const std::string& atteso) const {
    // This is an assertion so that back() below is never called on an empty message list.
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().text, atteso);
    EXPECT_EQ(rt.messages.back().title, Titolo);
    EXPECT_EQ(rt.messages.back().icon, Icon::Information);
    EXPECT_TRUE(chiusa);
  }
  // The refresh's outcome is the only message.
  void soloEsito(const std::string& atteso) const {
    ASSERT_EQ(rt.messages.size(), 1u);
    esito(atteso);
  }
  static Righe corsi() {
    return righe("SELECT IdAttivita, CodPercorso, TipoRapporto, CodiceCup, IdOperazione, "
                 "denOperazione FROM Corsi ORDER BY IdAttivita");
  }
  // A row of corsi() that nothing has filled.
  static std::vector<std::string> vuota(const std::string& id) {
    return {id, "NULL", "NULL", "NULL", "NULL", "NULL"};
  }

  int elencate = -1;
  bool chiusa = false;
};

TEST_F(AggiornaDatiCorsi, BothListsEmptySucceedAtOnceThenMarkEmptyRelationshipTypes) {
  attivita(1, "X", "AB", 2L);
  attivita(2, "X", "");
  attivita(3, "X", Variant());  // Null: not an empty type
  attivita(4, "Y", "");         // no activity of Y has a type
  aggiorna({}, {});
  EXPECT_EQ(elencate, 0);
  soloEsito(Riuscito);
  // Dossier X has a typed activity (AB), so its empty type becomes 'ZZ' with path code 0. The Null
  // type of activity 3 is left untouched.
  EXPECT_EQ(corsi(), (Righe{{"1", "2", "AB", "NULL", "NULL", "NULL"},
                            {"2", "0", "ZZ", "NULL", "NULL", "NULL"},
                            vuota("3"),
                            {"4", "NULL", "", "NULL", "NULL", "NULL"}}));
}

TEST_F(AggiornaDatiCorsi, TheRepliesGoIntoCorsiUntilTheThirdLacksItsCUPFile) {
  for (long id = 1; id <= 4; ++id) attivita(id, "P" + std::to_string(id), Variant());
  // The 999 record names no activity in Corsi and changes nothing. Only activity 1 takes path code
  // 3 and type AP.
  rispondi("P1", risposta({{"#1#,#3#,#AP#", "#999#,#1#,#XX#"}},
                          {{"#1#,#-#,#77#,#Operazione uno#,#CUP0000000001#"}}));
  rispondi("P2", risposta({{"#2#,#4#,#DI#"}}, {{"#2#,#-#,#78#,#Operazione due#,#CUP2#"}}));
  // P3's reply lacks CodiceCUP.txt, so the refresh stops there. P4 is never loaded, even though
  // its reply is ready.
  rispondi("P3", risposta({{"#3#,#5#,#AP#"}}, std::nullopt));
  rispondi("P4", risposta({{"#4#,#6#,#AP#"}}, {{"#4#,#-#,#79#,#Op#,#CUP4#"}}));
  avvia();
  // The "ignored" entry is never asked for, because the non-empty list of dossiers without a path
  // code wins.
  aggiorna({"P1", "P2", "P3", "P4"}, {"ignored"});
  EXPECT_EQ(elencate, 4);
  soloEsito(NonRiuscito);
  EXPECT_EQ(corsi(), (Righe{{"1", "3", "AP", "CUP0000000001", "77", "Operazione uno"},
                            {"2", "4", "DI", "CUP2", "78", "Operazione due"},
                            vuota("3"), vuota("4")}));
  // gCorpoRichiesta holds the last request, which names P3. This shows that P4 was never
  // requested.
  EXPECT_EQ(stato().gCorpoRichiesta,
            server->indirizzo() +
                "/fp/procedure/TM5800/aggiornadaticorsi.jsp?gruppo=A&codice=1234&pratica=P3&vers=365");
  // The last raw reply stays; the loaded files went.
  EXPECT_TRUE(fs::exists(cartella / "$tmpFiles.tx1"));
  EXPECT_FALSE(fs::exists(cartella / "CodiceCUP.txt"));
}

TEST_F(AggiornaDatiCorsi, AFileLeftByAnEarlierReplyIsNeverTakenForThisOne) {
  attivita(1, "P1", Variant());
  attivita(9, "P9", Variant());
  // A stale CUP file for activity 9 sits in the program folder before P1's reply, which has no CUP
  // file, arrives.
  writeBytes(cartella / "CodiceCUP.txt", "#9#,#-#,#5#,#Vecchia#,#CUPVECCHIO#\r\n");
  rispondi("P1", risposta({{"#1#,#3#,#AP#"}}, std::nullopt));
  avvia();
  aggiorna({"P1"});
  esito(NonRiuscito);
  // Neither row is touched: the stale file is not loaded, and P1's own path code is not written
  // either, because its reply is refused before any write.
  EXPECT_EQ(corsi(), (Righe{vuota("1"), vuota("9")}));
}

TEST_F(AggiornaDatiCorsi, EveryDossierIsListedAndRefreshedBeyondTheFirst201) {
  const std::vector<std::string> pratiche = numerate("D", 210);
  // Both files are present with no records, so each reply is accepted and changes nothing.
  for (const std::string& pratica : pratiche) rispondi(pratica, risposta({{}}, {{}}));
  attivita(1, "D1", Variant());
  avvia();
  aggiorna({}, pratiche);
  EXPECT_EQ(elencate, 210);
  soloEsito(Riuscito);
  // The last request names D210, which shows that the refresh ran through all 210 dossiers.
  EXPECT_EQ(stato().gCorpoRichiesta.substr(stato().gCorpoRichiesta.find("pratica=")),
            "pratica=D210&vers=365");
}

TEST_F(AggiornaDatiCorsi, ADossierBeyondThe201stThatFailsFailsTheRefresh) {
  const std::vector<std::string> pratiche = numerate("D", 202);
  // The last one has no reply: the refresh must reach it and tell the failure.
  for (const std::string& pratica : pratiche)
    if (pratica != "D202") rispondi(pratica, risposta({{}}, {{}}));
  attivita(1, "D1", Variant());
  avvia();
  aggiorna({}, pratiche);
  esito(NonRiuscito);
}

TEST_F(AggiornaDatiCorsi, ErroreInAnyCaseIsTheServersErrorText) {
  for (const char* parola : {"errore", "Errore", "eRRoRe"}) {
    SCOPED_TRACE(parola);
    rt.clearRecord();
    // Each case restarts the server and empties Corsi so that it begins with only activity 1.
    server.reset();
    esegui("DELETE FROM Corsi");
    attivita(1, "P1", Variant());
    const std::string testo =
        risposta({{"#1#,#3#,#AP#"}}, {{std::string("#1#,#-#,#7#,#Corso ") + parola + "#,#C#"}});
    rispondi("P1", testo);
    avvia();
    aggiorna({"P1"});
    // Two messages are expected: the server error first, then the outcome.
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[0].title, "Errore restituito dal Server");
    EXPECT_NE(rt.messages[0].text.find(parola), std::string::npos);
    esito(NonRiuscito);
    // The word appears only in the CUP file, yet activity 1 keeps no path code either: the whole
    // reply is rejected.
    EXPECT_EQ(corsi(), (Righe{vuota("1")}));
  }
}

TEST_F(AggiornaDatiCorsi, AFieldThatIsNoNumberFailsItsDossierWholeAndKeepsTheEarlierOnes) {
  attivita(1, "P1", Variant());
  attivita(2, "P2", Variant());
  attivita(3, "P2", Variant());
  rispondi("P1", risposta({{"#1#,#3#,#AP#"}}, {{}}));
  // The first line is good, the second would have become part of the statement.
  rispondi("P2", risposta({{"#2#,#4#,#AP#", "#3#,#1 or 1=1#,#AP#"}}, {{}}));
  avvia();
  aggiorna({"P1", "P2"});
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text,
            "13 - Il campo CodPercorso di CodiciPercorsoRapporto.txt non è un numero intero: "
            "\"1 or 1=1\"");
  esito(NonRiuscito);
  // P1's values stay written, while both of P2's rows stay empty, including activity 2 whose own
  // line was valid.
  EXPECT_EQ(corsi(), (Righe{{"1", "3", "AP", "NULL", "NULL", "NULL"},
                            vuota("2"), vuota("3")}));
}

}  // namespace
}  // namespace vordan::testing
