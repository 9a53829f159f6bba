// The partner of a document: the editor's two commands with a double for its boxes, and
// the partner picker driven as the user drives it.
#include "documents/partner_documento.h"

#include <QComboBox>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "base_dati_core.h"
#include "comandi_form.h"
#include "documents/sel_corso_partner.h"

namespace vordan::documents {
namespace {

// Editor double that records what impostaPartner receives; cf starts as "OLD" so a test can tell
// an editor that was never written to from one that was.
struct EditorPartnerFinto : EditorPartner {
  std::string cf = "OLD", denom = "Vecchio";
  std::string partnerCodFiscale() const override { return cf; }
  void impostaPartner(const std::string& c, const std::string& d) override {
    cf = c;
    denom = d;
  }
};

// Fixture seeding dossier P/1 with three activities: activity 1 of a reported type with partners
// PCF1 and PCF2, activity 2 of type Z with partner PCF9, and activity 3 with no partner, which
// blocca later locks.
class PartnerDocumentoProva : public testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // The progressive keeps a trailing space, yet the activity entry expected below reads "A -
    // B123-4 - 2009 - 0 - Corso base" with a single space before the dash.
    corso(1, "A", "B123-4 ", "2009", 0, "Corso base");
    corso(2, "Z", "C1", "2009", 0, "Fuori rendiconto");  // type not reported
    corso(3, "A", "A0", "2008", 1, "Senza partner");
    esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES "
           "(1, 'PCF1', 'Primo'), (1, 'PCF2', 'Secondo'), (2, 'PCF9', 'Nono')");
    stato().gNumPratica = "P/1";
    // The report types arrive as an SQL list literal with a doubled quote inside, which
    // TipiDaElencoSql turns back into "A" and "Q'X".
    stato().gTipoAttRendiconto = "('A','Q''X')";
  }
  static void corso(long id, const char* tipo, const char* progr, const char* anno, int accorp,
                    const char* nome) {
    esegui("INSERT INTO Corsi (IdAttivita, NumPratica, TipoAttivita, ProgrAttivita, AnnoInizio, "
           "ProgrAccorp, DenCorso) VALUES (?1, 'P/1', ?2, ?3, ?4, ?5, ?6)",
           {Variant(id), Variant(tipo), Variant(progr), Variant(anno), Variant(accorp),
            Variant(nome)});
  }
  // Locks the dossier through a share of activity 3 whose statement is marked printed
  // (ConsuntivoStampato 'S'); after this call both commands refuse on P/1.
  static void blocca() {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
           "VALUES ('A', 1, '000001', '9999')");
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, IdAttivita, "
           "CodVoceSpesa, CodSottoVoceSpesa, ConsuntivoStampato) "
           "VALUES ('A', 1, '000001', '9999', 3, 'B', 1, 'S')");
  }
  EditorPartnerFinto editor;
};

TEST_F(PartnerDocumentoProva, TheActivityListKeepsTheReportTypesInOrderWithTheirText) {
  EXPECT_EQ(TipiDaElencoSql("('A','Q''X')"), (std::vector<std::string>{"A", "Q'X"}));
  EXPECT_TRUE(TipiDaElencoSql("").empty());
  // Only activities 3 and 1 come back, because type Z is not in the report list; activity 3 comes
  // first.
  const auto attivita = CaricaAttivitaPartner(connessione(), "P/1", stato().gTipoAttRendiconto);
  ASSERT_EQ(attivita.size(), 2u);
  EXPECT_EQ(attivita[0].idAttivita, 3);
  EXPECT_EQ(attivita[1].voce, "A - B123-4 - 2009 - 0 - Corso base");
}

