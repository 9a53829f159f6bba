#pragma once
// The world of an import of a real export: the export tests' dossier of every record kind,
// this installation the stand-alone one, the clock fixed, and the step that exports the
// dossier and leaves the receiving operator's database (the dossier and its activities,
// no document and no share) for the import.
#include <string>

#include "../transmission/export_prova.h"
#include "core/stato_globale.h"
#include "platform/text/clock.h"
#include "transmission/crea_file.h"

namespace vordan::testing {

class ImportDaExport : public ExportProva {
 protected:
  void SetUp() override {
    ExportProva::SetUp();
    PraticaDiOgniRecord();
    stato().gPercorsoDB = connessione().path().string();
    stato().gTipoInstallazione = "StandAlone";
    text::setClock([] { return *Date::fromParts(2025, 3, 3, 9, 5, 7); });
  }
  void TearDown() override {
    text::setClock({});
    ExportProva::TearDown();
  }

  // Writes the dossier's file through the real export, then removes its documents and
  // shares and becomes operator D 42; the file's path.
  std::string esportaESvuota(transmission::Layout layout = transmission::Layout::Trasmissione) {
    const std::string nome = transmission::CreaFileExport(
        connessione(), chiave(), {"mail@esempio.it", "N", true}, uscita.path(), layout);
    EXPECT_FALSE(nome.empty());
    esegui("DELETE FROM GiustifCorsi");
    esegui("DELETE FROM GiustifSede");
    esegui("DELETE FROM ElencoGiustif");
    stato().gGrupOpe = "D";
    stato().gOperatore = "42";
    rt.clearRecord();
    return (uscita.path() / nome).string();
  }
};

}  // namespace vordan::testing
