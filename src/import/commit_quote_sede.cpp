#include "import/commit_quote_sede.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/copia_documento.h"
#include "import/importi_documento.h"
#include "import/opzioni_import.h"
#include "import/registro_import.h"
#include "import/riga_fallita.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

enum class Tipo { G, H };

struct QuotaSede {
  Variant NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, ProgrGiustificativo_UT, CodVoceSpesa,
      CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif;
};

struct QuotaTrovata {
  std::int64_t riga = 0;
  double importo = 0;
};

// The caption the window shows while either checked commit works.
constexpr const char* PassoCommit = "Carica_Dati_su_Definitivo_Giustificativi";

double importo(const Variant& v) { return v.isNull() || v.isEmpty() ? 0 : v.number(); }

// Amounts are compared in whole cents.
long long Centesimi(double euro) { return std::llround(euro * 100.0); }

// Every staged row without an error becomes importable; the importable ones in file order.
std::vector<QuotaSede> LeggiImportabili(db::Connection& c) {
  SegnaImportabili(c, "GiustifSede_PROVVI");
  db::Statement s = c.prepare(
      "SELECT NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, ProgrGiustificativo_UT,"
      " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif"
      " FROM GiustifSede_PROVVI WHERE IMPORTABILE <> 0 ORDER BY NUM_RIGA");
  std::vector<QuotaSede> righe;
  while (s.step())
    righe.push_back({s.column(0), s.column(1), s.column(2), s.column(3), s.column(4), s.column(5), s.column(6),
                     s.column(7), s.column(8)});
  return righe;
}

// The first definitive share on the staged key (a credit note's whatever its CIF year).
std::optional<QuotaTrovata> CercaQuota(db::Connection& c, const QuotaSede& q, Tipo tipo) {
  std::string sql =
      "SELECT rowid, QuotaParteEuro FROM GiustifSede WHERE ProgrGiustificativo = ?1 AND CodVoceSpesa = ?2"
      " AND CodSottoVoceSpesa = ?3";
  std::vector<Variant> parametri = {q.ProgrGiustificativo_VD, q.CodVoceSpesa, q.CodSottoVoceSpesa};
  if (tipo == Tipo::G) {
    sql += " AND AnnualitaCif = ?4";
    parametri.push_back(q.AnnualitaCif);
  }
  db::Statement s = c.prepare(sql + " ORDER BY Contatore LIMIT 1");
  s.bindAll(parametri);
  if (!s.step()) return std::nullopt;
  return QuotaTrovata{s.column(0).asInteger(), importo(s.column(1))};
}

void SegnaRifiutata(db::Connection& c, const QuotaSede& q, const std::string& errore) {
  c.execute("UPDATE GiustifSede_PROVVI SET ERRORE = ?1, IMPORTABILE = ?2 WHERE NUM_RIGA = ?3",
            {errore, false, q.NUM_RIGA});
}

