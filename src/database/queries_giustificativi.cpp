// QryTipoGiustificativi: every expense document with the description of its type and the
// print description of its payment mode; a document whose type or payment mode has no
// decoding row is still listed, with those two columns empty.
#include "database/queries_comuni.h"

namespace vordan::database {

db::QueryDef qryTipoGiustificativi() {
  return vista(
      "QryTipoGiustificativi",
      {"ElencoGiustif.GrupOpe", "ElencoGiustif.Operatore", "ElencoGiustif.ProgrGiustificativo",
       "ElencoGiustif.TipoGiustif", "TipoGiustif.Descr", "ElencoGiustif.Descrizione",
       "ElencoGiustif.NumFattura", "ElencoGiustif.Data", "ElencoGiustif.Riferimento",
       "ElencoGiustif.Riferimento_CodFisc", "ElencoGiustif.DataQuietanza",
       "ElencoGiustif.ImponibileTot", "ElencoGiustif.ImponibileTotEuro", "ElencoGiustif.IVATot",
       "ElencoGiustif.IVATotEuro", "ElencoGiustif.AltriOneri", "ElencoGiustif.AltriOneriEuro",
       "ElencoGiustif.ImportoTotale", "ElencoGiustif.ImportoTotaleEuro",
       "ElencoGiustif.ImportoParziale", "ElencoGiustif.ImportoParzialeEuro",
       "ElencoGiustif.CodPag", "ElencoGiustif.AltroPag", "ModPag.DesPagStampa",
       "ElencoGiustif.CostoIndirettoFunzionamento", "ElencoGiustif.DocumentoVidimato",
       "ElencoGiustif.AnnualitaCif", "ElencoGiustif.PartnerCodFiscale",
       "ElencoGiustif.PartnerDenom", "ElencoGiustif.Ammissibile", "ElencoGiustif.AmmissibileNote",
       "ElencoGiustif.Verificato"},
      "FROM ElencoGiustif"
      " LEFT JOIN TipoGiustif ON TipoGiustif.CodTipo = ElencoGiustif.TipoGiustif"
      " LEFT JOIN ModPag ON ElencoGiustif.CodPag = ModPag.CodPag");
}

}  // namespace vordan::database
