// The partner control of a download: partners added, renamed and removed; a partner still
// used by a document kept and reported; a file that is missing or refused changes nothing.
#include "dossiers/variazioni_partner.h"

#include <gtest/gtest.h>

#include "dossiers/report_variazioni.h"
#include "dossiers/righe_scaricate.h"
#include "mondo_partner.h"
#include "platform/text/runtime_error.h"
#include "testi_esterni_grandi.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using prova::Righe;

class ControlloPartner : public prova::ControlloVariazioni {
 protected:
  void SetUp() override {
    ControlloVariazioni::SetUp();
    partner(10, "CFA", "Alfa");
    partner(10, "CFB", "Beta");
    partner(10, "CFD", "Delta");
    partner(11, "CFB", "Beta");
    partner(20, "CFC", "Gamma");
    // CFA is carried by a document with two shares on activity 10: it must stay.
    documento("000001", "CFA", "Alfa", "F1", "Fornitore Uno");
    quota("000001", 10, "B", 1);
    quota("000001", 10, "B", 2);
    // CFB's document has shares on 11 only: dropped from 10, still a partner of 11.
    documento("000002", "CFB", "Beta");
    quota("000002", 11);
    // CFD's document has no share on 10: dropped from 10 and so from every activity.
    documento("000003", "CFD", "Delta");
    quota("000003", 11);
  }

  bool controlla() override {
    return ControllaVariazioniPartner(connessione(), programma(), "12/2004");
  }

  Righe stato() override {
    Righe tutto = partnerRegistrati();
    for (auto& r : partnerDaControllare()) tutto.push_back(r);
    for (auto& r : partnerDocumenti()) tutto.push_back(r);
    for (auto& r : righe("SELECT IdAttivita, CodFiscale, Denominazione FROM TempCorsiPartnerNew "
                         "ORDER BY IdAttivita, CodFiscale"))
      tutto.push_back(r);
    return tutto;
  }

  // A first download that loads, leaving a withdrawn pair recorded and the work tables made.
  void primoScarico();
};

const std::vector<std::string> kFileScaricato{
    "#10#,#CFE#,#Epsilon#",
    "#11#,#CFB#,#Beta Nuova#",
    "  #11#,#CFB#,#Beta Nuovissima#,#campo in più#  ",  // the same pair again: last name
    "",
};

const char* const kReport =
    "Pratica - Progr. Giustificativo - Descrizione - Num. Fattura - Data - Riferimento - "
    "Partner Cod. Fiscale - Partner Denominazione\r\n"
    "\r\n"
    "12/2004 - 000001 - Fattura - F1 - 05/03/2004 - Fornitore Uno - CFA - Alfa\r\n";

void ControlloPartner::primoScarico() {
  scrivi("CorsiPartner.txt", kFileScaricato);
  ASSERT_TRUE(controlla());
  ASSERT_EQ(partnerDaControllare(), (Righe{{"10", "CFA", "Alfa"}}));
  fs::remove_all(nelProgramma("CAR"));
  rt.clearRecord();
}

TEST_F(ControlloPartner, KeepsAPartnerStillUsedByADocumentAndReportsIt) {
  scrivi("corsipartner.TXT", kFileScaricato);  // found without regard to case

  EXPECT_TRUE(controlla());

  EXPECT_EQ(partnerRegistrati(), (Righe{{"10", "CFA", "Alfa"},
                                        {"10", "CFE", "Epsilon"},
                                        {"11", "CFB", "Beta Nuovissima"},
                                        {"20", "CFC", "Gamma"}}));
  EXPECT_EQ(partnerDaControllare(), (Righe{{"10", "CFA", "Alfa"}}));
  EXPECT_EQ(partnerDocumenti(),
            (Righe{{"000001", "CFA", "Alfa"}, {"000002", "CFB", "Beta"}, {"000003", "", ""}}));
  EXPECT_EQ(righe("SELECT COUNT(*) FROM CorsiPartnerDaCancellare"), (Righe{{"0"}}));

  EXPECT_TRUE(fs::exists(nelProgramma("CAR/CorsiPartner.car")));
  EXPECT_FALSE(fs::exists(nelProgramma("corsipartner.TXT")));
  attendiVariazioni(
      "VariazioniPartner12-2004.txt", kReport,
      "La situazione dei Partner è variata.\r\n"
      "Non è stato possibile rimuovere i Partner non più presenti in quanto questi sono "
      "stati collegati ad almeno un Giustificativo per cui esistono quote parte.\r\n"
      "E' necessario correggere la situazione modificando il Partner sui giustificativi "
      "sotto elencati.\r\n");
}

