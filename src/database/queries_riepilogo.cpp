// The cost-share summaries that the statements, grids and exports read.
//
// QryRiepilogo: every cost share whose document, activity and operator exist, with the
// document's columns, the activity and dossier, the operator's name, the item and sub-item
// descriptions (empty without a decoding row) and the activity's per-item print totals
// (empty without a totals row). Shares meet their document on all four key columns, so a
// share of a yearly CIF pool ("000000") meets only the pool of its own year.
//
// QryRiepilogoR: the same shares seen with the activity's site (empty when the site is
// unknown). Shares meet documents on group, operator and number only, without the CIF year:
// a "000000" share meets every "000000" document of its operator, one row each.
//
// QryRiepilogoAssoc: QryRiepilogo's layout over the grouped copy GiustifCorsiAssoc that
// the grouped statement print fills.
#include "database/queries_comuni.h"

namespace vordan::database {

namespace {

constexpr const char* kDoc = "QryTipoGiustificativi";

std::string ref(const std::string& tabella, const char* colonna) {
  return tabella + "." + colonna;
}

std::vector<std::string> colonneDocumento() {
  std::vector<std::string> r;
  for (const char* c :
       {"TipoGiustif", "Descr", "NumFattura", "Descrizione", "Data", "Riferimento",
        "Riferimento_CodFisc", "DataQuietanza", "ImponibileTot", "ImponibileTotEuro", "IVATot",
        "IVATotEuro", "AltriOneri", "AltriOneriEuro", "ImportoTotale", "ImportoTotaleEuro",
        "ImportoParziale", "ImportoParzialeEuro"})
    r.push_back(ref(kDoc, c));
  return r;
}

// The columns both QryRiepilogo and QryRiepilogoAssoc show, up to the share's CIF year.
std::vector<std::string> colonneRiepilogo(const std::string& quote) {
  std::vector<std::string> r = {ref(quote, "GrupOpe"), ref(quote, "Operatore"),
                                ref(quote, "ProgrGiustificativo")};
  for (auto& c : colonneDocumento()) r.push_back(std::move(c));
  for (const auto& c : std::vector<std::string>{
           ref(quote, "IdAttivita"), "Corsi.TipoAttivita", "Corsi.IdCorsoPadre",
           "Corsi.IdCorsoPrincipale", "Corsi.ProgrAttivita", "Corsi.AnnoInizio",
           "Corsi.ProgrAccorp", "Corsi.AnnGest", ref(quote, "CodVoceSpesa"),
           "VociSpesa.Descrizione", ref(quote, "CodSottoVoceSpesa"), "SottoVociSpesa.Descrizione",
           ref(quote, "CodGiustificativo"), ref(quote, "PercAttribuzione"),
           ref(quote, "QuotaParte"), ref(quote, "QuotaParteEuro"), "Corsi.NumPratica",
           "Corsi.NumDetermina", "Corsi.DataDetermina", "Operatore.Denominazione",
           "Corsi.CodDiret", "Corsi.DenCorso", ref(kDoc, "CodPag"), ref(kDoc, "AltroPag"),
           ref(kDoc, "DesPagStampa"), "SommaVociCorsi.SommaVoceCorso",
           "SommaVociCorsi.SommaRiconosciuto", ref(kDoc, "CostoIndirettoFunzionamento"),
           ref(quote, "RiconosciutoQuotaParte"), ref(quote, "TotDocumentiCif"),
           ref(kDoc, "DocumentoVidimato"), ref(quote, "TXconR1"), "SommaVociCorsi.TotDocVid",
           "SommaVociCorsi.TotGenerale", "SommaVociCorsi.TotGenRiconosciuto",
           ref(quote, "AnnualitaCif")})
    r.push_back(c);
  return r;
}

std::string sorgenteRiepilogo(const std::string& q) {
  return "FROM " + q +
         " INNER JOIN QryTipoGiustificativi ON QryTipoGiustificativi.AnnualitaCif = " + q +
         ".AnnualitaCif AND QryTipoGiustificativi.ProgrGiustificativo = " + q +
         ".ProgrGiustificativo AND QryTipoGiustificativi.Operatore = " + q +
         ".Operatore AND QryTipoGiustificativi.GrupOpe = " + q + ".GrupOpe" +
         " LEFT JOIN VociSpesa ON VociSpesa.CodVoceSpesa = " + q + ".CodVoceSpesa" +
         " LEFT JOIN SottoVociSpesa ON SottoVociSpesa.CodSottoVoceSpesa = " + q +
         ".CodSottoVoceSpesa AND SottoVociSpesa.CodVoceSpesa = " + q + ".CodVoceSpesa" +
         " INNER JOIN Operatore ON Operatore.Operatore = " + q +
         ".Operatore AND Operatore.GrupOpe = " + q + ".GrupOpe" +
         " LEFT JOIN SommaVociCorsi ON " + q + ".CodVoceSpesa = SommaVociCorsi.CodVoceSpesa AND " +
         q + ".IdAttivita = SommaVociCorsi.IdAttivita" +
         " INNER JOIN Corsi ON Corsi.IdAttivita = " + q + ".IdAttivita";
}

}  // namespace

db::QueryDef qryRiepilogo() {
  auto colonne = colonneRiepilogo("GiustifCorsi");
  for (const char* c : {"GiustifCorsi.QPdelegata", "QryTipoGiustificativi.PartnerCodFiscale",
                        "QryTipoGiustificativi.PartnerDenom", "QryTipoGiustificativi.Ammissibile",
                        "QryTipoGiustificativi.AmmissibileNote",
                        "QryTipoGiustificativi.Verificato"})
    colonne.emplace_back(c);
  return vista("QryRiepilogo", colonne, sorgenteRiepilogo("GiustifCorsi"));
}

db::QueryDef qryRiepilogoAssoc() {
  auto colonne = colonneRiepilogo("GiustifCorsiAssoc");
  colonne.emplace_back("QryTipoGiustificativi.PartnerCodFiscale");
  colonne.emplace_back("QryTipoGiustificativi.PartnerDenom");
  return vista("QryRiepilogoAssoc", colonne, sorgenteRiepilogo("GiustifCorsiAssoc"));
}

db::QueryDef qryRiepilogoR() {
  return vista(
      "QryRiepilogoR",
      {"GiustifCorsi.GrupOpe",
       "GiustifCorsi.Operatore",
       "GiustifCorsi.ProgrGiustificativo",
       "QryTipoGiustificativi.ImportoParziale",
       "QryTipoGiustificativi.ImportoParzialeEuro",
       "GiustifCorsi.IdAttivita",
       "Corsi.TipoAttivita",
       "Corsi.IdCorsoPadre",
       "Corsi.IdCorsoPrincipale",
       "Corsi.ProgrAttivita",
       "Corsi.AnnoInizio",
       "Corsi.ProgrAccorp",
       "Corsi.CodDiret",
       "Corsi.AnnGest",
       "Corsi.Componente",
       "Componenti.Denominazione",
       "Corsi.DenCorso",
       "Corsi.NumPratica",
       "Corsi.NumDetermina",
       "Corsi.DataDetermina",
       "GiustifCorsi.CodVoceSpesa",
       "VociSpesa.Descrizione",
       "GiustifCorsi.CodSottoVoceSpesa",
       "SottoVociSpesa.Descrizione",
       "GiustifCorsi.CodGiustificativo",
       "GiustifCorsi.PercAttribuzione",
       "GiustifCorsi.QuotaParte",
       "GiustifCorsi.QuotaParteEuro",
       "QryTipoGiustificativi.CodPag",
       "QryTipoGiustificativi.AltroPag",
       "QryTipoGiustificativi.DesPagStampa",
       "QryTipoGiustificativi.CostoIndirettoFunzionamento",
       "GiustifCorsi.RiconosciutoQuotaParte",
       "GiustifCorsi.TXconR1",
       "GiustifCorsi.AnnualitaCif",
       "GiustifCorsi.QPdelegata",
       "QryTipoGiustificativi.PartnerCodFiscale",
       "QryTipoGiustificativi.PartnerDenom",
       "QryTipoGiustificativi.Ammissibile",
       "QryTipoGiustificativi.AmmissibileNote",
       "QryTipoGiustificativi.Verificato"},
      "FROM GiustifCorsi"
      " INNER JOIN QryTipoGiustificativi ON QryTipoGiustificativi.GrupOpe = GiustifCorsi.GrupOpe"
      " AND QryTipoGiustificativi.Operatore = GiustifCorsi.Operatore"
      " AND QryTipoGiustificativi.ProgrGiustificativo = GiustifCorsi.ProgrGiustificativo"
      " LEFT JOIN SottoVociSpesa ON SottoVociSpesa.CodVoceSpesa = GiustifCorsi.CodVoceSpesa"
      " AND SottoVociSpesa.CodSottoVoceSpesa = GiustifCorsi.CodSottoVoceSpesa"
      " LEFT JOIN VociSpesa ON VociSpesa.CodVoceSpesa = GiustifCorsi.CodVoceSpesa"
      " INNER JOIN Corsi ON Corsi.IdAttivita = GiustifCorsi.IdAttivita"
      " LEFT JOIN Componenti ON Componenti.Componente = Corsi.Componente"
      " AND Componenti.Operatore = Corsi.Operatore AND Componenti.GrupOpe = Corsi.GrupOpe");
}

}  // namespace vordan::database
