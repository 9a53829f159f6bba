// The import's safety copy goes back over the database only when it is the copy the import
// wrote and a sound database of ours: whatever else has come to bear its name (an empty
// file, random bytes, a copy cut short, another installation's database) replaces nothing,
// at the start after a run that died as in the undo of a live run.
// Each table's row runs in a call of its own: a row stopped by a failed ASSERT leaves the
// rows after it to run and report theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "import/controllo_preliminare.h"
#include "import/copia_sicurezza_import.h"
#include "import/import_interrotto.h"
#include "permessi_proprietario.h"
#include "platform/db/connection.h"
#include "platform/forms/scripted_runtime.h"
#include "prova_copia_import.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

bool haIlTesto(const std::string& testo, const std::string& parte) { return testo.find(parte) != std::string::npos; }

// The same bytes on every run: a fault that shows once shows always.
std::string byteCasuali(std::size_t quanti) {
  std::mt19937 generatore(20250303);
  std::string byte(quanti, '\0');
  for (char& b : byte) b = static_cast<char>(generatore() & 0xff);
  return byte;
}

// What stands under the copy's name when it is put back, made from the copy the run wrote.
using Sostituzione = std::function<std::string(const std::string& copiaScritta, const fs::path& cartella)>;

std::string copiaIntatta(const std::string& copia, const fs::path&) { return copia; }
std::string fileVuoto(const std::string&, const fs::path&) { return {}; }
std::string casualeStessaDimensione(const std::string& copia, const fs::path&) { return byteCasuali(copia.size()); }
std::string primaMeta(const std::string& copia, const fs::path&) { return copia.substr(0, copia.size() / 2); }
// A disk fault in a database that opens: a page of documents near its end gone to zeros.
// The opening reads the structure only, so the engine's check is what finds it.
std::string paginaDiDatiAzzerata(const std::string&, const fs::path& cartella) {
  const fs::path guasta = cartella / "Guasta.mdb";
  database::prova::copiaBaseDatiCorrente(guasta);
  {
    db::Connection connessione;
    connessione.open(guasta, PasswordBaseDati);
    db::Transaction transazione(connessione);
    for (int i = 1; i <= 600; ++i)
      aggiungiGiustificativo(connessione, 3, std::to_string(100000 + i), std::string(200, 'x'));
    transazione.commit();
  }
  std::string byte = readBytes(guasta);
  const std::size_t pagina = 4096, inizio = byte.size() - 8 * pagina;
  byte.replace(inizio, pagina, pagina, '\0');
  return byte;
}

// Another installation's database: ours, sound, opened by the same key, not this copy.
std::string altraBaseDati(const std::string&, const fs::path& cartella) {
  const fs::path altra = cartella / "Altrove.mdb";
  database::prova::copiaBaseDatiCorrente(altra);
  {
    db::Connection connessione;
    connessione.open(altra, PasswordBaseDati);
    aggiungiGiustificativo(connessione, 7, "000777", "Ferramenta Brunoldi");
  }
  return readBytes(altra);
}

// Who puts the copy back: a start after a run that died, or the undo of a live run (its
// mark there while it fails; gone at the end, where the user undoes a finished run).
enum class Chi { Avvio, Annullamento };

struct EsitoRipristino {
  bool rimessa = false;
  bool terminato = false;
};

class CopiaImportVerificata : public ProvaCopiaImport {
 protected:
  void SetUp() override {
    ProvaCopiaImport::SetUp();
    nuovoGiustificativo("000001");
    // The run's safety copy and its mark, both written by the import's own code; the mark
    // stays as a run that died leaves it.
    ASSERT_TRUE(import::Crea_DB_Backup(connessione(), db()));
    {
      import::SegnoImportInCorso segno(db());
      ASSERT_FALSE(segno.Mancante());
      segnoScritto = readBytes(nomeSegno());
    }
    copiaScritta = readBytes(copia());
    // Half the import is in the database.
    nuovoGiustificativo("000002");
  }

  // The database as the half import left it, and under the copy's name what the case puts
  // there (returned).
  std::string preparaCaso(const std::string& dbPrima, const Sostituzione& sostituzione) {
    writeBytes(db(), dbPrima);
    const std::string alPostoDellaCopia = sostituzione(copiaScritta, base.cartella.path());
    writeBytes(copia(), alPostoDellaCopia);
    return alPostoDellaCopia;
  }
  long giustificativi() { return static_cast<long>(righe("SELECT * FROM ElencoGiustif").size()); }

