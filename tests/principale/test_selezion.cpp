// The dossier choice, driven as a user drives it: the cascade of its three lists, the
// working selection it opens on, the dossiers it refuses (settings file untouched), the
// apply through [Impostazioni] with its locks and notices, Annulla, the statement
// callers, the CUP codes, Annulla and closing while the CIF change's request waits, and the
// reply handler of its transfer control.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../platform/transfer/server_muto.h"
#include "base_dati_core.h"
#include "core/cfileini.h"
#include "principale/selezion.h"
#include "server/morna.h"

namespace vordan::testing {
namespace {

using forms::Buttons;
using forms::Icon;

// Builds the exact text the settings file should hold after an apply: only the [Impostazioni]
// section, CRLF line ends, operator fixed at A/5 and currency EURO unless given. Tests compare it
// byte for byte with leggiINI(), so key order and line ends matter. For example, impostazioni("5",
// "2005", "P3") ends "CodDiret=5\r\nAnnGest=2005\r\nNumPratica=P3\r\nValuta=EURO\r\n".
std::string impostazioni(const std::string& codDiret, const std::string& annGest,
                         const std::string& numPratica, const std::string& valuta = "EURO") {
  return "[Impostazioni]\r\nGrupOpe=A\r\nOperatore=5\r\nCodDiret=" + codDiret +
         "\r\nAnnGest=" + annGest + "\r\nNumPratica=" + numPratica + "\r\nValuta=" + valuta +
         "\r\n";
}

// The refusal shown both for an activity without its path code and for a dossier whose client
// companies were never downloaded; the refusal and CUP tests compare it whole.
const std::string MessaggioScaricataPrima =
    "La pratica che si intende selezionare risulta essere stata scaricata prima "
    "dell'aggiornamento dell'applicativo.\r\nPer poterla selezionare si rende prima "
    "necessario effetuarne nuovamente lo scarico.";

// --- Reading and driving the window.

QComboBox* lista(forms::Form& f, const char* nome) { return f.control<QComboBox>(nome); }
// The shown text of a list's current item, so expectations can compare it with plain literals.
std::string voce(forms::Form& f, const char* nome) {
  return lista(f, nome)->currentText().toStdString();
}
// Every item of a list in display order; the cascade test compares the whole vector, so both the
// order and the count of items are checked.
std::vector<std::string> voci(forms::Form& f, const char* nome) {
  std::vector<std::string> testi;
  QComboBox* l = lista(f, nome);
  for (int i = 0; i < l->count(); ++i) testi.push_back(l->itemText(i).toStdString());
  return testi;
}
std::string etichetta(forms::Form& f, const char* nome) {
  return f.control<QLabel>(nome)->text().toStdString();
}
// Selects an item by its exact shown text. ASSERT_GE returns from this void helper only, so a
// missing item is reported with its text while the caller's lambda carries on.
void scegli(forms::Form& f, const char* nome, const std::string& testo) {
  QComboBox* l = lista(f, nome);
  const int indice = l->findText(QString::fromStdString(testo));
  ASSERT_GE(indice, 0) << testo;
  l->setCurrentIndex(indice);
}
// click() runs the button's handler at once, as a user's click would, so the caller can check the
// window right after it.
void clic(forms::Form& f, const char* nome) { f.control<QPushButton>(nome)->click(); }

// A database seeded with one operator, four directives over two years and dossiers that each
// exercise one rule, plus a settings file and working state that agree on directive 13, year 2005,
// dossier P1.
class SelezionProva : public ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    // Operator A/5 is the working operator; its Denominazione is the value other tests expect to
    // find unchanged.
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 5, 'Ente')");
    esegui(
        "INSERT INTO Direttiva (CodDiret, AnnGest, Descrizione, TipoAttRendiconto) VALUES "
        "(13, '2005', 'Tredici', 'ab'), (5, '2005', 'Cinque', 'c'), (7, '2006', 'Sette', 'a'), "
        "(120, '2006', 'Centoventi', 'a')");
    // Directive 9 has activities but no Direttiva row: it is never offered.
    esegui(
        "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
        "NumDetermina, DataDetermina, CodPercorso) VALUES "
        "(1, 'A', 5, 13, '2005', 'P1', 'D1', '01/02/2005', 1), "
        "(2, 'A', 5, 13, '2005', 'P1', 'D1', '01/02/2005', 1), "
        "(3, 'A', 5, 13, '2005', 'P2', 'D2', '02/02/2005', NULL), "
        "(4, 'A', 5, 5, '2005', 'P3', 'D3', '03/02/2005', 1), "
        "(5, 'A', 5, 9, '2005', 'P9', 'D9', '09/02/2005', 1), "
        "(6, 'A', 5, 7, '2006', 'P4', 'D4', '04/02/2006', 1), "
        "(7, 'A', 5, 120, '2006', 'P5', 'D5', '05/02/2006', 1), "
        "(8, 'B', 8, 13, '2005', 'PB', 'DB', '08/02/2005', 1), "
        "(9, 'A', 5, 13, '2005', 'P6', NULL, NULL, 1)");
    // The settings file is named before it is written, so that the window and leggiINI() work on
    // the same file.
    fileINI().setNomeFile("Vordan.INI");
    // The file starts on the same selection as the working state set below, so a test that must
    // leave it alone compares it with a copy read at its start.
    scriviINI(impostazioni("13", "2005", "P1"));

