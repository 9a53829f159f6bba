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
std::vector<QuotaSede> LeggiImportabiliSede(db::Connection& c) {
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

// The statements that write the staged shares into GiustifSede, prepared once per walk.
struct ScritturaSede {
  explicit ScritturaSede(db::Connection& c)
      : aggiungi(c.prepare("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
                           " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")),
        sovrascrivi(c.prepare("UPDATE GiustifSede SET GrupOpe = ?1, Operatore = ?2, ProgrGiustificativo = ?3,"
                              " CodVoceSpesa = ?4, CodSottoVoceSpesa = ?5, QuotaParteEuro = ?6, AnnualitaCif = ?7"
                              " WHERE rowid = ?8")),
        rifiuta(c.prepare("UPDATE GiustifSede_PROVVI SET ERRORE = ?1, IMPORTABILE = ?2 WHERE NUM_RIGA = ?3")),
        connessione(c) {}
  db::Statement aggiungi, sovrascrivi, rifiuta;
  db::Connection& connessione;
};

// The checked walks' look-ups, in indexed copies made once: the tables' keys lead with the
// group and operator, which the look-ups leave open, so each row would read them whole. The
// copies of the shares, and of the documents for records G, hold the staged documents' range
// of numbers only; records H also look up the invoices and their credit notes, anywhere. The
// walk hands every head-office share it writes back to its copy.
struct RicercheSede {
  RicercheSede(db::Connection& c, Tipo tipo, const std::vector<Variant>& numeri)
      : documenti(c, "DocumentiSedePerNumero", "ElencoGiustif",
                  {"ProgrGiustificativo", "ImportoTotaleEuro", "GrupOpe", "Operatore", "NumFattura", "Data",
                   "Riferimento_CodFisc", "NumFatturaAcc", "DataFatturaAcc", "CodFiscFatturaAcc"},
                  1, tipo == Tipo::G ? TraNumeriInAppoggio : "",
                  tipo == Tipo::G ? numeri : std::vector<Variant>{}),
        quote(c, "QuoteCorsiPerNumero", "GiustifCorsi", {"ProgrGiustificativo", "QuotaParteEuro"}, 1,
              TraNumeriInAppoggio, numeri),
        sede(c, "QuoteSedePerChiave", "GiustifSede",
             {"ProgrGiustificativo", "CodVoceSpesa", "CodSottoVoceSpesa", "AnnualitaCif", "Contatore",
              "QuotaParteEuro"},
             4, TraNumeriInAppoggio, numeri),
        letture(c, {documenti.nome(), quote.nome(), sede.nome()}),
        // The first definitive share on the staged key (a credit note's whatever its CIF year).
        cerca(c.prepare("SELECT r, QuotaParteEuro FROM " + sede.nome() +
                        " WHERE ProgrGiustificativo = ?1 AND CodVoceSpesa = ?2 AND CodSottoVoceSpesa = ?3" +
                        (tipo == Tipo::G ? " AND AnnualitaCif = ?4" : "") + " ORDER BY Contatore LIMIT 1")) {
    if (tipo == Tipo::H) {
      documenti.indicizza("fattura", {"Riferimento_CodFisc", "Data", "NumFattura"});
      documenti.indicizza("nota", {"CodFiscFatturaAcc", "DataFatturaAcc", "NumFatturaAcc"});
    }
  }
  CopiaIndicizzata documenti, quote, sede;
  LettureImporti letture;
  db::Statement cerca;
};

std::optional<QuotaTrovata> CercaQuota(RicercheSede& r, const QuotaSede& q, Tipo tipo) {
  std::vector<Variant> parametri = {q.ProgrGiustificativo_VD, q.CodVoceSpesa, q.CodSottoVoceSpesa};
  if (tipo == Tipo::G) parametri.push_back(q.AnnualitaCif);
  r.cerca.reset();
  r.cerca.bindAll(parametri);
  if (!r.cerca.step()) return std::nullopt;
  const QuotaTrovata trovata{r.cerca.column(0).asInteger(), importo(r.cerca.column(1))};
  r.cerca.reset();
  return trovata;
}

void SegnaRifiutata(ScritturaSede& w, const QuotaSede& q, const std::string& errore) {
  w.rifiuta.execute({errore, false, q.NUM_RIGA});
}

// Writes the staged share into GiustifSede: over the row `sopra`, or as a new row. The row
// written.
std::int64_t AggiornaDatiQQPPcifSEDE(ContestoImport& ctx, ScritturaSede& w, const QuotaSede& q, Tipo tipo,
                                     std::optional<std::int64_t> sopra) {
  ++(tipo == Tipo::G ? ctx.NumCIFSedeAcquisiti : ctx.NumCIFSedeNegAcquisiti);
  std::vector<Variant> valori = {q.GrupOpe_VD,        q.Operatore_VD,   q.ProgrGiustificativo_VD, q.CodVoceSpesa,
                                 q.CodSottoVoceSpesa, q.QuotaParteEuro, q.AnnualitaCif};
  if (sopra) {
    valori.emplace_back(*sopra);
    w.sovrascrivi.execute(valori);
    return *sopra;
  }
  w.aggiungi.execute(valori);
  return w.connessione.lastInsertRowId();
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

std::optional<Rifiuto> Controlla(ContestoImport& ctx, LettureImporti& letture, const QuotaSede& q, Tipo tipo,
                                 double esistente) {
  const double nuovo = importo(q.QuotaParteEuro);
  const std::string progr = ConvertiInTesto(q.ProgrGiustificativo_VD, "str");
  // The room left on the document once the existing share is replaced by the new one.
  const long long margine =
      Centesimi(letture.disponibilitaCIF(progr)) + Centesimi(esistente) - Centesimi(nuovo);
  if (tipo == Tipo::G) {
    if (margine < 0) return Rifiuto{"Importo > disponibilità", "Importo QP maggiore disponibilità"};
    if (Centesimi(nuovo) == 0) return Rifiuto{"Importo pari a zero", "Importo pari a zero"};
    return std::nullopt;
  }
  if (margine < 0) return Rifiuto{"Importo QP maggiore disponibilità", "Importo QP maggiore disponibilità"};
  const QuotaSedeNotaAccredito nota{progr, ConvertiInTesto(q.CodVoceSpesa, "str"),
                                    static_cast<int>(importo(q.CodSottoVoceSpesa)), nuovo};
  if (!letture.verificaNotaAccredito(ctx, nota, esistente))
    return Rifiuto{ctx.gMessaggioImport, "Importo QP maggiore disponibilità"};
  return std::nullopt;
}

void CommitQuoteSede(ContestoImport& ctx, db::Connection& c, Tipo tipo) {
  std::int64_t& acquisiti = tipo == Tipo::G ? ctx.NumCIFSedeAcquisiti : ctx.NumCIFSedeNegAcquisiti;
  const std::int64_t acquisitiPrima = acquisiti;
  const double operazioniPrima = ctx.NumOperazione;
  try {
    db::Transaction transazione(c);
    const std::vector<QuotaSede> righe = LeggiImportabiliSede(c);
    // Nothing to write: the copies would be made for no look-up (those of records H hold
    // every document).
    if (righe.empty()) {
      acquisiti = 0;
      transazione.commit();
      return;
    }
    RicercheSede ricerche(c, tipo, NumeriInAppoggio(c, "GiustifSede_PROVVI"));
    ScritturaSede scrittura(c);
    acquisiti = 0;
    for (const QuotaSede& q : righe) {
      const std::optional<QuotaTrovata> trovata = CercaQuota(ricerche, q, tipo);
      if (const auto rifiuto = Controlla(ctx, ricerche.letture, q, tipo, trovata ? trovata->importo : 0)) {
        SegnaRifiutata(scrittura, q, rifiuto->errore);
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
        ricerche.sede.aggiungi(AggiornaDatiQQPPcifSEDE(ctx, scrittura, q, tipo, std::nullopt));
      } else {
        switch (DecidiSovrascrittura(ctx, ModoSovrascritturaQQPPcifSEDE, ChiaveQuota(q))) {
          case EsitoSovrascrittura::Sovrascrivi:
            ricerche.sede.rinfresca(AggiornaDatiQQPPcifSEDE(ctx, scrittura, q, tipo, trovata->riga));
            break;
          case EsitoSovrascrittura::Rifiuta:
            SegnaRifiutata(scrittura, q, MsgSovrascritturaRifiutata);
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
      const std::vector<QuotaSede> righe = LeggiImportabiliSede(connessione);
      ScritturaSede scrittura(connessione);
      ctx.NumCIFSedeAcquisiti = 0;
      for (const QuotaSede& q : righe) {
        riga = q.NUM_RIGA;
        // Every share counts as a record G here, a credit note's too.
        AggiornaDatiQQPPcifSEDE(ctx, scrittura, q, Tipo::G, std::nullopt);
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
      if (!ModalitaDebug() || forms::MsgBox("Resume", forms::Buttons::RetryCancel) != forms::Answer::Retry) {
        // The step stopped on a row: the log names its line of the file, to mend it.
        if (riga.isNumber())
          ScriviRigaFileLog(ctx, testo + PressoRiga(static_cast<std::int64_t>(riga.number()), "G"));
        return false;
      }
    }
  }
}

}  // namespace vordan::import
