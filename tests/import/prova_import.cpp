/*
 * Helpers of the import tests: they build the rows a test stages by hand and the record lines of
 * an import file, save and restore the database file, read expected logs, and query staged and
 * stored rows. `mettiInAppoggio` merges a row's columns through `con`, then binds each value as a
 * numbered parameter. `bytesBaseDati` and `rimettiBaseDati` close the shared connection before
 * touching the file and reopen it on the same path with `PasswordBaseDati`. `PraticaCoerente`
 * reshapes the export's dossier with a fixed sequence of statements, each one explained where it
 * is run.
 */
#include "prova_import.h"

#include <filesystem>
#include <string_view>
#include <utility>

#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "temp_folder.h"

namespace vordan::testing {

// A column of `altri` replaces the column of the same name in `campi`, and any other column of
// `altri` is added. Because `campi` is taken by value, the caller's map stays as it was.
CampiAppoggio con(CampiAppoggio campi, const CampiAppoggio& altri) {
  for (const auto& [colonna, valore] : altri) campi[colonna] = valore;
  return campi;
}

std::string record(const std::vector<std::string>& campi) {
  std::string riga = "#";
  // Fields are joined by "#,#" inside an outer pair of '#': {"a", "b"} gives "#a#,#b#", and an
  // empty list gives "##".
  for (std::size_t i = 0; i < campi.size(); ++i) riga += (i ? "#,#" : "") + campi[i];
  return riga + "#";
}

std::string linee(const std::vector<std::string>& elenco) {
  std::string testo;
  // Every line, the last one included, ends in CR LF; an empty list gives an empty string.
  for (const auto& l : elenco) testo += l + "\r\n";
  return testo;
}

std::string bytesBaseDati() {
  const std::filesystem::path percorso = connessione().path();
  // The file is read only while the connection is closed, and the connection is reopened
  // afterwards, so the test goes on with a connection on the same path.
  connessione().close();
  const std::string bytes = readBytes(percorso);
  connessione().open(percorso, PasswordBaseDati);
  return bytes;
}

void rimettiBaseDati(const std::string& bytes) {
  const std::filesystem::path percorso = connessione().path();
  connessione().close();
  writeBytes(percorso, bytes);
  connessione().open(percorso, PasswordBaseDati);
}

std::string golden(const std::string& nome, const std::string& percorsoImport) {
  std::string testo = readBytes(std::filesystem::path(CARTELLA_GOLDEN) / nome);
  const std::string segnaposto = "@FILE@";
  const auto p = testo.find(segnaposto);
  // Only the first "@FILE@" is replaced; a second one in the same golden file stays as written.
  if (p != std::string::npos) testo.replace(p, segnaposto.size(), percorsoImport);
  return testo;
}

void PraticaCoerente() {
  const auto esegui = [](std::string_view sql, const std::vector<Variant>& parametri = {}) {
    connessione().execute(sql, parametri);
  };
  // The directive's chart of accounts, which the dossier download brings: 'e' is the CIF
  // item.
  for (const auto& [voce, sottoVoce] :
       std::vector<std::pair<std::string, int>>{{"b", 5}, {"c", 2}, {"e", 31}, {"e", 5}, {"q", 5}})
    esegui("INSERT INTO SottoVociSpesa (CodVoceSpesa, CodSottoVoceSpesa, Descrizione) VALUES (?1, ?2, 'Voce')",
           {voce, sottoVoce});
  for (const auto& [voce, cif] :
       std::vector<std::pair<std::string, std::string>>{{"b", "N"}, {"c", "N"}, {"e", "S"}, {"q", "N"}})
    esegui("INSERT INTO VociSpesaDirettiva (CodVoceSpesa, CodDocumento, AnnoGestione, CostoIndirettoFunzionamento)"
           " VALUES (?1, '5', '2008', ?2)",
           {voce, cif});
  // The partner of the partner's document and the delegable item of the delegated share.
  esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione)"
         " VALUES (100, 'RSSMRA80A01V501U', 'Partner Uno')");
  esegui("INSERT INTO CorsiVociDelega (IdAttivita, CodVoceSpesa, CodSottoVoceSpesa) VALUES (101, 'b', 5)");
  // Credit notes and their shares are stored positive, as the document editor stores
  // them: a negative head-office share of a CIF credit note fails its availability check.
  esegui("UPDATE ElencoGiustif SET ImponibileTotEuro = -ImponibileTotEuro, IVATotEuro = -IVATotEuro,"
         " ImportoTotaleEuro = -ImportoTotaleEuro WHERE TipoGiustif = 4");
  // These updates turn every negative share in both tables positive, whichever document it belongs
  // to, not only the shares of credit notes.
  esegui("UPDATE GiustifCorsi SET QuotaParteEuro = -QuotaParteEuro WHERE QuotaParteEuro < 0");
  esegui("UPDATE GiustifSede SET QuotaParteEuro = -QuotaParteEuro WHERE QuotaParteEuro < 0");
  // A CIF document reaches the activities through the CIF pool, never by a share of its
  // own on the CIF item (which would also overdraw it beside its head-office share).
  esegui("DELETE FROM GiustifCorsi WHERE ProgrGiustificativo IN ('000004', '000005')");
  // A head-office share needs a receipted document.
  esegui("UPDATE ElencoGiustif SET DataQuietanza = '2008-10-05' WHERE ProgrGiustificativo = '000005'");
  // The pool's share stays within the pool (100.25 + 80 less the credit note's 50).
  esegui("UPDATE GiustifCorsi SET QuotaParteEuro = 100 WHERE ProgrGiustificativo = '000000'");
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
  // NUM_RIGA is set after the merge, so a NUM_RIGA given in `campi` is overwritten by `riga`.
  predefiniti["NUM_RIGA"] = riga;
  std::string colonne, segnaposti;
  std::vector<Variant> valori;
  // A std::map yields its columns in name order, and each value is numbered as it is pushed: {"A":
  // x, "NUM_RIGA": 3} gives "A, NUM_RIGA" and "?1, ?2", bound to x and 3.
  for (const auto& [colonna, valore] : predefiniti) {
    colonne += (valori.empty() ? "" : ", ") + colonna;
    valori.push_back(valore);
    segnaposti += (valori.size() == 1 ? "?" : ", ?") + std::to_string(valori.size());
  }
  // The table and column names are written into the SQL text; only the values are bound as
  // parameters.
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
  // The share count is appended as one extra row after the documents, so a comparison of the
  // result before and after a check sees a change in either the documents or the number of shares.
  for (auto& riga : righe("SELECT count(*) FROM GiustifCorsi")) r.push_back(riga);
  return r;
}

}  // namespace vordan::testing