    // The working selection as the start-up restore leaves it.
    StatoGlobale& s = stato();
    // The state as after a successful restore: dossier P1 loaded with its determination and EURO
    // as currency.
    s.gGrupOpe = "A";
    s.gOperatore = "5";
    s.gDenominazione = "Ente";
    s.gCodDiret = 13;
    s.gAnnGest = "2005";
    s.gNumPratica = "P1";
    s.gNumDetermina = "D1";
    s.gDataDetermina = "01/02/2005";
    s.gPraticaCaricata = true;
    s.gValuta = "EURO";
  }

  // Raw bytes in and out, so the CRLF line ends and any leftover keys are compared exactly.
  void scriviINI(const std::string& testo) { writeBytes(cartella / "Vordan.INI", testo); }
  std::string leggiINI() { return readBytes(cartella / "Vordan.INI"); }

  // Shows the window as its callers do; `utente` acts on it while it is open.
  void mostra(std::function<void(forms::Form&)> utente) {
    // The user's actions are queued before MostraSelezion, because they run while the modal window
    // is shown.
    rt.onModal(std::move(utente));
    MostraSelezion();
  }

  // Chooses year, directive and dossier, then confirms; whether the window closed.
  bool confermaScelta(const std::string& anno, const std::string& direttiva,
                      const std::string& pratica) {
    // Stays false when the window is still loaded after Conferma, which is how a refused dossier
    // shows.
    bool chiusa = false;
    mostra([&](forms::Form& f) {
      scegli(f, "cmbAnnoGest", anno);
      scegli(f, "cmbDirett", direttiva);
      scegli(f, "cmbNumPratica", pratica);
      clic(f, "cmdConfer");
      chiusa = !f.isLoaded();
    });
    return chiusa;
  }

  // Message texts in the order they were shown, so a test can compare the whole sequence at once.
  std::vector<std::string> testiMessaggi() const {
    std::vector<std::string> testi;
    for (const auto& m : rt.messages) testi.push_back(m.text);
    return testi;
  }
};