  // The copy put back by `chi`, the connection closed again after it.
  EsitoRipristino ripristinaCon(Chi chi) {
    EsitoRipristino esito;
    if (chi == Chi::Avvio) {
      esito.terminato = terminaProgramma([&] { esito.rimessa = import::RipristinaImportInterrotto(db()); });
      return esito;
    }
    db::Connection& aperta = connessione();
    ApriConnessione(aperta, ProviderJet, true);
    esito.rimessa = import::Ripristina_DB_Backup(aperta, db());
    aperta.close();
    return esito;
  }

  std::string segnoScritto, copiaScritta;
};

struct CasoCopia {
  const char* nome;
  Sostituzione sostituzione;
  bool segnoPrecedente;  // the mark as an earlier version wrote it: no size, no digest
  bool rimessa;
  const char* motivo;  // in the refusal's message
};

// At the start after a run that died: each file under the copy's name, with the mark the
// run wrote and with one of an earlier version.
TEST_F(CopiaImportVerificata, AllAvvioSoloLaCopiaDellImportTornaAlSuoPosto) {
  const std::vector<CasoCopia> casi = {
      {"intatta", copiaIntatta, false, true, ""},
      {"vuota", fileVuoto, false, false, "è di 0 byte"},
      {"casuale", casualeStessaDimensione, false, false, "non è quello della copia scritta dall'importazione"},
      {"troncata", primaMeta, false, false, "mentre la copia scritta dall'importazione era di"},
      {"altra base dati", altraBaseDati, false, false, "dall'importazione"},
      {"intatta, segno precedente", copiaIntatta, true, true, ""},
      {"vuota, segno precedente", fileVuoto, true, false, "non si apre come base dati del programma o è danneggiata"},
      {"casuale, segno precedente", casualeStessaDimensione, true, false,
       "non si apre come base dati del programma o è danneggiata"},
      {"troncata, segno precedente", primaMeta, true, false,
       "non si apre come base dati del programma o è danneggiata"},
      {"pagina guasta, segno precedente", paginaDiDatiAzzerata, true, false, "la verifica della base dati"},
  };
  connessione().close();  // as at start-up, before the database is opened
  const std::string dbPrima = readBytes(db());
  const auto provaRiga = [&](const CasoCopia& caso) {
    SCOPED_TRACE(caso.nome);
    const std::string alPostoDellaCopia = preparaCaso(dbPrima, caso.sostituzione);
    const std::string segno = caso.segnoPrecedente ? std::string("Importazione in corso\r\n") : segnoScritto;
    writeBytes(nomeSegno(), segno);
    rt.clearRecord();

    bool rimessa = false;
    const bool terminato = terminaProgramma([&] { rimessa = import::RipristinaImportInterrotto(db()); });

    if (caso.rimessa) {
      EXPECT_TRUE(rimessa) << testi();
      EXPECT_FALSE(terminato);
      EXPECT_TRUE(readBytes(db()) == copiaScritta) << "the database is not the copy the run wrote";
      EXPECT_FALSE(fs::exists(copia()));
      EXPECT_FALSE(fs::exists(nomeSegno()));
      connessione().open(db(), PasswordBaseDati);
      EXPECT_EQ(giustificativi(), 1);
      connessione().close();
      return;
    }
    // Nothing replaced, nothing removed; the user told which files and why, and the start
    // ends before anything opens the half-imported database.
    EXPECT_TRUE(terminato) << testi();
    EXPECT_TRUE(readBytes(db()) == dbPrima) << "the database was replaced";
    EXPECT_TRUE(readBytes(copia()) == alPostoDellaCopia) << "the copy was changed";
    EXPECT_TRUE(readBytes(nomeSegno()) == segno) << "the mark was changed";
    ASSERT_EQ(rt.messages.size(), 1u) << testi();
    const auto& detto = rt.messages[0];
    EXPECT_EQ(detto.title, "DICHIARAZIONE DI SPESA");
    EXPECT_EQ(detto.icon, forms::Icon::Critical);
    for (const std::string& nominato : {db(), copia(), nomeSegno(), std::string(caso.motivo)})
      EXPECT_TRUE(haIlTesto(detto.text, nominato)) << nominato << "\n" << detto.text;
    EXPECT_TRUE(haIlTesto(detto.text, "Ripristinarla da una copia di back up")) << detto.text;
  };
  for (const auto& caso : casi) provaRiga(caso);
}

