#include "import/controlli_giustificativo.h"

#include "core/conversioni.h"
#include "import/numero_attivita.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/convert.h"

namespace vordan::import {

namespace {

// A cash payment may not exceed this total, in euro.
constexpr double kMassimoContanti = 1032.91;

}  // namespace

double EuroInAppoggio(const Variant& valore) {
  if (valore.isNull() || valore.isEmpty()) return 0;
  return valore.number();
}

std::optional<Scarto> ScartoOperatoreEstraneo(db::Connection& connessione, const RigaInControllo& riga,
                                              const std::string& proprio, bool cercaAttivita) {
  const std::string operatore = ComeTesto(riga.field("GrupOpe_UT")) + ComeTesto(riga.field("Operatore_UT"));
  if (operatore == proprio) return std::nullopt;
  if (!cercaAttivita) return Scarto{"GrupOpe_UT", "UT_Vordan: Codice dell'Operatore estraneo."};
  // An activity of that operator, of any dossier: its ProgrAttivita begins with group,
  // code and a hyphen.
  const Variant attivita = connessione.scalar(
      "SELECT count(*) FROM Corsi WHERE substr(ProgrAttivita, 1, length(?1)) = ?1 COLLATE NOCASE", {operatore + "-"});
  if (!attivita.isNull() && attivita.number() > 0) return std::nullopt;
  // Or one whose ProgrAttivita the export writes with that group and code, as the file
  // carries them ("B00012-010" goes out as B, 12).
  if (OperatoreConAttivita(connessione, riga.field("GrupOpe_UT"), riga.field("Operatore_UT"))) return std::nullopt;
  return Scarto{"GrupOpe_UT", "Codice dell'Operatore estraneo."};
}

std::optional<Scarto> ScartoIva(const RigaInControllo& riga) {
  const Variant valore = riga.field("IVATotEuro");
  if (!valore.isNull() && text::Round(EuroInAppoggio(valore), 2) < 0) return Scarto{"IVATotEuro", "IVATotEuro non valorizzato."};
  return std::nullopt;
}

std::optional<Scarto> ScartoPagamento(const RigaInControllo& riga) {
  const Variant codice = riga.field("CodPag");
  if (codice.isNull()) return std::nullopt;
  const double modo = EuroInAppoggio(codice);
  if (modo == 4) {
    const double totale =
        EuroInAppoggio(riga.field("ImponibileTotEuro")) + EuroInAppoggio(riga.field("IVATotEuro")) + EuroInAppoggio(riga.field("AltriOneriEuro"));
    if (text::Round(totale, 2) > kMassimoContanti)
      return Scarto{"ImponibileTotEuro", "L'importo massimo è di 1032.91 euro."};
  } else if (modo == 5) {
    if (ComeTesto(riga.field("AltroPag")).empty()) return Scarto{"AltroPag", "Modalità altern.pagamento non specificata."};
  }
  return std::nullopt;
}

}  // namespace vordan::import
