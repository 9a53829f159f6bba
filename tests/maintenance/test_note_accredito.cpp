/*
 * Tests the start-up check of credit notes. Notes of type 4 whose invoice reference is Null are
 * written to the AnomalieNoteAccredito list. A notice is then shown, the list is opened in
 * frmVisualizzaTesto, and a Yes/No question follows. Yes deletes those notes together with their
 * GiustifCorsi shares. No closes the connection and throws EndProgram. Each test works on a copy
 * of the current database in its own folder, opened exclusively.
 */
#include <filesystem>
#include <string>

#include "base_dati_prova.h"
#include "cartella_temporanea.h"
#include "core/connessioni.h"
#include "maintenance/note_accredito.h"
#include "platform/db/connection.h"

namespace vordan::maintenance {
namespace {

using database::prova::righe;
using testing::readBytes;
using testing::writeBytes;

class NoteAccredito : public testing::ProgrammaDiProva {
 protected:
  // The base SetUp runs first, before cartella is used for the copy and the exclusive open.
  void SetUp() override {
    ProgrammaDiProva::SetUp();
    database::prova::copiaBaseDatiCorrente(cartella / "Quinterell.mdb");
    dao.open(cartella / "Quinterell.mdb", PasswordBaseDati, db::Mode::Exclusive);
  }

  // Adds one document. The invoice reference and the date are Variants so that Null can be bound.
  // The values go to ?1..?6 as progressive, type, invoice number, date, description, invoice
  // reference.
  void documento(const std::string& progr, int tipo, const Variant& numFatturaAcc,
                 const Variant& data, const std::string& numFattura = "F1",
                 const std::string& descrizione = "Nota") {
    dao.execute(
        "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, "
        "NumFattura, Data, Descrizione, NumFatturaAcc, AnnualitaCif) "
        "VALUES ('A', 123, ?1, ?2, ?3, ?4, ?5, ?6, '2012')",
        {progr, tipo, numFattura, data, descrizione, numFatturaAcc});
  }

  // The list's path has no extension, so every test reads and checks that exact name.
  std::filesystem::path elenco() const { return cartella / "AnomalieNoteAccredito"; }

  db::Connection dao;
};

// An empty reference counts as naming an invoice, and type 1 is not a credit note. Nothing is
// shown, no list is written, and all three rows stay.
TEST_F(NoteAccredito, OnlyCreditNotesWithANullInvoiceAreAnomalous) {
  documento("000001", 4, std::string(), Variant(Null{}));  // empty text: it names an invoice
  documento("000002", 1, Variant(Null{}), Variant(Null{}));       // an invoice, not a credit note
  documento("000003", 4, std::string("F9"), Variant(Null{}));

  ControllaNoteAccredito(dao);

  EXPECT_TRUE(rt.messages.empty());
  EXPECT_TRUE(rt.modalForms.empty());
  EXPECT_FALSE(std::filesystem::exists(elenco()));
  EXPECT_EQ(righe(dao, "SELECT COUNT(*) FROM ElencoGiustif").at(0).at(0), "3");
}

TEST_F(NoteAccredito, YesListsShowsAndDeletesTheAnomalousNotesOnly) {
  // The date 2010-03-05 is written as 05/03/2010 in the list. A Null date and an empty invoice
  // number leave nothing after "- ".
  documento("000010", 4, Variant(Null{}), std::string("2010-03-05"), "12/B", "Storno");
  documento("000011", 4, Variant(Null{}), Variant(Null{}), "", "Senza data");
  documento("000012", 4, std::string("F7"), Variant(Null{}));
  // A share of a deleted note goes with it; the other note's share stays.
  for (const char* progr : {"000010", "000012"}) {
    dao.execute(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
        " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa) VALUES ('A', 123, ?1, '2012', 1, 'a', 1)",
        {std::string(progr)});
  }
  // OK answers the notice and Yes answers the question. The list viewer takes no queued answer.
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::Yes);

  ControllaNoteAccredito(dao);