// Every file of the folder and its bytes.
std::map<std::string, std::string> contenuto(const fs::path& cartella) {
  std::map<std::string, std::string> file;
  for (const auto& voce : fs::directory_iterator(cartella))
    file[voce.path().filename().string()] = readBytes(voce.path());
  return file;
}

// A sound copy that cannot go back for a cause of the folder or of the files' access (a
// disk remounted read-only after the fault that stopped the run, a copy or mark that
// cannot be read; with an earlier version's mark, a copy that cannot be opened or a stray
// journal beside it that a reading alone cannot play back), the killed run's lock file and
// journal beside the database: the cause is named with what to do, the copy is neither
// called damaged nor given up, nothing on disk changes, and once the cause is gone the
// next start puts the copy back.
TEST_F(CopiaImportVerificata, UnaCausaDellaCartellaNonFaScartareLaCopia) {
  struct Caso {
    const char* nome;
    fs::path chiuso;  // what loses its permissions; nothing when empty
    fs::perms permessi;
    const char* causa;  // in the message
    bool segnoPrecedente = false;  // no size, no digest: the engine's check decides
    bool giornaleEstraneo = false;  // a hot journal beside the copy
  };
  const fs::path cartella = fs::path(db()).parent_path();
  const Caso casi[] = {
      {"cartella di sola lettura", cartella, fs::perms::owner_read | fs::perms::owner_exec,
       "70 - Autorizzazione negata"},
      {"copia che non si legge", copia(), fs::perms::owner_write, "non è stato possibile leggerla (70 - "},
      {"segno che non si legge", nomeSegno(), fs::perms::owner_write,
       "non è stato possibile leggere il segno dell'importazione"},
      {"copia che non si legge, segno precedente", copia(), fs::perms::none, "non è stato possibile aprirla (",
       true},
      {"giornale estraneo accanto alla copia, segno precedente", {}, fs::perms::none, "(3027 - ", true, true},
  };
  connessione().close();
  const std::string segnoPrecedente = "Importazione in corso\r\n";
  const std::string giornaleCopia = copia() + "-journal";
  const std::string giornale = giornaleInterrotto(readBytes(db()), base.cartella.path());
  writeBytes(nomeSegno(), segnoScritto);
  writeBytes(db() + "-journal", "giornale della corsa interrotta");
  ASSERT_TRUE(fs::exists(db() + ".ldb"));
  const std::map<std::string, std::string> prima = contenuto(cartella);
  const auto provaRiga = [&](const Caso& caso) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    std::map<std::string, std::string> atteso = prima;
    if (caso.segnoPrecedente) {
      writeBytes(nomeSegno(), segnoPrecedente);
      atteso[fs::path(nomeSegno()).filename().string()] = segnoPrecedente;
    }
    if (caso.giornaleEstraneo) {
      writeBytes(giornaleCopia, giornale);
      atteso[fs::path(giornaleCopia).filename().string()] = giornale;
    }
    const fs::perms permessiPrima = caso.chiuso.empty() ? fs::perms::none : fs::status(caso.chiuso).permissions();
    if (!caso.chiuso.empty()) fs::permissions(caso.chiuso, caso.permessi);
    bool terminato = false;
    {
      SoloPermessiDelProprietario soloProprietario;
      terminato = terminaProgramma([&] { import::RipristinaImportInterrotto(db()); });
    }
    if (!caso.chiuso.empty()) fs::permissions(caso.chiuso, permessiPrima);
    EXPECT_TRUE(terminato) << testi();
    EXPECT_EQ(contenuto(cartella), atteso);
    writeBytes(nomeSegno(), segnoScritto);
    fs::remove(giornaleCopia);
    ASSERT_EQ(rt.messages.size(), 1u) << testi();
    const auto& detto = rt.messages[0];
    EXPECT_EQ(detto.icon, forms::Icon::Critical);
    for (const std::string& parte : {std::string(caso.causa), std::string("avviare di nuovo il programma"),
                                     std::string("Non eliminare la copia di sicurezza"), db(), copia(), nomeSegno()})
      EXPECT_TRUE(haIlTesto(detto.text, parte)) << parte << "\n" << detto.text;
    for (const char* parola : {"danneggiata", "danni", "Ripristinarla da una copia di back up", "poi eliminare"})
      EXPECT_FALSE(haIlTesto(detto.text, parola)) << parola << "\n" << detto.text;
  };
  for (const Caso& caso : casi) provaRiga(caso);

  rt.clearRecord();
  {
    SoloPermessiDelProprietario soloProprietario;
    EXPECT_TRUE(import::RipristinaImportInterrotto(db())) << testi();
  }
  EXPECT_TRUE(readBytes(db()) == copiaScritta) << "the database is not the copy the run wrote";
  for (const std::string& andato : {copia(), nomeSegno(), db() + "-journal"}) EXPECT_FALSE(fs::exists(andato)) << andato;
}

