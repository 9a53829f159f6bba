#include "import/commit_quote.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "core/totali_giustificativi.h"
#include "import/contesto_import.h"
#include "import/copia_documento.h"
#include "import/copia_indicizzata.h"
#include "import/opzioni_import.h"
#include "import/registro_import.h"
#include "import/riga_fallita.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

// The staged shares into GiustifCorsi, as they are (the condition is the caller's).
constexpr const char* CopiaQuote =
    "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
    " CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata)"
    " SELECT GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa,"
    " QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata FROM GiustifCorsi_PROVVI";

struct QuotaCorso {
  Variant NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa,
      QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata;
};

std::vector<QuotaCorso> LeggiImportabili(db::Connection& c) {
  SegnaImportabili(c, "GiustifCorsi_PROVVI");
  // The CIF pool's shares and the flat-rate ones are not this walk's.
  db::Statement s = c.prepare(
      "SELECT NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa,"
      " CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata FROM GiustifCorsi_PROVVI"
      " WHERE ProgrGiustificativo_VD <> ?1 AND AnnualitaCif <> ?2 AND IMPORTABILE <> 0 ORDER BY NUM_RIGA");
  s.bindAll({"000000", "0000"});
  std::vector<QuotaCorso> righe;
  while (s.step())
    righe.push_back({s.column(0), s.column(1), s.column(2), s.column(3), s.column(4), s.column(5), s.column(6),
                     s.column(7), s.column(8), s.column(9), s.column(10)});
  return righe;
}

// The stored cost shares and head-office shares as the walk looks them up, in indexed
// copies: the tables' keys lead with the group and operator, which the look-ups leave
// open, so each row would read them whole. The walk writes no head-office share; every
// cost share it writes goes back into its copy.
struct Ricerche {
  explicit Ricerche(db::Connection& c)
      : quote(c, "QuotePerChiave", "GiustifCorsi",
              {"ProgrGiustificativo", "IdAttivita", "CodVoceSpesa", "CodSottoVoceSpesa", "AnnualitaCif",
               "CodGiustificativo"},
              5),
        sede(c, "QuoteSedePerDocumento", "GiustifSede", {"ProgrGiustificativo", "QuotaParteEuro"}, 1),
        cerca(c.prepare("SELECT r FROM " + quote.nome() +
                        " WHERE ProgrGiustificativo = ?1 AND IdAttivita = ?2 AND CodVoceSpesa = ?3"
                        " AND CodSottoVoceSpesa = ?4 AND AnnualitaCif = ?5 ORDER BY CodGiustificativo LIMIT 1")) {}
  CopiaIndicizzata quote, sede;
  db::Statement cerca;
};

std::optional<std::int64_t> CercaQuota(Ricerche& r, const QuotaCorso& q) {
  r.cerca.reset();
  r.cerca.bindAll({q.ProgrGiustificativo_VD, q.IDAttivita, q.CodVoceSpesa, q.CodSottoVoceSpesa, q.AnnualitaCif});
  if (!r.cerca.step()) return std::nullopt;
  const std::int64_t riga = r.cerca.column(0).asInteger();
  r.cerca.reset();
  return riga;
}

void AggiornaImportoParziale(db::Connection& connessione, const std::string& ProgrGiustificativo,
                             const std::string& quoteSede);

// Writes the staged share (over the row `sopra`, or as a new row), then its document's
// remaining amount.
void AggiornaDatiQQPP(db::Connection& c, Ricerche& r, const QuotaCorso& q, std::optional<std::int64_t> sopra) {
  std::vector<Variant> valori = {q.GrupOpe_VD,        q.Operatore_VD,   q.ProgrGiustificativo_VD,
                                 q.IDAttivita,        q.CodVoceSpesa,   q.CodSottoVoceSpesa,
                                 q.QuotaParteEuro,    q.QuotaParte,     q.AnnualitaCif,
                                 q.QPdelegata};
  if (sopra) {
    valori.emplace_back(*sopra);
    c.execute(
        "UPDATE GiustifCorsi SET GrupOpe = ?1, Operatore = ?2, ProgrGiustificativo = ?3, IdAttivita = ?4,"
        " CodVoceSpesa = ?5, CodSottoVoceSpesa = ?6, QuotaParteEuro = ?7, QuotaParte = ?8, AnnualitaCif = ?9,"
        " QPdelegata = ?10 WHERE rowid = ?11",
        valori);
    r.quote.rinfresca(*sopra);
  } else {
    c.execute(
        "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
        " CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        valori);
    r.quote.rinfresca(c.lastInsertRowId());
  }
  AggiornaImportoParziale(c, ConvertiInTesto(q.ProgrGiustificativo_VD, "str"), r.sede.nome());
}

std::string ChiaveQuota(const QuotaCorso& q) {
  const StatoGlobale& s = stato();
  return s.gGrupOpe + " - " + s.gOperatore + " - " + ConvertiInTesto(q.ProgrGiustificativo_VD, "str") + " - " +
         ConvertiInTesto(q.IDAttivita, "num") + " - " + ConvertiInTesto(q.CodVoceSpesa, "str") + " - " +
         ConvertiInTesto(q.CodSottoVoceSpesa, "num");
}

// `quoteSede`: the table (or its copy) the head-office shares are summed from.
void AggiornaImportoParziale(db::Connection& connessione, const std::string& ProgrGiustificativo,
                             const std::string& quoteSede) {
  const StatoGlobale& s = stato();
  const double quote = CalcolaTotaleQuoteParte(ProgrGiustificativo);
  db::Statement documento = connessione.prepare(
      "SELECT ImponibileTotEuro + IVATotEuro + AltriOneriEuro FROM ElencoGiustif"
      " WHERE ProgrGiustificativo = ?1 AND GrupOpe = ?2 AND Operatore = ?3");
  documento.bindAll({ProgrGiustificativo, s.gGrupOpe, s.gOperatore});
  if (!documento.step()) throw db::makeError(db::errors::NoCurrentRecord);
  const Variant somma = documento.column(0);
  if (somma.isNull()) raise(errors::InvalidUseOfNull);
  const double totale = somma.number() < 0.01 ? 0 : somma.number();
  const Variant sede = connessione.scalar(
      "SELECT SUM(QuotaParteEuro) FROM " + quoteSede + " WHERE ProgrGiustificativo = ?1", {ProgrGiustificativo});
  const double rimanente = totale - ((sede.isNull() ? 0 : sede.number()) + quote);
  connessione.execute(
      "UPDATE ElencoGiustif SET ImportoParzialeEuro = ?1, ImportoParziale = ?2"
      " WHERE ProgrGiustificativo = ?3 AND GrupOpe = ?4 AND Operatore = ?5",
      {text::Round(rimanente, 2), text::Round(rimanente * LirePerEuro, 0), ProgrGiustificativo, s.gGrupOpe,
       s.gOperatore});
}

}  // namespace

