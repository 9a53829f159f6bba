// The head-office CIF shares and the per-workstation subtotals.
//
// QryRiepilogoCIFSede: every head-office share whose document, item, sub-item and operator
// exist, combined with the subtotal rows of the same item and sub-item: one row for each
// workstation that holds one, or one row with empty subtotal columns when none does; the
// readers pick their own workstation through IdPostazione. Shares meet their document on
// group, operator and number only.
//
// QrySubTotaliQP: every subtotal row with the sub-item's description when it has one.
#include "database/queries_comuni.h"

namespace vordan::database {

db::QueryDef qryRiepilogoCIFSede() {
  return vista(
      "QryRiepilogoCIFSede",
      {"GiustifSede.GrupOpe",
       "GiustifSede.Operatore",
       "Operatore.Denominazione",
       "GiustifSede.ProgrGiustificativo",
       "QryTipoGiustificativi.TipoGiustif",
       "QryTipoGiustificativi.Descr",
       "QryTipoGiustificativi.NumFattura",
       "QryTipoGiustificativi.Descrizione",
       "QryTipoGiustificativi.Data",
       "QryTipoGiustificativi.Riferimento",
       "QryTipoGiustificativi.Riferimento_CodFisc",
       "QryTipoGiustificativi.DataQuietanza",
       "QryTipoGiustificativi.ImponibileTot",
       "QryTipoGiustificativi.ImponibileTotEuro",
       "QryTipoGiustificativi.IVATot",
       "QryTipoGiustificativi.IVATotEuro",
       "QryTipoGiustificativi.AltriOneri",
       "QryTipoGiustificativi.AltriOneriEuro",
       "QryTipoGiustificativi.ImportoTotale",
       "QryTipoGiustificativi.ImportoTotaleEuro",
       "QryTipoGiustificativi.ImportoParziale",
       "QryTipoGiustificativi.ImportoParzialeEuro",
       "GiustifSede.CodVoceSpesa",
       "VociSpesa.Descrizione",
       "GiustifSede.CodSottoVoceSpesa",
       "SottoVociSpesa.Descrizione",
       "GiustifSede.QuotaParteEuro",
       "QryTipoGiustificativi.CodPag",
       "QryTipoGiustificativi.AltroPag",
       "QryTipoGiustificativi.DesPagStampa",
       "SubTotaliQP.SubTotaleQPEuro",
       "SubTotaliQP.IdPostazione",
       "GiustifSede.Contatore",
       "GiustifSede.AnnualitaCif",
       "SubTotaliQP.TotaleAnnualita"},
      "FROM GiustifSede"
      " INNER JOIN VociSpesa ON GiustifSede.CodVoceSpesa = VociSpesa.CodVoceSpesa"
      " INNER JOIN SottoVociSpesa"
      " ON GiustifSede.CodSottoVoceSpesa = SottoVociSpesa.CodSottoVoceSpesa"
      " AND GiustifSede.CodVoceSpesa = SottoVociSpesa.CodVoceSpesa"
      " INNER JOIN QryTipoGiustificativi ON QryTipoGiustificativi.Operatore = GiustifSede.Operatore"
      " AND QryTipoGiustificativi.GrupOpe = GiustifSede.GrupOpe"
      " AND QryTipoGiustificativi.ProgrGiustificativo = GiustifSede.ProgrGiustificativo"
      " INNER JOIN Operatore ON GiustifSede.Operatore = Operatore.Operatore"
      " AND GiustifSede.GrupOpe = Operatore.GrupOpe"
      " LEFT JOIN SubTotaliQP ON SubTotaliQP.CodVoceSpesa = GiustifSede.CodVoceSpesa"
      " AND SubTotaliQP.CodSottoVoceSpesa = GiustifSede.CodSottoVoceSpesa"
      " ORDER BY GiustifSede.CodVoceSpesa, GiustifSede.CodSottoVoceSpesa");
}

db::QueryDef qrySubTotaliQP() {
  return vista("QrySubTotaliQP",
               {"SubTotaliQP.CodVoceSpesa", "SubTotaliQP.CodSottoVoceSpesa",
                "SottoVociSpesa.Descrizione", "SubTotaliQP.SubTotaleQP",
                "SubTotaliQP.SubTotaleQPEuro", "SubTotaliQP.IdPostazione"},
               "FROM SubTotaliQP"
               " LEFT JOIN SottoVociSpesa"
               " ON SottoVociSpesa.CodSottoVoceSpesa = SubTotaliQP.CodSottoVoceSpesa"
               " AND SottoVociSpesa.CodVoceSpesa = SubTotaliQP.CodVoceSpesa");
}

}  // namespace vordan::database
