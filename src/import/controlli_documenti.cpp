#include "import/controlli_documenti.h"

#include <optional>
#include <string>
#include <utility>

#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/controllo_appoggio.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/convert.h"

namespace vordan::import {

namespace {

constexpr const char* kDocumenti = "ElencoGiustif_PROVVI";

// A cash payment may not exceed this total, in euro.
constexpr double kMassimoContanti = 1032.91;

std::string testo(const Variant& valore) { return ConvertiInTesto(valore, "str"); }

// A staged amount in euro, as the loader stored it (a Double). No amount counts as 0, as
// the commit stores it. The comparisons round to the cent (halves to the even cent), so
// that sums of stored doubles compare as the amounts they stand for.
double euro(const Variant& valore) {
  if (valore.isNull() || valore.isEmpty()) return 0;
  return valore.number();
}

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
  return !esiste.isNull() && esiste.number() > 0;
}

bool Controlla_Dati_In_Appoggio_Giust_Part1(ContestoImport& ctx, db::Connection& connessione) {
  const auto controllo = [&](const db::Recordset& riga) -> std::optional<Scarto> {
    if (EsistePartner(connessione, testo(riga.field("PartnerCodFiscale")))) return std::nullopt;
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
  const bool cercaAttivita = ctx.TipoTracciato != "UT_Vordan" || ctx.DirettivaMultiOpFile;
  const auto controllo = [&](const db::Recordset& riga) -> std::optional<Scarto> {
    const std::string operatore = testo(riga.field("GrupOpe_UT")) + testo(riga.field("Operatore_UT"));
    if (operatore == proprio) return std::nullopt;
    if (!cercaAttivita) return Scarto{"GrupOpe_UT", "UT_Vordan: Codice dell'Operatore estraneo."};
    // An activity of that operator, of any dossier: its ProgrAttivita begins with group,
    // code and a hyphen.
    const Variant attivita = connessione.scalar(
        "SELECT count(*) FROM Corsi WHERE substr(ProgrAttivita, 1, length(?1)) = ?1 COLLATE NOCASE",
        {operatore + "-"});
    if (!attivita.isNull() && attivita.number() > 0) return std::nullopt;
    return Scarto{"GrupOpe_UT", "Codice dell'Operatore estraneo."};
  };
  return ControllaRigheAppoggio(ctx, connessione, kDocumenti, controllo,
                                opzioni("Controlla_Dati_In_Appoggio_Giust_Part2"));
}

bool Controlla_Dati_In_Appoggio_Giust_Part3(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr const char* kNome = "Controlla_Dati_In_Appoggio_Giust_Part3";
  const auto iva = [](const db::Recordset& riga) -> std::optional<Scarto> {
    const Variant valore = riga.field("IVATotEuro");
    if (!valore.isNull() && text::Round(euro(valore), 2) < 0)
      return Scarto{"IVATotEuro", "IVATotEuro non valorizzato."};
    return std::nullopt;
  };
  // The first walk shows no progress; the rows it marks are not seen by the second.
  if (!ControllaRigheAppoggio(ctx, connessione, kDocumenti, iva, opzioni(kNome, "", false)))
    return false;

  const auto pagamento = [](const db::Recordset& riga) -> std::optional<Scarto> {
    const Variant codice = riga.field("CodPag");
    if (codice.isNull()) return std::nullopt;
    const double modo = euro(codice);
    if (modo == 4) {
      const double totale =
          euro(riga.field("ImponibileTotEuro")) + euro(riga.field("IVATotEuro")) + euro(riga.field("AltriOneriEuro"));
      if (text::Round(totale, 2) > kMassimoContanti)
        return Scarto{"ImponibileTotEuro", "L'importo massimo è di 1032.91 euro."};
    } else if (modo == 5) {
      if (testo(riga.field("AltroPag")).empty())
        return Scarto{"AltroPag", "Modalità altern.pagamento non specificata."};
    }
    return std::nullopt;
  };
  return ControllaRigheAppoggio(ctx, connessione, kDocumenti, pagamento, opzioni(kNome));
}

}  // namespace vordan::import