TEST_F(ControlloPartner, NothingLeftToCorrectGivesNoMessageAndRemovesTheOldReport) {
  scrivi("VariazioniPartner12-2004.txt", {"vecchio"});
  scrivi("CorsiPartner.txt", {"#10#,#CFA#,#Alfa#", "#11#,#CFB#,#Beta#"});

  EXPECT_TRUE(controlla());

  EXPECT_EQ(partnerDaControllare(), Righe{});
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(fs::exists(nelProgramma("VariazioniPartner12-2004.txt")));
}

TEST_F(ControlloPartner, ARepeatedLoadOfTheSameFileLeavesTheSameDatabase) {
  primoScarico();
  const Righe dopoPrimo = stato();
  const std::string reportPrimo = leggi("VariazioniPartner12-2004.txt");

  scrivi("CorsiPartner.txt", kFileScaricato);
  ASSERT_TRUE(controlla());
  EXPECT_EQ(stato(), dopoPrimo);
  EXPECT_EQ(leggi("VariazioniPartner12-2004.txt"), reportPrimo);
}

// A pair recorded as withdrawn that a later download sends again is a partner once more:
// a later re-check must not take it off CorsiPartner, nor off the documents.
TEST_F(ControlloPartner, APairSentAgainLeavesTheWithdrawnList) {
  primoScarico();

  scrivi("CorsiPartner.txt", {"#10#,#CFA#,#Alfa#", "#11#,#CFB#,#Beta#"});
  ASSERT_TRUE(controlla());
  EXPECT_EQ(partnerDaControllare(), Righe{});

  // The document no longer has a share on 10; the start-up re-check runs.
  esegui("DELETE FROM GiustifCorsi WHERE ProgrGiustificativo = '000001'");
  EXPECT_EQ(ScriviVariazioniPartner(connessione(), programma(), ""), "");
  EXPECT_EQ(partnerRegistrati(), (Righe{{"10", "CFA", "Alfa"},
                                        {"11", "CFB", "Beta"},
                                        {"20", "CFC", "Gamma"}}));
  EXPECT_EQ(partnerDocumenti()[0], (std::vector<std::string>{"000001", "CFA", "Alfa"}));
}

// A file that cannot be loaded whole drives none of the removals that follow it (its good
// first line alone would withdraw every other partner of the dossier): every table stays
// as the previous download left it, the line refused is named, the file is set apart.
TEST_F(ControlloPartner, ARefusedFileChangesNothingAndNamesItsLine) {
  const std::vector<prova::RigaRifiutata> casi{
      {"missing name", "#11#,#CFB#", 3001},
      {"missing fiscal code", "#11#", 3001},
      {"empty fiscal code", "#11#,##,#Beta#", 3001},
      {"fiscal code of 17 characters", "#11#,#12345678901234567#,#Beta#", 3163},
      {"name of 81 characters", "#11#,#CFB#,#" + std::string(81, 'n') + "#", 3163},
      {"activity not a number", "#1l#,#CFB#,#Beta#", 3421},
      {"activity beyond a Long", "#99999999999#,#CFB#,#Beta#", 3349},
      {"unclosed field", "#11#,#CFB#,#Beta", 6},
      {"more fields than a record holds", [] {
         std::string r;
         for (int i = 0; i < 52; ++i) r += (i ? ",#" : "#") + std::to_string(i) + "#";
         return r;
       }(), 9},
  };
  primoScarico();
  scrivi("VariazioniPartner12-2004.txt", {"precedente"});
  const Righe prima = stato();
  for (const prova::RigaRifiutata& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NO_FATAL_FAILURE(
        attendiRifiuto(caso, "CorsiPartner", "#10#,#CFE#,#Epsilon Nuovo#", prima));
    EXPECT_FALSE(fs::exists(nelProgramma("CAR/CorsiPartner.car")));
    EXPECT_EQ(leggi("VariazioniPartner12-2004.txt"), "precedente\r\n");
  }
}

TEST_F(ControlloPartner, AMissingFileRemovesNoPartner) {
  primoScarico();
  attendiFileMancante(stato());
}

// A refused line of megabytes is named in the error, and so in its message, cut: the
// message comes at once.
TEST(RigaRifiutata, ALineOfMegabytesIsNamedCut) {
  for (const auto& [forma, testo] : testing::TestiEsterniGrandi("#2#,#")) {
    SCOPED_TRACE(forma);
    std::string descrizione;
    try {
      RilanciaConRiga(RuntimeError(13, "Tipo non corrispondente"), RigaScaricata{2, testo, {}});
    } catch (const RuntimeError& e) {
      descrizione = e.description();
    }
    testing::AttesoTestoEsternoTagliato(descrizione, "Tipo non corrispondente\r\nRiga 2: ", testo,
                                        "");
  }
}

}  // namespace
}  // namespace vordan::dossiers
