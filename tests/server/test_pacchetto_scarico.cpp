// The split of a reply bundle into files of the program folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "cartella_temporanea.h"
#include "core/cfileini.h"
#include "disco_pieno.h"
#include "numero_errore.h"
#include "permessi_proprietario.h"
#include "platform/text/runtime_error.h"
#include "core/testo_esterno.h"
#include "server/pacchetto_scarico.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

class Pacchetto : public ProgrammaDiProva {
 protected:
  // Splits `bundle` (Windows-1252 bytes) and answers every file of the program folder but
  // the work file, name → bytes.
  std::map<std::string, std::string> scomponi(std::string_view bundle) {
    writeBytes(cartella / "tmpFiles.tx1", bundle);
    ScomponiPacchettoScarico(cartella / "tmpFiles.tx1");
    std::map<std::string, std::string> files;
    for (const auto& voce : fs::recursive_directory_iterator(cartella.path())) {
      if (!voce.is_regular_file() || voce.path().filename() == "tmpFiles.tx1") continue;
      files[fs::relative(voce.path(), cartella.path()).string()] = readBytes(voce.path());
    }
    return files;
  }
  void TearDown() override {
    impostaGuastoLetturaPacchetto({});
    ProgrammaDiProva::TearDown();
  }
  using Files = std::map<std::string, std::string>;
};

TEST_F(Pacchetto, SplitsTheBundleIntoItsFiles) {
  struct Caso {
    const char* nome;
    std::string bundle;
    Files attesi;
  };
  const Caso casi[] = {
      {"the operator bundle", "oper.txt\r\n#A#,#1#\r\nEOF\r\ncompo.txt\r\n#A#,#1#,#7#\r\n\r\n",
       {{"oper.txt", "#A#,#1#\r\n"}, {"compo.txt", "#A#,#1#,#7#\r\n"}}},
      {"record before any file is dropped", "#X#\r\ncorsi.txt\r\n#1#\r\n#2#\r\nEOF\r\n",
       {{"corsi.txt", "#1#\r\n#2#\r\n"}}},
      {"a name while a file is open creates nothing",
       "corsi.txt\r\n#1#\r\nVerbali.txt\r\n#2#\r\n  EOF \r\n", {{"corsi.txt", "#1#\r\n#2#\r\n"}}},
      {"trailing blanks and dots are no part of the name", "Asse.txt . \r\n#1#\r\n",
       {{"Asse.txt", "#1#\r\n"}}},
      {"last file closed without an end line", "CodiceCUP.txt\r\n#1#",
       {{"CodiceCUP.txt", "#1#\r\n"}}},
      {"Windows-1252 text kept byte for byte, LF read as a line end",
       "AziendeCorsi.txt\n#Societ\xE0 \x80#\n\n", {{"AziendeCorsi.txt", "#Societ\xE0 \x80#\r\n"}}},
      {"an empty file", "aggiorna.tab\r\nEOF\r\n", {{"aggiorna.tab", ""}}},
      {"names in any case", "GIUSTIFICATIVICONTROLLATI.TX1\r\n#1#\r\n\r\nsceltacifpratiche.txt\r\n\r\n",
       {{"GIUSTIFICATIVICONTROLLATI.TX1", "#1#\r\n"}, {"sceltacifpratiche.txt", ""}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const auto& voce : fs::directory_iterator(cartella.path())) fs::remove_all(voce.path());
    EXPECT_EQ(scomponi(c.bundle), c.attesi);
  }
}

// A reply that names any file the services do not send (the database, its journal, the
// settings, the program, a path out of the folder) is refused whole: not one of its files
// is written, whatever its place in the reply, and the refusal names the file.
TEST_F(Pacchetto, ABundleNamingAnyOtherFileIsRefusedAndNothingOfItIsWritten) {
  const std::string fuori = (cartella.path().parent_path() / "fuori.txt").string();
  const Files prima{{"Quinterell.mdb", "base dati"},
                    {"vordan.ini", "[BaseDati]\r\n"},
                    {"corsi.txt", "vecchio\r\n"}};
  const std::vector<std::string> rifiutati{"Quinterell.mdb", "QUINTERELL.MDB", "Quinterell.mdb-journal", "vordan.ini", "Vordan.INI ",
        "vordan", "ErrServer.html", "$tmpFiles.tx1", " oper.txt", "../fuori.txt",
        "CAR/corsi.txt", "CAR\\corsi.txt", fuori, "..", "Asse.txt.bak"};
  for (const std::string& rifiutato : rifiutati) {
    SCOPED_TRACE(rifiutato);
    for (const auto& voce : fs::directory_iterator(cartella.path())) fs::remove_all(voce.path());
    fs::create_directory(cartella / "CAR");
    for (const auto& [nome, testo] : prima) writeBytes(cartella / nome, testo);
    const std::string bundle = "corsi.txt\r\n#nuovo#\r\nEOF\r\n" + rifiutato +
                               "\r\n#19 byte di testo#\r\nEOF\r\noper.txt\r\n#A#\r\n\r\n";
    try {
      scomponi(bundle);
      ADD_FAILURE() << "refused bundle split";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), errors::BadFileNameOrNumber);
      EXPECT_NE(e.description().find(rifiutato), std::string::npos) << e.description();
    }
    Files restano;
    for (const auto& voce : fs::directory_iterator(cartella.path()))
      if (voce.is_regular_file() && voce.path().filename() != "tmpFiles.tx1")
        restano[voce.path().filename().string()] = readBytes(voce.path());
    EXPECT_EQ(restano, prima);
    EXPECT_TRUE(fs::is_empty(cartella / "CAR"));
    EXPECT_FALSE(fs::exists(fuori));
  }
}

