#include "import/carica_documenti_db_vuoto.h"

#include <string>

#include "core/stato_globale.h"
#include "import/carica_documenti.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/testo_import.h"
#include "platform/text/convert.h"

namespace vordan::import {

namespace {

constexpr const char* kNomeDocumentiPF = "Carica_Dati_In_Appoggio_Giustificativi_PF";

// Positions 11 to 14: the euro column takes the number the field begins with ("." as the
// decimal point), the lire column that amount in lire. The currency flag is not read.
void scriviImporto(RigaAppoggio& riga, std::string_view testo, std::string_view euro,
                   std::string_view lire) {
  const double valore = ValConPunto(testo);
  riga.scrivi(euro, valore);
  riga.scrivi(lire, LireDaEuro(valore));
}

void ScriviDocumento(ContestoImport& ctx, RigaAppoggio& riga) {
  CampiRecord& c = ctx.CampiRecordImport;
  if (ctx.TipoTracciato == "UT_Vordan" && (c[0] == "B" || c[0] == "E"))
    CompletaTracciatoRidottoDocumento(ctx);
  const auto t = [&c](int k) { return TrimBlanks(c[static_cast<std::size_t>(k)]); };
  const auto s = [&t](int k) { return std::string(t(k)); };

  std::string gruppo = s(1);
  for (char& ch : gruppo)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  riga.scrivi("GrupOpe_UT", gruppo);
  riga.scrivi("GrupOpe_VD", stato().gGrupOpe);
  // Whole-number columns take the text, which they convert: one that reads as no number
  // ("" included) ends the load.
  riga.scrivi("Operatore_UT", s(2));
  riga.scrivi("Operatore_VD", stato().gOperatore);
  riga.scrivi("ProgrGiustificativo_UT", s(3));
  riga.scrivi("TipoGiustif", s(4));
  riga.scrivi("NumFattura", s(5));
  riga.scrivi("Descrizione", s(6));
  riga.scrivi("Data", DataDelCampo(t(7)));
  riga.scrivi("Riferimento", s(8));
  riga.scrivi("Riferimento_CodFisc", s(9));
  riga.scrivi("DataQuietanza", DataDelCampo(t(10)));
  scriviImporto(riga, t(11), "ImponibileTotEuro", "ImponibileTot");
  if (t(12).empty()) c[12] = "0";
  scriviImporto(riga, t(12), "IVATotEuro", "IVATot");
  if (t(13).empty()) c[13] = "0";
  scriviImporto(riga, t(13), "AltriOneriEuro", "AltriOneri");
  scriviImporto(riga, t(14), "ImportoTotaleEuro", "ImportoTotale");
  if (t(16).empty()) {
    riga.scrivi("CodPag", Variant(Null{}));
  } else {
    riga.scrivi("CodPag", s(16));
  }
  riga.scrivi("AltroPag", s(17));
  riga.scrivi("PartnerCodFiscale", c[18]);
  riga.scrivi("PartnerDenom", c[19]);
}

// A line of another record kind: the kinds that the import's later steps load are noted.
void NotaAltroTipo(ContestoImport& ctx) {
  const std::string& lettera = ctx.CampiRecordImport[0];
  if (lettera == "D") ctx.esisteTipoD = true;
  if (lettera == "E") ctx.esisteTipoE = true;
  if (lettera == "F") ctx.esisteTipoF = true;
  if (lettera == "G") ctx.esisteTipoG = true;
  if (lettera == "H") ctx.esisteTipoH = true;
}

}  // namespace

bool Carica_Dati_In_Appoggio_Giustificativi_PF(ContestoImport& ctx, db::Connection& connessione,
                                               std::string_view tipo) {
  Caricatore caricatore;
  caricatore.nome = kNomeDocumentiPF;
  caricatore.tabella = "ElencoGiustif_PROVVI";
  caricatore.etichetta = kNomeDocumentiPF;
  if (tipo == "B") caricatore.contatore = &ContestoImport::NumGiustPresenti;
  if (tipo == "E") caricatore.contatore = &ContestoImport::NumGiustCIFPresenti;
  caricatore.ScriviRecord = ScriviDocumento;
  caricatore.AltroTipo = NotaAltroTipo;
  return CaricaInAppoggio(ctx, connessione, caricatore, tipo);
}

}  // namespace vordan::import
