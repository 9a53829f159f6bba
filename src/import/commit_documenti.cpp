#include "import/commit_documenti.h"

#include <cstdint>
#include <vector>

#include "core/conversioni.h"
#include "import/contesto_import.h"
#include "import/copia_documento.h"
#include "import/importi_documento.h"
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

// The query of the stored documents a staged row matches, its values bound.
class Ricerca {
 public:
  std::string sql = "SELECT * FROM ElencoGiustif WHERE TipoGiustif=?1";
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

std::string testo(const Variant& v) { return ConvertiInTesto(v, "str"); }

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
  const std::string riferimento = testo(p.field("Riferimento"));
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
      r.uguale("Descrizione", testo(p.field("Descrizione")));
      const std::string suffisso = progressivoUT ? "-" + testo(p.field("ProgrGiustificativo_UT")) : "";
      if (!riferimento.empty()) {
        r.data(data);
        r.uguale("Riferimento", riferimento + suffisso);
        break;
      }
      if (!data.isNull()) r.data(data);
      if (testo(codFisc).empty())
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

std::string chiaveDomanda(const db::Recordset& p) {
  return testo(p.field("GrupOpe_VD")) + " - " + testo(p.field("Operatore_VD")) + " - " +
         testo(p.field("ProgrGiustificativo_VD"));
}

void nuovoDocumento(db::Connection& c, db::Recordset& appoggio, const std::string& flagCIF, bool progressivoUT) {
  appoggio.setField("ProgrGiustificativo_VD", ProssimoNumeroImport(c));
  appoggio.update();
  const double totale = TotaleDocumentoInAppoggio(appoggio);
  db::Recordset definitivo;
  definitivo.open(c, "SELECT * FROM ElencoGiustif WHERE 1=0");
  definitivo.addNew();
  AggiornaDatiGiust(appoggio, definitivo, totale, totale, flagCIF, progressivoUT);
}

void apriAppoggio(db::Connection& c, db::Recordset& appoggio) {
  SegnaImportabili(c, "ElencoGiustif_PROVVI");
  appoggio.open(c, "SELECT * FROM ElencoGiustif_PROVVI WHERE IMPORTABILE ORDER BY NUM_RIGA");
}

}  // namespace

void Carica_Dati_su_Definitivo_Giustificativi(ContestoImport& ctx, db::Connection& connessione,
                                              const std::string& flagCIF) {
  const auto campo = contatore(flagCIF);
  if (campo) ctx.*campo = 0;
  std::int64_t acquisiti = 0;

  db::Transaction transazione(connessione);
  db::Recordset appoggio;
  apriAppoggio(connessione, appoggio);
  for (; !appoggio.eof(); appoggio.moveNext()) {
    const double totale = TotaleDocumentoInAppoggio(appoggio);
    const Ricerca ricerca = ricercaDocumento(appoggio, ctx.ProgressivoUT);
    db::Recordset definitivo;
    definitivo.open(connessione, ricerca.sql, ricerca.parametri);
    if (definitivo.eof()) {
      ++acquisiti;
      nuovoDocumento(connessione, appoggio, flagCIF, ctx.ProgressivoUT);
    } else {
      const std::string numero = testo(definitivo.field("ProgrGiustificativo"));
      appoggio.setField("ProgrGiustificativo_VD", numero);
      appoggio.update();
      switch (DecidiSovrascritturaGiust(ctx, chiaveDomanda(appoggio))) {
        case EsitoSovrascrittura::Sovrascrivi: {
          ++acquisiti;
          const double rimanente =
              CalcolaImportoRimanenteEuro(connessione, numero, testo(appoggio.field("GrupOpe_VD")),
                                          static_cast<long>(ConvertiInNumero(appoggio.field("Operatore_VD"))), totale);
          AggiornaDatiGiust(appoggio, definitivo, totale, rimanente, flagCIF, ctx.ProgressivoUT);
          break;
        }
        case EsitoSovrascrittura::Rifiuta:
          appoggio.setField("ERRORE", std::string(MsgSovrascritturaRifiutata));
          appoggio.setField("IMPORTABILE", false);
          appoggio.update();
          break;
        case EsitoSovrascrittura::NessunaRisposta:
          break;
      }
    }
    AvanzaOperazione(ctx, kPasso);
  }
  transazione.commit();
  if (campo) ctx.*campo = acquisiti;
}

void Carica_Dati_su_Definitivo_Giustificativi_PF(ContestoImport& ctx, db::Connection& connessione,
                                                 const std::string& flagCIF) {
  const auto campo = contatore(flagCIF);
  if (campo) ctx.*campo = 0;
  std::int64_t acquisiti = 0;

  db::Transaction transazione(connessione);
  db::Recordset appoggio;
  apriAppoggio(connessione, appoggio);
  for (; !appoggio.eof(); appoggio.moveNext()) {
    ++acquisiti;
    nuovoDocumento(connessione, appoggio, flagCIF, ctx.ProgressivoUT);
    AvanzaOperazione(ctx, kPassoPF);
  }
  transazione.commit();
  if (campo) ctx.*campo = acquisiti;
}

}  // namespace vordan::import