// A refused name of megabytes is quoted in the refusal cut, as any outside text a message
// shows: whole, it would hold the box for most of a minute.
TEST_F(Pacchetto, ARefusedNameOfMegabytesIsQuotedCut) {
  const std::string nome = std::string(2u << 20, 'n') + ".txt";
  try {
    scomponi(nome + "\r\n#A#\r\nEOF\r\n");
    ADD_FAILURE() << "refused bundle split";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), errors::BadFileNameOrNumber);
    EXPECT_LT(e.description().size(), 2 * CaratteriEsterniMostrati) << "quoted whole";
    EXPECT_NE(e.description().find("La risposta del server contiene il file \"nnn"), std::string::npos);
  }
}

// The settings may give the database, or the settings file itself, the name of a file the
// services send: such a name in a reply would have replaced the database. The destination
// is compared as the file system finds names (without regard to case, in the same folder
// however it is reached, by another name of the same file), whether the file exists or not.
TEST_F(Pacchetto, ABundleNamingTheDatabaseOrTheSettingsUnderAServiceNameIsRefused) {
  TempFolder altrove;
  const fs::path collegamento = altrove / "collegamento";
  const auto impostazioni = [&](const fs::path& baseDati) {
    writeBytes(cartella / "Vordan.INI", "[BaseDati]\r\nDatabase=" + baseDati.string() + "\r\n");
  };
  struct Caso {
    const char* nome;
    const char* nelPacchetto;
    std::function<fs::path()> prepara;  // answers the file that must stay as it was
    bool rifiutato;
  };
  const std::vector<Caso> casi = {
      {"the database in another case", "COMUNI.TXT .",
       [&] {
         impostazioni(cartella / "Comuni.txt");
         writeBytes(cartella / "Comuni.txt", "base dati");
         return cartella / "Comuni.txt";
       },
       true},
      {"the database not there yet", "corsi.txt",
       [&] {
         impostazioni(cartella / "CORSI.TXT");
         return cartella / "CORSI.TXT";
       },
       true},
      {"the database through a link to the folder", "Verbali.txt",
       [&] {
         fs::create_directory_symlink(cartella.path(), collegamento);
         impostazioni(collegamento / "verbali.txt");
         return cartella / "verbali.txt";
       },
       true},
      {"the database by another name of its file", "aggiorna.tab",
       [&] {
         writeBytes(altrove / "base.mdb", "base dati");
         fs::create_hard_link(altrove / "base.mdb", cartella / "aggiorna.tab");
         impostazioni(altrove / "base.mdb");
         return altrove / "base.mdb";
       },
       true},
      {"the journal reached by a link", "Misura.txt",
       [&] {
         writeBytes(altrove / "base.mdb", "base dati");
         writeBytes(altrove / "base.mdb-journal", "giornale");
         fs::create_symlink(altrove / "base.mdb-journal", cartella / "misura.txt");
         impostazioni(altrove / "base.mdb");
         return altrove / "base.mdb-journal";
       },
       true},
      {"the database the program opened", "Azione.txt",
       [&] {
         impostazioni("");
         stato().gPercorsoDB = (cartella / "azione.TXT").string();
         writeBytes(cartella / "azione.TXT", "base dati");
         return cartella / "azione.TXT";
       },
       true},
      {"the settings file", "direttiva.txt",
       [&] {
         fileINI().setNomeFile("Direttiva.TXT");
         writeBytes(cartella / "Direttiva.TXT", "[BaseDati]\r\n");
         return cartella / "Direttiva.TXT";
       },
       true},
      {"a database of that name in another folder", "Comuni.txt",
       [&] {
         impostazioni(altrove / "Comuni.txt");
         writeBytes(altrove / "Comuni.txt", "base dati");
         return altrove / "Comuni.txt";
       },
       false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const auto& voce : fs::directory_iterator(cartella.path())) fs::remove_all(voce.path());
    for (const auto& voce : fs::directory_iterator(altrove.path())) fs::remove_all(voce.path());
    stato().gPercorsoDB.clear();
    fileINI().setNomeFile("Vordan.INI");
    const fs::path protetto = c.prepara();
    const std::string prima = fs::exists(protetto) ? readBytes(protetto) : "<assente>";
    const std::string bundle =
        "oper.txt\r\n#A#\r\nEOF\r\n" + std::string(c.nelPacchetto) + "\r\n#nuovo#\r\nEOF\r\n";
    try {
      scomponi(bundle);
      EXPECT_FALSE(c.rifiutato) << "refused bundle split";
      EXPECT_TRUE(fs::exists(cartella / "oper.txt"));
    } catch (const RuntimeError& e) {
      EXPECT_TRUE(c.rifiutato) << e.description();
      EXPECT_EQ(e.number(), errors::BadFileNameOrNumber);
      EXPECT_NE(e.description().find(c.nelPacchetto), std::string::npos) << e.description();
      EXPECT_FALSE(fs::exists(cartella / "oper.txt")) << "nothing of a refused bundle";
    }
    EXPECT_EQ(fs::exists(protetto) ? readBytes(protetto) : "<assente>", prima);
  }
}

