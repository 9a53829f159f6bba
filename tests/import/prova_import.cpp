#include "prova_import.h"

#include <utility>

#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "temp_folder.h"

namespace vordan::testing {

CampiAppoggio con(CampiAppoggio campi, const CampiAppoggio& altri) {
  for (const auto& [colonna, valore] : altri) campi[colonna] = valore;
  return campi;
}

std::string record(const std::vector<std::string>& campi) {
  std::string riga = "#";
  for (std::size_t i = 0; i < campi.size(); ++i) riga += (i ? "#,#" : "") + campi[i];
  return riga + "#";
}

std::string linee(const std::vector<std::string>& elenco) {
  std::string testo;
  for (const auto& l : elenco) testo += l + "\r\n";
  return testo;
}

void ProvaImport::operatore(const std::string& gruppo, const std::string& numero) {
  stato().gGrupOpe = gruppo;
  stato().gOperatore = numero;
}

void ProvaImport::fileImport(const std::string& nome) {
  ctx.PercorsoFileImport = (cartella.path() / nome).string();
}

void ProvaImport::scriviFile(const std::string& contenuto) const { writeBytes(ctx.PercorsoFileImport, contenuto); }

void ProvaImport::rigaVecchia(const std::string& tabella) {
  esegui("INSERT INTO " + tabella + " (NUM_RIGA, ERRORE) VALUES (99, 'vecchia')");
}

void ProvaImport::mettiInAppoggio(const std::string& tabella, CampiAppoggio predefiniti, const CampiAppoggio& campi,
                                  int riga) {
  predefiniti = con(std::move(predefiniti), campi);
  predefiniti["NUM_RIGA"] = riga;
  std::string colonne, segnaposti;
  std::vector<Variant> valori;
  for (const auto& [colonna, valore] : predefiniti) {
    colonne += (valori.empty() ? "" : ", ") + colonna;
    valori.push_back(valore);
    segnaposti += (valori.size() == 1 ? "?" : ", ?") + std::to_string(valori.size());
  }
  esegui("INSERT INTO " + tabella + " (" + colonne + ") VALUES (" + segnaposti + ")", valori);
}

database::prova::Righe ProvaImport::erroriDi(const std::string& tabella) {
  return righe("SELECT NUM_RIGA, ERRORE FROM " + tabella + " ORDER BY NUM_RIGA");
}

database::prova::Righe ProvaImport::quoteInAppoggio() {
  return righe(
      "SELECT NUM_RIGA, IMPORTABILE, GrupOpe_UT, GrupOpe_VD, Operatore_UT, Operatore_VD,"
      " ProgrGiustificativo_UT, GrupOpe_Att, Operatore_Att, ProgrAttivita, AnnoInizio,"
      " ProgrAccorp, AnnGest, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParte,"
      " QuotaParteEuro, AnnualitaCif, QPdelegata, ProgrGiustificativo_VD, ERRORE"
      " FROM GiustifCorsi_PROVVI ORDER BY NUM_RIGA");
}

database::prova::Righe ProvaImport::quoteSedeInAppoggio() {
  return righe(
      "SELECT NUM_RIGA, IMPORTABILE, GrupOpe_UT, GrupOpe_VD, Operatore_UT, Operatore_VD,"
      " ProgrGiustificativo_UT, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif,"
      " ProgrGiustificativo_VD, ERRORE FROM GiustifSede_PROVVI ORDER BY NUM_RIGA");
}

database::prova::Righe ProvaImport::documentiDefinitivi() {
  return righe("SELECT * FROM ElencoGiustif ORDER BY ProgrGiustificativo");
}

database::prova::Righe ProvaImport::documentiEQuoteDefinitivi() {
  database::prova::Righe r = documentiDefinitivi();
  for (auto& riga : righe("SELECT count(*) FROM GiustifCorsi")) r.push_back(riga);
  return r;
}

}  // namespace vordan::testing
