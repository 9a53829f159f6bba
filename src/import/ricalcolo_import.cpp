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
#include "import/registro_import.h"
#include "platform/db/connection.h"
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

}  // namespace

void ValorizzaProgrGiust_In_Appoggio_CIFsede_PF(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  NumeraDocumentiDalFile(connessione, "GiustifSede_PROVVI");
  transazione.commit();
  forms::DoEvents();
}

void Valorizza_IdAttivita_ProgrGiustificativo_QQPP_PF(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  NumeraDocumentiDalFile(connessione, "GiustifCorsi_PROVVI");
  forms::DoEvents();
  // The activities too are looked up in an indexed copy, by their number first.
  const CopiaIndicizzata corsi(connessione, "AttivitaPerNumero", "Corsi",
                               {"ProgrAttivita", "AnnGest", "AnnoInizio", "ProgrAccorp", "IdAttivita"}, 3);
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
    for (const Documento& d : documenti) {
      ctx.NumOperazione += 1;
      if (ctx.Ridisegna) ctx.Ridisegna(ctx);
      if (d.totale.isNull()) raise(errors::InvalidUseOfNull);
      const double euro =
          text::Round(CalcolaImportoRimanenteEuro_PF(ctx, connessione, d.progr, stato().gGrupOpe, operatore, d.totale.number()), 2);
      const double lire = euro == 0 ? 0 : text::Round(euro * LirePerEuro, 0);
      connessione.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = ?1, ImportoParziale = ?2 WHERE rowid = ?3",
                          {euro, lire, d.riga});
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
