// The variation reports as the start-up and the dossier choice ask for them: the re-check of
// the recorded partners first, one line per document and dossier, the file written or
// removed; and the delegation report alone, which revokes nothing.
#include "dossiers/report_variazioni.h"

#include <gtest/gtest.h>

#include "database/schema.h"
#include "mondo_partner.h"
#include "platform/db/structure.h"

namespace vordan::dossiers {
namespace {

namespace fs = std::filesystem;
using prova::Righe;

class ReportVariazioni : public prova::MondoPartner {
 protected:
  // A partner of the activity that an earlier download withdrew and recorded for a check.
  static void partnerRitirato(long id, const std::string& codFiscale, const std::string& nome) {
    partner(id, codFiscale, nome);
    if (!db::tableExists(connessione(), "CorsiPartnerDaControllare"))
      db::createTable(connessione(), database::tabellaLavoro("CorsiPartnerDaControllare"));
    esegui("INSERT INTO CorsiPartnerDaControllare (IdAttivita, CodFiscale, Denominazione) "
           "VALUES (?1, ?2, ?3)",
           {id, codFiscale, nome});
  }
};

TEST_F(ReportVariazioni, BeforeTheFirstDownloadThePartnerReportIsEmptyAndTouchesNoFile) {
  scrivi("VariazioniPartner.txt", {"di prima"});
  EXPECT_EQ(ScriviVariazioniPartner(connessione(), programma(), ""), "");
  EXPECT_EQ(leggi("VariazioniPartner.txt"), "di prima\r\n");
  EXPECT_TRUE(rt.messages.empty());
}

// The start-up check covers every dossier: a document with shares under two withdrawn pairs
// of two dossiers is listed once per dossier; a pair that no share uses any more is removed,
// and the document that carried it, no longer a partner anywhere, loses it.
TEST_F(ReportVariazioni, TheStartUpCheckListsEachDocumentOncePerDossier) {
  attivita(10, "P1");
  attivita(11, "P1");
  attivita(20, "P2");
  partnerRitirato(10, "CFA", "Alfa");
  partnerRitirato(11, "CFA", "Alfa");
  partnerRitirato(20, "CFA", "Alfa");
  partnerRitirato(11, "CFX", "Ics");
  documento("000001", "CFA", "Alfa", "F/1", "Fornitore");
  quota("000001", 10, "B", 1);
  quota("000001", 11, "B", 1);
  quota("000001", 20, "B", 1);
  documento("000002", "CFX", "Ics", "F2", "Altro");
  quota("000002", 10, "B", 1);  // not on 11: the pair (11, CFX) is no longer used
  documento("000003", Variant(), Variant(), "F3", "Senza partner");
  quota("000003", 11, "B", 1);

  const std::string testo = ScriviVariazioniPartner(connessione(), programma(), "");

  const std::string atteso =
      "Pratica - Progr. Giustificativo - Descrizione - Num. Fattura - Data - Riferimento - "
      "Partner Cod. Fiscale - Partner Denominazione\r\n"
      "\r\n"
      "P1 - 000001 - Fattura - F/1 - 05/03/2004 - Fornitore - CFA - Alfa\r\n"
      "P2 - 000001 - Fattura - F/1 - 05/03/2004 - Fornitore - CFA - Alfa";
  EXPECT_EQ(testo, atteso);
  EXPECT_EQ(leggi("VariazioniPartner.txt"), atteso + "\r\n");
  EXPECT_EQ(partnerRegistrati(),
            (Righe{{"10", "CFA", "Alfa"}, {"11", "CFA", "Alfa"}, {"20", "CFA", "Alfa"}}));
  EXPECT_EQ(partnerDaControllare(),
            (Righe{{"10", "CFA", "Alfa"}, {"11", "CFA", "Alfa"}, {"20", "CFA", "Alfa"}}));
  EXPECT_EQ(partnerDocumenti(), (Righe{{"000001", "CFA", "Alfa"},
                                       {"000002", "", ""},
                                       {"000003", "NULL", "NULL"}}));

  // One dossier's report lists that dossier alone, in its own file.
  EXPECT_EQ(ScriviVariazioniPartner(connessione(), programma(), "P2"),
            "Pratica - Progr. Giustificativo - Descrizione - Num. Fattura - Data - Riferimento - "
            "Partner Cod. Fiscale - Partner Denominazione\r\n"
            "\r\n"
            "P2 - 000001 - Fattura - F/1 - 05/03/2004 - Fornitore - CFA - Alfa");
  EXPECT_TRUE(fs::exists(nelProgramma("VariazioniPartnerP2.txt")));
  EXPECT_TRUE(rt.messages.empty());
}

// The user changed the document's partner since the download: the document drops out, the
// pair is removed everywhere, and the old report goes.
TEST_F(ReportVariazioni, ACorrectedDocumentDropsOutAndTheOldReportIsRemoved) {
  attivita(10, "P1");
  partnerRitirato(10, "CFA", "Alfa");
  partner(10, "CFN", "Nuovo");
  documento("000001", "CFN", "Nuovo");
  quota("000001", 10);
  scrivi("variazionipartnerP1.TXT", {"vecchio"});

  EXPECT_EQ(ScriviVariazioniPartner(connessione(), programma(), "P1"), "");

  EXPECT_FALSE(fs::exists(nelProgramma("variazionipartnerP1.TXT")));
  EXPECT_EQ(partnerRegistrati(), (Righe{{"10", "CFN", "Nuovo"}}));
  EXPECT_EQ(partnerDaControllare(), Righe{});
}

// The caller shows the list whatever happened to the file: a report that cannot be
// replaced is reported, stays as it was, and the list is still answered.
TEST_F(ReportVariazioni, AReportFileThatCannotBeWrittenStillGivesTheList) {
  attivita(10, "P1");
  partnerRitirato(10, "CFA", "Alfa");
  documento("000001", "CFA", "Alfa");
  quota("000001", 10);
  const fs::path report = scrivi("VariazioniPartnerP1.txt", {"bloccato"});
  fs::permissions(report, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  const std::string testo = ScriviVariazioniPartner(connessione(), programma(), "P1");

  EXPECT_NE(testo.find("P1 - 000001 - Fattura"), std::string::npos) << testo;
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text.rfind("Errore 70\r\n", 0), 0u) << rt.messages[0].text;
  EXPECT_EQ(leggi("VariazioniPartnerP1.txt"), "bloccato\r\n");
}

TEST_F(ReportVariazioni, TheDelegationReportListsWithoutRevoking) {
  attivita(10, "A\\1");
  voceDelega(10, "B", 1);
  documento("000001", "CFA", "Alfa");
  quota("000001", 10, "B", 1, "S");
  quota("000001", 10, "B", 2, "S");
  quota("000001", 10, "C", 3, "N");

  const std::string atteso =
      "Identificativo attivita - Voce di Spesa - Sotto Voce di spesa\r\n\r\n10 - B - 2";
  EXPECT_EQ(ScriviVariazioniDeleghe(connessione(), programma(), "A\\1"), atteso);
  EXPECT_EQ(leggi("VariazioniDelegheA-1.txt"), atteso + "\r\n");
  EXPECT_EQ(righe("SELECT COUNT(*) FROM GiustifCorsi WHERE QPdelegata = 'S'"), (Righe{{"2"}}));
}

}  // namespace
}  // namespace vordan::dossiers
