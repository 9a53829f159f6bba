/*
 * Checks each payment-type record (letter T) and stages it into ElencoGiustif_PROVVI. The main
 * function configures a Caricatore that resumes under debug and gives it a callback. The callback
 * builds a RecordTipoPagamento per record over the context's fields, the connection and the row.
 * The checks run in field order, and the first one that fails reports the field and ends the
 * record. The progressive is also checked against the database through the shared connection.
 */
#include "import/carica_tipi_pagamento.h"

#include <string>

#include "core/caratteri_utf8.h"
#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/primitive_import.h"
#include "import/testo_import.h"

namespace vordan::import {

namespace {

constexpr const char* kNomeTipiPagamento = "Carica_Dati_In_Appoggio_Giustificativitipopag";
constexpr const char* kAltroPagamento = "Descrizione altro tipo pagamento non corretta";

// The checks and the columns of one record T, position by position; the first field
// refused ends the record.
class RecordTipoPagamento {
 public:
  RecordTipoPagamento(ContestoImport& ctx, db::Connection& connessione, RigaAppoggio& riga)
      : c_(ctx.CampiRecordImport), connessione_(connessione), riga_(riga) {}

  // The && chain stops at the first check that returns false, so later fields are neither checked
  // nor written.
  void esegui() {
    (void)(gruppo() && operatore() && progressivo() && codicePagamento() && altroPagamento());
  }

 private:
  std::string_view campo(int posizione) const { return TrimBlanks(c_[posizione]); }

  bool rifiuta(int posizione, std::string_view messaggio) {
    // The key the prompt shows: the document progressive as the line has it.
    riga_.fallisce(posizione, messaggio, ConvertiInTesto(Variant(c_[3]), "str"));
    return false;
  }

  // A value of the file into its column; one the column cannot hold refuses the record at
  // its position.
  bool scrivi(std::string_view colonna, const Variant& valore, int posizione, std::string_view messaggio) {
    if (!riga_.adatto(colonna, valore)) return rifiuta(posizione, messaggio);
    riga_.scrivi(colonna, valore);
    return true;
  }

  bool gruppo() {
    std::string gruppo(campo(1));
    // Only ASCII letters are uppercased here, so "b" becomes "B" while an accented letter stays as
    // it is and is refused.
    for (char& c : gruppo)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (gruppo != "A" && gruppo != "B" && gruppo != "C" && gruppo != "D" && gruppo != "F")
      return rifiuta(1, "Gruppo operatore non corretto");
    if (!scrivi("GrupOpe_UT", gruppo, 1, "Gruppo operatore non corretto")) return false;
    riga_.scrivi("GrupOpe_VD", stato().gGrupOpe);
    return true;
  }

  bool operatore() {
    const std::string valore(campo(2));
    // The code is checked as a "long" of at most five characters but written as the text, so "007"
    // goes into the column as "007".
    if (!ControllaTipoDato(Variant(valore), "long") || utf8::characterCount(valore) > 5)
      return rifiuta(2, "Operatore non corretto.");
    if (!scrivi("Operatore_UT", valore, 2, "Operatore non corretto.")) return false;
    riga_.scrivi("Operatore_VD", stato().gOperatore);
    return true;
  }

  bool progressivo() {
    const std::string valore(campo(3));
    if (utf8::characterCount(valore) != 6 || !SoloCifre(valore))
      return rifiuta(3, "Progressivo giustificativo non corretto.");
    // Runs only after the format check passes, and refuses a progressive that
    // ContaGiustificativiUT does not accept.
    if (!ContaGiustificativiUT(connessione_, valore)) return rifiuta(3, "Giustificativo ambiguo.");
    return scrivi("ProgrGiustificativo_UT", valore, 3, "Progressivo giustificativo non corretto.");
  }

  bool codicePagamento() {
    const std::string_view valore = campo(4);
    // The length is checked first, so an empty field gets the "o assente" message while "7" or "x"
    // gets the plain one.
    if (utf8::characterCount(valore) != 1) return rifiuta(4, "Tipo pagamento non corretto o assente.");
    if (!SoloCifre(valore) || valore[0] < '1' || valore[0] > '5')
      return rifiuta(4, "Tipo pagamento non corretto.");
    return scrivi("CodPag", std::string(valore), 4, "Tipo pagamento non corretto.");
  }

  // The text goes with code 5 only; the two fields are compared as the line has them.
  bool altroPagamento() {
    const std::string& testo = c_[5];
    // The raw field is compared, so a padded " 5" that passed the trimmed check in codicePagamento
    // does not count as code 5 here.
    const bool codiceCinque = c_[4] == "5";
    // The trimmed text may be at most ten characters. A non-empty raw text requires code 5, and
    // code 5 requires a non-empty raw text.
    if (utf8::characterCount(campo(5)) > 10 || (!testo.empty() && !codiceCinque) ||
        (testo.empty() && codiceCinque))
      return rifiuta(5, kAltroPagamento);
    return scrivi("AltroPag", std::string(campo(5)), 5, kAltroPagamento);
  }

  CampiRecord& c_;
  db::Connection& connessione_;
  RigaAppoggio& riga_;
};

}  // namespace

bool Carica_Dati_In_Appoggio_Giustificativitipopag(ContestoImport& ctx, db::Connection& connessione,
                                                    std::string_view tipo) {
  Caricatore caricatore;
  caricatore.nome = kNomeTipiPagamento;
  caricatore.tabella = "ElencoGiustif_PROVVI";
  caricatore.etichetta = kNomeTipiPagamento;
  // Only "T" sets a counter.
  if (tipo == "T") caricatore.contatore = &ContestoImport::NumTipoPagPresenti;
  caricatore.RiprendeInDebug = true;
  // The lambda keeps a reference to the connection, so it is valid only while CaricaInAppoggio is
  // running.
  caricatore.ScriviRecord = [&connessione](ContestoImport& c, RigaAppoggio& riga) {
    RecordTipoPagamento(c, connessione, riga).esegui();
  };
  return CaricaInAppoggio(ctx, connessione, caricatore, tipo);
}

}  // namespace vordan::import