// The undo of a live run (a block, an unexpected failure, the user's undo at the end) uses
// the same check: the mark, while the run still holds it, and the database's own check.
TEST_F(CopiaImportVerificata, LAnnullamentoNonRimetteUnaCopiaEstranea) {
  struct Caso {
    const char* nome;
    Sostituzione sostituzione;
    bool conSegno;  // the run's mark is still there (a failure's undo); gone at the end's undo
    bool rimessa;
  };
  const std::vector<Caso> casi = {
      {"altra base dati, segno della corsa", altraBaseDati, true, false},
      {"casuale, senza segno", casualeStessaDimensione, false, false},
      {"troncata, senza segno", primaMeta, false, false},
      {"intatta, segno della corsa", copiaIntatta, true, true},
  };
  connessione().close();
  const std::string dbPrima = readBytes(db());
  const auto provaRiga = [&](const Caso& caso) {
    SCOPED_TRACE(caso.nome);
    const std::string alPostoDellaCopia = preparaCaso(dbPrima, caso.sostituzione);
    if (caso.conSegno)
      writeBytes(nomeSegno(), segnoScritto);
    else
      fs::remove(nomeSegno());
    ApriConnessione(connessione(), ProviderJet, true);
    rt.clearRecord();

    const bool rimessa = import::Ripristina_DB_Backup(connessione(), db());

    EXPECT_EQ(rimessa, caso.rimessa) << testi();
    EXPECT_TRUE(connessione().isOpen());
    EXPECT_EQ(giustificativi(), caso.rimessa ? 1 : 2);
    connessione().close();
    if (caso.rimessa) {
      EXPECT_TRUE(readBytes(db()) == copiaScritta) << "the database is not the copy the run wrote";
      return;
    }
    EXPECT_TRUE(readBytes(db()) == dbPrima) << "the database was replaced";
    EXPECT_TRUE(readBytes(copia()) == alPostoDellaCopia) << "the copy was changed";
    ASSERT_EQ(rt.messages.size(), 1u) << testi();
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Critical);
    for (const std::string& nominato : {db(), copia()})
      EXPECT_TRUE(haIlTesto(rt.messages[0].text, nominato)) << nominato << "\n" << rt.messages[0].text;
  };
  for (const auto& caso : casi) provaRiga(caso);
}

constexpr const char* Ripristinata = "La base dati è stata ripristinata com'era prima dell'importazione.";

// What a link under the copy's name leads to.
enum class Legame { AllaBaseDati, CopiaAltrove, Pendente, FissoAllaBaseDati };

// A link under the copy's name is never the copy the run wrote, even when what it leads to
// reads as that copy: renaming it over the database would leave a link (to itself, or out
// of the folder) in the database's place, and the same file under both names would stay
// half imported while the box says it was put back. Each is refused before any check,
// told as a copy for the user to see to, and nothing on disk changes, link for link.
// The mark is the program's own file: a link at its name gives way to it, and what the link
// led to (the settings, the database) stays as it was.
TEST_F(CopiaImportVerificata, UnCollegamentoAlNomeDelSegnoLasciaComEraIlFileACuiPorta) {
  const fs::path impostazioni = fs::path(db()).parent_path() / "Vordan.INI";
  writeBytes(impostazioni, "[Generale]\r\nTipo=StandAlone\r\n");
  const std::string baseDati = readBytes(db());
  const auto provaRiga = [&](const fs::path& meta) {
    SCOPED_TRACE(meta.filename().string());
    fs::remove(nomeSegno());
    fs::create_symlink(meta, nomeSegno());
    {
      import::SegnoImportInCorso segno(db());
      ASSERT_FALSE(segno.Mancante());
      EXPECT_FALSE(fs::is_symlink(nomeSegno()));
      EXPECT_EQ(readBytes(nomeSegno()), segnoScritto);
    }
    EXPECT_EQ(readBytes(impostazioni), "[Generale]\r\nTipo=StandAlone\r\n");
    EXPECT_TRUE(readBytes(db()) == baseDati);
  };
  for (const fs::path& meta : {impostazioni, fs::path(db())}) provaRiga(meta);
}