TEST_F(Pacchetto, OnlyTheFilesTheServicesSendAreAdmitted) {
  for (const char* nome :
       {"oper.txt", "compo.txt", "corsi.txt", "CodiceCUP.txt", "OperForfaitCIF.txt",
        "CorsiPartner.txt", "CorsiVociDelega.txt", "ns_ribaltAPP.txt", "CodiciPercorsoRapporto.txt",
        "AziendeCorsi.txt", "CorsiCodPercorso.txt", "Caratteristiche.txt", "Verbali.txt",
        "Asse.txt", "Misura.txt", "Azione.txt", "Comuni.txt", "Direttiva.txt", "ModPag.txt",
        "TipoGiustif.txt", "VociSpesa.txt", "SottoVociSpesa.txt", "direttivemultiop.txt",
        "VociSpesaDirettiva.txt", "installa.tab", "aggiorna.tab", "SceltaCifPratiche.txt",
        "VerificaCifPratiche.txt", "VariazioneCifPratiche.txt", "GiustificativiControllati.tx1",
        "OPER.TXT", "oper.txt  ", "oper.txt."})
    EXPECT_TRUE(NomeFilePacchettoAmmesso(nome)) << nome;
  for (const char* nome : {"a.txt", "Vordan.mdb", "vordan.ini", "oper.tx1", "oper", "", "  ", ".",
                           "..", "a/oper.txt", "C:oper.txt", " oper.txt", "installa.tab/"})
    EXPECT_FALSE(NomeFilePacchettoAmmesso(nome)) << nome;
}

TEST_F(Pacchetto, AnExistingFileIsReplacedAlsoUnderAnotherCase) {
  writeBytes(cartella / "OPER.TXT", "vecchio contenuto\r\n");
  EXPECT_EQ(scomponi("oper.txt\r\n#N#\r\nEOF\r\n"), (Files{{"OPER.TXT", "#N#\r\n"}}));
}

// A work file that cannot be opened is the download's failure, with the reading's error:
// nothing is written, and the split itself shows nothing (the caller reports it).
TEST_F(Pacchetto, AnUnreadableBundleIsRefusedAndYieldsNothing) {
  fs::create_directory(cartella / "cartella.tx1");
  const std::pair<const char*, long> casi[] = {{"manca.tx1", errors::FileNotFound},
                                               {"cartella.tx1", errors::PathFileAccess}};
  for (const auto& [nome, numero] : casi) {
    SCOPED_TRACE(nome);
    try {
      ScomponiPacchettoScarico(cartella / nome);
      ADD_FAILURE() << "unreadable bundle split";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), numero) << e.description();
    }
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(cartella.path()), fs::directory_iterator()),
              std::vector<fs::path>{cartella / "cartella.tx1"});
    EXPECT_TRUE(rt.messages.empty());
  }
}