// Each change of year or directive refills the levels below it and selects their first entry.
TEST_F(SelezionProva, EachLevelOffersWhatTheLevelAboveHolds) {
  struct Caso {
    std::string anno;
    std::string direttiva;  // "" keeps the first one the year offers
    std::string annoFormativo;
    std::vector<std::string> direttive;
    std::vector<std::string> pratiche;
    std::string determina, dataDetermina;
  };
  // Directives are listed by numeric code, 5 before 13 and 7 before 120, not by text. The training
  // year is the year before the management year, a slash, then that year: 2005 gives "2004/2005".
  // Dossier PB of operator B is listed under directive 13.
  const std::vector<Caso> casi = {
      {"2006", "", "2005/2006", {"7  Sette", "120  Centoventi"}, {"P4"}, "D4", "04/02/2006"},
      {"2006",
       "120  Centoventi",
       "2005/2006",
       {"7  Sette", "120  Centoventi"},
       {"P5"},
       "D5",
       "05/02/2006"},
      // Directive 9 has activities but no row of its own; another operator's dossier counts.
      {"2005", "", "2004/2005", {"5  Cinque", "13  Tredici"}, {"P3"}, "D3", "03/02/2005"},
      {"2005",
       "13  Tredici",
       "2004/2005",
       {"5  Cinque", "13  Tredici"},
       {"P1", "P2", "P6", "PB"},
       "D1",
       "01/02/2005"},
  };
  mostra([&](forms::Form& f) {
    EXPECT_EQ(voci(f, "cmbAnnoGest"), (std::vector<std::string>{"2005", "2006"}));
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.anno + " " + c.direttiva);
      scegli(f, "cmbAnnoGest", c.anno);
      if (!c.direttiva.empty()) scegli(f, "cmbDirett", c.direttiva);
      EXPECT_EQ(etichetta(f, "lblAnnoFormativo"), c.annoFormativo);
      EXPECT_EQ(voci(f, "cmbDirett"), c.direttive);
      EXPECT_EQ(voci(f, "cmbNumPratica"), c.pratiche);
      // The first dossier is selected each time, and the determination labels follow that dossier.
      EXPECT_EQ(voce(f, "cmbNumPratica"), c.pratiche.front());
      EXPECT_EQ(etichetta(f, "LblDet"), c.determina);
      EXPECT_EQ(etichetta(f, "lblDataDet"), c.dataDetermina);
    }
    // A dossier without determination shows none.
    scegli(f, "cmbNumPratica", "P6");
    // P6 has NULL determination number and date, so the label is emptied instead of keeping the
    // previous dossier's value.
    EXPECT_EQ(etichetta(f, "LblDet"), "");
  });
  // Moving through the lists alone never shows a message.
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(SelezionProva, OpensOnTheWorkingSelectionOrTheFirstEntries) {
  struct Caso {
    const char* nome;
    std::string annGest;
    int codDiret;
    std::string numPratica, regime, sceltaOperatore;
    // On screen.
    std::string anno, direttiva, pratica, determina, regimeMostrato, sceltaCIF;
  };
  // Each case sets the working state, then checks the screen. From these cases: regime F shows
  // "Anno Formativo", S "Anno Solare", "" "non indicato" and X nothing. Operator choice "" reads
  // "Scelta non ancora operata.", S the forfait text, N the quote-parte text and "?" nothing. The
  // determination shown is D-stato from the state while the working dossier is shown, and D3 from
  // the database when the window falls back to P3.
  const Caso casi[] = {
      {"the working dossier; its determination comes from the working state", "2005", 13, "P2", "F",
       "", "2005", "13  Tredici", "P2", "D-stato", "Anno Formativo", "Scelta non ancora operata."},
      {"a three-digit directive code is found whole", "2006", 120, "P5", "S", "S", "2006",
       "120  Centoventi", "P5", "D-stato", "Anno Solare", "Tramite forfetizzazione CIF."},
      {"a selection the database no longer holds falls back to the first entries", "1999", 44, "PX",
       "", "N", "2005", "5  Cinque", "P3", "D-stato", "non indicato",
       "Tramite Quote Parte Sede-Organismo (CIF non forfetizzati)"},
      {"no directive: the chosen dossier's own determination", "2005", 0, "P1", "X", "?", "2005",
       "5  Cinque", "P3", "D3", "", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    StatoGlobale& s = stato();
    s.gAnnGest = c.annGest;
    s.gCodDiret = c.codDiret;
    s.gNumPratica = c.numPratica;
    s.gNumDetermina = "D-stato";
    s.gRegimeContabile = c.regime;
    s.gSceltaForfaitOperatore = c.sceltaOperatore;
    // Built here rather than through MostraSelezion so that SceltaCIFIniziale can be read from the
    // same instance that is shown.
    Selezion selezion;
    rt.onModal([&](forms::Form& f) {
      // By the time the user can act, the first activation has already run and cleared the flag.
      EXPECT_FALSE(s.gPrimaAttivazioneSelezion);
      EXPECT_EQ(voce(f, "cmbAnnoGest"), c.anno);
      EXPECT_EQ(voce(f, "cmbDirett"), c.direttiva);
      EXPECT_EQ(voce(f, "cmbNumPratica"), c.pratica);
      EXPECT_EQ(etichetta(f, "LblDet"), c.determina);
      EXPECT_EQ(f.control<QLineEdit>("TXTRegimeContabile")->text().toStdString(), c.regimeMostrato);
      EXPECT_EQ(voce(f, "CmbSceltaGestioneCIF"), c.sceltaCIF);
      EXPECT_EQ(selezion.SceltaCIFIniziale(), c.sceltaCIF);
      // The CIF list always keeps its three items, even when the shown text is empty.
      EXPECT_EQ(voci(f, "CmbSceltaGestioneCIF").size(), 3u);
    });
    forms::runTime().showModal(selezion);
  }
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(SelezionProva, AWorkingDossierGoneFromTheDatabaseLeavesTheWindowUsable) {
  esegui("DELETE FROM Corsi WHERE NumPratica = 'P1'");
  bool chiusa = false;
  mostra([&](forms::Form& f) {
    // With P1 gone the window falls back to P2, the first dossier left under directive 13, and
    // shows no message.
    EXPECT_EQ(voce(f, "cmbNumPratica"), "P2");  // the first dossier of the working directive
    scegli(f, "cmbDirett", "5  Cinque");
    clic(f, "cmdConfer");
    chiusa = !f.isLoaded();
  });
  EXPECT_TRUE(chiusa);
  EXPECT_TRUE(rt.messages.empty());
  // The apply rewrites the whole section with the newly chosen selection.
  EXPECT_EQ(leggiINI(), impostazioni("5", "2005", "P3"));
  EXPECT_EQ(stato().gNumPratica, "P3");
}

TEST_F(SelezionProva, ADossierThatCannotBeChosenIsRefusedAndNothingChanges) {
  // Directive 5 manages client companies and has a CIF item: its dossiers need their
  // client companies downloaded.
  esegui("UPDATE Direttiva SET GestioneCommittenti = 'S' WHERE CodDiret = 5");
  esegui(
      "INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, "
      "CostoIndirettoFunzionamento) VALUES ('f', 5, '2005', 'S')");
  struct Caso {
    const char* nome;
    std::string direttiva, pratica, messaggio;
  };
  // Each case chooses a dossier that the window lists but the apply refuses. The window stays
  // open, and the settings file and working state keep P1 under directive 13.
  const Caso casi[] = {
      {"an activity without its path code", "13  Tredici", "P2", MessaggioScaricataPrima},
      {"client companies never downloaded", "5  Cinque", "P3", MessaggioScaricataPrima},
      {"another operator's dossier", "13  Tredici", "PB",
       "La pratica PB non risulta tra le attività dell'operatore A - 5 per la direttiva e "
       "l'anno di gestione indicati.\r\nNon è possibile selezionarla."},
      {"a dossier without its determination", "13  Tredici", "P6",
       "Per la pratica P6 mancano il numero o la data della determina di approvazione.\r\n"
       "Non è possibile selezionarla."},
  };
  const std::string ini = leggiINI();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Cleared for each case so that only this case's message is compared.
    rt.clearRecord();
    EXPECT_FALSE(confermaScelta("2005", c.direttiva, c.pratica));  // the window stays open
    ASSERT_EQ(testiMessaggi(), std::vector<std::string>{c.messaggio});
    EXPECT_EQ(leggiINI(), ini);
    EXPECT_EQ(stato().gNumPratica, "P1");
    EXPECT_EQ(stato().gCodDiret, 13);
  }
  // After the loop the record holds only the last case's message, the determination refusal, so
  // this is the title checked.
  EXPECT_EQ(rt.messages[0].title, "Impostazione Criteri");

  // The path-code refusal: no icon, the program's own title, OK only.
  rt.clearRecord();
  // The path-code refusal is shown differently from the others: no icon, the program's default
  // title and an OK button only.
  confermaScelta("2005", "13  Tredici", "P2");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].icon, Icon::None);
  EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
  EXPECT_EQ(rt.messages[0].buttons, Buttons::OK);

  // Once the client companies are downloaded the dossier is taken.
  esegui(
      "INSERT INTO ScaricoAziendeCorsi (NumPratica, CodDiret, AnnGest) VALUES ('P3', 5, '2005')");
  // The same dossier is now accepted, and the CIF item becomes f, the item of directive 5 for 2005
  // whose CostoIndirettoFunzionamento is S.
  EXPECT_TRUE(confermaScelta("2005", "5  Cinque", "P3"));
  EXPECT_EQ(stato().gNumPratica, "P3");
  EXPECT_EQ(stato().gVoceSpesaCIF, "f");
}