  EXPECT_EQ(readBytes(elenco()),
            "Elenco delle note di accredito mancanti di fattura di riferimento.\r\n"
            "\r\n"
            "Progressivo Giustificativo - 000010\r\n"
            "Numero Fattura             - 12/B\r\n"
            "Data Fattura               - 05/03/2010\r\n"
            "Descrizione                - Storno\r\n"
            "\r\n"
            "Progressivo Giustificativo - 000011\r\n"
            "Numero Fattura             - \r\n"
            "Data Fattura               - \r\n"
            "Descrizione                - Senza data\r\n"
            "\r\n");
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].title, "Note Accredito Incomplete");
  EXPECT_EQ(rt.messages[0].icon, forms::Icon::Information);
  EXPECT_EQ(rt.messages[0].text,
            "A causa di un precedente errore dell'applicativo \r\n"
            "è stato possibile inserire note di accredito incomplete.\r\n"
            "Ne verrà ora visualizzato l'elenco.\r\n"
            "Successivamente queste dovranno essere rimosse.");
  EXPECT_EQ(rt.messages[1].title, "Anomalie nelle note di accredito");
  EXPECT_EQ(rt.messages[1].buttons, forms::Buttons::YesNo);
  EXPECT_EQ(rt.messages[1].icon, forms::Icon::None);
  EXPECT_EQ(rt.messages[1].text,
            std::string("Per poter procedere con l'utilizzo dell'applicativo è necessario "
                        "rimuovere tali Giustificativi.\r\n"
                        "In caso contrario l'applicativo verrà terminato. Procedere con la "
                        "cancellazione?\r\n"
                        "In caso di dubbio premere 'NO' e contattare ") +
                IndirizzoAssistenza);
  // The list is shown between the notice and the question.
  EXPECT_EQ(rt.modalForms, std::vector<std::string>{"frmVisualizzaTesto"});
  // Only the note with a reference survives, and the share of the deleted note is gone with it.
  EXPECT_EQ(righe(dao, "SELECT ProgrGiustificativo FROM ElencoGiustif ORDER BY 1"),
            (database::prova::Righe{{"000012"}}));
  EXPECT_EQ(righe(dao, "SELECT ProgrGiustificativo FROM GiustifCorsi"),
            (database::prova::Righe{{"000012"}}));
}

// The list cannot be shown (gone before the viewer reads it): the viewer's own failure is
// reported and the question still comes; the answer decides as always.
TEST_F(NoteAccredito, AListThatCannotBeShownIsReportedAndTheQuestionStillComes) {
  // The hook deletes the list when the notice appears, so the viewer fails. Its "VisLog - "
  // message takes the second OK, the question comes third, and no form is recorded as opened.
  documento("000010", 4, Variant(Null{}), Variant(Null{}));
  rt.onMessage = [&](const forms::RecordedMessage& messaggio) {
    if (messaggio.title == "Note Accredito Incomplete") std::filesystem::remove(elenco());
  };
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::Yes);

  ControllaNoteAccredito(dao);

  ASSERT_EQ(rt.messages.size(), 3u);
  EXPECT_EQ(rt.messages[1].title, "IMPORTAZIONE DATI ESTERNI");
  EXPECT_EQ(rt.messages[1].text.rfind("VisLog - ", 0), 0u) << rt.messages[1].text;
  EXPECT_EQ(rt.messages[2].title, "Anomalie nelle note di accredito");
  EXPECT_TRUE(rt.modalForms.empty());
  EXPECT_EQ(righe(dao, "SELECT COUNT(*) FROM ElencoGiustif").at(0).at(0), "0");
}

// The old list is replaced by the new one before the question. No then closes the database and
// ends the program, leaving the note in place.
TEST_F(NoteAccredito, NoKeepsTheNotesClosesTheDatabaseAndEnds) {
  documento("000010", 4, Variant(Null{}), Variant(Null{}));
  writeBytes(elenco(), "elenco di un controllo precedente");
  rt.queueAnswer(forms::Answer::OK);
  rt.queueAnswer(forms::Answer::No);

  EXPECT_THROW(ControllaNoteAccredito(dao), forms::EndProgram);

  EXPECT_FALSE(dao.isOpen());
  EXPECT_EQ(readBytes(elenco()).rfind("Elenco delle note di accredito", 0), 0u);
  // The database is opened again, this time without exclusive mode, only to count the notes that
  // are left.
  dao.open(cartella / "Quinterell.mdb", PasswordBaseDati);
  EXPECT_EQ(righe(dao, "SELECT COUNT(*) FROM ElencoGiustif WHERE TipoGiustif = 4").at(0).at(0), "1");
}

}  // namespace
}  // namespace vordan::maintenance
