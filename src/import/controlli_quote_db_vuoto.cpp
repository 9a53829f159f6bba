#include "import/controlli_quote_db_vuoto.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/conversioni.h"
#include "core/resoconti.h"
#include "import/ammissione_cif.h"
#include "import/contesto_import.h"
#include "import/controllo_appoggio.h"
#include "import/numero_attivita.h"
#include "import/opzioni_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

constexpr const char* kNomeControlliQuotePF = "Controlla_Dati_In_Appoggio_QQPP_PF";
constexpr const char* kPoolCIF = "000000";

// A lookup that found nothing. The developer sees what was looked for and the share goes
// on without it; otherwise the operation cannot go on.
void nonTrovato(const std::string& ricerca) {
  if (!ModalitaDebug()) throw RuntimeError(3021, "Corso non presente: " + ricerca);
  forms::MsgBox("Corso non presente \r\n" + ricerca, forms::Buttons::OK);
}

// The activity of the share: this installation's operator's, in the file's dossier. Under
// a multi-operator directive the activity number carries the activity's operator in front.
// When the text finds none, the activity whose ProgrAttivita the export writes as the
// file's numbers ("00301" as 301).
std::int64_t cercaAttivita(const ContestoImport& ctx, AttivitaDellaPratica& attivita, const RigaInControllo& riga) {
  const bool multiop = ctx.DirettivaMultiOpFile;
  const std::string progrAttivita =
      multiop ? ComeTesto(riga.field("GrupOpe_Att")) + ComeTesto(riga.field("Operatore_Att")) + "-" +
                    ComeTesto(riga.field("ProgrAttivita"))
              : ComeTesto(riga.field("ProgrAttivita"));
  const Variant id = attivita.cerca(
      riga.field("GrupOpe_VD"), riga.field("Operatore_VD"), riga.field("AnnoInizio"), progrAttivita,
      riga.field("ProgrAccorp"), riga.field("AnnGest"),
      [&riga, multiop] {
        return NumeroDellaQuota(riga.field("GrupOpe_VD"), riga.field("Operatore_VD"), riga.field("GrupOpe_Att"),
                                riga.field("Operatore_Att"), riga.field("ProgrAttivita"), multiop, multiop);
      },
      multiop);
  if (!id.isNull()) return static_cast<std::int64_t>(id.number());
  nonTrovato("Corsi: GrupOpe='" + ComeTesto(riga.field("GrupOpe_VD")) + "' Operatore=" +
             ComeTesto(riga.field("Operatore_VD")) + " AnnoInizio='" + ComeTesto(riga.field("AnnoInizio")) +
             "' ProgrAttivita='" + progrAttivita + "' ProgrAccorp=" + ComeTesto(riga.field("ProgrAccorp")) +
             " AnnGest='" + ComeTesto(riga.field("AnnGest")) + "' NumPratica='" + ctx.NumPraticaFile + "'");
  return 0;
}

// The number of the appended document the file numbered so; the first when several are.
std::optional<std::string> cercaDocumento(db::Connection& connessione, const std::string& progrUT) {
  const Variant numero = connessione.scalar(
      "SELECT ProgrGiustificativo FROM ElencoGiustif WHERE ProgrGiustificativo_UT = ?1 ORDER BY rowid LIMIT 1",
      {Variant(progrUT)});
  if (!numero.isNull()) return ComeTesto(numero);
  nonTrovato("ElencoGiustif: ProgrGiustificativo_UT='" + progrUT + "'");
  return std::nullopt;
}

// The CIF pool shares of activities that admit no CIF. False when the user blocked.
bool rifiutaCIFNonAmmessi(ContestoImport& ctx, db::Connection& connessione) {
  std::vector<std::int64_t> attivita;
  {
    db::Recordset elenco;
    elenco.open(connessione,
                "SELECT DISTINCT IDAttivita FROM GiustifCorsi_PROVVI WHERE ProgrGiustificativo_UT = '000000'"
                " AND ERRORE IS NULL AND IDAttivita IS NOT NULL");
    for (; !elenco.eof(); elenco.moveNext())
      attivita.push_back(static_cast<std::int64_t>(elenco.field("IDAttivita").number()));
  }
  for (const std::int64_t id : attivita) {
    std::string messaggio;
    if (!Ctrl_CIF_Ammessi(connessione, static_cast<std::int32_t>(id), messaggio)) continue;
    if (ctx.gFermaSuErrore) {
      ctx.gMessaggioImport = "Per l'attività " + std::to_string(id) + " si è verificato il \r\nseguente errore:\r\n\r\n" +
                             messaggio + "\r\n\r\n";
      ctx.gChiamanteSelCorsoQP = ModoMessaggiErrore;
      if (ctx.MostraOpzioniImport) ctx.MostraOpzioniImport(ctx);
      if (ctx.gMessaggioImport == BloccaImport) return false;
    }
    // A share a loader refused keeps its own reason.
    connessione.execute(
        "UPDATE GiustifCorsi_PROVVI SET ERRORE = ?1 WHERE ProgrGiustificativo_UT = '000000'"
        " AND IDAttivita = ?2 AND ERRORE IS NULL",
        {Variant(messaggio), Variant(id)});
  }
  return true;
}

}  // namespace

bool Controlla_Dati_In_Appoggio_QQPP_PF(ContestoImport& ctx, db::Connection& connessione) {
  // The dossier's activities, made at the first share (a failure is the walk's).
  std::optional<AttivitaDellaPratica> attivita;
  const auto collega = [&](RigaInControllo& riga) -> std::optional<Scarto> {
    if (!attivita) attivita.emplace(connessione, ctx.NumPraticaFile);
    const std::string progrUT = ComeTesto(riga.field("ProgrGiustificativo_UT"));
    const std::int64_t id = cercaAttivita(ctx, *attivita, riga);
    riga.setField("IDAttivita", Variant(id));
    if (progrUT == kPoolCIF) {
      riga.setField("ProgrGiustificativo_VD", Variant(std::string(kPoolCIF)));
    } else if (const std::optional<std::string> numero = cercaDocumento(connessione, progrUT)) {
      riga.setField("ProgrGiustificativo_VD", Variant(*numero));
    }
    riga.update();
    return std::nullopt;
  };
  OpzioniControllo opzioni;
  opzioni.nome = kNomeControlliQuotePF;
  if (!ControllaRigheAppoggio(ctx, connessione, "GiustifCorsi_PROVVI", collega, opzioni)) return false;
  try {
    return rifiutaCIFNonAmmessi(ctx, connessione);
  } catch (...) {
    SegnalaErroreControllo(ctx, kNomeControlliQuotePF);
    return false;
  }
}

}  // namespace vordan::import