TEST_F(SelezionProva, AValidChoiceBecomesTheWorkingDossierWithItsLocks) {
  esegui(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif) "
      "VALUES ('A', 5, '000001', '0000')");
  // R1 printed and auditor requested: only the R1 notice.
  esegui(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
      "CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif, TXconR1, RevisoreRichiesto) "
      "VALUES ('A', 5, '000001', 4, 'c', 1, '0000', -1, 'S')");
  // Items c and d both have CostoIndirettoFunzionamento N, so the chosen directive has no CIF item
  // and the earlier x is cleared.
  esegui(
      "INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, "
      "CostoIndirettoFunzionamento) VALUES ('c', 5, '2005', 'N'), ('d', 5, '2005', 'N')");
  StatoGlobale& s = stato();
  s.gVoceSpesaCIF = "x";

  bool chiusa = false;
  mostra([&](forms::Form& f) {
    // The option changes gValuta at once. After the apply the state is back to EURO, as the file
    // written says, so this option does not outlast a Conferma.
    f.control<QRadioButton>("OptValuta(0)")->click();  // Lire: the file still says EURO
    EXPECT_EQ(s.gValuta, "LIRE");
    scegli(f, "cmbNumPratica", "P2");
    // Changing the directive after picking P2 resets the dossier to P3, the only one under
    // directive 5, so P2 is never applied.
    scegli(f, "cmbDirett", "5  Cinque");
    clic(f, "cmdConfer");
    chiusa = !f.isLoaded();
  });

  EXPECT_TRUE(chiusa);
  EXPECT_EQ(leggiINI(), impostazioni("5", "2005", "P3"));
  EXPECT_EQ(s.gCodDiret, 5);
  EXPECT_EQ(s.gAnnGest, "2005");
  EXPECT_EQ(s.gNumPratica, "P3");
  EXPECT_EQ(s.gNumDetermina, "D3");
  EXPECT_EQ(s.gDataDetermina, "03/02/2005");
  EXPECT_EQ(s.gValuta, "EURO");
  EXPECT_TRUE(s.gPraticaCaricata);
  // Comes from directive 5's TipoAttRendiconto 'c', quoted and wrapped in parentheses.
  EXPECT_EQ(s.gTipoAttRendiconto, "( 'c' )");
  EXPECT_EQ(s.gGruppoVociSpesa, "abcde");  // "cd"
  EXPECT_EQ(s.gVoceSpesaCIF, "");          // the chosen directive has no CIF item
  EXPECT_EQ(s.gSceltaForfaitPratica, "N");
  // Both flags come from the GiustifCorsi row of activity 4, dossier P3, which has TXconR1 -1 and
  // RevisoreRichiesto S.
  EXPECT_TRUE(s.gR1Stampato);
  EXPECT_TRUE(s.gRevisoreRichiesto);
  EXPECT_FALSE(s.gConsuntivoStampato);
  EXPECT_FALSE(s.gRicaricaCriteri);
  // The requested auditor adds no notice of its own: only the R1 notice is shown.
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Per la pratica P3 è già avvenuta la stampa del Modello R1.\r\nNon sarà possibile "
            "modificare la situazione delle quote parte e dei giustificativi collegati alla "
            "pratica.");
  EXPECT_EQ(rt.messages[0].title, "Dati Consuntivo già Stampati.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
}

