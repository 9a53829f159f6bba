#pragma once
// What every step of an export needs to know: the dossier exported, the layout, and the
// values of the working state that the file carries.
#include <string>

namespace vordan::transmission {

// The title of the export's messages.
inline constexpr const char* TitoloEsportazione = "Esportazione";

// The dossier key as the run receives it.
struct ChiavePratica {
  std::string grupOpe;     // GrupOpe, one letter
  long operatore = 0;      // Operatore
  int codDiret = 0;        // CodDiret
  std::string annGest;     // AnnGest, text of 4
  std::string numPratica;  // NumPratica as stored ("12/2008")
};

// The transmission file for the administration (FileTrasmissione) or the pro-forma file
// (FileProForma), which leaves out the payment method and the activity's operator.
enum class Layout { Trasmissione, ProForma };

// What the operator record carries and how the run reports itself.
struct ContestoExport {
  std::string eMail;                 // gEMail: "" when none was confirmed
  std::string sceltaForfaitPratica;  // gSceltaForfaitPratica
  bool direttivaMultiop = false;     // gDirettivaMultiop: the form of Corsi.ProgrAttivita
  bool sviluppo = false;             // developer mode: the work tables' counts are shown
};

// The operator code of the working state (gOperatore) as a whole number; a code that is not
// a number is a type mismatch, as a conversion of the text would be.
long NumeroOperatore(const std::string& operatore);

}  // namespace vordan::transmission