// Writes the staged share into GiustifSede: over the row `sopra`, or as a new row.
void AggiornaDatiQQPPcifSEDE(ContestoImport& ctx, db::Connection& c, const QuotaSede& q, Tipo tipo,
                             std::optional<std::int64_t> sopra) {
  ++(tipo == Tipo::G ? ctx.NumCIFSedeAcquisiti : ctx.NumCIFSedeNegAcquisiti);
  std::vector<Variant> valori = {q.GrupOpe_VD,        q.Operatore_VD,   q.ProgrGiustificativo_VD, q.CodVoceSpesa,
                                 q.CodSottoVoceSpesa, q.QuotaParteEuro, q.AnnualitaCif};
  if (sopra) {
    valori.emplace_back(*sopra);
    c.execute(
        "UPDATE GiustifSede SET GrupOpe = ?1, Operatore = ?2, ProgrGiustificativo = ?3, CodVoceSpesa = ?4,"
        " CodSottoVoceSpesa = ?5, QuotaParteEuro = ?6, AnnualitaCif = ?7 WHERE rowid = ?8",
        valori);
  } else {
    c.execute(
        "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa, CodSottoVoceSpesa,"
        " QuotaParteEuro, AnnualitaCif) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        valori);
  }
}

std::string ChiaveQuota(const QuotaSede& q) {
  const StatoGlobale& s = stato();
  return s.gGrupOpe + " - " + s.gOperatore + " - " + ConvertiInTesto(q.ProgrGiustificativo_VD, "str") + " - " +
         ConvertiInTesto(q.CodVoceSpesa, "str") + " - " + ConvertiInTesto(q.CodSottoVoceSpesa, "num");
}

struct Rifiuto {
  std::string errore;  // stored on the staged row
  std::string avviso;  // shown at the per-row prompt
};

std::optional<Rifiuto> Controlla(ContestoImport& ctx, db::Connection& c, const QuotaSede& q, Tipo tipo,
                                 double esistente) {
  const double nuovo = importo(q.QuotaParteEuro);
  const std::string progr = ConvertiInTesto(q.ProgrGiustificativo_VD, "str");
  // The room left on the document once the existing share is replaced by the new one.
  const long long margine =
      Centesimi(CalcolaDisponibilitaGiustificativoCIF(c, progr)) + Centesimi(esistente) - Centesimi(nuovo);
  if (tipo == Tipo::G) {
    if (margine < 0) return Rifiuto{"Importo > disponibilità", "Importo QP maggiore disponibilità"};
    if (Centesimi(nuovo) == 0) return Rifiuto{"Importo pari a zero", "Importo pari a zero"};
    return std::nullopt;
  }
  if (margine < 0) return Rifiuto{"Importo QP maggiore disponibilità", "Importo QP maggiore disponibilità"};
  const QuotaSedeNotaAccredito nota{progr, ConvertiInTesto(q.CodVoceSpesa, "str"),
                                    static_cast<int>(importo(q.CodSottoVoceSpesa)), nuovo};
  if (!VerificaQuotaCIFSedeNotaAccredito(ctx, c, nota, esistente))
    return Rifiuto{ctx.gMessaggioImport, "Importo QP maggiore disponibilità"};
  return std::nullopt;
}

void CommitQuoteSede(ContestoImport& ctx, db::Connection& c, Tipo tipo) {
  std::int64_t& acquisiti = tipo == Tipo::G ? ctx.NumCIFSedeAcquisiti : ctx.NumCIFSedeNegAcquisiti;
  const std::int64_t acquisitiPrima = acquisiti;
  const double operazioniPrima = ctx.NumOperazione;
  try {
    db::Transaction transazione(c);
    const std::vector<QuotaSede> righe = LeggiImportabili(c);
    acquisiti = 0;
    for (const QuotaSede& q : righe) {
      const std::optional<QuotaTrovata> trovata = CercaQuota(c, q, tipo);
      if (const auto rifiuto = Controlla(ctx, c, q, tipo, trovata ? trovata->importo : 0)) {
        SegnaRifiutata(c, q, rifiuto->errore);
        if (ctx.gFermaSuErrore) {
          MostraErroreRiga(ctx, ConvertiInTesto(q.NUM_RIGA, "num"), ConvertiInTesto(q.ProgrGiustificativo_UT, "str"),
                           rifiuto->avviso);
          // Blocked: what is done so far stays, the later rows stay staged.
          if (ctx.gMessaggioImport == BloccaImport) {
            transazione.commit();
            return;
          }
        }
      } else if (!trovata) {
        AggiornaDatiQQPPcifSEDE(ctx, c, q, tipo, std::nullopt);
      } else {
        switch (DecidiSovrascrittura(ctx, ModoSovrascritturaQQPPcifSEDE, ChiaveQuota(q))) {
          case EsitoSovrascrittura::Sovrascrivi:
            AggiornaDatiQQPPcifSEDE(ctx, c, q, tipo, trovata->riga);
            break;
          case EsitoSovrascrittura::Rifiuta:
            SegnaRifiutata(c, q, MsgSovrascritturaRifiutata);
            break;
          case EsitoSovrascrittura::NessunaRisposta:
            break;
        }
      }
      AvanzaOperazione(ctx, PassoCommit);
    }
    transazione.commit();
  } catch (...) {
    acquisiti = acquisitiPrima;
    ctx.NumOperazione = operazioniPrima;
    throw;
  }
}

}  // namespace

void Carica_Dati_su_Definitivo_CIFsede(ContestoImport& ctx, db::Connection& connessione) {
  CommitQuoteSede(ctx, connessione, Tipo::G);
}

void Carica_Dati_su_Definitivo_CIFsedeNegativi(ContestoImport& ctx, db::Connection& connessione) {
  CommitQuoteSede(ctx, connessione, Tipo::H);
}

bool Carica_Dati_su_Definitivo_CIFsede_PF(ContestoImport& ctx, db::Connection& connessione) {
  for (;;) {
    const std::int64_t acquisitiPrima = ctx.NumCIFSedeAcquisiti;
    const double operazioniPrima = ctx.NumOperazione;
    Variant riga;  // the line of the share in hand
    try {
      ctx.PassoCorrente = "Carica_Dati_su_Definitivo_CIFsede_PF";
      forms::DoEvents();
      if (ctx.Ridisegna) ctx.Ridisegna(ctx);
      db::Transaction transazione(connessione);
      const std::vector<QuotaSede> righe = LeggiImportabili(connessione);
      ctx.NumCIFSedeAcquisiti = 0;
      for (const QuotaSede& q : righe) {
        riga = q.NUM_RIGA;
        // Every share counts as a record G here, a credit note's too.
        AggiornaDatiQQPPcifSEDE(ctx, connessione, q, Tipo::G, std::nullopt);
        ctx.NumOperazione += 1;
        if (ctx.Ridisegna) ctx.Ridisegna(ctx);
      }
      transazione.commit();
      return true;
    } catch (const RuntimeError& e) {
      ctx.NumCIFSedeAcquisiti = acquisitiPrima;
      ctx.NumOperazione = operazioniPrima;
      const std::string testo = "Si è verificato un errore in Carica_Dati_su_Definitivo_CIFsede_PF: \r\n" +
                                std::to_string(e.number()) + " - " + e.description();
      forms::MsgBox(testo);
      // The developer may run the copy again; Cancel gives it up, so a lasting failure
      // cannot loop.
      if (!ModalitaDebug() || forms::MsgBox("Resume", forms::Buttons::OKCancel) != forms::Answer::OK) {
        // The step stopped on a row: the log names its line of the file, to mend it.
        if (riga.isNumber())
          ScriviRigaFileLog(ctx, testo + PressoRiga(static_cast<std::int64_t>(riga.number()), "G"));
        return false;
      }
    }
  }
}

}  // namespace vordan::import