// The bundle stops being readable at any line, in the names' check or in the split: the
// download fails with the reading's error, and every file of the folder is either as it was
// or whole as the bundle brings it, never cut where the reading stopped.
TEST_F(Pacchetto, ABundleReadHalfWayPutsNoFileInPlaceCut) {
  const std::string bundle =
      "corsi.txt\r\n#1#\r\n#2#\r\nEOF\r\nVerbali.txt\r\n#a#\r\n#b#\r\n#c#\r\nEOF\r\n";
  const Files interi{{"corsi.txt", "#1#\r\n#2#\r\n"}, {"Verbali.txt", "#a#\r\n#b#\r\n#c#\r\n"}};
  int letture = 0;
  impostaGuastoLetturaPacchetto([&] { ++letture; });
  EXPECT_EQ(scomponi(bundle), interi);
  for (int guasta = 1; guasta <= letture; ++guasta) {
    SCOPED_TRACE(guasta);
    for (const auto& voce : fs::directory_iterator(cartella.path())) fs::remove_all(voce.path());
    writeBytes(cartella / "Verbali.txt", "vecchio\r\n");
    int lette = 0;
    impostaGuastoLetturaPacchetto([&] {
      if (++lette == guasta) throw RuntimeError(errors::DeviceIOError, "Device I/O error");
    });
    try {
      scomponi(bundle);
      ADD_FAILURE() << "bundle read half-way split";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), errors::DeviceIOError);
    }
    impostaGuastoLetturaPacchetto({});
    for (const auto& voce : fs::directory_iterator(cartella.path())) {
      const std::string nome = voce.path().filename().string();
      if (nome == "tmpFiles.tx1") continue;
      const std::string testo = readBytes(voce.path());
      EXPECT_TRUE(interi.count(nome) && (testo == interi.at(nome) || (nome == "Verbali.txt" && testo == "vecchio\r\n")))
          << nome << ": " << testo;
    }
  }
}

// A file of the bundle that cannot be written (the disk full, the folder or the file refusing
// it) fails the download with the writing's error naming that file, never a split that
// looks done: that file stays as it was, with nothing cut or temporary beside it; the files
// before it are in place whole and those after it are not written.
TEST_F(Pacchetto, AFileThatCannotBeWrittenFailsTheDownloadAndStaysAsItWas) {
  std::string verbali;
  for (int i = 0; i < 400; ++i) verbali += "#verbale numero " + std::to_string(i) + "#\r\n";
  const std::string bundle =
      "corsi.txt\r\n#1#\r\nEOF\r\nVerbali.txt\r\n" + verbali + "EOF\r\noper.txt\r\n#A#\r\nEOF\r\n";
  using Split = std::function<void()>;
  struct Caso {
    const char* nome;
    std::function<void(const Split&)> sotto;  // runs the split in the case's condition
    long numero;
    const char* fallito;  // the file the error names
    Files dopo;
  };
  const Caso casi[] = {
      {"the disk full",
       [](const Split& split) { conDiscoPienoOltre(1024, split); },  // room for the short files only
       errors::DiskFull, "Verbali.txt", {{"corsi.txt", "#1#\r\n"}, {"Verbali.txt", "vecchio\r\n"}}},
      {"the folder refusing",
       [&](const Split& split) {
         fs::permissions(cartella.path(), fs::perms::owner_read | fs::perms::owner_exec);
         {
           const SoloPermessiDelProprietario soloProprietario;  // root included
           split();
         }
         fs::permissions(cartella.path(), fs::perms::owner_all);
       },
       errors::PermissionDenied, "corsi.txt", {{"Verbali.txt", "vecchio\r\n"}}},
      {"the file read-only",
       [&](const Split& split) {
         fs::permissions(cartella / "Verbali.txt", fs::perms::owner_read);
         split();
         fs::permissions(cartella / "Verbali.txt", fs::perms::owner_read | fs::perms::owner_write);
       },
       errors::PermissionDenied, "Verbali.txt", {{"corsi.txt", "#1#\r\n"}, {"Verbali.txt", "vecchio\r\n"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const auto& voce : fs::directory_iterator(cartella.path())) fs::remove_all(voce.path());
    writeBytes(cartella / "tmpFiles.tx1", bundle);
    writeBytes(cartella / "Verbali.txt", "vecchio\r\n");
    std::string descrizione;
    long numero = 0;
    c.sotto([&] {
      numero = numeroErrore([&] { ScomponiPacchettoScarico(cartella / "tmpFiles.tx1"); }, &descrizione);
    });
    EXPECT_EQ(numero, c.numero) << descrizione;
    EXPECT_NE(descrizione.find("\"" + (cartella / c.fallito).string() + "\""), std::string::npos)
        << descrizione;
    Files restano;
    for (const auto& voce : fs::directory_iterator(cartella.path()))
      if (voce.path().filename() != "tmpFiles.tx1")
        restano[voce.path().filename().string()] = readBytes(voce.path());
    EXPECT_EQ(restano, c.dopo);
    EXPECT_TRUE(rt.messages.empty());
  }
}

}  // namespace
}  // namespace vordan::testing