TEST_F(SelezionProva, ASettingsFileThatCannotBeWrittenLeavesItAsItWas) {
  // A dossier number with a line break cannot be kept in the settings file: the keys
  // written before it get their values back.
  esegui(
      "INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, CodDiret, AnnGest, NumPratica, "
      "NumDetermina, DataDetermina, CodPercorso) VALUES "
      "(20, 'A', 5, 120, '2006', 'P' || char(10) || '7', 'D7', '07/02/2006', 1)");
  const std::string ini = leggiINI();
  bool chiusa = true;
  mostra([&](forms::Form& f) {
    scegli(f, "cmbAnnoGest", "2006");
    scegli(f, "cmbDirett", "120  Centoventi");
    // Index 0 because "P\n7" sorts before "P5": the line feed sorts below any digit.
    lista(f, "cmbNumPratica")->setCurrentIndex(0);
    ASSERT_EQ(voce(f, "cmbNumPratica"), "P\n7");
    clic(f, "cmdConfer");
    chiusa = !f.isLoaded();
  });
  // The failed save keeps the window open, restores the file to its earlier bytes, and leaves the
  // working dossier as P1.
  EXPECT_FALSE(chiusa);
  EXPECT_EQ(leggiINI(), ini);
  EXPECT_EQ(stato().gNumPratica, "P1");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_NE(rt.messages[0].text.find("Impossibile salvare la pratica scelta"), std::string::npos);
}

TEST_F(SelezionProva, ASelectionTheRestoreStillRefusesEndsTheProgramWithItsMessage) {
  // The working operator has lost its Operatore row since the start.
  esegui("DELETE FROM Operatore");
  // terminaProgramma is true when the action ended the program; confermaScelta's own result is
  // never reached.
  EXPECT_TRUE(terminaProgramma([&] { confermaScelta("2005", "5  Cinque", "P3"); }));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_NE(rt.messages[0].text.find("Si è verificato un errore nella impostazione dei criteri"),
            std::string::npos);
  // The ending leaves the section with every selection key emptied and only Valuta=EURO, not the
  // previous selection.
  EXPECT_EQ(leggiINI(),
            "[Impostazioni]\r\nGrupOpe=\r\nOperatore=\r\nCodDiret=\r\nAnnGest=\r\n"
            "NumPratica=\r\nValuta=EURO\r\n");
}

TEST_F(SelezionProva, AnnullaLeavesEverythingButTheCurrencyOption) {
  struct Caso {
    const char* nome;
    std::string chiamante;
    bool daRendiconto;
    std::string formRitorno;
  };
  // Any non-empty caller makes Annulla set gFormRitorno to SELEZION. The caller itself is kept as
  // it was.
  const Caso casi[] = {
      {"from the main window", "", false, ""},
      {"from a statement form", "RENDICON", true, "SELEZION"},
      {"from the main window after a statement form", "RENDICONR", false, "SELEZION"},
  };
  const std::string ini = leggiINI();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    StatoGlobale& s = stato();
    s.gChiamanteSelezion = c.chiamante;
    s.gSelezioneDaRendiconto = c.daRendiconto;
    s.gFormRitorno.clear();
    s.gValuta = "EURO";
    mostra([&](forms::Form& f) {
      // When the window is opened from a statement, the currency label and options are disabled.
      EXPECT_EQ(f.control<QLabel>("Label10")->isEnabled(), !c.daRendiconto);
      EXPECT_EQ(f.control<QRadioButton>("OptValuta(0)")->isEnabled(), !c.daRendiconto);
      EXPECT_EQ(f.control<QRadioButton>("OptValuta(1)")->isEnabled(), !c.daRendiconto);
      EXPECT_TRUE(f.control<QRadioButton>("OptValuta(1)")->isChecked());
      // setChecked works even on a disabled option, so the LIRE choice reaches the state in every
      // case.
      f.control<QRadioButton>("OptValuta(0)")->setChecked(true);
      scegli(f, "cmbAnnoGest", "2006");
      clic(f, "cmdAnnul");
      EXPECT_FALSE(f.isLoaded());
    });
    EXPECT_EQ(s.gFormRitorno, c.formRitorno);
    EXPECT_EQ(s.gChiamanteSelezion, c.chiamante);
    // Annulla keeps the currency chosen in the window but leaves the dossier and the settings file
    // untouched.
    EXPECT_EQ(s.gValuta, "LIRE");
    EXPECT_EQ(s.gNumPratica, "P1");
    EXPECT_EQ(leggiINI(), ini);
  }
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(SelezionProva, AStatementCallerReloadsItsCriteriaAfterConferma) {
  struct Caso {
    std::string chiamante;
    bool ricarica;
  };
  // Both statement callers set gRicaricaCriteri after the apply, while MAIN does not. Unlike
  // Annulla, Conferma leaves gFormRitorno empty.
  for (const Caso& c : {Caso{"RENDICON", true}, Caso{"RENDICONR", true}, Caso{"MAIN", false}}) {
    SCOPED_TRACE(c.chiamante);
    stato().gChiamanteSelezion = c.chiamante;
    stato().gRicaricaCriteri = false;
    stato().gFormRitorno.clear();
    EXPECT_TRUE(confermaScelta("2006", "7  Sette", "P4"));
    EXPECT_EQ(stato().gRicaricaCriteri, c.ricarica);
    EXPECT_EQ(stato().gFormRitorno, "");
    EXPECT_EQ(stato().gChiamanteSelezion, c.chiamante);
  }
}

