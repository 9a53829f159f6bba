/*
 * Runs the three checks of the staged documents through ControllaRigheAppoggio. Each check gives a
 * row test that answers a Scarto (the field and the text) to refuse the row, or nothing to let it
 * pass. The answer of each function is the answer of its walk. Part1 looks the partner's tax code
 * up in CorsiPartner, Part2 compares the row's operator with this installation's, and Part3 chains
 * a VAT walk and a payment walk, stopping after the first one if it answers false.
 */
#include "import/controlli_documenti.h"

#include <optional>
#include <string>
#include <utility>

#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controlli_giustificativo.h"
#include "import/controllo_appoggio.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace vordan::import {

namespace {

constexpr const char* kDocumenti = "ElencoGiustif_PROVVI";

// Builds the options of one walk: the name shown as the progress step, an optional row condition
// (empty by default), and whether progress is shown.
OpzioniControllo opzioni(std::string nome, std::string condizione = "", bool progresso = true) {
  OpzioniControllo o;
  o.nome = std::move(nome);
  o.condizione = std::move(condizione);
  o.progresso = progresso;
  return o;
}

}  // namespace

bool EsistePartner(db::Connection& connessione, const std::string& codiceFiscale) {
  const Variant esiste =
      connessione.scalar("SELECT count(*) AS Esiste FROM CorsiPartner WHERE CodFiscale = ?1", {codiceFiscale});
  // A Null count is read as no partner.
  return !esiste.isNull() && esiste.number() > 0;
}

bool Controlla_Dati_In_Appoggio_Giust_Part1(ContestoImport& ctx, db::Connection& connessione) {
  const auto controllo = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    // A registered tax code passes; rows with an empty code are never walked, because of the
    // condition given to the walk below.
    if (EsistePartner(connessione, ComeTesto(riga.field("PartnerCodFiscale")))) return std::nullopt;
    if (ctx.TipoTracciato == "UT_Vordan") {
      MsgDebug("UT_Vordan: Da fare");
      MsgDebug("Il controllo effettuato nel caso 'else' probabilmente vale per entrambe le tipologie di "
               "importazione");
    }
    return Scarto{"GrupOpe_UT", "Codice del Partner non presente."};
  };
  return ControllaRigheAppoggio(ctx, connessione, kDocumenti, controllo,
                                opzioni("Controlla_Dati_In_Appoggio_Giust_Part1", "PartnerCodFiscale<>''"));
}

bool Controlla_Dati_In_Appoggio_Giust_Part2(ContestoImport& ctx, db::Connection& connessione) {
  const std::string proprio = stato().gGrupOpe + stato().gOperatore;
  // The activity lookup is off only for the reduced layout of a single-operator directive.
  const bool cercaAttivita = ctx.TipoTracciato != "UT_Vordan" || ctx.DirettivaMultiOpFile;
  const auto controllo = [&](const RigaInControllo& riga) {
    return ScartoOperatoreEstraneo(connessione, riga, proprio, cercaAttivita);
  };
  return ControllaRigheAppoggio(ctx, connessione, kDocumenti, controllo,
                                opzioni("Controlla_Dati_In_Appoggio_Giust_Part2"));
}

bool Controlla_Dati_In_Appoggio_Giust_Part3(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr const char* kNome = "Controlla_Dati_In_Appoggio_Giust_Part3";
  // The first walk shows no progress; the rows it marks are not seen by the second.
  if (!ControllaRigheAppoggio(ctx, connessione, kDocumenti, ScartoIva, opzioni(kNome, "", false)))
    return false;
  return ControllaRigheAppoggio(ctx, connessione, kDocumenti, ScartoPagamento, opzioni(kNome));
}

}  // namespace vordan::import
