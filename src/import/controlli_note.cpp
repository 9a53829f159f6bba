#include "import/controlli_note.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "core/totali_giustificativi.h"
#include "import/contesto_import.h"
#include "import/controlli_giustificativo.h"
#include "import/controllo_appoggio.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/text/convert.h"

namespace vordan::import {

namespace {

constexpr const char* kNote = "NoteAccredito_PROVVI";
constexpr const char* kNNAA1 = "Controlla_Dati_In_Appoggio_NNAA1";
constexpr const char* kNNAA2 = "Controlla_Dati_In_Appoggio_NNAA2";
constexpr const char* kNNAA3 = "Controlla_Dati_In_Appoggio_NNAA3";

constexpr int kNotaAccredito = 4;

bool vuoto(const Variant& valore) { return ComeTesto(valore).empty(); }

// The loader stages other charges of 0 as no amount, and the commit stores no amount as 0:
// so do the comparisons (EuroInAppoggio), or a note without other charges would never be
// checked.
double centesimi(double importo) { return text::Round(importo, 2); }

// A credit note names documents by their day: the time of a stored date plays no part.
Variant giorno(const Variant& valore) {
  return valore.isDate() ? Variant(Date{std::floor(valore.asDate().serial)}) : valore;
}

OpzioniControllo opzioniNote(const char* nome) {
  OpzioniControllo o;
  o.nome = nome;
  return o;
}

// The first stored document (any operator, type and CIF year) with that number, day and
// counterpart tax code, as a recordset on `documento`; at EOF when there is none.
void apriDocumento(db::Connection& connessione, db::Recordset& documento, const Variant& numero,
                   const Variant& data, const Variant& codiceFiscale) {
  documento.open(connessione,
                 "SELECT ImportoTotaleEuro, ProgrGiustificativo FROM ElencoGiustif"
                 " WHERE NumFattura = ?1 AND Data = ?2 AND Riferimento_CodFisc = ?3 ORDER BY rowid",
                 {numero, giorno(data), codiceFiscale});
}

// What this installation's operator has already charged against the invoice; 0 when the
// document referred to is not one of the operator's, which has no credit notes of its own.
double NoteGiaAccreditate(const std::string& fattura) {
  try {
    return CalcolaTotaleNoteAccredito(fattura);
  } catch (const db::DbError& errore) {
    if (errore.number() != db::errors::NoCurrentRecord) throw;
    return 0;
  }
}

std::optional<Scarto> importiCoerenti(const RigaInControllo& riga) {
  const double somma =
      EuroInAppoggio(riga.field("ImponibileTotEuro")) + EuroInAppoggio(riga.field("IVATotEuro")) + EuroInAppoggio(riga.field("AltriOneriEuro"));
  if (centesimi(somma) != centesimi(EuroInAppoggio(riga.field("ImportoTotaleEuro"))))
    return Scarto{"ImponibileTotEuro", "Incoerenza del ImportoTotaleEuro"};
  return std::nullopt;
}

std::optional<Scarto> campiObbligatori(const RigaInControllo& riga) {
  if (vuoto(riga.field("NumFattura"))) return Scarto{"NumFattura", "Numero Fattura non valorizzato."};
  if (vuoto(riga.field("Data"))) return Scarto{"Data", "Data Fattura non valorizzata."};
  if (vuoto(riga.field("Riferimento"))) return Scarto{"Riferimento", "Il Riferimento deve essere valorizzato."};
  if (vuoto(riga.field("Riferimento_CodFisc")))
    return Scarto{"Riferimento_CodFisc", "Il Codice Fiscale del Riferimento deve essere valorizzato."};
  return std::nullopt;
}

}  // namespace

bool Controlla_Dati_In_Appoggio_NNAA1(ContestoImport& ctx, db::Connection& connessione) {
  const auto fatturaPresente = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    db::Recordset fattura;
    apriDocumento(connessione, fattura, riga.field("NumFatturaAcc"), riga.field("DataFatturaAcc"),
                  riga.field("CodFiscFatturaAcc"));
    if (fattura.eof())
      return Scarto{"NumFatturaAcc", "La fattura di riferimento non è presente nella base dati."};
    return std::nullopt;
  };

