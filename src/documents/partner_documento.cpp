// The partner of a document: the editor's commands and the picker's reads.
#include "documents/partner_documento.h"

#include "core/conversioni.h"
#include "core/fatti_pratica.h"
#include "core/stato_globale.h"
#include "documents/sel_corso_partner.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"

namespace vordan::documents {

namespace {

// Shown by both commands when the dossier is locked; the box has only OK, and the caller returns
// right after it, so the editor is left as it was.
void segnalaPraticaBloccata() {
  forms::runTime().message(
      "Per la pratica selezionata risulta essere già stata prodotta la stampa definitiva, non "
      "è possibile modificare la situazione dei Partner.",
      forms::Buttons::OK, forms::Icon::Information, "Partner non specificabili");
}

}  // namespace

bool PraticaConPartner(db::Connection& connessione, const std::string& numPratica) {
  // One joined row is enough. LIMIT 1 gives scalar a null when no activity of the dossier has a
  // partner row, and a dossier with no activities answers false the same way.
  return !connessione
              .scalar("SELECT 1 FROM Corsi c JOIN CorsiPartner p ON p.IdAttivita = c.IdAttivita "
                      "WHERE c.NumPratica = ?1 LIMIT 1",
                      {Variant(numPratica)})
              .isNull();
}

bool PraticaBloccataPerPartner(const std::string& numPratica) {
  // All three asked, in this order, as the locks are read elsewhere.
  const bool consuntivo = PraticaConConsuntivoStampato(numPratica);
  const bool r1 = PraticaConR1Stampato(numPratica);
  const bool revisore = PraticaConRevisore(numPratica);
  return consuntivo || r1 || revisore;
}

std::vector<std::string> TipiDaElencoSql(const std::string& elenco) {
  std::vector<std::string> tipi;
  std::size_t i = 0;
  // find skips everything outside the quotes, such as parentheses, commas and blanks. Example:
  // "('A','B''C')" reads A up to its closing quote, then B; the doubled quote adds one quote and
  // steps over the second, so the result is "A" and "B'C".
  while ((i = elenco.find('\'', i)) != std::string::npos) {
    std::string tipo;
    ++i;
    for (; i < elenco.size(); ++i) {
      if (elenco[i] == '\'') {
        if (i + 1 < elenco.size() && elenco[i + 1] == '\'') {
          tipo += '\'';
          ++i;
        } else {
          break;
        }
      } else {
        tipo += elenco[i];
      }
    }
    if (i >= elenco.size()) break;  // an unclosed quote names nothing
    tipi.push_back(std::move(tipo));
    // Step past the closing quote so that the next find does not take it as an opening one.
    ++i;
  }
  return tipi;
}

std::vector<AttivitaPartner> CaricaAttivitaPartner(db::Connection& connessione,
                                                   const std::string& numPratica,
                                                   const std::string& tipiAttRendiconto) {
  const std::vector<std::string> tipi = TipiDaElencoSql(tipiAttRendiconto);
  std::vector<AttivitaPartner> elenco;
  // With no types, no query is run and the list is empty.
  if (tipi.empty()) return elenco;
  std::string segnaposti;
  std::vector<Variant> parametri{Variant(numPratica)};
  for (const std::string& tipo : tipi) {
    // The placeholders start at ?2 because ?1 is numPratica. When the first type is added
    // parametri holds one item, so it gets ?2; two types give "?2, ?3".
    segnaposti += (segnaposti.empty() ? "?" : ", ?") + std::to_string(parametri.size() + 1);
    parametri.emplace_back(tipo);
  }
  auto domanda = connessione.prepare(
      "SELECT IdAttivita, TipoAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, DenCorso "
      "FROM Corsi WHERE NumPratica = ?1 AND TipoAttivita IN (" +
      segnaposti + ") ORDER BY ProgrAttivita, AnnoInizio, ProgrAccorp");
  domanda.bindAll(parametri);
  while (domanda.step()) {
    AttivitaPartner a;
    a.idAttivita = static_cast<long>(ConvertiInNumero(domanda.column(0)));
    // The fields are joined by " - ", and only ProgrAttivita is trimmed of blanks. ProgrAccorp is
    // converted as a number, so a zero shows as "0".
    a.voce = ConvertiInTesto(domanda.column(1), "str") + " - " +
             std::string(text::trimBlanks(ConvertiInTesto(domanda.column(2), "str"))) + " - " +
             ConvertiInTesto(domanda.column(3), "str") + " - " +
             ConvertiInTesto(domanda.column(4), "num") + " - " +
             ConvertiInTesto(domanda.column(5), "str");
    elenco.push_back(std::move(a));
  }
  return elenco;
}

std::vector<Partner> PartnerDellAttivita(db::Connection& connessione, long idAttivita) {
  auto domanda = connessione.prepare(
      "SELECT CodFiscale, Denominazione FROM CorsiPartner WHERE IdAttivita = ?1"
      " ORDER BY CodFiscale");
  domanda.bindAll({Variant(idAttivita)});
  std::vector<Partner> elenco;
  while (domanda.step()) {
    elenco.push_back(
        {ConvertiInTesto(domanda.column(0), "str"), ConvertiInTesto(domanda.column(1), "str")});
  }
  return elenco;
}

ApriSceltaPartner SceltaPartnerConFinestra(db::Connection& connessione) {
  // The lambda captures the connection by reference, so the connection must outlive the returned
  // function.
  return [&connessione] {
    SelCorsoPartner finestra(connessione);
    forms::runTime().showModal(finestra);
    // The choice is read only after showModal returns, that is after the picker has closed.
    return finestra.scelta();
  };
}

void SelezionaPartner(db::Connection& connessione, const std::string& numPratica,
                      EditorPartner& editor, const ApriSceltaPartner& apri) {
  // The check for no partners comes before the lock check, so a dossier with neither partners nor
  // lock gets only this message.
  if (!PraticaConPartner(connessione, numPratica)) {
    forms::runTime().message(
        "Per la pratica selezionata non sono presenti Partner. Accertarsi che siano previsti "
        "ed eventualmente effettuare l'aggornamento della pratica.",
        forms::Buttons::OK, forms::Icon::Information, "Partner non presenti");
    return;
  }
  if (PraticaBloccataPerPartner(numPratica)) {
    segnalaPraticaBloccata();
    return;
  }
  const Partner scelto = apri();
  // The editor's activation, which runs as the picker closes, puts back a stored
  // document's partner: the choice is written after it, so the choice prevails.
  if (!scelto.codFiscale.empty()) editor.impostaPartner(scelto.codFiscale, scelto.denominazione);
}

void RimuoviPartner(const std::string& numPratica, EditorPartner& editor) {
  // When the boxes are already empty the lock is not asked for, so clearing nothing never shows
  // the lock message or queries the three facts.
  if (!editor.partnerCodFiscale().empty() && PraticaBloccataPerPartner(numPratica)) {
    segnalaPraticaBloccata();
    return;
  }
  editor.impostaPartner("", "");
}

}  // namespace vordan::documents
