/*
 * Runs three row-by-row checks over the staged head-office CIF shares in GiustifSede_PROVVI. Each
 * check is a lambda that returns a refusal or nothing, and ControllaRigheAppoggio walks the
 * unrejected rows with it and marks the rows it refuses. The first check writes the document
 * number it finds into ProgrGiustificativo_VD, and the type check reads the document by that
 * number, so it must run after the first. opzioniSede builds every walk's options, and its key
 * lambda also leaves the prompt's key in ctx.gChiaveGiustifImport.
 */
#include "import/controlli_quote_sede.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/conversioni.h"
#include "import/contesto_import.h"
#include "import/controllo_appoggio.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace vordan::import {

namespace {

constexpr const char* kQuoteSede = "GiustifSede_PROVVI";
constexpr const char* kNomeSede1 = "Controlla_Dati_In_Appoggio_CIFsede1";
// The TipoGiustif value that marks a credit note: a record H needs one, and a record G may not
// have one.
constexpr int kNotaAccreditoSede = 4;

// Found means the query's first value is not null, so only non-null columns should be selected
// here.
bool trova(db::Connection& connessione, const std::string& sql, const std::vector<Variant>& parametri) {
  return !connessione.scalar(sql, parametri).isNull();
}

// The walk of one check: the prompt's key is the share's whole key, and the prompt reads it
// from gChiaveGiustifImport too.
OpzioniControllo opzioniSede(ContestoImport& ctx, std::string nome) {
  OpzioniControllo o;
  o.nome = std::move(nome);
  // The lambda holds ctx by reference, so ctx must outlive the options. Each call also overwrites
  // gChiaveGiustifImport as a side effect.
  o.chiave = [&ctx](const RigaInControllo& riga) {
    ctx.gChiaveGiustifImport = ComeTesto(riga.field("GrupOpe_UT")) + " - " + ComeTesto(riga.field("Operatore_UT")) +
                               " - " + ComeTesto(riga.field("ProgrGiustificativo_UT")) + " - " +
                               ComeTesto(riga.field("CodVoceSpesa")) + " - " + ComeTesto(riga.field("CodSottoVoceSpesa"));
    return ctx.gChiaveGiustifImport;
  };
  return o;
}

}  // namespace

bool Controlla_Dati_In_Appoggio_CIFsede1(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr const char* kDocumento =
      "SELECT ProgrGiustificativo FROM ElencoGiustif"
      " WHERE GrupOpe_UT = ?1 AND Operatore_UT = ?2 AND ProgrGiustificativo_UT = ?3";
  const auto controllo = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    const std::vector<Variant> chiave = {riga.field("GrupOpe_UT"), riga.field("Operatore_UT"),
                                         riga.field("ProgrGiustificativo_UT")};
    // The three lookups narrow the same base query step by step, so a row gets the first reason
    // that fits. For example, a document that exists but has no CIF flag gets "Giustificativo non
    // CIF.".
    const std::string sql(kDocumento);
    if (!trova(connessione, sql, chiave)) return Scarto{"ProgrGiustificativo_UT", "Giustificativo non presente."};
    if (!trova(connessione, sql + " AND CostoIndirettoFunzionamento = 'S'", chiave))
      return Scarto{"ProgrGiustificativo_UT", "Giustificativo non CIF."};
    // With several documents under the same file key, the first paid CIF one gives the
    // number.
    const Variant numero = connessione.scalar(
        sql + " AND CostoIndirettoFunzionamento = 'S' AND DataQuietanza IS NOT NULL ORDER BY rowid", chiave);
    // Reached only when a CIF document exists under the key but none of them has a DataQuietanza.
    if (numero.isNull()) return Scarto{"ProgrGiustificativo_UT", "Giustificativo non quietanzato."};
    // The walk marks only refused rows: the number goes in through its own statement, on
    // the row still unrejected (the line number is unique in the staged file).
    connessione.execute("UPDATE GiustifSede_PROVVI SET ProgrGiustificativo_VD = ?1"
                        " WHERE NUM_RIGA = ?2 AND ERRORE IS NULL",
                        {numero, riga.field("NUM_RIGA")});
    return std::nullopt;
  };
  return ControllaRigheAppoggio(ctx, connessione, kQuoteSede, controllo, opzioniSede(ctx, kNomeSede1));
}

bool Controlla_Dati_In_Appoggio_CIFsede2(ContestoImport& ctx, db::Connection& connessione) {
  const auto controllo = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    const Variant voce = riga.field("CodVoceSpesa");
    // The item is matched against any directive and year, not only the file's own.
    if (!trova(connessione,
               "SELECT CodVoceSpesa FROM VociSpesaDirettiva WHERE CodVoceSpesa = ?1"
               " AND CostoIndirettoFunzionamento = 'S'",
               {voce}))
      return Scarto{"CodVoceSpesa", "Voce di spesa non CIF."};
    if (!trova(connessione,
               "SELECT CodVoceSpesa FROM SottoVociSpesa WHERE CodVoceSpesa = ?1 AND CodSottoVoceSpesa = ?2",
               {voce, riga.field("CodSottoVoceSpesa")}))
      return Scarto{"ProgrGiustificativo_UT", "Sottovoce di spesa non presente."};
    return std::nullopt;
  };
  return ControllaRigheAppoggio(ctx, connessione, kQuoteSede, controllo,
                                opzioniSede(ctx, "Controlla_Dati_In_Appoggio_CIFsede2"));
}

bool Controlla_Dati_In_Appoggio_CIFsedeTipo(ContestoImport& ctx, db::Connection& connessione,
                                            const std::string& tipoRecord) {
  const auto controllo = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    // Any record kind other than G or H passes every row without reading the database.
    if (tipoRecord != "G" && tipoRecord != "H") return std::nullopt;
    db::Recordset documento;
    documento.open(connessione,
                   "SELECT TipoGiustif FROM ElencoGiustif"
                   " WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo = ?3 ORDER BY rowid",
                   {riga.field("GrupOpe_VD"), riga.field("Operatore_VD"), riga.field("ProgrGiustificativo_VD")});
    // Without its document the share cannot be committed against it.
    if (documento.eof()) return Scarto{"ProgrGiustificativo_UT", "Giustificativo non presente."};
    const Variant tipo = documento.field("TipoGiustif");
    // A null type never counts as a credit note. With tipoRecord "G", type 4 gives nota == true,
    // which is refused. With "H", type 4 gives true != false, which passes, and a null type is
    // refused.
    const bool nota = !tipo.isNull() && tipo.number() == kNotaAccreditoSede;
    if (nota == (tipoRecord == "G")) return Scarto{"ProgrGiustificativo_UT", "Tipo giustificativo non coerente."};
    return std::nullopt;
  };
  // It shows the first check's name while it works, as the import window always has.
  return ControllaRigheAppoggio(ctx, connessione, kQuoteSede, controllo, opzioniSede(ctx, kNomeSede1));
}

}  // namespace vordan::import