TEST_F(CopiaImportVerificata, UnCollegamentoAlPostoDellaCopiaNonVieneRimesso) {
  struct Caso {
    const char* nome;
    Legame legame;
    bool segnoPrecedente;  // no digest (an earlier version's mark; at the end's undo, none)
    bool dbComeLaCopia;    // the run died before its first commit
    const char* motivo;
  };
  const char* Simbolico = "è un collegamento simbolico";
  const char* StessoFile = "è lo stesso file della base dati";
  const Caso casi[] = {
      {"alla base dati, prima del primo salvataggio", Legame::AllaBaseDati, false, true, Simbolico},
      {"alla base dati, segno precedente", Legame::AllaBaseDati, true, false, Simbolico},
      {"alla copia identica altrove", Legame::CopiaAltrove, false, false, Simbolico},
      {"alla copia identica altrove, segno precedente", Legame::CopiaAltrove, true, false, Simbolico},
      {"a un file che non c'è", Legame::Pendente, false, false, Simbolico},
      {"fisso, prima del primo salvataggio", Legame::FissoAllaBaseDati, false, true, StessoFile},
      {"fisso, segno precedente", Legame::FissoAllaBaseDati, true, false, StessoFile},
  };
  connessione().close();
  const std::string dbMezzo = readBytes(db());
  const fs::path altrove = base.cartella.path() / "Altrove" / "Quinterell.mdb";
  fs::create_directories(altrove.parent_path());
  writeBytes(altrove, copiaScritta);
  const auto provaRiga = [&](Chi chi, const Caso& caso) {
    SCOPED_TRACE(std::string(chi == Chi::Avvio ? "avvio: " : "annullamento: ") + caso.nome);
    fs::remove(copia());
    const std::string dbPrima = caso.dbComeLaCopia ? copiaScritta : dbMezzo;
    writeBytes(db(), dbPrima);
    switch (caso.legame) {
      case Legame::AllaBaseDati: fs::create_symlink(db(), copia()); break;
      case Legame::CopiaAltrove: fs::create_symlink(altrove, copia()); break;
      case Legame::Pendente: fs::create_symlink(base.cartella.path() / "Sparita.mdb", copia()); break;
      case Legame::FissoAllaBaseDati: fs::create_hard_link(db(), copia()); break;
    }
    const bool simbolico = caso.legame != Legame::FissoAllaBaseDati;
    const fs::path destinazione = simbolico ? fs::read_symlink(copia()) : fs::path();
    const bool conSegno = chi == Chi::Avvio || !caso.segnoPrecedente;
    const std::string segno = caso.segnoPrecedente ? std::string("Importazione in corso\r\n") : segnoScritto;
    if (conSegno)
      writeBytes(nomeSegno(), segno);
    else
      fs::remove(nomeSegno());
    rt.clearRecord();

    const EsitoRipristino esito = ripristinaCon(chi);

    EXPECT_FALSE(esito.rimessa);
    EXPECT_EQ(esito.terminato, chi == Chi::Avvio);
    EXPECT_FALSE(fs::is_symlink(db())) << "the database became a link";
    EXPECT_TRUE(readBytes(db()) == dbPrima) << "the database was replaced";
    EXPECT_TRUE(readBytes(altrove) == copiaScritta);
    if (simbolico) {
      EXPECT_TRUE(fs::is_symlink(copia()) && fs::read_symlink(copia()) == destinazione) << "the link was changed";
    } else {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copia())) && fs::equivalent(copia(), db()))
          << "the copy is no longer the database's second name";
    }
    EXPECT_EQ(fs::exists(nomeSegno()), conSegno);
    if (conSegno) {
      EXPECT_TRUE(readBytes(nomeSegno()) == segno) << "the mark was changed";
    }
    ASSERT_EQ(rt.messages.size(), 1u) << testi();
    const auto& detto = rt.messages[0];
    EXPECT_EQ(detto.icon, forms::Icon::Critical);
    EXPECT_FALSE(haIlTesto(detto.text, Ripristinata)) << detto.text;
    std::vector<std::string> nominati = {db(), copia(), caso.motivo};
    if (chi == Chi::Avvio) nominati.insert(nominati.end(), {nomeSegno(), "Ripristinarla da una copia di back up"});
    for (const std::string& nominato : nominati)
      EXPECT_TRUE(haIlTesto(detto.text, nominato)) << nominato << "\n" << detto.text;
  };
  for (const Chi chi : {Chi::Avvio, Chi::Annullamento})
    for (const Caso& caso : casi) provaRiga(chi, caso);
}

