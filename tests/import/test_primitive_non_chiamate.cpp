// The file helpers and the field tests of the import window that no step of the import
// runs: the operator record and the count of one record kind, the e-mail address, the
// payslip month, the day-month swap, the zero padding and the catalogue of record errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cartella_temporanea.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controllo_preliminare.h"
#include "import/errori_record.h"
#include "import/primitive_import.h"
#include "platform/text/clock.h"
#include "platform/text/textfile.h"

namespace vordan::testing {
namespace {

// Writes the given bytes to one fixed file name in the test's temporary folder and returns its
// path. Every call overwrites the same file, so each case below reads only its own text.
class FileNonChiamati : public ProgrammaDiProva {
 protected:
  std::string file(const std::string& contenuto) {
    const std::string percorso = (cartella.path() / "Vordan_1_5_2008_12-2008_3.A12").string();
    writeBytes(percorso, contenuto);
    return percorso;
  }
};

TEST_F(FileNonChiamati, CtrlOperatoreLeggeLaSecondaRiga) {
  struct Caso {
    const char* contenuto;
    bool atteso;
  };
  // Each case is a whole file. True is expected only when the second line, trimmed, splits on
  // commas into the record letter #A#, the group #A# and the code #12#. Extra fields after the
  // code do not matter.
  const Caso casi[] = {
      {"#Z#,#1#\r\n  #A#,#A#,#12#  \r\n#B#,#x#\r\n", true},  // trimmed before the split
      {"#Z#,#1#\r\n#A#,#A#,#12#,#altro#\r\n", true},
      {"#Z#,#1#\r\n#A#,#B#,#12#\r\n", false},   // another group
      {"#Z#,#1#\r\n#A#,#A#,#012#\r\n", false},  // the code compared as text
      {"#A#,#A#,#12#\r\n#Z#,#1#\r\n", false},   // the operator record on the first line
      {"#Z#,#1#\r\n#a#,#A#,#12#\r\n", false},
      {"#Z#,#1#\r\n\r\n#A#,#A#,#12#\r\n", false},
  };
  // Next to the first case, "#012#" fails though it holds the same number, and "#a#" fails, so the
  // letter is matched case by case. An empty second line, or the operator record sitting on the
  // first line, also gives false.
  for (const Caso& c : casi) {
    EXPECT_EQ(import::Ctrl_Operatore(file(c.contenuto), "A", "12"), c.atteso) << c.contenuto;
  }
  // A refusal here is a plain false: none of these files, all of which have a second line,
  // produces a message.
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(FileNonChiamati, CtrlOperatoreSenzaSecondaRigaLoDiceERispondeFalso) {
  // A file of one line is read past its end (62); a file that is not there is not found (53).
  const std::pair<std::string, const char*> casi[] = {
      {file("#Z#,#1#\r\n"), "Ctrl_Operatore - 62 - "},
      {(cartella.path() / "assente.txt").string(), "Ctrl_Operatore - 53 - "},
  };
  // The messages are cleared before each case, so each failing path is checked for exactly one
  // message. Its text must start with the routine's name and the error number.
  for (const auto& [percorso, inizio] : casi) {
    rt.clearRecord();
    EXPECT_FALSE(import::Ctrl_Operatore(percorso, "A", "12")) << percorso;
    ASSERT_EQ(rt.messages.size(), 1u) << percorso;
    EXPECT_EQ(rt.messages[0].title, "DICHIARAZIONE DI SPESA");
    EXPECT_EQ(rt.messages[0].text.rfind(inizio, 0), 0u) << rt.messages[0].text;
  }
}

TEST_F(FileNonChiamati, ContaRecordTipoGuardaIlSecondoCarattere) {
  // The test expects trimmed lines with only their second character compared. For 'B' three lines
  // count: "#B#,#1#", "   #B#,#2#  " once its spaces are dropped, and "#BB". A lone "B" has no
  // second character.
  const std::string percorso =
      file("#Z#,#1#\r\n#B#,#1#\r\n   #B#,#2#  \r\n\r\n#C#,#B#\r\nB\r\n #b#,#3#\r\n#BB\r\n");
  EXPECT_EQ(import::Conta_Record_Tipo(percorso, 'B'), 3);
  // " #b#,#3#" counts only for 'b', so the letter is compared case by case.
  EXPECT_EQ(import::Conta_Record_Tipo(percorso, 'b'), 1);
  EXPECT_EQ(import::Conta_Record_Tipo(percorso, 'C'), 1);
  EXPECT_EQ(import::Conta_Record_Tipo(percorso, 'Z'), 1);
  EXPECT_EQ(import::Conta_Record_Tipo(percorso, 'G'), 0);
}

// ---------------------------------------------------------------------------------------
// One-value tests.

TEST_F(FileNonChiamati, ControllaIndirizzoImport) {
  struct Caso {
    const char* indirizzo;
    bool atteso;
  };
  // Accepted: dotted names on both sides of a single @. Refused: an empty address; commas, slashes
  // or blanks anywhere; doubled or leading dots; an empty name on either side of @; a domain
  // ending in a dot; two @ or none.
  const Caso casi[] = {
      {"mario.rossi@ente.it", true}, {"m@x.y.it", true},       {"", false},
      {"a,b@ente.it", false},        {" m@ente.it", false},    {"m@ente.it ", false},
      {"m r@ente.it", false},        {"m/r@ente.it", false},   {"m..r@ente.it", false},
      {"@ente.it", false},           {"m@.it", false},         {"m@ente.", false},
      {".m@ente.it", false},         {"m@ente.it@x.it", false}, {"m.ente.it", false},
  };
  for (const Caso& c : casi) {
    // The flag is set true before every call and found false after it, for valid and invalid
    // addresses alike. So the routine clears it whatever it answers.
    stato().gEMailValida = true;
    EXPECT_EQ(import::ControllaIndirizzoImport(c.indirizzo), c.atteso) << c.indirizzo;
    EXPECT_FALSE(stato().gEMailValida) << c.indirizzo;
  }
}

TEST(PrimitiveNonChiamate, FormatoMeseCedolino) {
  // The years come from the current clock, so the accepted window moves with it. In the cases
  // below, anno−10 and anno+10 pass, while anno−11 and anno+11 fail.
  const int anno = text::Now().year();
  const std::string prima = std::to_string(anno - 10), dopo = std::to_string(anno + 10);
  struct Caso {
    std::string testo;
    bool atteso;
  };
  // Valid text is exactly seven characters, "MM/YYYY", with a two-digit month from 00 to 12. "00"
  // is accepted and "13" is not, and a space or a letter where a digit belongs fails.
  const Caso casi[] = {
      {"12/" + prima, true},
      {"00/" + dopo, true},
      {"13/" + std::to_string(anno), false},
      {"01/" + std::to_string(anno - 11), false},
      {"01/" + std::to_string(anno + 11), false},
      {"1/" + std::to_string(anno), false},   // six characters
      {"01-" + std::to_string(anno), false},
      {"0a/" + std::to_string(anno), false},
      {"01/20 9", false},
      {"01/" + std::to_string(anno) + "0", false},
  };
  for (const Caso& c : casi) EXPECT_EQ(import::formatoMeseCedolino(c.testo), c.atteso) << c.testo;
}

TEST(PrimitiveNonChiamate, InvertiGiornoMeseERiempiConZeri) {
  // The result is cut from fixed positions: two characters from position 3, a slash, two from
  // position 0, a slash, then up to four from position 6. For "5/3/2008" that gives "/2", "5/" and
  // "08", so "/2/5//08". Shorter input gives shorter pieces, down to "//" for the empty string.
  const std::pair<const char*, const char*> date[] = {
      {"31/12/2004", "12/31/2004"},
      {"05/03/2008 extra", "03/05/2008"},
      {"5/3/2008", "/2/5//08"},  // pieces by position, whatever they hold
      {"31/12", "12/31/"},
      {"", "//"},
  };
  for (const auto& [data, attesa] : date) EXPECT_EQ(import::InvertiGiornoMese(data), attesa) << data;

  // Each number is written in its short form, then padded on the left with zeros to seven
  // characters. 12.5 becomes "12.5", then "00012.5". -5 becomes "00000-5", with the sign inside
  // the padding. 12345678 is already eight characters and stays whole.
  const std::pair<double, const char*> numeri[] = {
      {0, "0000000"},   {42, "0000042"},     {12.5, "00012.5"},  {1234567, "1234567"},
      {12345678, "12345678"}, {-5, "00000-5"}, {0.5, "00000.5"},
  };
  for (const auto& [numero, atteso] : numeri) EXPECT_EQ(import::RiempiConZeri(numero), atteso) << numero;
}

TEST(PrimitiveNonChiamate, ContaCorsiPraticaNonGuardaERispondeFalso) {
  import::ContestoImport ctx;
  // Fields filled as if a file had been read, to show that even with a practice number, directive
  // code and year set, the answer stays false.
  ctx.NumPraticaFile = "12/2008";
  ctx.CodDiretFile = "5";
  ctx.AnnGestFile = 2008;
  // No database is open: the answer comes without a query.
  EXPECT_FALSE(import::ContaCorsiPratica(ctx));
}

// ---------------------------------------------------------------------------------------
// The catalogue of record errors.

TEST(PrimitiveNonChiamate, DescrizioneErroreRecordPerTipoECodice) {
  struct Caso {
    char tipo;
    // A signed 16-bit code, so -1 can be passed as well as the catalogue's positive codes.
    std::int16_t codice;
    const char* messaggio;
  };
  // A code missing from a catalogue gives "ERRORE SCONOSCIUTO.". B has no 10, 12, 14, 20 or 22;
  // neither catalogue has 0; C stops at 24, so 25 and -1 fall through too. Codes 2 and 24 read
  // differently for B and C.
  const Caso casi[] = {
      {'B', 1, "E' POSSIBILE IMPORTARE DATI ESCLUSIVAMENTE PER ATTIVITA' CONTENUTE NELLE PRATICHE GIA' SCARICATE DA "
               "INTERNET."},
      {'C', 1, "E' POSSIBILE IMPORTARE DATI ESCLUSIVAMENTE PER ATTIVITA' CONTENUTE NELLE PRATICHE GIA' SCARICATE DA "
               "INTERNET."},
      {'B', 2, "E' POSSIBILE GESTIRE ESCLUSIVAMENTE I QUADRIMESTRI NON INFERIORI AL 3° 2000, E LA CHIUSURA."},
      {'C', 2, "E' POSSIBILE GESTIRE ESCLUSIVAMENTE QUADRIMESTRI non inferiori al 3-2000"},
      {'B', 3, "IL TOTALE ALLIEVI FREQUENTANTI DEVE ESSERE SUPERIORE A 0."},
      {'C', 4, "IL TOTALE ALLIEVI FREQUENTANTI PER UN INTERVENTO HANDICAP DEVE ESSERE COMPRESO TRA 1 E 3."},
      {'B', 5, "L'IMPORTO SPESE SOSTENUTE NON PUO' ESSERE INFERIORE A 0."},
      {'C', 6, "I DATI RELATIVI ALLA SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI SONO OBBLIGATORI."},
      {'B', 7, "SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: CODICE ISTAT DEL COMUNE NON VALIDO."},
      {'C', 8, "SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: IL CAP DEVE ESSERE NUMERICO E DI 5 CIFRE."},
      {'B', 9, "SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: NUMERO DI TELEFONO NON VALIDO."},
      {'C', 10, "CENTRO DI COSTO NON VALIDO."},
      {'B', 10, "ERRORE SCONOSCIUTO."},
      {'B', 11, "RECORD GIA' PRESENTE NELLA BASE DATI, L'UTENTE HA DECISO DI NON SOVRASCRIVERE."},
      {'C', 12, "RECORD SENZA CORRISPONDENTE RECORD DI TIPO B."},
      {'B', 12, "ERRORE SCONOSCIUTO."},
      {'B', 13, "LE ORE SVOLTE E I VALORI ATTESI DEVONO ESSERE INDICATI PER TUTTI I CENTRI DI COSTO PRESENTI IN "
                "ISTRUTTORIA"},
      {'C', 14, "CENTRO DI COSTO NON APPROVATO IN ISTRUTTORIA."},
      {'B', 14, "ERRORE SCONOSCIUTO."},
      {'C', 15, "IL RECORD CORRISPONDE AD UN CORSO ACCORPATO, NON E' PRESENTE NEL FILE IL RECORD RELATIVO AL CORSO "
                "PRINCIPALE."},
      {'B', 16, "IL RECORD CORRISPONDE AD UN INTERVENTO HANDICAP, NON E' PRESENTE NEL FILE IL RECORD RELATIVO AL "
                "CORSO IN CUI SI REALIZZA L'INTEGRAZIONE."},
      {'C', 17, "IL RECORD, RELATIVO AD UN CORSO ACCORPATO, VIENE RIFIUTATO IN QUANTO E' STATO RIFIUTATO QUELLO "
                "RELATIVO AL CORSO PRINCIPALE."},
      {'B', 18, "IL RECORD, RELATIVO AD UN INTERVENTO HANDICAP, VIENE RIFIUTATO IN QUANTO E' STATO RIFIUTATO QUELLO "
                "RELATIVO AL CORSO IN CUI SI REALIZZA L'INTEGRAZIONE."},
      {'C', 19, "ANOMALIA: CORSO ACCORPATO O INTERVENTO HANDICAP CONTROLLATO PRIMA DEL PRINCIPALE/PADRE!!!"},
      {'C', 20, "IL VALORE ATTESO SUPERA QUELLO INDICATO IN ISTRUTTORIA SULLO STESSO CENTRO DI COSTO"},
      {'B', 20, "ERRORE SCONOSCIUTO."},
      {'C', 21, "LA SOMMA DEI V.A. ALL'INTERNO DEI CENTRI DI COSTO CHE CONCORRONO AL CALCOLO DEL TOTALE ISTRUTTORIA, "
                "NON DEVE SUPERARE IL TOTALE ALLIEVI FREQUENTANTI NEL QUADRIMESTRE"},
      {'C', 22, "I SINGOLI V.A. ALL'INTERNO DEI CENTRI DI COSTO CHE NON CONCORRONO AL CALCOLO DEL TOTALE "
                "ISTRUTTORIA, NON DEVONO SUPERARE IL TOTALE ALLIEVI FREQUENTANTI NEL QUADRIMESTRE"},
      {'B', 22, "ERRORE SCONOSCIUTO."},
      {'C', 23, "LE ORE INDICATE SULLA SPESA 11.3 NON POSSONO SUPERARE IL TOTALE ORE IN ISTRUTTORIA"},
      {'B', 24, "L'ATTIVITA' FORMATIVA RISULTA GIA' RENDICONTATA IN MODO DEFINITIVO."},
      {'C', 24, "L'ATTIVITA' FORMATIVA RISULTA GIA' RENDICONTATA IN MODO DEFINITIVO"},
      {'B', 0, "ERRORE SCONOSCIUTO."},
      {'C', 25, "ERRORE SCONOSCIUTO."},
      {'C', -1, "ERRORE SCONOSCIUTO."},
  };
  for (const Caso& c : casi) {
    // The same row text is used for every case, so only the letter and the code change the output.
    const std::string riga = "#12#,#2008#";
    const std::string descrizione = c.tipo == 'B' ? import::DescrizioneErroreRecordB(riga, c.codice)
                                                  : import::DescrizioneErroreRecordC(riga, c.codice);
    // The record letter is put back in front of the row. For B with code 3 the expected text is
    // "RIGA: #B#,#12#,#2008#\r\nErr. 3: IL TOTALE ALLIEVI FREQUENTANTI DEVE ESSERE SUPERIORE A
    // 0.\n\r\r\n", ending in "\n\r\r\n".
    EXPECT_EQ(descrizione, std::string("RIGA: #") + c.tipo + "#,#12#,#2008#\r\nErr. " + std::to_string(c.codice) +
                               ": " + c.messaggio + "\n\r\r\n")
        << c.tipo << c.codice;
  }
}

}  // namespace
}  // namespace vordan::testing
