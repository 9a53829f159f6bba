// Two workstations charging the same document at the same time, as two processes on one
// database file: whatever the interleaving, the shares never exceed the document's total,
// the stored remaining amount is the total less the shares, and every save either went in,
// was refused with the remaining-amount message, or failed as a busy database without
// writing anything.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dati_rendicon.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/text/runtime_error.h"
#include "shares/messaggi_quota.h"
#include "shares/salva_quota_documento.h"

namespace vordan::testing {
namespace {

using shares::DatiQuotaDocumento;
using shares::EsitoQuota;

constexpr int SalvataggiPerPostazione = 20;
constexpr double Totale = 1000;
constexpr const char* Bloccata = "Impossibile aggiornare; la base dati è bloccata da un altro utente.";

// What one save ended in, as the two processes hand it over.
struct Esito {
  char tipo = '?';  // 'F' written, 'R' refused (remaining amount), 'B' busy, 'X' anything else
  long centesimi = 0;
};

class SalvaQuotaConcorrenti : public ConRendicon {
 protected:
  void SetUp() override {
    ConRendicon::SetUp();
    documento("000010", 1, Totale);
    // Each save its own activity: no two shares of one side are duplicates of each other.
    for (int i = 0; i < SalvataggiPerPostazione; ++i)
      for (long base : {1000L, 2000L}) {
        const long id = base + i;
        char progr[12];
        std::snprintf(progr, sizeof progr, "%011ld", id);
        corso(id, "C", progr, "2005", 1, "Corso");
      }
  }

  static DatiQuotaDocumento nuova(long attivita, long centesimi) {
    DatiQuotaDocumento d;
    d.modoForm = "Inserzione";
    d.progrGiustificativo = "000010";
    d.codTipo = "1";
    d.descrGiustificativo = "Doc 000010";
    d.dataGiustificativo = "01/02/2006";
    d.idAttivita = attivita;
    d.progrAttivita = std::to_string(attivita);
    d.annoInizio = "2005";
    d.accorp = "1";
    d.codVoce = "a";
    d.codSottoVoce = "1";
    d.testoVoce = "a - Docenza";
    d.testoSottoVoce = "1 - Docenti";
    char euro[32];
    std::snprintf(euro, sizeof euro, "%ld,%02ld", centesimi / 100, centesimi % 100);
    d.importoEuro = euro;
    d.importoLire = "1";
    // Both workstations opened the document when it was still whole.
    d.quotaRimanenteEuro = "1.000,00";
    d.annualitaCIF = "2005";
    d.grupOpe = "A";
    d.operatore = "5";
    return d;
  }

  // Amounts between 40 and 99 euro with cents: the two sides together ask for well over
  // the total, so the last saves of the race must be refused.
  static long importo(long attivita) { return 4000 + (attivita * 1237) % 6000 + attivita % 100; }

