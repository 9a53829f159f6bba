// The picker's rules without its window: type entries, the lists, the search, the checks
// of a choice, the deletion and the hand-back values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dati_cerca.h"
#include "documents/ricerca_documenti.h"
#include "platform/db/recordset.h"

namespace vordan::testing {
namespace {

using namespace documents;

// Fixture on the ConDocumenti data, with helpers that run a query, read a stored document row and
// build a choice context.
class RicercaDocumenti : public ConDocumenti {
 protected:
  // Opens the query with its bound parameters and walks it to eof, collecting ProgrGiustificativo.
  static std::vector<std::string> numeri(const Interrogazione& q) {
    db::Recordset r;
    r.open(connessione(), q.sql, q.parametri);
    std::vector<std::string> n;
    for (; !r.eof(); r.moveNext()) n.push_back(r.field("ProgrGiustificativo").asString());
    return n;
  }
  // Reads a saved document through queryDocumentoSalvato and leggiRigaDocumento, by group,
  // operator and progressive.
  static RigaDocumento riga(const std::string& progr, const char* grupOpe = "A",
                            const char* operatore = "5") {
    db::Recordset r;
    const auto q = queryDocumentoSalvato(grupOpe, operatore, progr);
    r.open(connessione(), q.sql, q.parametri);
    return leggiRigaDocumento(r);
  }
  // Context for operator A/5 in euros on activity 77; the values " 3 ", "2010" and 1 appear
  // trimmed in a refusal text as "3 - 2010 - 1".
  static ContestoScelta contesto() {
    return {"A", "5", "EURO", 77, " 3 ", "2010", 1};
  }
};

TEST_F(RicercaDocumenti, TypeEntriesSplitIntoCodeAndDescription) {
  EXPECT_EQ(vociTipoGiustif(connessione()),
            (std::vector<std::string>{"1 - FATTURE", "2 - BUSTE PAGA", "3 - ALTRI",
                                      "4 - NOTE DI ACCREDITO"}));
  struct Caso {
    std::string voce, codice, descrizione;
  };
  // An entry splits at its first " - ": "12 - A - B " gives code "12" and description "A - B" with
  // the trailing space gone, and an empty entry gives two empty parts.
  for (const Caso& c : std::vector<Caso>{{"1 - FATTURE", "1", "FATTURE"},
                                         {"12 - A - B ", "12", "A - B"},
                                         {"", "", ""}}) {
    EXPECT_EQ(codiceTipoVoce(c.voce), c.codice) << c.voce;
    EXPECT_EQ(descrizioneTipoVoce(c.voce), c.descrizione) << c.voce;
  }
}

TEST_F(RicercaDocumenti, TypeOfADocumentIsTheOperatorsOwn) {
  // A/5's 000003 is a payslip, while A/6 with the same number and the unknown 999999 both give "1
  // - FATTURE".
  EXPECT_EQ(LeggiTipoGiustificativo(connessione(), "A", "5", "000003"), "2 - BUSTE PAGA");
  EXPECT_EQ(LeggiTipoGiustificativo(connessione(), "A", "6", "000003"), "1 - FATTURE");
  EXPECT_EQ(LeggiTipoGiustificativo(connessione(), "A", "5", "999999"), "1 - FATTURE");
}

TEST_F(RicercaDocumenti, ListsHoldTheOperatorsDocumentsOfTheTypeForEachCaller) {
  // Each caller lists only A/5's documents of the given type code, with its own extra condition.
  EXPECT_EQ(numeri(queryElencoTipo(kChiamanteRendicon, "A", "5", "1")),
            (std::vector<std::string>{"000001", "000002"}));
  EXPECT_EQ(numeri(queryElencoTipo(kChiamanteRendiconR, "A", "5", "2")),
            (std::vector<std::string>{"000003"}));
  // Head-office shares go only on indirect-cost documents already paid.
  EXPECT_EQ(numeri(queryElencoTipo(kChiamanteRendiconCIF, "A", "5", "1")),
            (std::vector<std::string>{"000001"}));
  // An empty type code lists nothing.
  EXPECT_TRUE(numeri(queryElencoTipo(kChiamanteRendicon, "A", "5", "")).empty());
}

TEST_F(RicercaDocumenti, SearchTakesEveryCharacterLiterally) {
  // Case is ignored, also for accented letters, and "%", "*" and quotes match only themselves:
  // "0%" is not found in "1000" and "a*p" is not found in "Stella Polare".
  EXPECT_TRUE(contieneTesto("L'Officina", "l'OFF"));
  EXPECT_TRUE(contieneTesto("100%", "0%"));
  EXPECT_FALSE(contieneTesto("1000", "0%"));
  EXPECT_TRUE(contieneTesto("Stella*Polare", "a*p"));
  EXPECT_FALSE(contieneTesto("Stella Polare", "a*p"));
  EXPECT_TRUE(contieneTesto("ATTIVITÀ", "attività"));
}

TEST_F(RicercaDocumenti, RowReadsAsTheListShowsIt) {
  const RigaDocumento r = riga("000001");
  EXPECT_EQ(r.grupOpe, "A");
  EXPECT_EQ(r.operatore, "5");
  // Dates read as day/month/year and amounts as plain numbers without separators (1234.5 in euros,
  // 1936270 in lire); a missing payment date reads as "".
  EXPECT_EQ(r.data, "15/03/2010");
  EXPECT_EQ(r.dataQuietanza, "01/04/2010");
  EXPECT_EQ(r.importoParzialeEuro, "1234.5");
  EXPECT_EQ(r.importoParziale, "1936270");
  EXPECT_EQ(riga("000002").dataQuietanza, "");
}

TEST_F(RicercaDocumenti, ChecksOfAChoiceByCaller) {
  // Activity 77 now has partner P1, while 000001 carries P2, which is foreign to it.
  esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (77, 'P1', 'Uno')");
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'P2' WHERE ProgrGiustificativo = '000001'");
  const std::string estraneo =
      "Il giustificativo selezionato è stato associato ad un Partner estraneo all'attività "
      "selezionata.";
  const std::string distribuito =
      "L'intero importo totale del giustificativo selezionato è già stato distribuito su una o "
      "più quote parte. Selezionare un altro giustificativo.";
  // The plain report caller refuses with the foreign-partner text; an empty optional from
  // verificaScelta means the choice is accepted.
  EXPECT_EQ(verificaScelta(connessione(), kChiamanteRendicon, riga("000001"), contesto())->testo,
            estraneo);
  // The head-office form and the form by document check no partner.
  EXPECT_FALSE(verificaScelta(connessione(), kChiamanteRendiconCIF, riga("000001"), contesto()));
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'P1' WHERE ProgrGiustificativo = '000001'");
  EXPECT_FALSE(verificaScelta(connessione(), kChiamanteRendicon, riga("000001"), contesto()));

  // Remaining amount: zero refused, negative accepted, in the working currency only.
  const auto zero = verificaScelta(connessione(), kChiamanteRendiconCIF, riga("000002"), contesto());
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->testo, distribuito);
  EXPECT_EQ(zero->titolo, "Verifica Dati");
  EXPECT_FALSE(verificaScelta(connessione(), kChiamanteRendicon, riga("000003"), contesto()));
  // The R caller does not refuse 000002.
  EXPECT_FALSE(verificaScelta(connessione(), kChiamanteRendiconR, riga("000002"), contesto()));
  // With the lire remaining amount set to 0, only a LIRE context refuses 000001; neither a euro
  // context nor an empty currency refuses 000001 or 000002 here.
  esegui("UPDATE ElencoGiustif SET ImportoParziale = 0 WHERE ProgrGiustificativo = '000001'");
  ContestoScelta lire = contesto();
  lire.valuta = "LIRE";
  EXPECT_TRUE(verificaScelta(connessione(), kChiamanteRendicon, riga("000001"), lire));
  EXPECT_FALSE(verificaScelta(connessione(), kChiamanteRendicon, riga("000001"), contesto()));
  lire.valuta = "";
  EXPECT_FALSE(verificaScelta(connessione(), kChiamanteRendicon, riga("000002"), lire));
}

TEST_F(RicercaDocumenti, DocumentWithSharesOnEverySubItemIsRefused) {
  // Only sub-items A/1 and B/1 exist, so shares on both for activity 77 cover every sub-item.
  esegui("DELETE FROM SottoVociSpesa");
  esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa) VALUES ('A', 1), ('B', 1)");
  quotaParte("A", 5, "000001", 77, "A", 1);
  // So far activity 77 has a share on A/1 only, and the choice passes.
  quotaParte("A", 5, "000001", 78, "B", 1);  // another activity does not count
  EXPECT_FALSE(verificaScelta(connessione(), kChiamanteRendicon, riga("000001"), contesto()));
  // Activity 77 now covers both sub-items, so the choice is refused with a text naming the
  // activity from the context.
  quotaParte("A", 5, "000001", 77, "B", 1);
  const auto rifiuto =
      verificaScelta(connessione(), kChiamanteRendicon, riga("000001"), contesto());
  ASSERT_TRUE(rifiuto);
  EXPECT_EQ(rifiuto->titolo, "Verifica dati");
  EXPECT_EQ(rifiuto->testo,
            "Il giustificativo selezionato è già stato imputato sull'attività formativa 3 - 2010 "
            "- 1 per tutte le sottovoci di spesa disponibili.\n\rPertanto, non è più possibile "
            "riferire ad essa una quota parte.\n\rSelezionare un altro giustificativo o annullare "
            "l'attuale operazione di inserimento.");
}

