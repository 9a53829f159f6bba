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

  // The activities' numbers as the administration's download brings them: of a
  // directive-year run by several operators ("A1234-7", "B00012-010", the directive-year
  // listed in DirettiveMultiOp), or by one, whose bare numbers keep their zeros ("00007"),
  // with the export of that form.
  void formaAttivita(bool piuOperatori) {
    multiop = piuOperatori;
    if (piuOperatori)
      esegui("INSERT INTO DirettiveMultiOp (CodDiret, AnnGest) VALUES (5, '2008')");
    else
      esegui("UPDATE Corsi SET ProgrAttivita = CASE IdAttivita WHEN 100 THEN '00007' WHEN 101 THEN '00010'"
             " ELSE '00001' END");
  }

  // Writes the dossier's file through the real export, then removes its documents and
  // shares and becomes operator D 42; the file's path.
  std::string esportaESvuota(transmission::Layout layout = transmission::Layout::Trasmissione) {
    const std::string nome = transmission::CreaFileExport(
        connessione(), chiave(), {"mail@esempio.it", "N", multiop}, uscita.path(), layout);
    EXPECT_FALSE(nome.empty());
    esegui("DELETE FROM GiustifCorsi");
    esegui("DELETE FROM GiustifSede");
    esegui("DELETE FROM ElencoGiustif");
    stato().gGrupOpe = "D";
    stato().gOperatore = "42";
    rt.clearRecord();
    return (uscita.path() / nome).string();
  }

  bool multiop = true;  // the export's form of the activities' numbers
};

}  // namespace vordan::testing