  // The saves of one workstation through the program's connection of its process.
  std::vector<Esito> salva(long base) {
    std::vector<Esito> esiti;
    for (int i = 0; i < SalvataggiPerPostazione; ++i) {
      const long id = base + i;
      Esito e;
      e.centesimi = importo(id);
      rt.clearRecord();
      try {
        const EsitoQuota esito = shares::SalvaQuotaDocumento(connessione(), nuova(id, e.centesimi));
        if (esito.stato == EsitoQuota::Stato::Fatto && rt.messages.empty())
          e.tipo = 'F';
        else if (esito.stato == EsitoQuota::Stato::Rifiutato && rt.messages.size() == 1 &&
                 rt.messages[0].text == shares::MsgQuotaRimanente)
          e.tipo = 'R';
        else
          e.tipo = 'X';
      } catch (const RuntimeError& errore) {
        e.tipo = errore.number() == db::errors::Locked && errore.description() == Bloccata ? 'B' : 'X';
      } catch (...) {
        e.tipo = 'X';
      }
      esiti.push_back(e);
      // A breath between two saves, as between two clicks: without it one side's next
      // transaction starts before the waiting side wakes, and the two never interleave.
      usleep(3000);
    }
    return esiti;
  }
};

TEST_F(SalvaQuotaConcorrenti, TwoProcessesChargingOneDocumentNeverAllocateMoreThanItsTotal) {
  const auto percorso = connessione().path();
  // No engine state crosses the fork: each process opens its own connection.
  connessione().close();
  int risultati[2];
  int via[2];
  ASSERT_EQ(pipe(risultati), 0);
  ASSERT_EQ(pipe(via), 0);
  const pid_t figlio = fork();
  ASSERT_GE(figlio, 0);
  if (figlio == 0) {
    // The second workstation. It leaves by _exit: the parent's test run owns the folder.
    int codice = 0;
    try {
      close(risultati[0]);
      close(via[1]);
      connessione().open(percorso, PasswordBaseDati, db::Mode::Shared);
      char partenza = 0;
      if (read(via[0], &partenza, 1) != 1) _exit(3);
      const std::vector<Esito> esiti = salva(2000);
      const auto byte = static_cast<ssize_t>(esiti.size() * sizeof(Esito));
      if (write(risultati[1], esiti.data(), static_cast<std::size_t>(byte)) != byte) codice = 4;
      connessione().close();
    } catch (...) {
      codice = 2;
    }
    _exit(codice);
  }
  close(risultati[1]);
  close(via[0]);
  connessione().open(percorso, PasswordBaseDati, db::Mode::Shared);
  ASSERT_EQ(write(via[1], "x", 1), 1);
  close(via[1]);
  std::vector<Esito> esiti = salva(1000);

  std::vector<Esito> altri(SalvataggiPerPostazione);
  const auto attesi = static_cast<ssize_t>(altri.size() * sizeof(Esito));
  ssize_t letti = 0;
  while (letti < attesi) {
    const ssize_t n = read(risultati[0], reinterpret_cast<char*>(altri.data()) + letti,
                           static_cast<std::size_t>(attesi - letti));
    if (n <= 0) break;
    letti += n;
  }
  close(risultati[0]);
  int stato = -1;
  ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
  ASSERT_TRUE(WIFEXITED(stato));
  ASSERT_EQ(WEXITSTATUS(stato), 0) << "2: the second workstation failed, 3/4: the pipe";
  ASSERT_EQ(letti, attesi);
  esiti.insert(esiti.end(), altri.begin(), altri.end());

  long scritti = 0, sommaScritta = 0, rifiuti = 0, minimoRifiutato = 1'000'000;
  for (std::size_t i = 0; i < esiti.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(esiti[i].tipo, 'X') << "neither written, refused with the remaining amount nor busy";
    if (esiti[i].tipo == 'F') {
      ++scritti;
      sommaScritta += esiti[i].centesimi;
    }
    if (esiti[i].tipo == 'R') {
      ++rifiuti;
      minimoRifiutato = std::min(minimoRifiutato, esiti[i].centesimi);
    }
  }
  EXPECT_GT(rifiuti, 0) << "the two sides ask for more than the total";

  const double somma = connessione()
                           .scalar("SELECT Sum(QuotaParteEuro) FROM GiustifCorsi"
                                   " WHERE ProgrGiustificativo = '000010'")
                           .number();
  const double rimanente = connessione()
                               .scalar("SELECT ImportoParzialeEuro FROM ElencoGiustif"
                                       " WHERE ProgrGiustificativo = '000010'")
                               .number();
  EXPECT_LE(somma, Totale + 0.005);
  EXPECT_GE(rimanente, -0.005);
  EXPECT_NEAR(rimanente, Totale - somma, 0.005);
  // What each side was told is what the file holds: nothing lost, nothing extra.
  EXPECT_NEAR(somma, sommaScritta / 100.0, 0.005);
  EXPECT_EQ(connessione().scalar("SELECT Count(*) FROM GiustifCorsi").number(), scritti);
  // The remaining amount only falls: every refusal was for more than is left even now.
  EXPECT_LT(rimanente, minimoRifiutato / 100.0);
}

TEST_F(SalvaQuotaConcorrenti, ADatabaseHeldBeyondTheWaitFailsAsBusyAndWritesNothing) {
  db::Connection postazione2;
  postazione2.open(connessione().path(), PasswordBaseDati, db::Mode::Shared);
  {
    // The other workstation's unit of work holds the file for longer than the wait.
    db::Transaction occupata(postazione2);
    postazione2.execute("UPDATE ElencoGiustif SET Descrizione = Descrizione WHERE ProgrGiustificativo = ?1",
                        {std::string("000010")});
    try {
      shares::SalvaQuotaDocumento(connessione(), nuova(1000, 5000));
      ADD_FAILURE() << "a save on a held database went through";
    } catch (const RuntimeError& errore) {
      EXPECT_EQ(errore.number(), db::errors::Locked);
      EXPECT_EQ(errore.description(), Bloccata);
    }
  }
  EXPECT_EQ(righe("SELECT Count(*) FROM GiustifCorsi"), (database::prova::Righe{{"0"}}));
  EXPECT_EQ(righe("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = '000010'"),
            (database::prova::Righe{{"1000"}}));
  // Once the other side lets go, the same save goes in.
  EXPECT_EQ(shares::SalvaQuotaDocumento(connessione(), nuova(1000, 5000)).stato, EsitoQuota::Stato::Fatto);
  postazione2.close();
}

}  // namespace
}  // namespace vordan::testing