// A copy with the size and digest the run recorded is the database as it was before the
// run, byte for byte: it goes back whatever the engine's check says of it (damage that was
// already there, a stray journal beside the copy that a reading alone cannot play back).
// The journal belongs to the copy's name, not to the database: it stays as it is, and the
// database, opened again, is the copy's bytes.
TEST_F(CopiaImportVerificata, LaCopiaDellaCorsaTornaQualunqueCosaNeDicaLaVerifica) {
  connessione().close();
  const fs::path cartella = base.cartella.path();
  const std::string dbMezzo = readBytes(db());
  const std::string guasta = paginaDiDatiAzzerata(copiaScritta, cartella);
  const std::string giornale = giornaleInterrotto(dbMezzo, cartella);
  const std::string giornaleCopia = copia() + "-journal";
  struct Caso {
    const char* nome;
    const std::string& copia;
    bool conGiornale;
  };
  const Caso casi[] = {
      {"danno già nella base dati prima dell'importazione", guasta, false},
      {"giornale estraneo accanto alla copia", copiaScritta, true},
  };
  const auto provaRiga = [&](Chi chi, const Caso& caso) {
    SCOPED_TRACE(std::string(chi == Chi::Avvio ? "avvio: " : "annullamento: ") + caso.nome);
    writeBytes(db(), dbMezzo);
    writeBytes(copia(), caso.copia);
    {
      import::SegnoImportInCorso segno(db());
      ASSERT_FALSE(segno.Mancante());
      const std::string testo = readBytes(nomeSegno());
      segno.Togli();
      writeBytes(nomeSegno(), testo);
    }
    fs::remove(giornaleCopia);
    if (caso.conGiornale) writeBytes(giornaleCopia, giornale);
    rt.clearRecord();

    const EsitoRipristino esito = ripristinaCon(chi);

    EXPECT_TRUE(esito.rimessa) << testi();
    EXPECT_FALSE(esito.terminato) << testi();
    EXPECT_TRUE(readBytes(db()) == caso.copia) << "the database is not the copy the run wrote";
    EXPECT_FALSE(fs::exists(copia()));
    EXPECT_FALSE(fs::exists(db() + "-journal"));
    if (caso.conGiornale) {
      EXPECT_TRUE(readBytes(giornaleCopia) == giornale) << "the stray journal was changed";
    }
    // The start takes the mark away with the put-back; the undo leaves it to its live run.
    if (chi == Chi::Avvio) {
      EXPECT_FALSE(fs::exists(nomeSegno()));
      ASSERT_EQ(rt.messages.size(), 1u) << testi();
      EXPECT_TRUE(haIlTesto(rt.messages[0].text, Ripristinata)) << testi();
    }
    {
      db::Connection riaperta;
      riaperta.open(db(), PasswordBaseDati);
      (void)riaperta.scalar("SELECT COUNT(*) FROM sqlite_master");  // a hot journal would be played back
    }
    EXPECT_TRUE(readBytes(db()) == caso.copia) << "the next opening changed the database";
  };
  for (const Chi chi : {Chi::Avvio, Chi::Annullamento})
    for (const Caso& caso : casi) provaRiga(chi, caso);
}

}  // namespace
}  // namespace vordan::testing
