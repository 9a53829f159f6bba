#pragma once
// The import's options dialog without its widgets: how it looks in each mode and what each
// of its buttons answers. The dialog (frm_opzioni_import) only puts this on screen.
//
// The dialog and its callers meet through the context: the mode in gChiamanteSelCorsoQP,
// the key in gProgrGiustificativo (documents) or gChiaveGiustifImport (shares), the error
// text in gMessaggioImport; the answers come back in gRispostaSovrascrittura, gFermaSuErrore
// and gMessaggioImport.
#include <string>

namespace vordan::import {

struct ContestoImport;

// The modes a caller writes into ctx.gChiamanteSelCorsoQP.
inline constexpr const char* ModoSovrascritturaGiust = "SovrascritturaGiust";
inline constexpr const char* ModoSovrascritturaQQPP = "SovrascritturaQQPP";
inline constexpr const char* ModoSovrascritturaQQPPcifSEDE = "SovrascritturaQQPPcifSEDE";
inline constexpr const char* ModoMessaggiErrore = "Messaggi Errore.";

// The answers of the overwrite question in ctx.gRispostaSovrascrittura.
inline constexpr const char* RispostaSi = "SI";
inline constexpr const char* RispostaSiTutti = "SI TUTTI";
inline constexpr const char* RispostaNo = "NO";
inline constexpr const char* RispostaNoTutti = "NO TUTTI";

enum class PulsanteOpzioni { CmdSI, CmdSITutti, CmdNO, CmdNOtutti, cmdPeSi, cmdPeNo, cmdPeBlocca };

// Which of the dialog's two sets of controls a mode shows.
enum class GruppoOpzioni {
  Progettato,      // a mode the dialog does not know: its designed layout, as built
  Sovrascrittura,  // the question and CmdSI, CmdSITutti, CmdNO, CmdNOtutti
  Errore,          // lblPeTesto and cmdPeSi, cmdPeNo, cmdPeBlocca
};

// The texts of a layout; with GruppoOpzioni::Progettato they are empty and nothing changes.
// Line breaks are CR LF, as in the program's other texts.
struct AspettoOpzioni {
  GruppoOpzioni gruppo = GruppoOpzioni::Progettato;
  std::string titolo;
  std::string lblsovrascrivi1;   // overwrite modes
  std::string lblChiaveGiustif;  // overwrite modes
  std::string lblPeTesto;        // error mode
};

AspettoOpzioni AspettoPerModo(const ContestoImport& ctx);

// Writes the button's answer into the context; true when the hourglass goes on with it
// (the run works on once the dialog has gone).
bool RispondiOpzioni(ContestoImport& ctx, PulsanteOpzioni pulsante);

// The overwrite question a commit asks: the mode ("SovrascritturaGiust",
// "SovrascritturaQQPP" or "SovrascritturaQQPPcifSEDE") and the key in its variable, the
// dialog through ctx.MostraOpzioniImport, then the window's repaint. The answer is in
// ctx.gRispostaSovrascrittura; whether to ask at all is the commit's.
void ChiediSovrascritturaRiga(ContestoImport& ctx, const std::string& modo, const std::string& chiave);

}  // namespace vordan::import
