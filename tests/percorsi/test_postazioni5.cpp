// One document or one share open in a window on this workstation while another workstation
// changes or deletes it, then this one saves: the program's own conflict message, the
// other workstation's data left as they are (nothing overwritten without a word, no share
// left without its document), every remaining amount still its total less its shares, and
// the window closed so that the user reopens it on the current data.
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "documents/cerca.h"
#include "documents/finestra_cerca_da_main.h"
#include "platform/db/connection.h"
#include "postazione_uccisa.h"
#include "quote.h"
#include "sede.h"

namespace vordan::percorsi {
namespace {

const std::string MsgAltroUtente =
    "Si è verificato un errore in fase di salvataggio.\r\nIl record in oggetto è stato "
    "modificato da un altro utente.\r\nPrendere visione delle variazioni.";

enum class Altrove { Cambiata, Eliminata };

// The user empties the box, then types.
void riscrivi(forms::Form& f, const char* nome, const std::string& testo) {
  f.control<QLineEdit>(nome)->clear();
  digita(f, nome, testo);
}

// This program as a CLIENT, and another workstation's own connection to the same file.
class PostazioniInConflitto : public Percorso {
 protected:
  void diventaClient() {
    impostaPostazione(*this, "Multiutenza", "CLIENT");
    ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
    altra.open(demo() / "Quinterell.mdb", PasswordBaseDati);
    rt.clearRecord();
  }
  int conflittiMostrati() const {
    int n = 0;
    for (const std::string& m : notizie()) n += m.find(MsgAltroUtente) != std::string::npos;
    return n;
  }
  db::Connection altra;
};

// --- The document editor.

class DocumentoInConflitto : public PostazioniInConflitto {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
    ASSERT_NO_FATAL_FAILURE(diventaClient());
    attivita = std::stol(valore("SELECT min(IdAttivita) FROM Corsi WHERE NumPratica = '" + stato().gNumPratica + "'"));
  }
  long attivita = 0;
};

// An "other" document with a share is open in the editor from the register; the other
// workstation changes its description and amount (or deletes it with its share); this
// one's save shows the conflict, closes the editor and writes nothing.
TEST_F(DocumentoInConflitto, TheEditorsSaveOnADocumentChangedOrDeletedElsewhereWritesNothing) {
  struct Caso {
    Altrove altrove;
    const char* descrizione;
  };
  // The deleted one first: the register's only "other" document is then the one to open.
  for (const Caso& caso : {Caso{Altrove::Eliminata, "Noleggio lavagna"},
                           Caso{Altrove::Cambiata, "Noleggio proiettore"}}) {
    SCOPED_TRACE(caso.descrizione);
    const DocumentoDigitato doc{
        .tipo = "3", .data = "12112001", .descrizione = caso.descrizione, .fornitore = "Ferri Ada",
        .codFisc = "FRRDAA80A41V501K", .imponibile = "80", .iva = "0", .quietanza = "13112001"};
    nuovoDocumentoDalRegistro(*this, doc);
    const std::string progr = valore(std::string("SELECT ProgrGiustificativo FROM ElencoGiustif WHERE Descrizione = '") +
                                     caso.descrizione + "'");
    ASSERT_FALSE(progr.empty()) << ::testing::PrintToString(notizie());
    ASSERT_NO_FATAL_FAILURE(quotaSuAttivita(*this, progr, attivita, "30,00"));
    rt.clearRecord();

    bool editorAperto = false, editorChiuso = false, registroAperto = false;
    inFinestra("CercaDaMain", [&](forms::Form& f) {
      auto* registro = dynamic_cast<documents::CercaDaMain*>(&f);
      ASSERT_NE(registro, nullptr);
      ASSERT_NO_FATAL_FAILURE(scegliVoce(f, "cmb_fattura", "3 -"));
      // The document just entered is the last "other" one of the register.
      ASSERT_NO_FATAL_FAILURE(prova::cliccaRiga(
          f, "grdGiustif", std::stoi(valore("SELECT count(*) FROM ElencoGiustif WHERE TipoGiustif = 3")) - 1));
      inFinestra("Fatture", [&](forms::Form& e) {
        editorAperto = true;
        riscrivi(e, "Txt_descr", "Noleggio schermo grande");
        riscrivi(e, "txtImponibileTotEuro", "90");
        if (caso.altrove == Altrove::Cambiata) {
          db::Transaction t(altra);
          altra.execute("UPDATE ElencoGiustif SET Descrizione = 'Noleggio telo', ImponibileTotEuro = 100,"
                        " ImportoTotaleEuro = 100, ImportoParzialeEuro = 70 WHERE ProgrGiustificativo = ?1",
                        {progr});
          t.commit();
        } else {
          // The other workstation takes the share off, then deletes the document.
          db::Transaction t(altra);
          altra.execute("DELETE FROM GiustifCorsi WHERE ProgrGiustificativo = ?1", {progr});
          altra.execute("DELETE FROM ElencoGiustif WHERE ProgrGiustificativo = ?1", {progr});
          t.commit();
        }
        prova::clicca(e, "cmd_salva");
        editorChiuso = !e.isLoaded();
        if (!editorChiuso) prova::clicca(e, "cmd_Annulla");
      });
      prova::clicca(f, "Cmd_Modifica");
      registroAperto = f.isLoaded();
      prova::clicca(f, "cmdEsci2");
    });
    premiComando("cmdGiustificativi");
    EXPECT_TRUE(editorAperto);
    EXPECT_TRUE(editorChiuso) << ::testing::PrintToString(notizie());
    EXPECT_TRUE(registroAperto);
    EXPECT_EQ(conflittiMostrati(), 1) << ::testing::PrintToString(notizie());
    const Righe ora = righe("SELECT Descrizione, ImportoTotaleEuro, ImportoParzialeEuro FROM ElencoGiustif"
                            " WHERE ProgrGiustificativo = '" + progr + "'");
    if (caso.altrove == Altrove::Cambiata) {
      EXPECT_EQ(ora, (Righe{{"Noleggio telo", "100", "70"}}));
    } else {
      EXPECT_EQ(ora, Righe{});
      EXPECT_EQ(valore("SELECT count(*) FROM GiustifCorsi WHERE ProgrGiustificativo = '" + progr + "'"), "0");
    }
    EXPECT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE Descrizione = 'Noleggio schermo grande'"), "0");
    EXPECT_EQ(contiStorti(*this), Righe{});
  }
}

// --- The share window by activity.

class QuotaInConflitto : public DocumentoInConflitto {
 protected:
  void SetUp() override {
    DocumentoInConflitto::SetUp();
    const DocumentoDigitato doc{
        .tipo = "3", .data = "12112001", .descrizione = "Noleggio proiettore", .fornitore = "Ferri Ada",
        .codFisc = "FRRDAA80A41V501K", .imponibile = "80", .iva = "0", .quietanza = "13112001"};
    nuovoDocumentoDalRegistro(*this, doc);
    progr = valore("SELECT ProgrGiustificativo FROM ElencoGiustif WHERE Descrizione = 'Noleggio proiettore'");
    ASSERT_NO_FATAL_FAILURE(quotaSuAttivita(*this, progr, attivita, "30,00"));
    rt.clearRecord();
  }
  std::string progr;
};

// A share by activity being modified; the other workstation changes its amount (giving
// the difference back to the document) or deletes it; this one's save shows the conflict
// and closes the window, and the other workstation's share and remainder stay.
TEST_F(QuotaInConflitto, AModifiedShareChangedOrDeletedElsewhereIsNotOverwritten) {
  for (const Altrove altrove : {Altrove::Cambiata, Altrove::Eliminata}) {
    SCOPED_TRACE(altrove == Altrove::Cambiata ? "changed" : "deleted");
    bool aperta = false, chiusa = false;
    inFinestra("SelMetodoImp", [&](forms::Form& metodo) {
      inFinestra("Rendicon", [&](forms::Form& r) {
        aperta = true;
        prova::clicca(r, "Cmd_Modifica");
        riscrivi(r, "txt_importoEuro", "40");
        db::Transaction t(altra);
        if (altrove == Altrove::Cambiata) {
          altra.execute("UPDATE GiustifCorsi SET QuotaParteEuro = 20, QuotaParte = 38725"
                        " WHERE ProgrGiustificativo = ?1", {progr});
          altra.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = 60, ImportoParziale = 116176"
                        " WHERE ProgrGiustificativo = ?1", {progr});
        } else {
          altra.execute("DELETE FROM GiustifCorsi WHERE ProgrGiustificativo = ?1", {progr});
          altra.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = 80, ImportoParziale = 154902"
                        " WHERE ProgrGiustificativo = ?1", {progr});
        }
        t.commit();
        prova::clicca(r, "cmd_salva");
        chiusa = !r.isLoaded();
        if (!chiusa) prova::clicca(r, "cmdEsci");
      });
      prova::clicca(metodo, "cmdConfer");
    });
    premiComando("cmdQP");
    EXPECT_TRUE(aperta) << ::testing::PrintToString(notizie());
    EXPECT_TRUE(chiusa) << ::testing::PrintToString(notizie());
    EXPECT_EQ(conflittiMostrati(), 1) << ::testing::PrintToString(notizie());
    EXPECT_EQ(valore("SELECT IFNULL(group_concat(CAST(QuotaParteEuro AS INTEGER)), '') FROM GiustifCorsi WHERE ProgrGiustificativo = '" + progr + "'"),
              altrove == Altrove::Cambiata ? "20" : "");
    EXPECT_EQ(valore("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = '" + progr + "'"),
              altrove == Altrove::Cambiata ? "60" : "80");
    EXPECT_EQ(contiStorti(*this), Righe{});
    // The window opens again on the data as they are now.
    if (altrove == Altrove::Cambiata) {
      std::string mostrata;
      inFinestra("SelMetodoImp", [&](forms::Form& metodo) {
        inFinestra("Rendicon", [&](forms::Form& r) {
          mostrata = r.control<QLineEdit>("txt_importoEuro")->text().toStdString();
          prova::clicca(r, "cmdEsci");
        });
        prova::clicca(metodo, "cmdConfer");
      });
      premiComando("cmdQP");
      EXPECT_EQ(mostrata, "20,00");
    }
    rt.clearRecord();
  }
}

