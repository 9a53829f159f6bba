#pragma once
// A demo dossier of the stand-in administration loaded as the download loads it: its bundle
// split into the program folder, the reference tables loaded under the download's rules
// (the chart of sub-items as the demo ships it) and its activities, made the working
// dossier. Nothing imported: shares are added by the tests that need them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "dossiers/carica_attivita.h"
#include "dossiers/tabelle_scarico.h"
#include "platform/db/connection.h"
#include "server/pacchetto_scarico.h"

namespace vordan::testing::prova {

// The dossiers of the demo operator (A 1234), as the fixture names their folders.
inline const char* const PraticheDemo[] = {"2001-0047", "2001-0112", "2001-0203"};

// Loads the demo dossier `cartellaPratica` ("2001-0203") into `base` from the program
// folder `programma`, and makes it the working dossier.
inline void caricaPraticaDemo(db::Connection& base, const std::filesystem::path& programma,
                              const std::string& cartellaPratica) {
  namespace fs = std::filesystem;
  const fs::path pacchetto = programma / "tmpFiles.tx1";
  fs::copy_file(fs::path(STANDIN_FIXTURE_DEMO) / "pratiche" / cartellaPratica / "datipratiche.txt",
                pacchetto, fs::copy_options::overwrite_existing);
  ScomponiPacchettoScarico(pacchetto);
  fs::remove(pacchetto);
  ASSERT_TRUE(dossiers::InstallaAggiornaTabelleScarico(base, programma,
                                                       dossiers::ModuloScarico::Intestatario));
  dossiers::ChiavePratica chiave;
  ASSERT_TRUE(dossiers::CaricaCorsi(base, programma / "corsi.txt", chiave));

  auto& s = stato();
  s.gGrupOpe = "A";
  s.gOperatore = "1234";
  s.gCodDiret = chiave.codDiret;
  s.gAnnGest = chiave.annGest;
  s.gNumPratica = chiave.numPratica;
  auto corso = base.prepare(
      "SELECT NumDetermina, DataDetermina FROM Corsi WHERE NumPratica = ?1 LIMIT 1");
  corso.bindAll({chiave.numPratica});
  ASSERT_TRUE(corso.step());
  s.gNumDetermina = ComeTesto(corso.column(0));
  s.gDataDetermina = ComeTesto(corso.column(1));
  s.gAnnoFormativo = chiave.annGest + "/" + std::to_string(std::stoi(chiave.annGest) + 1);
  s.gPostazione = "SRV";
}

}  // namespace vordan::testing::prova
