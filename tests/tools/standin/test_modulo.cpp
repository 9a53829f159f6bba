// Reading what a request carries: form bodies, bridge bodies, failure modes, command line.
#include <gtest/gtest.h>

#include "guasti.h"
#include "modulo.h"
#include "opzioni.h"

namespace {

using namespace standin;

// "+" decodes to a blank, and hex digits of either case give one byte. A "%" without two hex
// digits after it stays as written: "100%", "%4", "%G1x", "a%2".
TEST(Modulo, DecodificaPercentualeComeByteWindows1252) {
  struct Caso {
    std::string cifrato, atteso;
  } casi[] = {
      {"a+b", "a b"},
      {"%26%3D%2B%25%23", "&=+%#"},
      {"citt%E0", "citt\xE0"},  // one byte, not the UTF-8 pair
      {"citt%e0", "citt\xE0"},
      {"%0D%0A%09", "\r\n\t"},
      {"%80%FF", "\x80\xFF"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%G1x", "%G1x"},
      {"a%2", "a%2"},
      {"gi\xE0", "gi\xE0"},  // an unencoded byte passes as it is
  };
  for (const auto& caso : casi) EXPECT_EQ(decodificaValore(caso.cifrato), caso.atteso) << caso.cifrato;
}

// The leading "?" does not become part of the first key. " A " comes back trimmed to "A". "flag"
// with no "=" is present but empty. Only the first "=" of "x" separates key from value, before
// decoding.
TEST(Modulo, LeggeLeCoppieDelCorpo) {
  const auto modulo =
      Modulo::leggi("?vuoto=vuoto&gruppo=+A+&codice=1234&email=&flag&x=a%3Db=c&codice=99");
  EXPECT_EQ(modulo.valore("vuoto"), "vuoto");
  EXPECT_EQ(modulo.valore("gruppo"), "A");
  EXPECT_EQ(modulo.valore("codice"), "1234");  // the first of two wins
  EXPECT_EQ(modulo.valoreSePresente("email"), std::optional<std::string>(""));
  EXPECT_EQ(modulo.valoreSePresente("flag"), std::optional<std::string>(""));
  EXPECT_EQ(modulo.valore("x"), "a=b=c");
  EXPECT_EQ(modulo.valoreSePresente("assente"), std::nullopt);
  // An empty body gives "" for any key.
  EXPECT_EQ(Modulo::leggi("").valore("gruppo"), "");
}

// The path runs from after the host to the first "?", and later "?" stay in the parameters. A body
// with no host keeps its path, and one with no path gives "".
TEST(Modulo, CorpoDelPonte) {
  struct Caso {
    std::string corpo, percorso, parametri;
  } casi[] = {
      {"http://127.0.0.1:8080/fp/procedure/TM5800/listapratiche.jsp?gruppo=A&morna_id=1",
       "/fp/procedure/TM5800/listapratiche.jsp", "gruppo=A&morna_id=1"},
      {"https://servizi.regione.it/fp/x.jsp?a=1?b=2", "/fp/x.jsp", "a=1?b=2"},
      {"http://host/fp/x.jsp", "/fp/x.jsp", ""},
      {"http://host?a=1", "", "a=1"},
      {"/fp/x.jsp?a=1", "/fp/x.jsp", "a=1"},
  };
  for (const auto& caso : casi) {
    const auto richiesta = leggiCorpoPonte(caso.corpo);
    EXPECT_EQ(richiesta.percorso, caso.percorso) << caso.corpo;
    EXPECT_EQ(richiesta.parametri, caso.parametri) << caso.corpo;
  }
  // The name is the last path segment, lowercased; text with no "/" is returned whole.
  EXPECT_EQ(nomeServizioDalPercorso("/fp/procedure/TM5800A/ListaPratiche.JSP"), "listapratiche.jsp");
  EXPECT_EQ(nomeServizioDalPercorso("morna.jsp"), "morna.jsp");
}

// Lines may end in CR LF, LF or CR alone. ";" lines and empty lines are skipped, and blanks around
// a key are trimmed. A service not listed gets the mode passed in, as NREG gets Html.
TEST(Guasti, ModiPerServizio) {
  const auto letti = leggiGuastiPerServizio(
      "; commento\r\n\r\n VERSIONE=errore \nDATICOMMITTENTI=chiudi\rOPERATORE=nessuno");
  ASSERT_EQ(letti.errore, "");
  EXPECT_EQ(guastoDelServizio(letti, Guasto::Lento, "VERSIONE"), Guasto::Errore);
  EXPECT_EQ(guastoDelServizio(letti, Guasto::Lento, "DATICOMMITTENTI"), Guasto::Chiudi);
  EXPECT_EQ(guastoDelServizio(letti, Guasto::Html, "OPERATORE"), Guasto::Nessuno);
  EXPECT_EQ(guastoDelServizio(letti, Guasto::Html, "NREG"), Guasto::Html);

  EXPECT_NE(leggiGuastiPerServizio("VERSIONE=rotto").errore, "");
  EXPECT_NE(leggiGuastiPerServizio("VERSIONE").errore, "");
}

// Options may come in any order, and --guasto defaults to Nessuno.
TEST(Opzioni, RigaDiComando) {
  auto letto = leggiOpzioni({"--porta", "0", "--fixture", "/f", "--guasto", "lento"});
  ASSERT_EQ(letto.errore, "");
  EXPECT_EQ(letto.opzioni.porta, 0);
  EXPECT_EQ(letto.opzioni.fixture, "/f");
  EXPECT_EQ(letto.opzioni.guasto, Guasto::Lento);

  letto = leggiOpzioni({"--fixture", "/f", "--porta", "8080"});
  ASSERT_EQ(letto.errore, "");
  EXPECT_EQ(letto.opzioni.porta, 8080);
  EXPECT_EQ(letto.opzioni.guasto, Guasto::Nessuno);

  // Each line fails: one of --porta and --fixture is missing, the port is outside 0–65535 or not
  // all digits, the mode is unknown, an option lacks its value, or an option is unknown.
  const std::vector<std::vector<std::string>> errate = {
      {},
      {"--porta", "0"},
      {"--fixture", "/f"},
      {"--porta", "-1", "--fixture", "/f"},
      {"--porta", "65536", "--fixture", "/f"},
      {"--porta", "80x", "--fixture", "/f"},
      {"--porta", "0", "--fixture", "/f", "--guasto", "boh"},
      {"--porta", "0", "--fixture"},
      {"--porta", "0", "--fixture", "/f", "--altro", "1"},
  };
  for (const auto& riga : errate) EXPECT_NE(leggiOpzioni(riga).errore, "");
}

}  // namespace
