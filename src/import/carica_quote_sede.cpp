/*
 * Checks each head-office CIF share record (G, or H for a credit note) field by field and stages
 * it into GiustifSede_PROVVI. Carica_Dati_In_Appoggio_CIFsede configures a Caricatore for the
 * letter and hands it to CaricaInAppoggio, which calls back once per record with a fresh
 * RecordSede. RecordSede writes the columns in field order and stops at the first field refused.
 * The key values it keeps as it goes are the ones that make up the key text of any later error.
 */
#include "import/carica_quote_sede.h"

#include <cstdint>

#include "core/caratteri_utf8.h"
#include "core/conversioni.h"
#include "core/stato_globale.h"
#include "import/carica_quote.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/primitive_import.h"
#include "import/testo_import.h"
#include "platform/text/convert.h"

namespace vordan::import {

namespace {

struct RecordSede {
  ContestoImport& ctx;
  RigaAppoggio& riga;
  // Each key part stays Null until its field has passed, so an error's key shows only the parts
  // read before it. A group refused at the write is never stored, while the operator code is
  // stored before its write is tried.
  Variant GrupOpe_UT = Null{}, Operatore_UT = Null{}, Progr = Null{}, Voce = Null{}, SottoVoce = Null{};

  std::string campo(std::size_t i) const { return std::string(TrimBlanks(ctx.CampiRecordImport[i])); }

  // Builds "group - operator - progressive - item - sub-item" from the key parts held so far.
  std::string chiave(const std::string& gruppo, const std::string& operatore) const {
    return gruppo + " - " + operatore + " - " + ConvertiInTesto(Progr, "str") + " - " +
           ConvertiInTesto(Voce, "str") + " - " + ConvertiInTesto(SottoVoce, "num");
  }
  std::string chiaveFile() const {
    return chiave(ConvertiInTesto(GrupOpe_UT, "str"), ConvertiInTesto(Operatore_UT, "num"));
  }
  void fallisce(int posizione, const char* messaggio, const std::string& testo) {
    // The key is kept in the context only when the run is set to stop on error.
    if (ctx.gFermaSuErrore) ctx.gChiaveGiustifImport = testo;
    riga.fallisce(posizione, messaggio, testo);
  }

  // A value of the file into its column, refused at its position when the column cannot
  // hold it.
  bool scriviCampo(std::string_view colonna, const Variant& valore, int posizione, const char* messaggio) {
    return scriviCampo(colonna, valore, posizione, messaggio, chiaveFile());
  }
  bool scriviCampo(std::string_view colonna, const Variant& valore, int posizione, const char* messaggio,
                   const std::string& testo) {
    if (!riga.adatto(colonna, valore)) {
      fallisce(posizione, messaggio, testo);
      return false;
    }
    riga.scrivi(colonna, valore);
    return true;
  }

  void scrivi() {
    const std::string gruppo = MaiuscoloImport(campo(1));
    if (gruppo != "A" && gruppo != "B" && gruppo != "C" && gruppo != "D" && gruppo != "F")
      return fallisce(1, "Gruppo operatore non corretto", chiaveFile());
    if (!scriviCampo("GrupOpe_UT", gruppo, 1, "Gruppo operatore non corretto")) return;
    riga.scrivi("GrupOpe_VD", stato().gGrupOpe);
    GrupOpe_UT = gruppo;

    const std::string operatore = campo(2);
    const auto codice = NumeroIntero(operatore, "long");
    // The code must read as a "long" and be at most five characters. It is then held as a number,
    // so "00123" appears as 123 in later keys.
    if (!codice || utf8::characterCount(operatore) > 5)
      return fallisce(2, "Operatore non corretto.", chiaveFile());
    Operatore_UT = *codice;
    if (!scriviCampo("Operatore_UT", Operatore_UT, 2, "Operatore non corretto.")) return;
    riga.scrivi("Operatore_VD", stato().gOperatore);

    const std::string progressivo = campo(3);
    // The progressive must be exactly six characters, all digits; "12345" or "12a456" is refused.
    if (utf8::characterCount(progressivo) != 6 || !SoloCifre(progressivo))
      return fallisce(3, "Progressivo giustificativo non corretto.", chiaveFile());
    if (!scriviCampo("ProgrGiustificativo_UT", progressivo, 3, "Progressivo giustificativo non corretto."))
      return;
    Progr = progressivo;

    const std::string voce = campo(4);
    if (utf8::characterCount(voce) != 1) return fallisce(4, "Chiave voce di spesa errata.", chiaveFile());
    Voce = MinuscoloImport(voce);
    if (!scriviCampo("CodVoceSpesa", Voce, 4, "Chiave voce di spesa errata.")) return;

    const std::string sottovoce = campo(5);
    // The sub-item must read as an integer of the "byte" kind; anything else is refused at field
    // 5.
    const auto numeroSottovoce = NumeroIntero(sottovoce, "byte");
    if (!numeroSottovoce) return fallisce(5, "Chiave sotto voce di spesa errata.", chiaveFile());
    SottoVoce = *numeroSottovoce;
    if (!scriviCampo("CodSottoVoceSpesa", SottoVoce, 5, "Chiave sotto voce di spesa errata.")) return;

    // Euro only. The amount is read with "." as decimal point and must be such a number
    // whole; the flag is judged trimmed.
    const std::string importo = campo(6);
    const NumeroConPunto letto = LeggiNumeroConPunto(importo);
    // All three must hold: the whole text is a "." number ("12.50" passes, "12,50" fails), it
    // passes the "double" check, and the trimmed flag is exactly "E". Any failure is reported at
    // field 6.
    if (!letto.intero || !ControllaTipoDato(importo, "double") || campo(7) != "E")
      return fallisce(6, "Importo spesa errato.", chiaveFile());
    if (!scriviCampo("QuotaParteEuro", letto.valore, 6, "Importo spesa errato.")) return;

    const std::string anno = campo(8);
    const StatoGlobale& s = stato();
    // Errors on the year carry a key built from this installation's group and operator, not from
    // the file's.
    if (utf8::characterCount(anno) != 4 || !SoloCifre(anno))
      return fallisce(8, "Annualità CIF non corretta.", chiave(s.gGrupOpe, s.gOperatore));
    if (!ControllaAnnualitaCIF(std::stoi(anno)))
      return fallisce(8, "Annualità CIF non credibile.", chiave(s.gGrupOpe, s.gOperatore));
    // The result is not checked because nothing follows the last field.
    scriviCampo("AnnualitaCIF", anno, 8, "Annualità CIF non corretta.", chiave(s.gGrupOpe, s.gOperatore));
  }
};

}  // namespace

bool Carica_Dati_In_Appoggio_CIFsede(ContestoImport& ctx, db::Connection& connessione,
                                     const std::string& tipo) {
  Caricatore c;
  c.nome = "Carica_Dati_In_Appoggio_CIFsede";
  c.tabella = "GiustifSede_PROVVI";
  c.etichetta = "ge_Carica_Dati_In_Appoggio_CIFsede";
  // Only "G" and "H" choose a counter; any other letter leaves the Caricatore's default.
  if (tipo == "G") c.contatore = &ContestoImport::NumCIFSedePresenti;
  if (tipo == "H") c.contatore = &ContestoImport::NumCIFSedeNegPresenti;
  // A new RecordSede for each record, so no key part carries over from the previous line.
  c.ScriviRecord = [](ContestoImport& ctx, RigaAppoggio& riga) { RecordSede{ctx, riga}.scrivi(); };
  return CaricaInAppoggio(ctx, connessione, c, tipo);
}

}  // namespace vordan::import
