/*
 * Helpers for the head-office CIF share roads: choosing a demo dossier whose directive has a CIF
 * item, working the shares window and picking the CIF invoice. Each window helper registers its
 * handler with inFinestra before the command that opens the window.
 */
#include "sede.h"

#include <gtest/gtest.h>

#include "comandi_form.h"
#include "documents/cerca.h"

namespace vordan::percorsi {

PraticaDemo praticaConVoceCIF() {
  for (const PraticaDemo& p : praticheDemo()) {
    if (p.capofilaDiverso) continue;
    // A record counts when fields 1 to 3 hold the dossier's directive code, its year and "S";
    // shorter lines are skipped.
    for (const auto& r : recordFixture(p, "datipratiche.txt", "VociSpesaDirettiva.txt"))
      if (r.size() > 3 && r[1] == p.codDiret && r[2] == p.annGest && r[3] == "S") return p;
  }
  return {};
}

void nellaFinestraSede(Percorso& percorso, const std::function<void(forms::Form&)>& azione) {
  bool aperta = false;
  percorso.inFinestra("RendiconCIFsede", [&](forms::Form& f) {
    aperta = true;
    azione(f);
  });
  percorso.premiComando("cmdCIFsedeOrg");
  ASSERT_TRUE(aperta) << ::testing::PrintToString(percorso.notizie());
}

void scegliFatturaCIF(Percorso& percorso) {
  percorso.inFinestra("Cerca", [](forms::Form& picker) {
    auto* cerca = dynamic_cast<documents::Cerca*>(&picker);
    ASSERT_NE(cerca, nullptr);
    ASSERT_NO_FATAL_FAILURE(cliccaRigaDi(picker, "grdGiustif", cerca->documentiMostrati(), "000001"));
    prova::clicca(picker, "cmdSele2");
  });
}

}  // namespace vordan::percorsi
