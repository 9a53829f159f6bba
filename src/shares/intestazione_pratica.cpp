/*
 * Fills the five header labels of a form from the global working state, finding each label by its
 * objectName; the directive code is the only number and is turned into text.
 */
#include "shares/intestazione_pratica.h"

#include <QLabel>
#include <string>

#include "core/stato_globale.h"
#include "platform/forms/form.h"
#include "platform/forms/controls.h"

namespace vordan::shares {

void ScriviIntestazionePratica(forms::Form& form) {
  const StatoGlobale& s = stato();
  // control<QLabel> looks each label up by name, so the form must already have created labels with
  // exactly these objectNames, as Rendicon's constructor does.
  const auto scrivi = [&form](const char* nome, const std::string& testo) {
    form.control<QLabel>(nome)->setText(forms::toQt(testo));
  };
  scrivi("lblAnnoFormativo", s.gAnnoFormativo);
  scrivi("lblDirettiva", std::to_string(s.gCodDiret));
  scrivi("lblNumPratica", s.gNumPratica);
  scrivi("lblNumDetermina", s.gNumDetermina);
  scrivi("lblDataDetermina", s.gDataDetermina);
}

}  // namespace vordan::shares
