#pragma once
// The "Criteri Selezionati" header that the cost-share forms and the activity picker show:
// the working dossier's year, directive, number and determination, written into the
// form's labels by their names.
namespace vordan::forms {
class Form;
}

namespace vordan::shares {

// Writes lblAnnoFormativo, lblDirettiva, lblNumPratica, lblNumDetermina and
// lblDataDetermina from the working state.
void ScriviIntestazionePratica(forms::Form& form);

}  // namespace vordan::shares
