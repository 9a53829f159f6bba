#include "reports/dati_stampa_quote.h"

#include <string_view>
#include <vector>

#include "core/resoconti.h"
#include "platform/db/connection.h"
#include "platform/db/quote_name.h"
#include "platform/db/statement.h"
#include "platform/db/structure.h"
#include "platform/text/variant.h"

namespace vordan::reports {

namespace {

constexpr const char* Pool = "000000";  // the pseudo-document that carries the CIF shares

double numero(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : v.number(); }

// The rows of `origine` into `destinazione`, column by column name: the two tables may
// differ by a column (the grouped copy of the shares has no delegation flag). With
// `conRowid` each row keeps its row number, so that a copy and its return give the table
// back as it was, row order included.
void copiaRighe(db::Connection& base, std::string_view origine, std::string_view destinazione,
                const std::string& condizione = {}, const std::vector<Variant>& parametri = {},
                bool conRowid = false) {
  std::string colonne = conRowid ? "rowid" : "";
  const auto diOrigine = db::listColumns(base, origine);
  for (const auto& c : db::listColumns(base, destinazione)) {
    bool presente = false;
    for (const auto& o : diOrigine) presente = presente || db::sameName(o.name, c.name);
    if (!presente) continue;
    if (!colonne.empty()) colonne += ", ";
    colonne += db::quoteName(c.name);
  }
  base.execute("INSERT INTO " + db::quoteName(destinazione) + " (" + colonne + ") SELECT " +
                   colonne + " FROM " + db::quoteName(origine) + condizione,
               parametri);
}

// A table with the columns of `origine` (no key, no counter) and its rows, made when it is
// missing; its rows replaced otherwise.
void salvaCopia(db::Connection& base, std::string_view origine, std::string_view copia) {
  if (db::tableExists(base, copia)) {
    base.execute("DELETE FROM " + db::quoteName(copia));
  } else {
    db::createTable(base, db::selectIntoStructure(db::tableDef(base, origine), std::string(copia)));
  }
  copiaRighe(base, origine, copia, {}, {}, true);
}

// The chart of sub-items replaced by the rows of `origine`.
void sostituisciSottoVoci(db::Connection& base, std::string_view origine,
                          const std::string& condizione = {}, bool conRowid = false) {
  base.execute("DELETE FROM SottoVociSpesa");
  copiaRighe(base, origine, "SottoVociSpesa", condizione, {}, conRowid);
}

// A sub-item is grouped when its AssocVoceSpesa names an expense item of the chart, letter
// for letter: the item codes are lower-case letters, and anything else there (an empty
// text, Null, a flag such as "N") groups nothing and would file the sub-item under an item
// no statement can show.
std::string associazioneValida(const std::string& tabella) {
  return "EXISTS (SELECT 1 FROM VociSpesa WHERE VociSpesa.CodVoceSpesa = " + tabella +
         ".AssocVoceSpesa COLLATE BINARY)";
}

// The totals of both prints: `raggruppato` reads the grouped copy of the shares.
void caricaSomme(db::Connection& base, ModoStampa modo, const std::string& numPratica,
                 bool raggruppato) {
  const std::string riepilogo = raggruppato ? "QryRiepilogoAssoc" : "QryRiepilogo";
  const std::string quote = raggruppato ? "GiustifCorsiAssoc" : "GiustifCorsi";
  const bool quietanzati = modo == ModoStampa::Quietanzati;
  // The indirect-cost row of an activity, and the rows that do not count as direct costs.
  const std::string voceCIF = raggruppato ? "l" : "e";
  const std::string nonDirette = raggruppato ? "('e','q','l')" : "('e','q')";
  const std::string righeCIF = raggruppato ? "('e','q')" : "('e')";

  db::Transaction transazione(base);
  base.execute("DELETE FROM SommaVociCorsi");

  // Ordinary documents, every dossier. A share whose document has no type is left out,
  // as a credit note is.
  base.execute(
      "INSERT INTO SommaVociCorsi (IdAttivita, CodVoceSpesa, NumPratica,"
      " SommaVoceCorso, SommaRiconosciuto)"
      " SELECT IdAttivita, CodVoceSpesa, NumPratica, Sum(QuotaParteEuro),"
      " Sum(RiconosciutoQuotaParte) FROM " +
      riepilogo + " WHERE TipoGiustif <> 4" +
      (quietanzati ? " AND DataQuietanza IS NOT NULL" : "") +
      " GROUP BY IdAttivita, CodVoceSpesa, NumPratica");

  // The working dossier's credit notes, paid or not, reduce their item's row.
  {
    auto note =
        base.prepare("SELECT IdAttivita, CodVoceSpesa, Sum(QuotaParteEuro) FROM " + riepilogo +
                     " WHERE NumPratica = ?1 AND TipoGiustif = 4"
                     " GROUP BY IdAttivita, CodVoceSpesa ORDER BY IdAttivita, CodVoceSpesa");
    note.bindAll({numPratica});
    auto sottrai = base.prepare(
        "UPDATE SommaVociCorsi SET SommaVoceCorso = SommaVoceCorso - ?1"
        " WHERE CodVoceSpesa = ?2 AND IdAttivita = ?3");
    while (note.step()) {
      sottrai.execute({numero(note.column(2)), note.column(1), note.column(0)});
    }
  }

  // The CIF rows, every dossier.
  base.execute(
      std::string("INSERT INTO SommaVociCorsi (IdAttivita, CodVoceSpesa, NumPratica,"
                  " SommaVoceCorso)"
                  " SELECT g.IdAttivita, g.CodVoceSpesa, c.NumPratica, Sum(g.QuotaParteEuro)"
                  " FROM Corsi c INNER JOIN ") +
          quote + " g ON c.IdAttivita = g.IdAttivita" +
          (quietanzati ? " INNER JOIN ElencoGiustif d ON d.AnnualitaCif = g.AnnualitaCif"
                         " AND d.ProgrGiustificativo = g.ProgrGiustificativo"
                         " AND d.Operatore = g.Operatore AND d.GrupOpe = g.GrupOpe"
                       : "") +
          " WHERE g.ProgrGiustificativo = ?1" +
          (quietanzati ? " AND d.DataQuietanza IS NOT NULL" : "") +
          " GROUP BY g.IdAttivita, g.CodVoceSpesa, c.NumPratica",
      {Pool});

  // Each row carries its activity's total.
  {
    auto totali = base.prepare(
        "SELECT IdAttivita, Sum(SommaVoceCorso) FROM SommaVociCorsi"
        " GROUP BY IdAttivita");
    auto scrivi = base.prepare("UPDATE SommaVociCorsi SET TotGenerale = ?1 WHERE IdAttivita = ?2");
    while (totali.step()) scrivi.execute({totali.column(1), totali.column(0)});
  }

  // The indirect-cost row takes the CIF recognised amounts and the total of the direct costs.
  auto cif = base.prepare("SELECT IdAttivita, Sum(RiconosciutoQuotaParte) FROM " + quote +
                          " WHERE ProgrGiustificativo = ?1 GROUP BY IdAttivita");
  cif.bindAll({Pool});
  auto riconosciuto = base.prepare(
      "UPDATE SommaVociCorsi SET SommaRiconosciuto = ?1"
      " WHERE CodVoceSpesa = ?2 AND IdAttivita = ?3");
  auto dirette = base.prepare("SELECT TotGenerale FROM SommaVociCorsi WHERE CodVoceSpesa NOT IN " +
                              nonDirette + " AND IdAttivita = ?1 LIMIT 1");
  auto totaleCIF = base.prepare(
      "UPDATE SommaVociCorsi SET TotDocVid = 0, TotGenerale = ?1,"
      " TotGenRiconosciuto = 0 WHERE CodVoceSpesa IN " +
      righeCIF + " AND IdAttivita = ?2");
  while (cif.step()) {
    const Variant attivita = cif.column(0);
    riconosciuto.execute({numero(cif.column(1)), voceCIF, attivita});
    if (raggruppato) {
      MsgDebug(
          "Attenzione!! la voce l è Costo Indiretto anche se nella tabella VociSpesaDirettiva "
          "non risulta!!!!!!!");
    }
    dirette.bindAll({attivita});
    const double totale = dirette.step() ? numero(dirette.column(0)) : 0.0;
    dirette.reset();
    if (raggruppato) {
      MsgDebug(
          "WHERE CodVoceSpesa in ('e','l','q') - in realtà solo la 'l' puo' passare di qui in "
          "quanto associata.");
      MsgDebug(
          "RIMOSSO FILTRO PER 'elle' --- WHERE CodVoceSpesa in ('e','q') - in realtà solo la "
          "'l' puo' passare di qui in quanto associata.");
    }
    totaleCIF.execute({totale, attivita});
  }
  transazione.commit();
}

}  // namespace

void CaricaSommaVociCorsi(db::Connection& base, ModoStampa modo, const std::string& numPratica) {
  caricaSomme(base, modo, numPratica, false);
}

void CaricaSommaVociCorsiAssoc(db::Connection& base, ModoStampa modo,
                               const std::string& numPratica) {
  caricaSomme(base, modo, numPratica, true);
}

bool DirettivaConSottoVociAssociate(db::Connection& base, int codDiret,
                                    const std::string& annGest) {
  return numero(base.scalar("SELECT count(*) FROM VociSpesaDirettiva v INNER JOIN SottoVociSpesa"
                            " ON v.CodVoceSpesa = SottoVociSpesa.CodVoceSpesa"
                            " WHERE v.CodDocumento = ?1 AND v.AnnoGestione = ?2 AND " +
                                associazioneValida("SottoVociSpesa"),
                            {codDiret, annGest})) > 0;
}

bool SottoVociSpesaRaggruppate(db::Connection& base) {
  return numero(base.scalar("SELECT count(*) FROM (SELECT 1 FROM SottoVociSpesa"
                            " WHERE CodVoceSpesa = AssocVoceSpesa LIMIT 1)")) > 0;
}

bool PreparaTabelleAssoc(db::Connection& base, const std::string& numPratica,
                         const std::string& postazione) {
  db::Transaction transazione(base);
  if (!db::tableExists(base, "SottoVociSpesaBackUp"))
    salvaCopia(base, "SottoVociSpesa", "SottoVociSpesaBackUp");
  base.execute("DELETE FROM SubTotaliQP WHERE IdPostazione = ?1", {postazione});

  // A chart left grouped by an interrupted print goes back first: the grouping of the shares
  // below needs the whole chart, and a grouped chart must never become the saved copy.
  const bool copiaPresente = db::tableExists(base, "SottoVociSpesaOriginale");
  if (SottoVociSpesaRaggruppate(base) && copiaPresente)
    sostituisciSottoVoci(base, "SottoVociSpesaOriginale", {}, true);

  if (db::tableExists(base, "SottoVociSpesaAssoc")) db::dropTable(base, "SottoVociSpesaAssoc");
  db::createTable(
      base, db::selectIntoStructure(db::tableDef(base, "SottoVociSpesa"), "SottoVociSpesaAssoc"));
  // In the chart's order, so that the first of two sub-items that meet under one macro-item
  // (below) is the first by item.
  copiaRighe(base, "SottoVociSpesa", "SottoVociSpesaAssoc",
             " WHERE " + associazioneValida("SottoVociSpesa") +
                 " ORDER BY CodVoceSpesa, CodSottoVoceSpesa");
  base.execute("UPDATE SottoVociSpesaAssoc SET CodVoceSpesa = AssocVoceSpesa");

  if (!db::tableExists(base, "GiustifCorsiAssoc"))
    db::createTable(
        base, db::selectIntoStructure(db::tableDef(base, "GiustifCorsi"), "GiustifCorsiAssoc"));
  base.execute("DELETE FROM GiustifCorsiAssoc");
  copiaRighe(base, "GiustifCorsi", "GiustifCorsiAssoc",
             " WHERE IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = ?1)",
             {numPratica});
  // A share whose sub-item has no macro-item takes the empty text as its item.
  base.execute(
      "UPDATE GiustifCorsiAssoc SET CodVoceSpesa = (SELECT CASE WHEN " +
      associazioneValida("s") +
      " THEN s.AssocVoceSpesa ELSE '' END"
      " FROM SottoVociSpesa s WHERE s.CodVoceSpesa = GiustifCorsiAssoc.CodVoceSpesa"
      " AND s.CodSottoVoceSpesa = GiustifCorsiAssoc.CodSottoVoceSpesa)"
      " WHERE EXISTS (SELECT 1 FROM SottoVociSpesa s"
      " WHERE s.CodVoceSpesa = GiustifCorsiAssoc.CodVoceSpesa"
      " AND s.CodSottoVoceSpesa = GiustifCorsiAssoc.CodSottoVoceSpesa)");
  MsgDebug("attendere risposta. forse la si fa riconfluire nei costoi diretti");

  // The copy the print puts back is taken afresh, from the whole chart only; without one
  // the chart stays as it is, since nothing could restore it.
  const bool raggruppata = SottoVociSpesaRaggruppate(base);
  if (!raggruppata) salvaCopia(base, "SottoVociSpesa", "SottoVociSpesaOriginale");
  const bool scambio = !raggruppata && db::tableExists(base, "SottoVociSpesaOriginale");
  // Two sub-items grouped under one macro-item with the same number are one line of the
  // grouped statement: the first (by item) gives its description, and the chart keeps
  // its key.
  if (scambio)
    sostituisciSottoVoci(base, "SottoVociSpesaAssoc",
                         " WHERE rowid IN (SELECT min(rowid) FROM SottoVociSpesaAssoc"
                         " GROUP BY CodVoceSpesa, CodSottoVoceSpesa)");
  transazione.commit();
  return scambio;
}

void RipristinaSottoVociSpesa(db::Connection& base) {
  if (!db::tableExists(base, "SottoVociSpesaOriginale")) return;
  db::Transaction transazione(base);
  sostituisciSottoVoci(base, "SottoVociSpesaOriginale", {}, true);
  transazione.commit();
}

}  // namespace vordan::reports