void AggiornaImportoParziale(db::Connection& connessione, const std::string& ProgrGiustificativo) {
  AggiornaImportoParziale(connessione, ProgrGiustificativo, "GiustifSede");
}

void Carica_Dati_su_Definitivo_QQPP(ContestoImport& ctx, db::Connection& connessione) {
  const std::int64_t acquisitiPrima = ctx.NumQQPPAcquisiti;
  const double operazioniPrima = ctx.NumOperazione;
  try {
    db::Transaction transazione(connessione);
    const std::vector<QuotaCorso> righe = LeggiImportabili(connessione);
    Ricerche ricerche(connessione);
    ctx.NumQQPPAcquisiti = 0;
    for (const QuotaCorso& q : righe) {
      const std::optional<std::int64_t> trovata = CercaQuota(ricerche, q);
      if (!trovata) {
        ++ctx.NumQQPPAcquisiti;
        AggiornaDatiQQPP(connessione, ricerche, q, std::nullopt);
      } else {
        switch (DecidiSovrascrittura(ctx, ModoSovrascritturaQQPP, ChiaveQuota(q))) {
          case EsitoSovrascrittura::Sovrascrivi:
            ++ctx.NumQQPPAcquisiti;
            AggiornaDatiQQPP(connessione, ricerche, q, trovata);
            break;
          case EsitoSovrascrittura::Rifiuta:
            connessione.execute("UPDATE GiustifCorsi_PROVVI SET ERRORE = ?1, IMPORTABILE = ?2 WHERE NUM_RIGA = ?3",
                                {MsgSovrascritturaRifiutata, false, q.NUM_RIGA});
            break;
          case EsitoSovrascrittura::NessunaRisposta:
            break;
        }
      }
      AvanzaOperazione(ctx, "Carica_Dati_su_Definitivo_QQPP");
    }
    transazione.commit();
  } catch (...) {
    ctx.NumQQPPAcquisiti = acquisitiPrima;
    ctx.NumOperazione = operazioniPrima;
    throw;
  }
}

bool Carica_Dati_su_Definitivo_QQPP_sql_PF(ContestoImport& ctx, db::Connection& connessione) {
  for (;;) {
    const std::int64_t acquisitiPrima = ctx.NumQQPPAcquisiti;
    try {
      db::Transaction transazione(connessione);
      SegnaImportabili(connessione, "GiustifCorsi_PROVVI");
      // The empty lines of the file ("Riga vuota.") are staged too: they are no shares.
      const long long copiate = connessione.execute(std::string(CopiaQuote) + " WHERE ERRORE IS NULL", {});
      ctx.NumQQPPAcquisiti = 0;
      ctx.PassoCorrente = "Carica_Dati_su_Definitivo_QQPP_sql_PF";
      if (ctx.Ridisegna) ctx.Ridisegna(ctx);
      transazione.commit();
      ctx.NumQQPPAcquisiti = copiate;
      return true;
    } catch (const RuntimeError& e) {
      ctx.NumQQPPAcquisiti = acquisitiPrima;
      // The developer may run the copy again; Cancel gives it up, so a lasting failure
      // cannot loop.
      if (ModalitaDebug() && forms::MsgBox("RESUME", forms::Buttons::OKCancel) == forms::Answer::OK) continue;
      const std::string testo = std::to_string(e.number()) + " - " + e.description();
      forms::MsgBox(testo);
      // The engine names no row: the log names the line of the file to mend.
      std::optional<std::int64_t> riga;
      try {
        riga = RigaCheFallisce(connessione, "GiustifCorsi_PROVVI", CopiaQuote);
      } catch (const RuntimeError&) {
        riga.reset();
      }
      ScriviRigaFileLog(ctx, riga ? testo + PressoRiga(*riga, "C") : testo);
      return false;
    }
  }
}

}  // namespace vordan::import