// --- The head-office CIF share window.

class SedeInConflitto : public PostazioniInConflitto {
 protected:
  void SetUp() override {
    Percorso::SetUp();
    const PraticaDemo p = praticaConVoceCIF();
    ASSERT_FALSE(p.numPratica.empty());
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(p));
    ASSERT_NO_FATAL_FAILURE(diventaClient());
    for (const DocumentoDigitato& d : documentiDemo())
      if (d.cif) nuovoDocumentoDalRegistro(*this, d);
    ASSERT_NO_FATAL_FAILURE(nellaSede([this](forms::Form& f) {
      sceltaCIF();
      prova::clicca(f, "Cmd_Inserzione");
      digita(f, "txt_importoEuro", "600");
      prova::clicca(f, "cmd_salva");
    }));
    ASSERT_EQ(valore("SELECT count(*) FROM GiustifSede"), "1") << ::testing::PrintToString(notizie());
    rt.clearRecord();
  }
  void nellaSede(const std::function<void(forms::Form&)>& azione) { nellaFinestraSede(*this, azione); }
  void sceltaCIF() { scegliFatturaCIF(*this); }
  // The CIF invoice's total, what is taken from it and its head-office shares.
  Righe conti() {
    return righe("SELECT e.ImportoTotaleEuro, round(e.ImportoTotaleEuro - e.ImportoParzialeEuro, 2),"
                 " (SELECT group_concat(CAST(QuotaParteEuro AS INTEGER))"
                 " FROM GiustifSede s WHERE s.ProgrGiustificativo = e.ProgrGiustificativo)"
                 " FROM ElencoGiustif e WHERE e.ProgrGiustificativo = '000001' AND e.AnnualitaCif = '9999'");
  }
};

