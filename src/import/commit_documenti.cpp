#include "import/commit_documenti.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/conversioni.h"
#include "import/contesto_import.h"
#include "import/copia_documento.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "platform/text/variant.h"

namespace vordan::import {

namespace {

constexpr const char* kPasso = "Carica_Dati_su_Definitivo_Giustificativi";
constexpr const char* kPassoPF = "Carica_Dati_su_Definitivo_Giustificativi_PF";

std::int64_t ContestoImport::*contatore(const std::string& flagCIF) {
  if (flagCIF == "N") return &ContestoImport::NumGiustAcquisiti;
  if (flagCIF == "S") return &ContestoImport::NumGiustCIFAcquisiti;
  return nullptr;
}

// The condition on the stored documents a staged row matches, its values bound.
class Ricerca {
 public:
  std::string sql = "TipoGiustif=?1";
  std::vector<Variant> parametri;

  void uguale(const char* colonna, const Variant& valore) {
    parametri.push_back(valore);
    sql += std::string(" AND ") + colonna + "=?" + std::to_string(parametri.size());
  }
  // A missing staged date matches a stored document without one, rather than nothing.
  void data(const Variant& valore) {
    if (valore.isNull())
      sql += " AND Data IS NULL";
    else
      uguale("Data", valore);
  }
  void codFiscVuoto() { sql += " AND (Riferimento_CodFisc IS NULL OR Riferimento_CodFisc='')"; }
};

// The logical key of a document by its type: an invoice by number, date and supplier; a
// payslip by date and supplier, by supplier alone without a date, by its reference without
// a supplier; any other document by description with its reference and date, or its date
// and supplier, the file's number joining the reference when `progressivoUT`.
Ricerca ricercaDocumento(const db::Recordset& p, bool progressivoUT) {
  const int tipo = static_cast<int>(ConvertiInNumero(p.field("TipoGiustif")));
  Ricerca r;
  r.parametri.push_back(static_cast<std::int64_t>(tipo));
  const Variant data = p.field("Data");
  const Variant codFisc = p.field("Riferimento_CodFisc");
  const std::string riferimento = ComeTesto(p.field("Riferimento"));
  switch (tipo) {
    case 1:
      r.uguale("NumFattura", p.field("NumFattura"));
      r.data(data);
      r.uguale("Riferimento_CodFisc", codFisc);
      break;
    case 2:
      if (codFisc.isNull()) {
        r.uguale("Riferimento", riferimento);
      } else {
        if (!data.isNull()) r.data(data);
        r.uguale("Riferimento_CodFisc", codFisc);
      }
      break;
    case 3: {
      r.uguale("Descrizione", ComeTesto(p.field("Descrizione")));
      const std::string suffisso = progressivoUT ? "-" + ComeTesto(p.field("ProgrGiustificativo_UT")) : "";
      if (!riferimento.empty()) {
        r.data(data);
        r.uguale("Riferimento", riferimento + suffisso);
        break;
      }
      if (!data.isNull()) r.data(data);
      if (ComeTesto(codFisc).empty())
        r.codFiscVuoto();
      else
        r.uguale("Riferimento_CodFisc", codFisc);
      if (progressivoUT) r.uguale("Riferimento", suffisso);
      break;
    }
    default:
      // The loader lets no other type through.
      raise(errors::InvalidProcedureCall);
  }
  return r;
}

// A new document under the next number; past 999999 there is none, and the staged row is
// refused on its own (the other rows still go in). True when the document was written.
// `nuovi`: the walk's recordset of new documents (see ApriPerNuovi). `documenti`, when the
// commit matches rows, gets the new document.
bool nuovoDocumento(db::Connection& c, db::Recordset& nuovi, NumeratoreImport& numeri, db::Recordset& appoggio,
                    const std::string& flagCIF, bool progressivoUT, const DocumentiPerChiave* documenti) {
  const std::optional<std::string> numero = numeri.assegna(appoggio);
  if (!numero) {
    RifiutaRigaAppoggio(appoggio, MsgNumerazioneEsaurita);
    return false;
  }
  const double totale = TotaleDocumentoInAppoggio(appoggio);
  db::Recordset& definitivo = ApriPerNuovi(c, nuovi);
  definitivo.addNew();
  AggiornaDatiGiust(appoggio, definitivo, *numero, totale, totale, flagCIF, progressivoUT);
  if (documenti) documenti->aggiungi(c.lastInsertRowId());
  return true;
}

}  // namespace

void Carica_Dati_su_Definitivo_Giustificativi(ContestoImport& ctx, db::Connection& connessione,
                                              const std::string& flagCIF) {
  // Made at the first staged document: a step with none (the CIF documents of most files)
  // does not read the whole table for a copy it would never look in.
  std::optional<DocumentiPerChiave> documenti;
  db::Recordset nuovi;
  const auto copia = [&](db::Recordset& appoggio, NumeratoreImport& numeri) {
    if (!documenti) documenti.emplace(connessione, "ElencoGiustif_PROVVI");
    const double totale = TotaleDocumentoInAppoggio(appoggio);
    const Ricerca ricerca = ricercaDocumento(appoggio, ctx.ProgressivoUT);
    const std::optional<std::int64_t> trovato = documenti->primo(ricerca.sql, ricerca.parametri);
    if (!trovato) return nuovoDocumento(connessione, nuovi, numeri, appoggio, flagCIF, ctx.ProgressivoUT, &*documenti);
    db::Recordset definitivo;
    ApriDocumento(connessione, definitivo, *trovato);
    const auto rimanente = RimanenteSeSovrascritto(ctx, connessione, appoggio, definitivo, totale);
    if (rimanente) {
      AggiornaDatiGiust(appoggio, definitivo, appoggio.field("ProgrGiustificativo_VD"), totale, *rimanente, flagCIF,
                        ctx.ProgressivoUT);
      documenti->rinfresca(*trovato);
    }
    return rimanente.has_value();
  };
  CommitAppoggio(ctx, connessione, "ElencoGiustif_PROVVI", kPasso, contatore(flagCIF), copia);
}

void Carica_Dati_su_Definitivo_Giustificativi_PF(ContestoImport& ctx, db::Connection& connessione,
                                                 const std::string& flagCIF) {
  db::Recordset nuovi;
  CommitAppoggio(ctx, connessione, "ElencoGiustif_PROVVI", kPassoPF, contatore(flagCIF),
                 [&](db::Recordset& appoggio, NumeratoreImport& numeri) {
                   return nuovoDocumento(connessione, nuovi, numeri, appoggio, flagCIF, ctx.ProgressivoUT, nullptr);
                 });
}

}  // namespace vordan::import