TEST_F(RicercaDocumenti, DeletionIsRefusedWhileSomethingRefersToTheDocument) {
  // Each case starts with no shares and no credit note 000009, adds one reference, and checks the
  // opening of the refusal text.
  struct Caso {
    const char* nome;
    const char* preparazione;
    const char* inizioMessaggio;  // "" when the deletion may go ahead
  };
  // A share under group B with the same number does not block A/5's 000001; the credit note
  // carries 000001's invoice number, date and supplier tax code.
  const std::vector<Caso> casi = {
      {"free", "", ""},
      {"other operator's share",
       "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
       "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif) VALUES ('B', 5, '000001', 1, 'A', 1, '9999')",
       ""},
      {"cost share",
       "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
       "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif) VALUES ('A', 5, '000001', 1, 'A', 1, '9999')",
       "Attenzione, esistono quote parte riferite al giustificativo selezionato.\r\n"},
      {"head-office share",
       "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, "
       "CodSottoVoceSpesa, AnnualitaCif) VALUES ('A', 5, '000001', 'A', 1, '9999')",
       "Attenzione, esistono quote parte a livello Sede/Operatore"},
      {"credit note",
       "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
       "TipoGiustif, NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc) VALUES "
       "('A', 5, '000009', '9999', 4, 'F-1', '2010-03-15', 'RSSMRA80A01V501U')",
       "Attenzione, esiste almeno una Nota di Accredito"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    esegui("DELETE FROM GiustifCorsi");
    esegui("DELETE FROM GiustifSede");
    esegui("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = '000009'");
    if (*c.preparazione != '\0') esegui(c.preparazione);
    const auto rifiuto = verificaEliminazione(connessione(), riga("000001"));
    if (*c.inizioMessaggio == '\0') {
      EXPECT_FALSE(rifiuto);
    } else {
      ASSERT_TRUE(rifiuto);
      // rfind at position 0 checks that the text starts with the expected opening.
      EXPECT_EQ(rifiuto->testo.rfind(c.inizioMessaggio, 0), 0u) << rifiuto->testo;
      EXPECT_NE(rifiuto->testo.find("Il giustificativo non può essere cancellato."),
                std::string::npos);
      EXPECT_EQ(rifiuto->titolo, "Giustificativi");
    }
  }
}

TEST_F(RicercaDocumenti, DeletionRemovesOnlyTheOperatorsDocument) {
  const RigaDocumento r = riga("000001");
  // Only group A's 000001 is deleted; group B's document with the same number stays.
  EXPECT_TRUE(eliminaDocumento(connessione(), r));
  EXPECT_EQ(righe("SELECT GrupOpe, Operatore FROM ElencoGiustif WHERE ProgrGiustificativo = "
                  "'000001' ORDER BY GrupOpe"),
            (database::prova::Righe{{"B", "5"}}));
  // Gone meanwhile: nothing to delete, and the caller is told.
  EXPECT_FALSE(eliminaDocumento(connessione(), r));
  // documentoPresente confirms the deleted row is gone and that 000002 is still there.
  EXPECT_FALSE(documentoPresente(connessione(), "A", "5", "000001"));
  EXPECT_TRUE(documentoPresente(connessione(), "A", "5", "000002"));
}

// Two groups number a document alike: the chosen document hands back its own partner, and
// the partner check reads its own.
TEST_F(RicercaDocumenti, TheChosenDocumentsOwnPartnerIsHandedBackAndChecked) {
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'P1', PartnerDenom = 'Uno'"
         " WHERE GrupOpe = 'A' AND ProgrGiustificativo = '000001'");
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'P2', PartnerDenom = 'Due'"
         " WHERE GrupOpe = 'B' AND ProgrGiustificativo = '000001'");
  // Reading group B's row hands back B's partner P2 and "Due", not A's P1.
  const auto scelto =
      controlliDocumentoScelto(connessione(), riga("000001", "B"), "1 - FATTURE", true);
  EXPECT_EQ(scelto.txt_PartnerCF, "P2");
  EXPECT_EQ(scelto.txt_PartnerDenom, "Due");
  esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (77, 'P2', 'Due')");
  ContestoScelta gruppoB = contesto();
  gruppoB.grupOpe = "B";
  // With P2 on activity 77 and group B in the context, the partner check reads B's own document
  // and accepts it.
  EXPECT_FALSE(verificaScelta(connessione(), kChiamanteRendicon, riga("000001", "B"), gruppoB));
}