TEST_F(SelezionProva, CodiciCUPAppliesAnotherDossierFirstAndKeepsTheWindowOpen) {
  const std::string ini = leggiINI();
  mostra([&](forms::Form& f) {
    // On the working dossier the codes window opens without applying anything, and the settings
    // file stays the same.
    clic(f, "cmdCUP");  // the working dossier: nothing applied
    EXPECT_EQ(leggiINI(), ini);
    EXPECT_TRUE(f.isLoaded());

    // P2 is refused with its message, yet the codes window still opens, on the working dossier.
    scegli(f, "cmbNumPratica", "P2");  // refused: the codes of the working dossier open
    clic(f, "cmdCUP");
    EXPECT_EQ(leggiINI(), ini);

    scegli(f, "cmbDirett", "5  Cinque");
    clic(f, "cmdCUP");
    EXPECT_EQ(leggiINI(), impostazioni("5", "2005", "P3"));
    EXPECT_EQ(stato().gNumPratica, "P3");
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(voce(f, "cmbNumPratica"), "P3");  // a later activation keeps the choice
  });
  // One codes window is shown for each click, including the click on the refused dossier.
  EXPECT_EQ(rt.modalForms,
            (std::vector<std::string>{"Selezion", "frmCodiciCUP", "frmCodiciCUP", "frmCodiciCUP"}));
  EXPECT_EQ(testiMessaggi(), std::vector<std::string>{MessaggioScaricataPrima});
}

TEST_F(SelezionProva, TheDossierCIFModeFollowsItsDirectiveAndTheOperatorsList) {
  esegui("UPDATE Direttiva SET FlagForfaitCIF = 'S' WHERE CodDiret = 13");
  esegui(
      "INSERT INTO ConvenzioneSceltaCIFAnnualita (NumPratica, CodDiret, AnnGest, ForfaitCIF) "
      "VALUES ('P1', 13, '2005', 'S'), ('P2', 13, '2005', 'N'), ('P6', 13, '2005', 'X')");
  mostra([&](forms::Form& f) {
    EXPECT_TRUE(lista(f, "CmbSceltaGestioneCIF")->isEnabled());
    // The caption follows each dossier's row in ConvenzioneSceltaCIFAnnualita: S gives 'a
    // forfait', N 'puntuale', and X or a missing row gives none.
    const std::pair<const char*, const char*> casi[] = {
        {"P1", "(pratica con gestione CIF 'a forfait')"},
        {"P2", "(pratica con gestione CIF 'puntuale')"},
        {"P6", ""},
        {"PB", ""}};  // no choice recorded
    for (const auto& [pratica, didascalia] : casi) {
      SCOPED_TRACE(pratica);
      scegli(f, "cmbNumPratica", pratica);
      EXPECT_EQ(etichetta(f, "lblSceltaForfaitPratica"), didascalia);
    }
    scegli(f, "cmbDirett", "5  Cinque");  // a directive without the choice
    EXPECT_EQ(etichetta(f, "lblSceltaForfaitPratica"), "");

    // After the apply the caption follows the working dossier's choice: not "S" is
    // 'puntuale', whatever the directive.
    clic(f, "cmdConfer");
    // After the apply, P3 of directive 5 gets N and the caption 'puntuale', even though directive
    // 5 has no CIF choice.
    EXPECT_EQ(stato().gSceltaForfaitPratica, "N");
    EXPECT_EQ(etichetta(f, "lblSceltaForfaitPratica"), "(pratica con gestione CIF 'puntuale')");
  });

  // Without activities that need the choice the list is disabled and the caption emptied.
  esegui("UPDATE Direttiva SET FlagForfaitCIF = 'N'");
  mostra([&](forms::Form& f) {
    // With every FlagForfaitCIF set to N, the list opens disabled.
    EXPECT_FALSE(lista(f, "CmbSceltaGestioneCIF")->isEnabled());
    scegli(f, "cmbAnnoGest", "2005");
    scegli(f, "cmbDirett", "13  Tredici");
    clic(f, "cmdConfer");
    EXPECT_EQ(etichetta(f, "lblSceltaForfaitPratica"), "");
  });
}

// The identity page of a signed-in operator, ready at once.
class PaginaProntaSelezion final : public PaginaIdentita {
 public:
  // Navigation does nothing, and the page is never busy and already holds a reply, so the sign-in
  // step never has to wait.
  void navigate(const std::string&) override {}
  bool busy() const override { return false; }
  std::optional<std::string> activeElementText() const override {
    return std::string("RISPOSTA: OK;token;");
  }
};

