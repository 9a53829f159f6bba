// Folders as users have them: the program, its database and the chosen targets under
// names with spaces, accented letters, an apostrophe, "#" and "%", or a path over a
// thousand bytes; a disk that fills up half-way through a write; a target folder that
// cannot be written. Each road ends with the program's own message, the earlier files and
// the database whole, and can be run again once there is room.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "comandi_form.h"
#include "comandi_nascosti.h"
#include "core/errore_intercettato.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "documenti.h"
#include "esportazione.h"
#include "manutenzione.h"
#include "platform/settings/user_settings.h"
#include "postazione_uccisa.h"
#include "pratica_demo.h"
#include "quote.h"
#include "stampe.h"
#include "permessi_proprietario.h"
#include "temp_folder.h"

namespace vordan::percorsi {
namespace {

// --- Odd folders.

struct NomeStrano {
  std::string caso;
  std::vector<std::string> cartelle;  // the folders above the program's, outermost first
  std::vector<std::string> sotto{};   // the folders between the program's and the targets
};

void PrintTo(const NomeStrano& n, std::ostream* os) { *os << n.caso; }

std::string lungo(const std::string& inizio, std::size_t byte = 250) {
  std::string nome = inizio;
  while (nome.size() < byte) nome += " corso di formazione continua";
  return nome.substr(0, byte);
}

std::vector<NomeStrano> nomiStrani() {
  return {
      {"Accenti", {"Società Ìnfo", "Più è già"}},
      {"Apostrofo", {"Dell'Agenzia", "l'ufficio d'Ornavasso"}},
      {"CancellettoPercento", {"Corsi #2 al 100%", "%s %d #1"}},
      // The settings file gives the database's path in 254 characters at most: the
      // program's folder stays within that, the targets go past a thousand bytes.
      {"Lungo", {lungo("Società Ìnfo", 120)}, {lungo("Dell'Agenzia"), lungo("Sede #2"), lungo("100% finanziato")}},
  };
}

// Every temporary folder of the case (the program's among them) goes under the odd
// folders: set before the fixture makes its own.
class SottoCartelleStrane : public ::testing::WithParamInterface<NomeStrano> {
 protected:
  SottoCartelleStrane() {
    fs::path strana = radice_.path();
    for (const std::string& nome : GetParam().cartelle) strana /= nome;
    fs::create_directories(strana);
    const char* prima = std::getenv("TMPDIR");
    if (prima) tmpdir_ = prima;
    ::setenv("TMPDIR", strana.c_str(), 1);
    strana_ = strana;
  }
  ~SottoCartelleStrane() {
    if (tmpdir_) ::setenv("TMPDIR", tmpdir_->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  const fs::path& strana() const { return strana_; }

 private:
  testing::TempFolder radice_;
  std::optional<std::string> tmpdir_;
  fs::path strana_;
};

class CartelleStrane : public SottoCartelleStrane, public Percorso {
 protected:
  // A target folder inside the program's, under the odd names again.
  fs::path bersaglio(const std::string& nome) const {
    fs::path cartella = demo() / GetParam().cartelle.back();
    for (const std::string& sotto : GetParam().sotto) cartella /= sotto;
    return cartella / nome;
  }
};

TEST_P(CartelleStrane, EveryRoadWorksUnderTheFolder) {
  ASSERT_EQ(demo().string().rfind(strana().string(), 0), 0u) << demo();
  if (!GetParam().sotto.empty()) {
    ASSERT_GT(bersaglio("esportazioni").string().size(), 1000u);
  }
  ASSERT_NO_FATAL_FAILURE(primoAvvioConPraticaScelta(praticheDemo().front()));
  ASSERT_NO_FATAL_FAILURE(praticaConDocumentiEQuote(*this));
  const Righe documenti = documentiEsportati(*this);
  const Righe quote = quoteEsportate(*this);
  ASSERT_FALSE(quote.empty());

  const fs::path file = esporta(*this, bersaglio("esportazioni"));
  ASSERT_TRUE(fs::exists(file)) << ::testing::PrintToString(notizie());

  rt.clearRecord();
  const fs::path archivio = bersaglio("copie") / (GetParam().cartelle.front().substr(0, 200) + ".zip");
  ASSERT_NO_FATAL_FAILURE(salvaBackup(*this, archivio));
  EXPECT_TRUE(mostrato("Backup eseguito con successo.")) << ::testing::PrintToString(notizie());
  ASSERT_TRUE(fs::exists(archivio));
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  ASSERT_EQ(documentiEsportati(*this), Righe{});
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(recuperaBackup(*this, archivio));
  EXPECT_TRUE(mostrato("Recupero eseguito con successo")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(documentiEsportati(*this), documenti);
  EXPECT_EQ(quoteEsportate(*this), quote);

  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scegli(praticheDemo().front()));
  ASSERT_NO_FATAL_FAILURE(importa(*this, file, true));
  EXPECT_EQ(documentiEsportati(*this), documenti) << ::testing::PrintToString(notizie());
  EXPECT_EQ(quoteEsportate(*this), quote);

  rt.clearRecord();
  StampantePdf stampante(bersaglio("stampe"));
  fs::create_directories(stampante.cartella());
  stampaBozzeDiTutteLeQuote(*this);
  EXPECT_TRUE(mostrato("Stampa effettuata.")) << ::testing::PrintToString(notizie());
  EXPECT_FALSE(stampante.file().empty());

  ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
  EXPECT_EQ(documentiEsportati(*this), documenti);
  esci();
  EXPECT_EQ(valore("PRAGMA quick_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Nomi, CartelleStrane, ::testing::ValuesIn(nomiStrani()),
                         [](const auto& info) { return info.param.caso; });

// --- A full disk and a read-only folder.

// What a message must not show the user: the system's or the database engine's own words.
const char* const ParoleDiSistema[] = {"File too large", "No space", "disk is full", "SQLITE", "sqlite",
                                       "errno", "Permission denied", "std::", "filesystem"};

void soloParoleDelProgramma(const std::vector<std::string>& notizie) {
  ASSERT_FALSE(notizie.empty()) << "the failure went unsaid";
  for (const std::string& n : notizie)
    for (const char* parola : ParoleDiSistema) EXPECT_EQ(n.find(parola), std::string::npos) << n;
}

class DiscoPieno : public PercorsoConQuote {
 public:

  // The program closed here, `lavoro` run by another start of it on the folder, in a child
  // process whose writes fail (EFBIG, as on a full disk) at `limite` bytes of any file.
  // The messages the child showed in `lavoro`; asserts that it came through alive.
  std::vector<std::string> conDiscoPieno(off_t limite, const std::function<void()>& lavoro) {
    esci();
    const fs::path notizieFiglio = appunti_ / "notizie.txt";
    const bool finito = uccisoDurante([&] {
      if (!secondoAvvio()) return;
      rt.clearRecord();
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit r{};
      ::getrlimit(RLIMIT_FSIZE, &r);
      const rlimit prima = r;
      r.rlim_cur = static_cast<rlim_t>(limite);
      ::setrlimit(RLIMIT_FSIZE, &r);
      try {
        lavoro();
      } catch (const std::exception&) {
        // What no handler trapped, the application shows, as its event dispatch does.
        MostraErrore(erroreCorrente());
      }
      ::setrlimit(RLIMIT_FSIZE, &prima);
      std::ofstream out(notizieFiglio);
      for (const std::string& n : notizie()) out << n << '\0';
      out.close();
      uccidiOra();
    });
    EXPECT_TRUE(finito) << "the workstation on the full disk did not come through its work";
    std::vector<std::string> mostrate;
    std::ifstream in(notizieFiglio);
    for (std::string riga; std::getline(in, riga, '\0');) mostrate.push_back(riga);
    return mostrate;
  }

  // The next start on the folder, the disk free again: the database whole, the data
  // `attesi`, no leftover of the failed work beside it.
  void dopo(const Righe& attesi) {
    ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
    EXPECT_EQ(conti(), attesi);
    esci();
    EXPECT_EQ(valore("PRAGMA quick_check"), "ok");
    EXPECT_EQ(avanziDiLavoro(demo()), std::vector<std::string>{});
    ASSERT_TRUE(secondoAvvio()) << ::testing::PrintToString(notizie());
    rt.clearRecord();
  }

  // What the dossier's export file carries.
  Righe delFile() {
    Righe r = documentiEsportati(*this);
    for (const Righe& altre : {quoteEsportate(*this), quoteSedeEsportate(*this)})
      r.insert(r.end(), altre.begin(), altre.end());
    return r;
  }

  static off_t meta(const fs::path& file) { return static_cast<off_t>(fs::file_size(file) / 2); }

 private:
  testing::TempFolder appunti_;
};

const DocumentoDigitato DocumentoSuDiscoPieno{
    .tipo = "3", .data = "12112001", .descrizione = "Noleggio lavagna", .fornitore = "Brenta Ilde",
    .codFisc = "BRNLDI80A41V501K", .imponibile = "80", .iva = "0", .quietanza = "13112001"};

TEST_F(DiscoPieno, ADocumentSaveSaysSoAndLeavesTheDatabaseWhole) {
  const Righe prima = conti();
  const auto mostrate = conDiscoPieno(8192, [&] {
    nuovoDocumentoDalRegistro(*this, DocumentoSuDiscoPieno);
  });
  soloParoleDelProgramma(mostrate);
  ASSERT_NO_FATAL_FAILURE(dopo(prima));
  nuovoDocumentoDalRegistro(*this, DocumentoSuDiscoPieno);
  EXPECT_EQ(valore("SELECT count(*) FROM ElencoGiustif WHERE Descrizione = 'Noleggio lavagna'"), "1");
}

TEST_F(DiscoPieno, AnExportSaysSoAndLeavesNoHalfFile) {
  const fs::path primo = esporta(*this, uscita());
  ASSERT_TRUE(fs::exists(primo)) << ::testing::PrintToString(notizie());
  const std::string bytePrimo = testing::readBytes(primo);
  const Righe prima = conti();
  const auto mostrate = conDiscoPieno(meta(primo), [&] { esporta(*this, uscita()); });
  soloParoleDelProgramma(mostrate);
  std::vector<std::string> inUscita;
  for (const auto& voce : fs::directory_iterator(uscita())) inUscita.push_back(voce.path().filename().string());
  EXPECT_EQ(inUscita, std::vector<std::string>{primo.filename().string()});
  EXPECT_EQ(testing::readBytes(primo), bytePrimo);

  ASSERT_NO_FATAL_FAILURE(dopo(prima));
  const fs::path secondo = esporta(*this, uscita());
  EXPECT_TRUE(fs::exists(secondo)) << ::testing::PrintToString(notizie());
}

TEST_F(DiscoPieno, ABackupSaysSoAndLeavesTheEarlierArchiveWhole) {
  const fs::path archivio = demo() / "copie" / "copia.zip";
  ASSERT_NO_FATAL_FAILURE(salvaBackup(*this, archivio));
  ASSERT_TRUE(fs::exists(archivio)) << ::testing::PrintToString(notizie());
  const std::string byteArchivio = testing::readBytes(archivio);
  const Righe prima = conti();
  const auto mostrate = conDiscoPieno(meta(archivio), [&] { salvaBackup(*this, archivio); });
  soloParoleDelProgramma(mostrate);
  EXPECT_EQ(::testing::PrintToString(mostrate).find("Backup eseguito con successo"), std::string::npos);
  EXPECT_EQ(testing::readBytes(archivio), byteArchivio);
  EXPECT_EQ(avanziDiLavoro(archivio.parent_path()), std::vector<std::string>{});

  ASSERT_NO_FATAL_FAILURE(dopo(prima));
  ASSERT_NO_FATAL_FAILURE(salvaBackup(*this, archivio));
  EXPECT_TRUE(mostrato("Backup eseguito con successo.")) << ::testing::PrintToString(notizie());
}

TEST_F(DiscoPieno, TheCompactionSaysSoAndLeavesTheDatabaseWhole) {
  const Righe prima = conti();
  auto compatta = [] {
    settings::SaveSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, "Data_Ultima_Compattazione", "01/01/90");
    compattaSenzaComando();
  };
  const auto mostrate = conDiscoPieno(meta(baseDati()), compatta);
  soloParoleDelProgramma(mostrate);
  ASSERT_NO_FATAL_FAILURE(dopo(prima));
  compatta();
  EXPECT_NE(settings::GetSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, "Data_Ultima_Compattazione", ""),
            "01/01/90")
      << ::testing::PrintToString(notizie());
  esci();
  EXPECT_EQ(valore("PRAGMA quick_check"), "ok");
  EXPECT_EQ(avanziDiLavoro(demo()), std::vector<std::string>{});
}

// The safety copy fails first; the user says whether a backup of their own stands in for
// it (the parameter): either way the import stops or fails and the database stays whole.
class ImportSuDiscoPieno : public DiscoPieno, public ::testing::WithParamInterface<forms::Answer> {};

TEST_P(ImportSuDiscoPieno, SaysSoAndLeavesTheDatabaseAsItWas) {
  const fs::path file = esporta(*this, uscita());
  ASSERT_TRUE(fs::exists(file)) << ::testing::PrintToString(notizie());
  const Righe pieni = delFile();
  ASSERT_NO_FATAL_FAILURE(svuotaTutto(*this));
  const Righe vuoti = conti();
  ASSERT_NE(delFile(), pieni);
  const auto mostrate = conDiscoPieno(meta(baseDati()), [&] {
    rispondi("Si dispone già di un backup dei dati?", GetParam());
    importa(*this, file, false);
  });
  soloParoleDelProgramma(mostrate);
  ASSERT_NO_FATAL_FAILURE(dopo(vuoti));
  // The import on the full disk had written its log.
  ASSERT_NO_FATAL_FAILURE(importa(*this, file, false, {.logEsistente = true}));
  EXPECT_EQ(delFile(), pieni) << ::testing::PrintToString(notizie());
}

INSTANTIATE_TEST_SUITE_P(Risposta, ImportSuDiscoPieno, ::testing::Values(forms::Answer::No, forms::Answer::Yes),
                         [](const auto& info) { return info.param == forms::Answer::No ? "No" : "Yes"; });

class CartellaDiSolaLettura : public PercorsoConQuote {
 public:
  void bloccata(const fs::path& cartella) {
    fs::permissions(cartella, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  }
  std::vector<std::string> contenuto(const fs::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella)) nomi.push_back(voce.path().filename().string());
    return nomi;
  }
};

TEST_F(CartellaDiSolaLettura, AnExportSaysSoAndWritesNothing) {
  const fs::path uscita = demo() / "uscita";
  const fs::path primo = esporta(*this, uscita);
  ASSERT_TRUE(fs::exists(primo));
  const std::string bytePrimo = testing::readBytes(primo);
  bloccata(uscita);
  rt.clearRecord();
  {
    testing::SoloPermessiDelProprietario senza;
    esporta(*this, uscita);
  }
  soloParoleDelProgramma(notizie());
  EXPECT_EQ(contenuto(uscita), std::vector<std::string>{primo.filename().string()});
  EXPECT_EQ(testing::readBytes(primo), bytePrimo);
}

TEST_F(CartellaDiSolaLettura, ABackupSaysSoAndLeavesTheEarlierArchiveWhole) {
  const fs::path archivio = demo() / "copie" / "copia.zip";
  ASSERT_NO_FATAL_FAILURE(salvaBackup(*this, archivio));
  ASSERT_TRUE(fs::exists(archivio));
  const std::string byteArchivio = testing::readBytes(archivio);
  bloccata(archivio.parent_path());
  rt.clearRecord();
  {
    testing::SoloPermessiDelProprietario senza;
    salvaBackup(*this, archivio);
    salvaBackup(*this, archivio.parent_path() / "nuova copia.zip");
  }
  soloParoleDelProgramma(notizie());
  EXPECT_FALSE(mostrato("Backup eseguito con successo.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(contenuto(archivio.parent_path()), std::vector<std::string>{"copia.zip"});
  EXPECT_EQ(testing::readBytes(archivio), byteArchivio);
  esci();
  EXPECT_EQ(valore("PRAGMA quick_check"), "ok");
}

// A file of the program folder that a download replaces, left there by an earlier one and
// marked read-only (a copy brought back from a backup medium): the download says so in the
// program's words naming the file, takes nothing as loaded (the old file is never loaded in
// the new one's stead) and leaves the file as it was; made writable again, the download goes
// through.
class ScaricoSuFileDiSolaLettura : public Percorso {};

TEST_F(ScaricoSuFileDiSolaLettura, SaysSoNamingTheFileAndLoadsNothingOfTheDossier) {
  ASSERT_NO_FATAL_FAILURE(primoAvvio());
  const PraticaDemo vecchia = praticaDemo("2001/0047");
  const PraticaDemo nuova = praticaDemo("2001/0112");
  const fs::path corsi = demo() / "corsi.txt";
  std::string avanzo;
  for (const std::vector<std::string>& campi : recordFixture(vecchia, "datipratiche.txt", "corsi.txt")) {
    std::string riga;
    for (const std::string& campo : campi) riga += (riga.empty() ? "#" : ",#") + campo + "#";
    avanzo += riga + "\r\n";
  }
  ASSERT_FALSE(avanzo.empty());
  testing::writeBytes(corsi, avanzo);
  fs::permissions(corsi, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto attivita = [&](const PraticaDemo& p) {
    return valore("SELECT count(*) FROM Corsi WHERE NumPratica = '" + p.numPratica + "'");
  };
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(nuova));
  soloParoleDelProgramma(notizie());
  const std::vector<std::string> mostrate = notizie();
  EXPECT_FALSE(mostrato("Pratica acquisita correttamente.")) << ::testing::PrintToString(mostrate);
  EXPECT_TRUE(std::any_of(mostrate.begin(), mostrate.end(), [&](const std::string& n) {
    return n.find("\"" + corsi.string() + "\"") != std::string::npos &&
           n.find("Autorizzazione negata") != std::string::npos;
  })) << ::testing::PrintToString(mostrate);
  EXPECT_EQ(attivita(nuova), "0");
  EXPECT_EQ(attivita(vecchia), "0");
  EXPECT_EQ(testing::readBytes(corsi), avanzo);

  fs::permissions(corsi, fs::perms::owner_write, fs::perm_options::add);
  rt.clearRecord();
  ASSERT_NO_FATAL_FAILURE(scarica(nuova));
  EXPECT_TRUE(mostrato("Pratica acquisita correttamente.")) << ::testing::PrintToString(notizie());
  EXPECT_EQ(attivita(nuova), std::to_string(recordFixture(nuova, "datipratiche.txt", "corsi.txt").size()));
  EXPECT_EQ(attivita(vecchia), "0");
}

}  // namespace
}  // namespace vordan::percorsi
