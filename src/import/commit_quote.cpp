#include "import/commit_quote.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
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
#include "platform/text/trim.h"

namespace vordan::import {

namespace {

// The staged shares into GiustifCorsi, as they are (the condition is the caller's).
constexpr const char* CopiaQuote =
    "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
    " CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata)"
    " SELECT GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa,"
    " QuotaParte, QuotaParteEuro, AnnualitaCif, QPdelegata FROM GiustifCorsi_PROVVI";

// The staged shares the walk takes: the CIF pool's shares and the flat-rate ones are not
// its own. Its parameters are ParametriImportabili().
constexpr const char* SoloImportabili =
    " WHERE ProgrGiustificativo_VD <> ?1 AND AnnualitaCif <> ?2 AND IMPORTABILE <> 0";
std::vector<Variant> ParametriImportabili() { return {"000000", "0000"}; }

// SQLite's primary result code of a row its table's rules refuse.
constexpr int VincoloViolato = 19;

struct QuotaCorso {
  Variant NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa,
      QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata;
};

std::vector<QuotaCorso> LeggiImportabili(db::Connection& c) {
  db::Statement s = c.prepare(
      std::string("SELECT NUM_RIGA, GrupOpe_VD, Operatore_VD, ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa,"
                  " CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata FROM GiustifCorsi_PROVVI") +
      SoloImportabili + " ORDER BY NUM_RIGA");
  s.bindAll(ParametriImportabili());
  std::vector<QuotaCorso> righe;
  righe.reserve(static_cast<std::size_t>(
      c.scalar("SELECT count(*) FROM GiustifCorsi_PROVVI WHERE IMPORTABILE <> 0").asInteger()));
  while (s.step())
    righe.push_back({s.column(0), s.column(1), s.column(2), s.column(3), s.column(4), s.column(5), s.column(6),
                     s.column(7), s.column(8), s.column(9), s.column(10)});
  return righe;
}

// A document's remaining amount for the current operator, its statements prepared once for
// a walk that writes its shares. `quoteSede`: the table (or its copy) the head-office shares
// are summed from. The shares of a document come one after the other, and only the amount
// after its last one stays: aggiorna() is called before each share is written, and the
// amount of the document in hand is computed and written when the walk moves to another
// document (before that one's first share is written), or at scrivi(). A missing document
// or a Null total fails there, and the walk's transaction takes back what it wrote.
class ImportoParziale {
 public:
  ImportoParziale(db::Connection& c, const std::string& quoteSede)
      : importi_(c.prepare(
            "SELECT ImponibileTotEuro + IVATotEuro + AltriOneriEuro,"
            " (SELECT SUM(QuotaParteEuro) FROM " + quoteSede + " WHERE ProgrGiustificativo = ?1),"
            " (SELECT SUM(QuotaParteEuro) FROM GiustifCorsi"
            " WHERE GrupOpe = ?2 AND Operatore = ?4 AND ProgrGiustificativo = ?1)"
            " FROM ElencoGiustif WHERE ProgrGiustificativo = ?1 AND GrupOpe = ?2 AND Operatore = ?3")),
        scrivi_(c.prepare(
            "UPDATE ElencoGiustif SET ImportoParzialeEuro = ?1, ImportoParziale = ?2"
            " WHERE ProgrGiustificativo = ?3 AND GrupOpe = ?4 AND Operatore = ?5")) {}

  void aggiorna(const std::string& ProgrGiustificativo) {
    if (daScrivere_ && *daScrivere_ != ProgrGiustificativo) scrivi();
    daScrivere_ = ProgrGiustificativo;
  }

  // The document in hand given up unwritten (its shares were taken back).
  void dimentica() { daScrivere_.reset(); }

  void scrivi() {
    if (!daScrivere_) return;
    const std::string progressivo = *daScrivere_;
    daScrivere_.reset();
    const StatoGlobale& s = stato();
    importi_.reset();
    // The shares are summed for the operator code trimmed, the document found by it as it is.
    importi_.bindAll({progressivo, s.gGrupOpe, s.gOperatore, std::string(text::trimBlanks(s.gOperatore))});
    if (!importi_.step()) throw db::makeError(db::errors::NoCurrentRecord);
    const Variant somma = importi_.column(0), sede = importi_.column(1), quote = importi_.column(2);
    importi_.reset();
    if (somma.isNull()) raise(errors::InvalidUseOfNull);
    const double totale = somma.number() < 0.01 ? 0 : somma.number();
    // The operator's shares count to the cent.
    const double quoteOperatore = quote.isNull() || quote.isEmpty() ? 0 : text::RoundHalfAway(quote.number(), 2);
    const double rimanente = totale - ((sede.isNull() ? 0 : sede.number()) + quoteOperatore);
    scrivi_.execute({text::Round(rimanente, 2), text::Round(rimanente * LirePerEuro, 0), progressivo, s.gGrupOpe,
                     s.gOperatore});
  }