// The operator's CIF mode changed in the list and confirmed: the change's first request,
// the central flag, goes to a server that never answers. Annulla, or closing the window,
// cancels it at once: the change ends with one message that says so, the local choice
// stays, and the confirmed dossier then closes the window as usual. Conferma clicked again while
// the request waits starts nothing.
TEST_F(SelezionProva, AnnullaOrClosingDuringTheCIFChangesRequestCancelsIt) {
  // A real event loop lets the server callback run while Conferma's handler is still waiting on
  // the request.
  rt.runEventLoop = true;
  // The page factory is reset at the end of the test so that other tests get the default page.
  impostaFabbricaPagina([] { return std::make_unique<PaginaProntaSelezion>(); });
  esegui("UPDATE Direttiva SET FlagForfaitCIF = 'S' WHERE CodDiret = 13");
  // The operator's stored mode is N, so choosing the forfait text in the list is a change that
  // must be sent.
  esegui("UPDATE Operatore SET ForfaitCIF = 'N'");
  enum class Uscita { Annulla, Chiusura, ConfermaDiNuovo };
  for (const Uscita uscita : {Uscita::Annulla, Uscita::Chiusura, Uscita::ConfermaDiNuovo}) {
    SCOPED_TRACE(uscita == Uscita::Chiusura          ? "closing the window"
                 : uscita == Uscita::ConfermaDiNuovo ? "Conferma and the codes, then Annulla"
                                                     : "Annulla");
    rt.clearRecord();
    stato().gSceltaForfaitOperatore = "N";
    // A new server for each case. The settings file points the three services of the change at its
    // address.
    ServerMuto server;
    const std::string servizi = server.base() + "/";
    scriviINI(impostazioni("13", "2005", "P1") + "[CONNESSIONE]\r\nSERVIZIOPONTE=" + servizi +
              "servizioponte.jsp\r\nMORNA=" + servizi + "morna.jsp\r\nLEGGIFLAGSCELTACIF=" +
              servizi + "leggiflagsceltacif.jsp\r\n");
    bool apertaDurante = false;
    bool chiusaDopo = false;
    qint64 durata = 0;
    mostra([&](forms::Form& f) {
      scegli(f, "CmbSceltaGestioneCIF", "Tramite forfetizzazione CIF.");
      // Runs when the request reaches the server, which never answers, so the user acts while the
      // request is still open.
      server.quandoArriva([&] {
        if (uscita == Uscita::ConfermaDiNuovo) {
          // The choice is still being applied: neither starts another change.
          clic(f, "cmdConfer");
          clic(f, "cmdCUP");
        }
        if (uscita == Uscita::Chiusura)
          f.unload();
        else
          clic(f, "cmdAnnul");
        // Read right after Annulla or unload: the window has to stay loaded until the cancelled
        // request has ended.
        apertaDurante = f.isLoaded();
      });
      QElapsedTimer orologio;
      orologio.start();
      // Conferma returns only when the change has ended. A short time shows that the cancel ended
      // it, not a time-out.
      clic(f, "cmdConfer");
      durata = orologio.elapsed();
      chiusaDopo = !f.isLoaded();
    });

    // Only one request arrives, even when Conferma and the codes are clicked again while it waits.
    EXPECT_EQ(server.arrivate(), 1);
    EXPECT_LT(durata, 2000) << "the request ran on";
    EXPECT_TRUE(apertaDurante) << "closed under a running request";
    EXPECT_TRUE(chiusaDopo);
    // The question, then the cancel told once: not as a failed transfer, an empty reply of
    // the server and a failed read.
    std::vector<std::string> titoli;
    for (const auto& m : rt.messages) titoli.push_back(m.title);
    EXPECT_EQ(titoli, (std::vector<std::string>{"Variazione della modalità di gestione dei CIF",
                                                "Variazione della modalità di gestione dei CIF"}));
    ASSERT_EQ(rt.messages.size(), 2u);
    EXPECT_EQ(rt.messages[1].text, "Operazione annullata.");
    // The cancelled change leaves the operator's mode N both in the database and in the state.
    EXPECT_EQ(righe("SELECT ForfaitCIF FROM Operatore")[0][0], "N");
    EXPECT_EQ(stato().gSceltaForfaitOperatore, "N");
    EXPECT_FALSE(rt.hourglass());
  }
  impostaFabbricaPagina(nullptr);
}

TEST_F(SelezionProva, HelpOpensTheWindowsTopic) {
  writeBytes(cartella / "Quinterell.hlp", "aiuto");
  stato().gFileAiuto = (cartella / "Quinterell.hlp").string();
  mostra([&](forms::Form& f) { clic(f, "cmdAiuto"); });
  ASSERT_EQ(rt.helpRequests.size(), 1u);
  EXPECT_EQ(rt.helpRequests[0].context, 30200);
}

// --- The reply handler of the window's transfer control.

