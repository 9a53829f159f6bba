// The files that keep a CIF choice's blocking lists: a link at a list's name never lets the
// list reach the file it leads to, and a list whose file cannot be written still reaches the
// user whole, with the file and the cause named.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base_dati_core.h"
#include "cif/elenco_pratiche_cif.h"
#include "permessi_proprietario.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "temp_folder.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;

const std::string DescrizioneElenco = "L'elenco delle pratiche che impediscono la scelta";
const std::string TitoloElenco = "Elenco pratiche";

std::string elencoDiSessanta() {
  std::string elenco;
  for (int i = 1; i <= 60; ++i) elenco += "#9#,#2001#,#2001/" + std::to_string(1000 + i) + "#\r\n";
  return elenco;
}

class ElencoPraticheCif : public ConBaseDati {
 protected:
  void salva(const std::string& elenco, const char* nome) {
    cif::SalvaElencoPratiche(elenco, nome, DescrizioneElenco.c_str(), TitoloElenco.c_str());
  }
};

// Each list's name as a link to the settings file, to the database, to no file: the list
// becomes the program's own file there, and what the link led to keeps every byte.
TEST_F(ElencoPraticheCif, ALinkAtAListsNameLeavesWhatItLeadsToAsItWas) {
  const fs::path impostazioni = cartella / "Vordan.INI";
  writeBytes(impostazioni, "[Impostazioni]\r\nPercorsoDB=dati.mdb\r\n");
  const fs::path baseDati = connessione().path();
  const fs::path mancante = cartella / "manca.txt";
  const std::string elenco = elencoDiSessanta();
  for (const char* nome : {cif::FileElencoBloccantiForfait, "ElencoPraticheBloccantiVariazioneCIF.txt",
                           "ElencoPraticheNonRendicontate.txt"}) {
    for (const fs::path& meta : {impostazioni, baseDati, mancante}) {
      SCOPED_TRACE(std::string(nome) + " -> " + meta.string());
      const std::string primaImpostazioni = readBytes(impostazioni);
      const std::string primaBaseDati = readBytes(baseDati);
      const fs::path file = cartella / nome;
      fs::create_symlink(meta, file);
      rt.clearRecord();

      salva(elenco, nome);

      EXPECT_EQ(readBytes(impostazioni), primaImpostazioni);
      EXPECT_EQ(readBytes(baseDati), primaBaseDati);
      EXPECT_FALSE(fs::exists(mancante));
      EXPECT_FALSE(fs::is_symlink(file));
      EXPECT_EQ(text::readAllText(file), elenco + "\r\n");
      ASSERT_EQ(rt.messages.size(), 1u);
      EXPECT_EQ(rt.messages[0].title, TitoloElenco);
      fs::remove(file);
    }
  }
}

// A list file that cannot be written: the box names the file, says the list was not kept and
// why, and shows the whole list (the box scrolls a long text); nothing is written anywhere.
TEST_F(ElencoPraticheCif, AListThatCannotBeKeptReachesTheUserWholeWithItsFileAndCause) {
  const std::string elenco = elencoDiSessanta();
  const fs::path file = cartella / cif::FileElencoBloccantiForfait;
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string causa;
    std::function<void()> ripristina;
  };
  const std::string negata = errorDescription(errors::PermissionDenied);
  const Caso casi[] = {
      {"folder not writable", [&] { ::chmod(cartella.path().c_str(), 0555); }, negata,
       [&] { ::chmod(cartella.path().c_str(), 0755); }},
      {"read-only file",
       [&] {
         writeBytes(file, "vecchio\r\n");
         ::chmod(file.c_str(), 0444);
       },
       negata, [&] { fs::remove(file); }},
      {"a folder at the name", [&] { fs::create_directory(file); },
       errorDescription(errors::PathFileAccess), [&] { fs::remove(file); }},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    caso.prepara();
    const auto primaFile = fs::is_regular_file(file) ? readBytes(file) : std::string();
    {
      const SoloPermessiDelProprietario comeUnUtente;
      cif::SegnalaPraticheBloccantiForfait("Prima\r\n", elenco, "\r\nDopo", TitoloElenco.c_str());
    }
    ASSERT_EQ(rt.messages.size(), 2u);
    const auto& avviso = rt.messages[1];
    EXPECT_EQ(avviso.title, "Elenco pratiche a stato 40 o successivo.");
    const std::string inizio = "Non è stato possibile salvare l'elenco nel file " +
                               stato().gCartellaProgramma + cif::FileElencoBloccantiForfait + ": " +
                               caso.causa + ".\r\n";
    EXPECT_EQ(avviso.text.substr(0, inizio.size()), inizio) << avviso.text;
    ASSERT_GE(avviso.text.size(), elenco.size());
    EXPECT_EQ(avviso.text.substr(avviso.text.size() - elenco.size()), elenco);
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(readBytes(file), primaFile);
    }
    for (const auto& voce : fs::directory_iterator(cartella.path()))
      EXPECT_EQ(voce.path().filename().string().find(".tmp"), std::string::npos) << voce.path();
    caso.ripristina();
  }
}

}  // namespace
}  // namespace vordan::testing
