#pragma once
// The register of expense documents (the window CercaDaMain), shown modally from the main
// window. Its "new" and "modify" commands open the document editor through the hook below.
#include <functional>
#include <string>

namespace vordan::documents {

// What the register hands the editor and what the editor leaves for it. The register
// fills the first block before calling the hook; the editor fills the second before it
// closes. The register reads the second block at its next activation: a hook that shows
// the editor modally through the run time gets that activation from the run time when
// the editor closes.
struct RichiestaFatture {
  bool nuovo = false;
  std::string progrGiustificativo;  // "" for a new document
  std::string grupOpe, operatore, annualitaCif;  // the whole key of a modified document
  std::string tipoGiustif;          // the text of the selected type entry
  std::string chiamante = "CERCADAMAIN";

  std::string esito;                // "FATTURE" after a confirmed save, "" otherwise
  std::string progrGiustifSalvato;  // the document the editor saved last
  std::string tipoGiustifSalvato;   // its type entry
};

// The editor's entry point: by default the editor shown modally with the request; tests
// bind a double.
using ApriFatture = std::function<void(RichiestaFatture&)>;
void impostaApriFatture(ApriFatture apri);  // an empty one restores the default
void ApriEditorFatture(RichiestaFatture& richiesta);

// The document the register stands on at its activation; the editor's save of a new
// document writes its number here.
std::string& progrGiustificativoCorrente();

void MostraCercaDaMain();

}  // namespace vordan::documents