TEST_F(PartnerDocumentoProva, SelectRefusesADossierWithoutPartnersOrLocked) {
  int aperture = 0;
  // Counts how often the picker opens, so the test can show that it opens only on a dossier that
  // has partners and is not locked.
  const ApriSceltaPartner apri = [&] {
    ++aperture;
    return Partner{"PCF2", "Secondo"};
  };
  // "ALTRA" has no partners, so a message is shown and the picker is not opened.
  SelezionaPartner(connessione(), "ALTRA", editor, apri);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Partner non presenti");

  SelezionaPartner(connessione(), "P/1", editor, apri);
  EXPECT_EQ(editor.cf, "PCF2");
  EXPECT_EQ(editor.denom, "Secondo");

  blocca();
  rt.messages.clear();
  // With the lock in place the call is refused before the picker opens, so aperture stays at one.
  SelezionaPartner(connessione(), "P/1", editor, apri);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Partner non specificabili");
  EXPECT_EQ(aperture, 1);
}

TEST_F(PartnerDocumentoProva, RemoveIsRefusedOnlyForAShownPartnerOnALockedDossier) {
  // A dossier without partners is not a reason to refuse, so the boxes are cleared.
  RimuoviPartner("ALTRA", editor);  // no partners in that dossier: still removed
  EXPECT_EQ(editor.cf, "");
  blocca();
  RimuoviPartner("P/1", editor);  // empty boxes: nothing to say
  EXPECT_TRUE(rt.messages.empty());
  // A partner is shown again, now on the locked dossier: removal is refused and the code stays as
  // it was.
  editor.cf = "PCF1";
  RimuoviPartner("P/1", editor);
  EXPECT_EQ(editor.cf, "PCF1");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Partner non specificabili");
}

TEST_F(PartnerDocumentoProva, ThePickerHandsBackTheFirstPartnerOfTheChosenActivity) {
  // The modal handler drives the picker window as a user would: it confirms with no activity
  // chosen, then on the activity without partners, then on activity 1.
  rt.onModal([](forms::Form& f) {
    prova::clicca(f, "cmdSele2");  // no activity yet
    auto* combo = f.control<QComboBox>("cmbCorsi");
    combo->setCurrentIndex(0);
    emit combo->activated(0);  // the activity without partners (A0 sorts first)
    prova::clicca(f, "cmdSele2");
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    // Each of the first two confirmations leaves one message and the window open; this third one
    // hands back activity 1's first partner.
    prova::clicca(f, "cmdSele2");
  });
  SelezionaPartner(connessione(), "P/1", editor, SceltaPartnerConFinestra(connessione()));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "Selezionare un partner dall'elenco");
  EXPECT_EQ(rt.messages[1].text, "Nessuna attività formativa da selezionare.");
  EXPECT_EQ(editor.cf, "PCF1");
  EXPECT_EQ(editor.denom, "Primo");
  // After a confirmed choice the picker leaves its own name in gFormRitorno and gEsitoScelta
  // empty.
  EXPECT_EQ(stato().gFormRitorno, "SELCORSOPARTNER");
  EXPECT_EQ(stato().gEsitoScelta, "");
}

TEST_F(PartnerDocumentoProva, AConfirmedCancelWritesNothing) {
  // Answers are used in queue order: the first cancel question gets No, the second gets Yes.
  rt.queueAnswer(forms::Answer::No);
  rt.queueAnswer(forms::Answer::Yes);
  rt.onModal([](forms::Form& f) {
    prova::clicca(f, "cmdEsci2");  // No: stays open
    EXPECT_TRUE(f.isLoaded());
    prova::clicca(f, "cmdEsci2");
  });
  SelezionaPartner(connessione(), "P/1", editor, SceltaPartnerConFinestra(connessione()));
  EXPECT_EQ(rt.messages[0].text, "Confermi annullamento operazione ? ");
  // A confirmed cancel leaves the editor's initial "OLD" code in place and records "ANNULLA" as
  // the outcome.
  EXPECT_EQ(editor.cf, "OLD");
  EXPECT_EQ(stato().gEsitoScelta, "ANNULLA");
  EXPECT_EQ(stato().gFormRitorno, "SELCORSOPARTNER");
}

}  // namespace
}  // namespace vordan::documents