TEST_F(RicercaDocumenti, HandBackValuesPerCaller) {
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = 'P1', PartnerDenom = 'Uno' "
         "WHERE ProgrGiustificativo = '000001'");
  // The lire remaining amount comes back raw as "1936270" and the euro one formatted as
  // "1.234,50".
  const auto fattura =
      controlliDocumentoScelto(connessione(), riga("000001"), "1 - FATTURE", true);
  EXPECT_EQ(fattura.txtProgrGiustificativo, "000001");
  EXPECT_EQ(fattura.txt_TipoGiustif, "FATTURE");
  EXPECT_EQ(fattura.txtCodTipoGiustif, "1");
  EXPECT_EQ(fattura.txtNumFattura, "F-1");
  EXPECT_EQ(fattura.MaskData, "15/03/2010");
  EXPECT_EQ(fattura.txt_Fornitore, "L'Officina");
  EXPECT_EQ(fattura.txtRiferimento_CodFisc, "RSSMRA80A01V501U");
  EXPECT_EQ(fattura.txt_QuotaRimanente, "1936270");
  EXPECT_EQ(fattura.txt_QuotaRimanenteEuro, "1.234,50");
  EXPECT_EQ(fattura.maskDataQuietanza, "01/04/2010");
  EXPECT_EQ(fattura.txt_PartnerCF, "P1");
  EXPECT_EQ(fattura.txt_PartnerDenom, "Uno");

  const auto busta =
      controlliDocumentoScelto(connessione(), riga("000003"), "2 - BUSTE PAGA", false);
  // With the last argument false, the invoice number and partner fields stay empty optionals.
  EXPECT_FALSE(busta.txtNumFattura);  // the caller's invoice number stays as it was
  EXPECT_FALSE(busta.txt_PartnerCF);
  // A negative remaining amount is formatted with its sign as "-5,00".
  EXPECT_EQ(busta.txt_QuotaRimanenteEuro, "-5,00");

  StatoCerca s;
  // scriviSceltaRendiconR writes the choice into the StatoCerca globals; here the euro amount is
  // plain "1000", and the missing invoice number and payment date are "".
  scriviSceltaRendiconR(s, riga("000003"), "2 - BUSTE PAGA");
  EXPECT_EQ(s.gSelProgrGiustificativo, "000003");
  EXPECT_EQ(s.gSelNumFattura, "");
  EXPECT_EQ(s.gSelCodTipo, "2");
  EXPECT_EQ(s.gSelTipoDescr, "BUSTE PAGA");
  EXPECT_EQ(s.gSelData, "15/03/2010");
  EXPECT_EQ(s.gSelImporto, "1936270");
  EXPECT_EQ(s.gSelImportoEuro, "1000");
  EXPECT_EQ(s.gSelDataQuietanza, "");
}

TEST_F(RicercaDocumenti, HelpTopicByCaller) {
  // Each caller name has its own help topic number.
  EXPECT_EQ(argomentoAiutoCerca("RENDICON"), 30600);
  EXPECT_EQ(argomentoAiutoCerca("RENDICONR"), 30700);
  EXPECT_EQ(argomentoAiutoCerca("RENDICON_CIF"), 30800);
}

}  // namespace
}  // namespace vordan::testing