// A transfer control that hands out the reply in the pieces given, then "".
struct InetFinto {
  // Pieces are handed out in order; after the last one every read returns "".
  std::vector<std::string> pezzi;
  std::vector<std::size_t> richieste;  // the sizes asked for
  ControlloInetSelezion controllo(long codice = 0, std::string info = "") {
    // Each read records the size asked for, then returns the next piece. For example, pieces
    // {"OK#1#"} give "OK#1#" and then "", for two reads.
    return {codice, std::move(info), [this](std::size_t n) {
              richieste.push_back(n);
              if (richieste.size() > pezzi.size()) return std::string();
              return pezzi[richieste.size() - 1];
            }};
  }
};

class RispostaInet : public ProgrammaDiProva {};

TEST_F(RispostaInet, ACompletedReplyIsReadToTheFirstEmptyPiece) {
  struct Caso {
    const char* nome;
    std::vector<std::string> pezzi;
    std::size_t letture;
  };
  // The reads are always one more than the pieces, because the final read is the one that returns
  // "".
  const Caso casi[] = {
      {"shorter than a piece", {"OK#1#"}, 2},
      {"exactly two pieces", {std::string(1024, 'a'), std::string(1024, 'b')}, 3},
      {"empty", {}, 2},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Selezion selezion;
    RispostaSelezion& r = selezion.risposta();
    // A code left over from an earlier error must be reset to 0 by a completed reply.
    r.CodiceErroreTrasferimento = 12007;  // left by an earlier error
    InetFinto inet{c.pezzi, {}};
    rt.clearRecord();

    // In state 12 the handler reads the whole reply and marks it complete and successful.
    selezion.Inet_StateChanged(12, inet.controllo());

    std::string attesa;
    for (const std::string& p : c.pezzi) attesa += p;
    EXPECT_EQ(r.RispostaServizio, attesa);
    EXPECT_TRUE(r.RispostaCompleta);
    EXPECT_TRUE(r.TrasferimentoRiuscito);
    EXPECT_EQ(r.CodiceErroreTrasferimento, 0);
    // Every read asks for 1024 bytes, and a reply of exactly two 1024-byte pieces still needs a
    // third, empty read.
    EXPECT_EQ(inet.richieste, std::vector<std::size_t>(c.letture, 1024));
    // The handler yields to events once for each read.
    EXPECT_EQ(rt.doEventsCount, static_cast<int>(c.letture));
    EXPECT_TRUE(rt.messages.empty());
  }
}

TEST_F(RispostaInet, AnErrorIsReportedAndRecordedWithItsAdvice) {
  const std::string inizio = "Si è verificato un errore in trasmissione, ";
  struct Caso {
    long codice;
    std::string testo;
  };
  // Each code gets the common opening, the code and the control's text; two of the codes add their
  // own advice after it.
  const Caso casi[] = {
      {12029, inizio + "12029 : Impossibile connettersi"},
      {12007, inizio + "12007 : Impossibile connettersi\r\nProvare a cambiare le impostazioni del "
                       "server Proxy da PROPRIETA' di INTERNET EXPLORER"},
      {12045, inizio +
                  "12045 : Impossibile connettersi\r\n\r\nE' necessario installare il "
                  "certificato di autorizzazione per l'accesso al server sicuro "
                  "servizi.brenvo.it.\r\nPer procedere alla reinstallazione, cercare nel "
                  "sistema il file CA_ROOT.DER ed eseguire un doppio click su di esso.\r\nSe il "
                  "file è assente dal sistema, contattare il servizio assistenza"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.codice);
    Selezion selezion;
    RispostaSelezion& r = selezion.risposta();
    r.TrasferimentoRiuscito = true;
    // The piece is never read: in state 11 the handler reports the error and records the code, and
    // the reply stays empty.
    InetFinto inet{{"mai letto"}, {}};
    rt.clearRecord();

    selezion.Inet_StateChanged(11, inet.controllo(c.codice, "Impossibile connettersi"));

    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, c.testo);
    EXPECT_EQ(rt.messages[0].title, "Errore di trasmissione");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_EQ(r.CodiceErroreTrasferimento, c.codice);
    EXPECT_FALSE(r.TrasferimentoRiuscito);
    EXPECT_EQ(r.RispostaServizio, "");
    EXPECT_TRUE(inet.richieste.empty());
  }
}

TEST_F(RispostaInet, OtherStatesChangeNothing) {
  Selezion selezion;
  RispostaSelezion& r = selezion.risposta();
  r.RispostaServizio = "in corso";
  InetFinto inet{{"x"}, {}};
  // These states leave the reply, the flags and the code alone, even when the control carries an
  // error code, and they show nothing.
  for (int statoInet : {0, 1, 4, 8, 10})
    selezion.Inet_StateChanged(statoInet, inet.controllo(12045));
  EXPECT_EQ(r.RispostaServizio, "in corso");
  EXPECT_FALSE(r.TrasferimentoRiuscito);
  EXPECT_EQ(r.CodiceErroreTrasferimento, 0);
  EXPECT_TRUE(inet.richieste.empty());
  EXPECT_TRUE(rt.messages.empty());
}

}  // namespace
}  // namespace vordan::testing
