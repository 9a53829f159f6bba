#include "import/ricalcolo_import.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "import/contesto_import.h"
#include "import/copia_indicizzata.h"
#include "import/importi_documento.h"
#include "import/numero_attivita.h"
#include "import/registro_import.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

// The staged shares of `tabella` take the number of the document appended under their
// file's number; a share whose file number no document carries keeps what it has.
// The documents are looked up in an indexed copy: the table has no index on the file's
// number, and every staged row asks for one.
void NumeraDocumentiDalFile(db::Connection& connessione, const std::string& tabella) {
  const CopiaIndicizzata documenti(connessione, "DocumentiPerNumeroFile", "ElencoGiustif",
                                   {"ProgrGiustificativo_UT", "ProgrGiustificativo"}, 1);
  const std::string perNumero = " FROM " + documenti.nome() + " AS d WHERE d.ProgrGiustificativo_UT = " + tabella +
                                ".ProgrGiustificativo_UT";
  connessione.execute("UPDATE " + tabella + " SET ProgrGiustificativo_VD = (SELECT d.ProgrGiustificativo" + perNumero +
                          " ORDER BY d.r LIMIT 1) WHERE EXISTS (SELECT 1" + perNumero + ")",
                      {});
}

// The shares still without an activity, by the numbers the file carries: the export
// writes an activity's ProgrAttivita "00301" as 301 and "B00012-010" as B, 12 and 10, so
// the text found none. In the form of the file's directive-year, as the look-up by text of
// that form: the bare number of one operator with the whole code, or the number composed
// with the activity's operator with the year and start year.
void AttivitaDaiNumeri(db::Connection& connessione, const CopiaIndicizzata& corsi, bool multiop) {
  AggiungiNumeriAttivita(connessione, corsi);
  struct Quota {
    std::int64_t riga;
    Variant gruppo, operatore, progr, annGest, accorp, annoInizio;
  };
  std::vector<Quota> quote;
  {
    db::Statement s = connessione.prepare(
        "SELECT rowid, GrupOpe_Att, Operatore_Att, ProgrAttivita, AnnGest, ProgrAccorp, AnnoInizio"
        " FROM GiustifCorsi_PROVVI WHERE IDAttivita IS NULL ORDER BY rowid");
    while (s.step())
      quote.push_back({s.column(0).asInteger(), s.column(1), s.column(2), s.column(3), s.column(4), s.column(5),
                       s.column(6)});
  }
  // Of several operators the year and start year, as the look-up by the composed text.
  db::Statement cerca = connessione.prepare(
      "SELECT IdAttivita FROM " + corsi.nome() + " WHERE AnnGest = ?1 AND AnnoInizio = ?2 AND " +
      (multiop ? CondizioneNumero(3) : "ProgrAccorp = ?3 AND " + CondizioneNumero(4)) + " ORDER BY r LIMIT 1");
  db::Statement scrivi = connessione.prepare("UPDATE GiustifCorsi_PROVVI SET IDAttivita = ?1 WHERE rowid = ?2");
  for (const Quota& q : quote) {
    // A share of several operators names its activity by the bare number after the
    // activity's operator, or by the whole form itself.
    auto numero = NumeroDellaQuota(Variant(), Variant(), q.gruppo, q.operatore, q.progr, multiop, multiop);
    if (!numero && multiop)
      numero = NumeroDellaQuota(Variant(), Variant(), q.gruppo, q.operatore, q.progr, false, true);
    if (!numero) continue;
    std::vector<Variant> valori = {q.annGest, q.annoInizio};
    if (!multiop) valori.push_back(q.accorp);
    for (Variant& v : ValoriNumero(*numero, multiop)) valori.push_back(std::move(v));
    cerca.bindAll(valori);
    const Variant id = cerca.step() ? cerca.column(0) : Variant(Null{});
    cerca.reset();
    if (!id.isNull()) scrivi.execute({id, q.riga});
  }
}

}  // namespace

void ValorizzaProgrGiust_In_Appoggio_CIFsede_PF(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  NumeraDocumentiDalFile(connessione, "GiustifSede_PROVVI");
  transazione.commit();
  forms::DoEvents();
}

void Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF(db::Connection& connessione, bool multiop) {
  db::Transaction transazione(connessione);
  NumeraDocumentiDalFile(connessione, "GiustifCorsi_PROVVI");
  forms::DoEvents();
  // The activities too are looked up in an indexed copy, by their number first.
  const CopiaIndicizzata corsi(connessione, "AttivitaPerNumero", "Corsi",
                               {"ProgrAttivita", "AnnGest", "AnnoInizio", "ProgrAccorp", "IdAttivita", "GrupOpe",
                                "Operatore"},
                               3);
  const std::string perCodice =
      " FROM " + corsi.nome() + " AS c WHERE c.AnnGest = GiustifCorsi_PROVVI.AnnGest"
      " AND c.ProgrAccorp = GiustifCorsi_PROVVI.ProgrAccorp"
      " AND c.AnnoInizio = GiustifCorsi_PROVVI.AnnoInizio"
      " AND c.ProgrAttivita = GiustifCorsi_PROVVI.ProgrAttivita";
  connessione.execute("UPDATE GiustifCorsi_PROVVI SET IDAttivita = (SELECT c.IdAttivita" + perCodice +
                          " ORDER BY c.r LIMIT 1) WHERE EXISTS (SELECT 1" + perCodice + ")",
                      {});
  forms::DoEvents();
  const std::string perNumero =
      " FROM " + corsi.nome() + " AS c WHERE c.AnnGest = GiustifCorsi_PROVVI.AnnGest"
      " AND c.AnnoInizio = GiustifCorsi_PROVVI.AnnoInizio"
      " AND c.ProgrAttivita = GiustifCorsi_PROVVI.GrupOpe_Att || GiustifCorsi_PROVVI.Operatore_Att || '-' ||"
      " GiustifCorsi_PROVVI.ProgrAttivita";
  connessione.execute("UPDATE GiustifCorsi_PROVVI SET IDAttivita = (SELECT c.IdAttivita" + perNumero +
                          " ORDER BY c.r LIMIT 1) WHERE IDAttivita IS NULL AND EXISTS (SELECT 1" + perNumero + ")",
                      {});
  forms::DoEvents();
  AttivitaDaiNumeri(connessione, corsi, multiop);
  transazione.commit();
  if (stato().gRigaComando == "DEBUG") {
    const Variant irrisolte = connessione.scalar("SELECT COUNT(*) FROM GiustifCorsi_PROVVI WHERE IDAttivita IS NULL");
    if (irrisolte.number() > 0)
      forms::MsgBox(
          "Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF: Non tutte quote parte hanno l'idAttivita valorizzato");
  }
}

void Valorizza_ProgrAttivita_qqppCIF_PF(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  connessione.execute(
      "UPDATE GiustifCorsi_PROVVI SET ProgrGiustificativo_VD = ?1 WHERE ProgrGiustificativo_UT = ?1", {"000000"});
  transazione.commit();
  forms::DoEvents();
}

bool AggiornaFlagCostoIndirettoFunzionamento(ContestoImport& ctx, db::Connection& connessione) {
  try {
    db::Transaction transazione(connessione);
    connessione.execute(
        "UPDATE ElencoGiustif SET CostoIndirettoFunzionamento = ?1"
        " WHERE ProgrGiustificativo IN (SELECT ProgrGiustificativo FROM GiustifSede) AND ProgrGiustificativo <> ?2",
        {"S", "000000"});
    forms::DoEvents();
    connessione.execute(
        "UPDATE ElencoGiustif SET CostoIndirettoFunzionamento = ?1"
        " WHERE ProgrGiustificativo NOT IN (SELECT ProgrGiustificativo FROM GiustifSede"
        "   WHERE ProgrGiustificativo IS NOT NULL) AND ProgrGiustificativo <> ?2",
        {"N", "000000"});
    transazione.commit();
    forms::DoEvents();
    return true;
  } catch (const RuntimeError&) {
    ScriviRigaFileLog(ctx, "");
    ScriviRigaFileLog(ctx, "Errore durante l'aggiornamento del flag 'CostoIndirettoDiFunzionamento'.");
    ScriviRigaFileLog(ctx, "");
    return false;
  }
}

bool AggiornaImportiParziali(ContestoImport& ctx, db::Connection& connessione) {
  const double operazioniPrima = ctx.NumOperazione;
  try {
    db::Transaction transazione(connessione);
    struct Documento {
      std::int64_t riga;
      std::string progr;
      Variant totale;
    };
    std::vector<Documento> documenti;
    {
      db::Statement s = connessione.prepare(
          "SELECT rowid, ProgrGiustificativo, ImportoTotaleEuro FROM ElencoGiustif WHERE ProgrGiustificativo <> ?1"
          " ORDER BY rowid");
      s.bindAll({"000000"});
      while (s.step()) documenti.push_back({s.column(0).asInteger(), s.column(1).asString(), s.column(2)});
    }
    const long operatore = std::strtol(stato().gOperatore.c_str(), nullptr, 10);
    // The head-office shares by number, in an indexed copy (the table's key leads with the
    // group and operator): summed for every document, the table would be read whole each
    // time. The cost shares are found by their key; the statements are prepared once.
    const CopiaIndicizzata sede(connessione, "QuoteSedePerNumero", "GiustifSede",
                                {"ProgrGiustificativo", "QuotaParteEuro"}, 1);
    LettureImporti letture(connessione, {"ElencoGiustif", "GiustifCorsi", sede.nome()});
    db::Statement scrivi = connessione.prepare(
        "UPDATE ElencoGiustif SET ImportoParzialeEuro = ?1, ImportoParziale = ?2 WHERE rowid = ?3");
    for (const Documento& d : documenti) {
      ctx.NumOperazione += 1;
      if (ctx.Ridisegna) ctx.Ridisegna(ctx);
      if (d.totale.isNull()) raise(errors::InvalidUseOfNull);
      const double euro =
          text::Round(letture.rimanentePF(ctx, d.progr, stato().gGrupOpe, operatore, d.totale.number()), 2);
      const double lire = euro == 0 ? 0 : text::Round(euro * LirePerEuro, 0);
      scrivi.execute({euro, lire, d.riga});
    }
    transazione.commit();
    return true;
  } catch (const RuntimeError&) {
    ctx.NumOperazione = operazioniPrima;
    forms::MsgBox("Errore nell'aggiornamento");
    return false;
  }
}

}  // namespace vordan::import