  const auto totaleNote = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    const double nota = EuroInAppoggio(riga.field("ImportoTotaleEuro"));
    // The document already stored under the credit note's own key is the one the commit
    // replaces: its amount is no longer charged.
    double sostituita = 0;
    {
      db::Recordset stessa;
      apriDocumento(connessione, stessa, riga.field("NumFattura"), riga.field("Data"),
                    riga.field("Riferimento_CodFisc"));
      if (!stessa.eof()) sostituita = EuroInAppoggio(stessa.field("ImportoTotaleEuro"));
    }
    db::Recordset fattura;
    apriDocumento(connessione, fattura, riga.field("NumFatturaAcc"), riga.field("DataFatturaAcc"),
                  riga.field("CodFiscFatturaAcc"));
    if (fattura.eof()) return std::nullopt;
    const Variant totale = fattura.field("ImportoTotaleEuro");
    if (totale.isNull()) return std::nullopt;
    const double accreditate = NoteGiaAccreditate(ComeTesto(fattura.field("ProgrGiustificativo")));
    if (centesimi(totale.number() + sostituita - (accreditate + nota)) < 0)
      return Scarto{"NumFatturaAcc",
                    "L'importo della Nota di Accredito specificato piu' quello di altre eventuali Note di "
                    "Accredito supera il Totale della Fattura di riferimento"};
    return std::nullopt;
  };

  const auto tipoDiverso = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    const Variant altro = connessione.scalar(
        "SELECT ProgrGiustificativo FROM ElencoGiustif"
        " WHERE NumFattura = ?1 AND Data = ?2 AND Riferimento_CodFisc = ?3 AND TipoGiustif <> ?4",
        {riga.field("NumFattura"), giorno(riga.field("Data")), riga.field("Riferimento_CodFisc"), kNotaAccredito});
    if (!altro.isNull())
      return Scarto{"NumFatturaAcc", "Esiste un altro giustificativo con la stessa chiave ma di tipo diverso."};
    return std::nullopt;
  };

  for (const ControlloRiga& walk : std::vector<ControlloRiga>{importiCoerenti, campiObbligatori, fatturaPresente,
                                                               totaleNote, tipoDiverso}) {
    if (!ControllaRigheAppoggio(ctx, connessione, kNote, walk, opzioniNote(kNNAA1))) return false;
  }
  return true;
}

bool Controlla_Dati_In_Appoggio_NNAA2(ContestoImport& ctx, db::Connection& connessione) {
  const std::string proprio = stato().gGrupOpe + stato().gOperatore;
  const bool cercaAttivita = ctx.TipoTracciato != "UT_Vordan";
  const auto controllo = [&](const RigaInControllo& riga) {
    return ScartoOperatoreEstraneo(connessione, riga, proprio, cercaAttivita);
  };
  return ControllaRigheAppoggio(ctx, connessione, kNote, controllo, opzioniNote(kNNAA2));
}

bool Controlla_Dati_In_Appoggio_NNAA3(ContestoImport& ctx, db::Connection& connessione) {
  // Of the unrejected rows with one key, the first in the file stays; the later ones are
  // marked as a whole text, without prompt. The walk still visits the rows it has just
  // marked: their own statements find nothing left to mark.
  const auto chiaveUnivoca = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    connessione.execute(
        "UPDATE NoteAccredito_PROVVI SET ERRORE = 'CHIAVE NON UNIVOCA' WHERE ERRORE IS NULL AND NUM_RIGA > ?1"
        " AND TipoGiustif = ?2 AND NumFattura = ?3 AND Data = ?4 AND Riferimento_CodFisc = ?5",
        {riga.field("NUM_RIGA"), riga.field("TipoGiustif"), riga.field("NumFattura"), giorno(riga.field("Data")),
         riga.field("Riferimento_CodFisc")});
    return std::nullopt;
  };

  for (const ControlloRiga& walk : std::vector<ControlloRiga>{ScartoIva, ScartoPagamento, chiaveUnivoca}) {
    if (!ControllaRigheAppoggio(ctx, connessione, kNote, walk, opzioniNote(kNNAA3))) return false;
  }
  return true;
}

}  // namespace vordan::import