 private:
  db::Statement importi_, scrivi_;
  std::optional<std::string> daScrivere_;  // the document whose amount is still to write
};



// The stored cost shares and head-office shares as the walk looks them up, in indexed
// copies: the tables' keys lead with the group and operator, which the look-ups leave
// open, so each row would read them whole. The copies hold the shares of the staged
// documents' range of numbers only, so they cost what the file holds rather than what the
// database does. The walk writes no head-office share; every cost share it writes goes back
// into its copy. The walk's statements are prepared once.
struct Ricerche {
  Ricerche(db::Connection& c, const std::vector<Variant>& numeri)
      : quote(c, "QuotePerChiave", "GiustifCorsi",
              {"ProgrGiustificativo", "IdAttivita", "CodVoceSpesa", "CodSottoVoceSpesa", "AnnualitaCif",
               "CodGiustificativo"},
              5, TraNumeriInAppoggio, numeri),
        sede(c, "QuoteSedePerDocumento", "GiustifSede", {"ProgrGiustificativo", "QuotaParteEuro"}, 1, TraNumeriInAppoggio,
             numeri),
        cerca(c.prepare("SELECT r FROM " + quote.nome() +
                        " WHERE ProgrGiustificativo = ?1 AND IdAttivita = ?2 AND CodVoceSpesa = ?3"
                        " AND CodSottoVoceSpesa = ?4 AND AnnualitaCif = ?5 ORDER BY CodGiustificativo LIMIT 1")),
        aggiungi(c.prepare(
            "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
            " CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif, QPdelegata)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")),
        sovrascrivi(c.prepare(
            "UPDATE GiustifCorsi SET GrupOpe = ?1, Operatore = ?2, ProgrGiustificativo = ?3, IdAttivita = ?4,"
            " CodVoceSpesa = ?5, CodSottoVoceSpesa = ?6, QuotaParteEuro = ?7, QuotaParte = ?8, AnnualitaCif = ?9,"
            " QPdelegata = ?10 WHERE rowid = ?11")),
        rifiuta(c.prepare("UPDATE GiustifCorsi_PROVVI SET ERRORE = ?1, IMPORTABILE = ?2 WHERE NUM_RIGA = ?3")),
        importo(c, sede.nome()) {}
  CopiaIndicizzata quote, sede;
  db::Statement cerca, aggiungi, sovrascrivi, rifiuta;
  ImportoParziale importo;
};

std::optional<std::int64_t> CercaQuota(Ricerche& r, const QuotaCorso& q) {
  r.cerca.reset();
  r.cerca.bindAll({q.ProgrGiustificativo_VD, q.IDAttivita, q.CodVoceSpesa, q.CodSottoVoceSpesa, q.AnnualitaCif});
  if (!r.cerca.step()) return std::nullopt;
  const std::int64_t riga = r.cerca.column(0).asInteger();
  r.cerca.reset();
  return riga;
}

// Writes the staged share (over the row `sopra`, or as a new row); its document's remaining
// amount follows once the document's shares are written.
void AggiornaDatiQQPP(db::Connection& c, Ricerche& r, const QuotaCorso& q, std::optional<std::int64_t> sopra) {
  r.importo.aggiorna(ConvertiInTesto(q.ProgrGiustificativo_VD, "str"));
  std::vector<Variant> valori = {q.GrupOpe_VD,        q.Operatore_VD,   q.ProgrGiustificativo_VD,
                                 q.IDAttivita,        q.CodVoceSpesa,   q.CodSottoVoceSpesa,
                                 q.QuotaParteEuro,    q.QuotaParte,     q.AnnualitaCif,
                                 q.QPdelegata};
  if (sopra) {
    valori.emplace_back(*sopra);
    r.sovrascrivi.execute(valori);
    r.quote.rinfresca(*sopra);
  } else {
    r.aggiungi.execute(valori);
    r.quote.aggiungi(c.lastInsertRowId());
  }
}

// Whether some share the walk takes has a twin by the walk's key: a stored share (in the
// copy) or another staged one. The key's columns have the same types and text comparison in
// the staging table as in the copy, so these statements find what the walk's look-ups
// would; a staged share with a missing key value counts as twinned, to stay on the safe side.
bool QualcunaHaUnaGemella(db::Connection& c, const Ricerche& r) {
  const std::vector<Variant> parametri = ParametriImportabili();
  const std::string scelte = std::string(" FROM GiustifCorsi_PROVVI p") + SoloImportabili;
  if (!c.scalar("SELECT 1" + scelte +
                    " GROUP BY ProgrGiustificativo_VD, IDAttivita, CodVoceSpesa, CodSottoVoceSpesa, AnnualitaCif"
                    " HAVING count(*) > 1 OR ProgrGiustificativo_VD IS NULL OR IDAttivita IS NULL"
                    " OR CodVoceSpesa IS NULL OR CodSottoVoceSpesa IS NULL OR AnnualitaCif IS NULL LIMIT 1",
                parametri)
           .isNull())
    return true;
  return !c.scalar("SELECT 1" + scelte + " AND EXISTS (SELECT 1 FROM " + r.quote.nome() +
                       " q WHERE q.ProgrGiustificativo = p.ProgrGiustificativo_VD AND q.IdAttivita = p.IDAttivita"
                       " AND q.CodVoceSpesa = p.CodVoceSpesa AND q.CodSottoVoceSpesa = p.CodSottoVoceSpesa"
                       " AND q.AnnualitaCif = p.AnnualitaCif) LIMIT 1",
                   parametri)
              .isNull();
}

// The walk where no share it takes has a twin: each one is added, none asked about, so they
// go in by one statement in file order (the same row ids the walk gives them), and the
// remaining amounts follow document by document as the walk writes them. The number of
// shares added; none when a twin sends them through the walk, or when a row is refused on
// the way (a document missing, say): everything done here is then taken back, and the walk
// meets the same refusal at its own row and reports it as it always has. A failure of the
// engine itself (a full disk) ends the commit at once.
std::optional<std::int64_t> AggiungiTutte(db::Connection& c, Ricerche& r) {
  if (QualcunaHaUnaGemella(c, r)) return std::nullopt;
  const std::vector<Variant> parametri = ParametriImportabili();
  try {
    db::Transaction prova(c);
    const long long aggiunte = c.execute(std::string(CopiaQuote) + SoloImportabili + " ORDER BY NUM_RIGA", parametri);
    db::Statement documenti =
        c.prepare(std::string("SELECT ProgrGiustificativo_VD FROM GiustifCorsi_PROVVI") + SoloImportabili +
                  " ORDER BY NUM_RIGA");
    documenti.bindAll(parametri);
    while (documenti.step()) r.importo.aggiorna(ConvertiInTesto(documenti.column(0), "str"));
    r.importo.scrivi();
    prova.commit();
    return aggiunte;
  } catch (const db::DbError& e) {
    if (e.engineCode() != 0 && (e.engineCode() & 0xff) != VincoloViolato) throw;
  } catch (const RuntimeError&) {
    // A Null total: the walk raises it at its row.
  }
  r.importo.dimentica();
  return std::nullopt;
}

std::string ChiaveQuota(const QuotaCorso& q) {
  const StatoGlobale& s = stato();
  return s.gGrupOpe + " - " + s.gOperatore + " - " + ConvertiInTesto(q.ProgrGiustificativo_VD, "str") + " - " +
         ConvertiInTesto(q.IDAttivita, "num") + " - " + ConvertiInTesto(q.CodVoceSpesa, "str") + " - " +
         ConvertiInTesto(q.CodSottoVoceSpesa, "num");
}

}  // namespace

void AggiornaImportoParziale(db::Connection& connessione, const std::string& ProgrGiustificativo) {
  ImportoParziale importo(connessione, "GiustifSede");
  importo.aggiorna(ProgrGiustificativo);
  importo.scrivi();
}

void Carica_Dati_su_Definitivo_QQPP(ContestoImport& ctx, db::Connection& connessione) {
  const std::int64_t acquisitiPrima = ctx.NumQQPPAcquisiti;
  const double operazioniPrima = ctx.NumOperazione;
  try {
    db::Transaction transazione(connessione);
    SegnaImportabili(connessione, "GiustifCorsi_PROVVI");
    Ricerche ricerche(connessione, NumeriInAppoggio(connessione, "GiustifCorsi_PROVVI"));
    ctx.NumQQPPAcquisiti = 0;
    if (const std::optional<std::int64_t> aggiunte = AggiungiTutte(connessione, ricerche)) {
      ctx.NumQQPPAcquisiti = *aggiunte;
      for (std::int64_t i = 0; i < *aggiunte; ++i) AvanzaOperazione(ctx, "Carica_Dati_su_Definitivo_QQPP");
      transazione.commit();
      return;
    }
    const std::vector<QuotaCorso> righe = LeggiImportabili(connessione);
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
            ricerche.rifiuta.execute({MsgSovrascritturaRifiutata, false, q.NUM_RIGA});
            break;
          case EsitoSovrascrittura::NessunaRisposta:
            break;
        }
      }
      AvanzaOperazione(ctx, "Carica_Dati_su_Definitivo_QQPP");
    }
    ricerche.importo.scrivi();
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
      if (ModalitaDebug() && forms::MsgBox("RESUME", forms::Buttons::RetryCancel) == forms::Answer::Retry) continue;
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