// A head-office share being modified; the other workstation changes its amount (the
// difference given back to the invoice) or deletes it; this one's save shows the conflict,
// closes the window, and the invoice and its shares stay as the other left them.
TEST_F(SedeInConflitto, AModifiedHeadOfficeShareChangedOrDeletedElsewhereIsNotOverwritten) {
  const Righe primaDi = conti();
  ASSERT_EQ(primaDi.size(), 1u);
  const double totale = std::stod(primaDi[0][0]);
  for (const Altrove altrove : {Altrove::Cambiata, Altrove::Eliminata}) {
    SCOPED_TRACE(altrove == Altrove::Cambiata ? "changed" : "deleted");
    bool chiusa = false;
    ASSERT_NO_FATAL_FAILURE(nellaSede([&](forms::Form& f) {
      prova::clicca(f, "Cmd_Modifica");
      riscrivi(f, "txt_importoEuro", "550");
      db::Transaction t(altra);
      if (altrove == Altrove::Cambiata) {
        altra.execute("UPDATE GiustifSede SET QuotaParteEuro = 500 WHERE ProgrGiustificativo = '000001'");
        altra.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = ?1 WHERE ProgrGiustificativo = '000001'"
                      " AND AnnualitaCif = '9999'", {totale - 500});
      } else {
        altra.execute("DELETE FROM GiustifSede WHERE ProgrGiustificativo = '000001'");
        altra.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = ?1 WHERE ProgrGiustificativo = '000001'"
                      " AND AnnualitaCif = '9999'", {totale});
      }
      t.commit();
      prova::clicca(f, "cmd_salva");
      chiusa = !f.isLoaded();
      if (!chiusa) prova::chiudiDallaX(f);
    }));
    EXPECT_TRUE(chiusa) << ::testing::PrintToString(notizie());
    EXPECT_EQ(conflittiMostrati(), 1) << ::testing::PrintToString(notizie());
    EXPECT_EQ(conti(), (Righe{{primaDi[0][0], altrove == Altrove::Cambiata ? "500" : "0",
                               altrove == Altrove::Cambiata ? "500" : "NULL"}}));
    // What is taken from the invoice is its head-office shares (the ordinary accounts'
    // check does not count those): conti() holds both.
    rt.clearRecord();
  }
}

}  // namespace
}  // namespace vordan::percorsi
