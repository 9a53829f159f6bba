// Two workstations at work at the same time on one database: the program in this process,
// and another workstation's own connection to the same file (in a thread of its own where
// it must hold the file while the program works). No update may be lost without the user
// being told, no share may outlive its document, every document's remaining amount stays
// its total less its shares, and a workstation kept waiting by the other's long write
// either waits and succeeds or says so in the program's words, with its window still there
// for another try.
#include <QComboBox>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "comandi_form.h"
#include "documenti.h"
#include "documents/elimina_documento.h"
#include "esportazione.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "postazione_uccisa.h"
#include "quote.h"

namespace vordan::percorsi {
namespace {

using namespace std::chrono_literals;

const DocumentoDigitato Proiettore{
    .tipo = "3", .data = "12112001", .descrizione = "Noleggio proiettore", .fornitore = "Ferri Ada",
    .codFisc = "FRRDAA80A41V501K", .imponibile = "80", .iva = "0", .quietanza = "13112001"};

const std::string MsgBloccata = "Impossibile aggiornare; la base dati è bloccata da un altro utente.";

// Another workstation's write: its own connection holds the database's write lock from
// construction (RESERVED: others still read; EXCLUSIVE: as a long write whose pages no
// longer fit in memory, others cannot even read) until `durata` has passed, then commits.
class ScritturaAltrui {
 public:
  ScritturaAltrui(const fs::path& baseDati, std::chrono::milliseconds durata, bool esclusiva) {
    std::promise<void> presa;
    std::future<void> pronta = presa.get_future();
    filo_ = std::thread([baseDati, durata, esclusiva, presa = std::move(presa)]() mutable {
      try {
        db::Connection altra;
        altra.open(baseDati, PasswordBaseDati);
        altra.execute(esclusiva ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
        altra.execute("UPDATE ElencoGiustif SET Descrizione = Descrizione WHERE ProgrGiustificativo = '000000'");
        presa.set_value();
        std::this_thread::sleep_for(durata);
        altra.execute("COMMIT");
      } catch (...) {
        presa.set_exception(std::current_exception());
      }
    });
    pronta.get();
  }
  ~ScritturaAltrui() { filo_.join(); }
  ScritturaAltrui(const ScritturaAltrui&) = delete;
  ScritturaAltrui& operator=(const ScritturaAltrui&) = delete;

 private:
  std::thread filo_;
};

class DuePostazioni : public Percorso {
 public:
  void SetUp() override {
    Percorso::SetUp();
    ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
    // A SERVER alone holds the file; two workstations at work are CLIENTs.
    impostaPostazione(*this, "Multiutenza", "CLIENT");
    ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
    attivita = std::stol(valore("SELECT min(IdAttivita) FROM Corsi WHERE NumPratica = '" + stato().gNumPratica + "'"));
    rt.clearRecord();
  }

  fs::path baseDati() const { return demo() / "Quinterell.mdb"; }

  std::string nuovoProiettore() {
    nuovoDocumentoDalRegistro(*this, Proiettore);
    return valore("SELECT ProgrGiustificativo FROM ElencoGiustif WHERE Descrizione = 'Noleggio proiettore'");
  }


  // The share window by activity on the projector's rental `progr`: the document picked, a
  // new share of `euro` typed on the window's first item and sub-item; then, the record
  // cleared, `alSalva` does what comes at the press of Save (the other workstation's work,
  // the press itself), and the window is left.
  void quotaNellaFinestra(const std::string& progr, const std::string& euro,
                          const std::function<void(forms::Form&)>& alSalva) {
    bool aperta = false;
    finestraQuotePerAttivita(*this, [&](forms::Form& r) {
      aperta = true;
      scegliDocumentoNelPicker(*this, Proiettore.tipo, progr);
      prova::clicca(r, "Cmd_Inserzione");
      digita(r, "txt_importoEuro", euro);
      rt.clearRecord();
      alSalva(r);
    });
    ASSERT_TRUE(aperta) << ::testing::PrintToString(notizie());
  }

  // The share refused, the user gives it up with the window's Annulla and confirms.
  void annullaInserimento(forms::Form& r) {
    rispondi("Confermi l'annullamento dell'operazione?", forms::Answer::Yes);
    prova::clicca(r, "cmd_Annulla");
  }
  static constexpr const char* ConfermaAnnullamento = "Quote Parte: Confermi l'annullamento dell'operazione?";

  bool bloccataDetto() const {
    for (const std::string& n : notizie())
      if (n.find(MsgBloccata) != std::string::npos) return true;
    return false;
  }

