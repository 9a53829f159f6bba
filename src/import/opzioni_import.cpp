/*
 * Keeps the import options dialog's logic apart from its widgets. AspettoPerModo turns the mode
 * written in the context into the texts and control set to show. RispondiOpzioni writes the answer
 * of each button back into the context. ChiediSovrascritturaRiga sets the mode and key before
 * calling the context's dialog and repaint callbacks, so a dialog that builds its layout from
 * AspettoPerModo sees them.
 */
#include "import/opzioni_import.h"

#include "import/contesto_import.h"

namespace vordan::import {

namespace {

// In the share modes the mode name is appended: "... (sovrascrittura). SovrascritturaQQPP".
constexpr const char* TitoloSovrascrittura = "Opzioni di importazione - (sovrascrittura).";

bool modoQuote(const std::string& modo) {
  return modo == ModoSovrascritturaQQPP || modo == ModoSovrascritturaQQPPcifSEDE;
}

}  // namespace

// Any mode not handled here returns the default layout: GruppoOpzioni::Progettato with every text
// empty.
AspettoOpzioni AspettoPerModo(const ContestoImport& ctx) {
  const std::string& modo = ctx.gChiamanteSelCorsoQP;
  AspettoOpzioni aspetto;
  if (modo == ModoSovrascritturaGiust) {
    aspetto.gruppo = GruppoOpzioni::Sovrascrittura;
    aspetto.titolo = TitoloSovrascrittura;
    aspetto.lblsovrascrivi1 = "Il giustificativo con chiave ";
    aspetto.lblChiaveGiustif = ctx.gProgrGiustificativo;
  } else if (modoQuote(modo)) {
    aspetto.gruppo = GruppoOpzioni::Sovrascrittura;
    aspetto.titolo = std::string(TitoloSovrascrittura) + " " + modo;
    aspetto.lblsovrascrivi1 = "La quota parte con chiave ";
    aspetto.lblChiaveGiustif = ctx.gChiaveGiustifImport;
  } else if (modo == ModoMessaggiErrore) {
    aspetto.gruppo = GruppoOpzioni::Errore;
    aspetto.titolo = "Opzioni di importazione - (segnalazione errore).";
    aspetto.lblPeTesto =
        ctx.gMessaggioImport + "\r\n" +
        "Per ARRESTARE l'importazione premere 'Blocca Importazione'\r\n"
        "Per procedere e VISUALIZZARE gli eventuali successivi messaggi di errore premere 'Sì'\r\n"
        "Per PROCEDERE senza visualizzare gli eventuali successivi messaggi di errore premere 'No'";
  }
  return aspetto;
}

// CmdNO and cmdPeBlocca return false; every other button returns true.
bool RispondiOpzioni(ContestoImport& ctx, PulsanteOpzioni pulsante) {
  switch (pulsante) {
    case PulsanteOpzioni::CmdSI:
      ctx.gRispostaSovrascrittura = RispostaSi;
      return true;
    case PulsanteOpzioni::CmdSITutti:
      ctx.gRispostaSovrascrittura = RispostaSiTutti;
      return true;
    case PulsanteOpzioni::CmdNO:
      ctx.gRispostaSovrascrittura = RispostaNo;
      return false;
    case PulsanteOpzioni::CmdNOtutti:
      ctx.gRispostaSovrascrittura = RispostaNoTutti;
      return true;
    case PulsanteOpzioni::cmdPeSi:
      ctx.gFermaSuErrore = true;
      return true;
    case PulsanteOpzioni::cmdPeNo:
      ctx.gFermaSuErrore = false;
      return true;
    case PulsanteOpzioni::cmdPeBlocca:
      // Overwrites the error text with BloccaImport, which is how the blocking answer reaches the
      // caller.
      ctx.gMessaggioImport = BloccaImport;
      return false;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

void ChiediSovrascritturaRiga(ContestoImport& ctx, const std::string& modo, const std::string& chiave) {
  ctx.gChiamanteSelCorsoQP = modo;
  // The document mode keeps its key in gProgrGiustificativo and every other mode in
  // gChiaveGiustifImport, the same variables AspettoPerModo reads.
  if (modo == ModoSovrascritturaGiust)
    ctx.gProgrGiustificativo = chiave;
  else
    ctx.gChiaveGiustifImport = chiave;
  // Both callbacks are optional; without a dialog, gRispostaSovrascrittura keeps whatever value it
  // had before.
  if (ctx.MostraOpzioniImport) ctx.MostraOpzioniImport(ctx);
  if (ctx.Ridisegna) ctx.Ridisegna(ctx);
}

}  // namespace vordan::import
