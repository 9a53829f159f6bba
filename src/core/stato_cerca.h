#pragma once
// The shared variables through which the document picker meets its callers (the cost-share
// forms) and the document editor: a part of the working state (StatoGlobale::cerca), reset
// with it.
#include <string>

namespace vordan {

struct StatoCerca {
  // The activity of the cost-share form by activity, read by the picker's checks.
  long gIdAttivita = 0;
  std::string gProgrAttivita;
  std::string gAnnoInizio;
  int gProgrAccorp = 0;
  // The document the picker handed back last to the cost-share forms.
  std::string gProgrGiustifScelto;

  // What the picker hands back to the cost-share form by document, one value per column.
  std::string gSelProgrGiustificativo;
  std::string gSelCodTipo;
  std::string gSelTipoDescr;
  std::string gSelNumFattura;
  std::string gSelDescrizione;
  std::string gSelData;
  std::string gSelRiferimento;
  std::string gSelRifCodFisc;
  std::string gSelImporto;
  std::string gSelImportoEuro;
  std::string gSelDataQuietanza;
  std::string gSelProgrGiustifPrec;  // the document made current by a deletion

  // Hand-off with the document editor.
  bool gNuovoGiustificativo = false;
  std::string gProgrGiustificativo;
  std::string gChiamanteFatture;
  std::string gTipoGiustifFatture;
  std::string gEsitoFattureCerca;
  std::string gProgrGiustifSalvato;
  std::string gTipoGiustifSalvato;
  bool gPrimaAttivazioneCerca = false;
};

StatoCerca& statoCerca();  // stato().cerca
void resetStatoCerca();

}  // namespace vordan