  long attivita = 0;
};

// One workstation deletes a document the other has open in its share window; the share
// the other then saves on it is refused, and no share is left without its document.
TEST_F(DuePostazioni, AShareOnADocumentDeletedElsewhereIsRefused) {
  const std::string progr = nuovoProiettore();
  ASSERT_FALSE(progr.empty());
  ASSERT_NO_FATAL_FAILURE(quotaNellaFinestra(progr, "30", [&](forms::Form& r) {
    db::Connection altra;
    altra.open(baseDati(), PasswordBaseDati);
    const auto eliminato = documents::EliminaDocumento(
        altra, {stato().gGrupOpe, stato().gOperatore, progr, "9999"});
    ASSERT_EQ(eliminato.esito, documents::EsitoEliminazione::Eliminato);
    prova::clicca(r, "cmd_salva");
    annullaInserimento(r);  // as the refusal says
  }));
  EXPECT_EQ(notizie(), (std::vector<std::string>{
                           "Verifica dati: Il giustificativo selezionato non è più presente nella base dati: è stato "
                           "eliminato da un altro utente. Annullare l'operazione e scegliere di nuovo il giustificativo.",
                           ConfermaAnnullamento}));
  EXPECT_EQ(valore("SELECT count(*) FROM GiustifCorsi WHERE ProgrGiustificativo = '" + progr + "'"), "0");
  EXPECT_EQ(contiStorti(*this), Righe{});
}

// The code of the entry a list of the share window shows ("code - description").
std::string codiceMostrato(forms::Form& r, const char* lista) {
  const std::string testo = r.control<QComboBox>(lista)->currentText().toStdString();
  return testo.substr(0, testo.find(' '));
}

// Both workstations show the same remaining amount and both take most of it: the other
// workstation's share is written first (its own rows, on another sub-item, as its save
// writes them), and this one's save is refused with the program's own message: the
// document is not over-allocated.
TEST_F(DuePostazioni, TwoSharesOnTheSameRemainderDoNotOverAllocate) {
  const std::string progr = nuovoProiettore();
  ASSERT_NO_FATAL_FAILURE(quotaNellaFinestra(progr, "60", [&](forms::Form& r) {
    const std::string voce = codiceMostrato(r, "CmbVocediSpesa");
    const std::string altraSottoVoce =
        valore("SELECT max(CodSottoVoceSpesa) FROM SottoVociSpesa WHERE CodVoceSpesa = '" + voce +
               "' AND CodSottoVoceSpesa <> '" + codiceMostrato(r, "cmbSottoVocediSpesa") + "'");
    ASSERT_FALSE(altraSottoVoce.empty()) << voce;
    db::Connection altra;
    altra.open(baseDati(), PasswordBaseDati);
    {
      db::Transaction t(altra);
      altra.execute("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, IdAttivita,"
                    " CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, QPdelegata)"
                    " VALUES (?1, ?2, ?3, '9999', ?4, ?5, ?6, 116176, 60, 'N')",
                    {stato().gGrupOpe, stato().gOperatore, progr, attivita, voce, altraSottoVoce});
      altra.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = 20, ImportoParziale = 38725"
                    " WHERE ProgrGiustificativo = ?1 AND GrupOpe = ?2",
                    {progr, stato().gGrupOpe});
      t.commit();
    }
    prova::clicca(r, "cmd_salva");
    annullaInserimento(r);
  }));
  EXPECT_EQ(notizie(), (std::vector<std::string>{"Verifica Dati: Non è possibile specificare un importo superiore a "
                                                 "quello indicato alla voce Quota Rimanente.",
                                                 ConfermaAnnullamento}));
  EXPECT_EQ(valore("SELECT count(*) FROM GiustifCorsi WHERE ProgrGiustificativo = '" + progr + "'"), "1");
  EXPECT_EQ(contiStorti(*this), Righe{});
}

struct Attesa {
  const char* nome;
  bool esclusiva;
};

class DietroScritturaLunga : public DuePostazioni, public ::testing::WithParamInterface<Attesa> {};

// The other workstation's write ends within the wait: the share's save waits and succeeds.
TEST_P(DietroScritturaLunga, AShareSaveWaitsForAShortWrite) {
  const std::string progr = nuovoProiettore();
  ASSERT_NO_FATAL_FAILURE(quotaNellaFinestra(progr, "30", [&](forms::Form& r) {
    ScritturaAltrui altrui(baseDati(), 1000ms, GetParam().esclusiva);
    prova::clicca(r, "cmd_salva");
  }));
  EXPECT_EQ(notizie(), std::vector<std::string>{});
  EXPECT_EQ(valore("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = '" + progr + "'"), "50");
  EXPECT_EQ(contiStorti(*this), Righe{});
}

// The other workstation's write outlasts the wait: the share's save fails with the locked
// database's error and writes nothing, the window keeping what was typed; once the write
// is over, the same save goes through.
TEST_P(DietroScritturaLunga, AShareSaveBehindALongWriteFailsWholeAndCanBeRepeated) {
  const std::string progr = nuovoProiettore();
  std::string dopoIlRifiuto;
  ASSERT_NO_FATAL_FAILURE(quotaNellaFinestra(progr, "30", [&](forms::Form& r) {
    {
      ScritturaAltrui altrui(baseDati(), 4500ms, GetParam().esclusiva);
      prova::clicca(r, "cmd_salva");
    }
    dopoIlRifiuto = valore("SELECT count(*) FROM GiustifCorsi WHERE ProgrGiustificativo = '" + progr + "'");
    prova::clicca(r, "cmd_salva");
  }));
  EXPECT_EQ(notizie(), std::vector<std::string>{forms::defaultTitle() + ": " + std::to_string(db::errors::Locked) +
                                                " - " + MsgBloccata});
  EXPECT_EQ(dopoIlRifiuto, "0");
  EXPECT_EQ(valore("SELECT count(*) FROM GiustifCorsi WHERE ProgrGiustificativo = '" + progr + "'"), "1");
  EXPECT_EQ(contiStorti(*this), Righe{});
}

// The document editor's save behind a long write: the user is told in the program's
// words, the editor stays open with what was typed, and the next click saves it once.
TEST_P(DietroScritturaLunga, TheEditorsSaveBehindALongWriteIsToldAndCanBeRepeated) {
  bool apertoDopo = false;
  bool chiusoPoi = false;
  inFinestra("CercaDaMain", [&](forms::Form& registro) {
    inFinestra("Fatture", [&](forms::Form& f) {
      ASSERT_NO_FATAL_FAILURE(compilaDocumento(*this, f, Proiettore));
      {
        ScritturaAltrui altrui(baseDati(), 4500ms, GetParam().esclusiva);
        prova::clicca(f, "cmd_salva");
      }
      apertoDopo = f.isLoaded();
      prova::clicca(f, "cmd_salva");
      chiusoPoi = !f.isLoaded();
    });
    prova::clicca(registro, "cmd_Nuovo");
  });
  premiComando("cmdGiustificativi");
  EXPECT_TRUE(bloccataDetto()) << ::testing::PrintToString(notizie());
  EXPECT_TRUE(apertoDopo);
  EXPECT_TRUE(chiusoPoi) << ::testing::PrintToString(notizie());
  EXPECT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE Descrizione = 'Noleggio proiettore'"), "1");
}

INSTANTIATE_TEST_SUITE_P(Scrittura, DietroScritturaLunga,
                         ::testing::Values(Attesa{"Riservata", false}, Attesa{"Esclusiva", true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The SERVER's emptying, which needs the database alone, while a CLIENT is connected: it
// is refused with the program's message, and the CLIENT's data stay as they were.
TEST_F(DuePostazioni, TheServersEmptyingLeavesAConnectedClientAlone) {
  ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
  const Righe documenti = documentiEsportati(*this);
  impostaPostazione(*this, "Multiutenza", "SERVER");
  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  db::Connection client;
  client.open(baseDati(), PasswordBaseDati);

  rt.clearRecord();
  // Refused before its window opens.
  premiComando("CmdSvuotaDB");
  const std::vector<std::string> dette = notizie();
  ASSERT_EQ(dette.size(), 2u) << ::testing::PrintToString(dette);
  EXPECT_EQ(dette[0].rfind("Vordan - Multiutenza.: Errore 3045\r\nImpossibile utilizzare '", 0), 0u) << dette[0];
  EXPECT_NE(dette[0].find("Qualche client potrebbe ancora essere connesso alla base dati."), std::string::npos) << dette[0];
  EXPECT_TRUE(dette[1].ends_with(": Funzionalità disponibile solo se non sono connessi altri 'CLIENT'.")) << dette[1];
  EXPECT_EQ(documentiEsportati(*this), documenti);
  EXPECT_EQ(contiStorti(*this), Righe{});
}

// A CLIENT that starts while the SERVER holds the database alone stops with a message and
// does not hang; once the SERVER lets go, it starts.
TEST_F(DuePostazioni, AClientStartingWhileTheServerHoldsTheFileStopsWithAMessage) {
  esci();
  impostaPostazione(*this, "Multiutenza", "CLIENT");
  {
    db::Connection server;
    server.open(baseDati(), PasswordBaseDati, db::Mode::Exclusive);
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_FALSE(secondoAvvio(false));
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 30s);
    EXPECT_EQ(notizie(), std::vector<std::string>{
                             "Errore di accesso alla base dati.: Il file della base dati risulta essere già utilizzato "
                             "da un altro applicativo.\r\nE' possibile che l'applicativo TM5800 sia in esecuzione.\r\n"
                             "In tal caso occorre prima chiuderlo."});
  }
  EXPECT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
}

}  // namespace
}  // namespace vordan::percorsi
