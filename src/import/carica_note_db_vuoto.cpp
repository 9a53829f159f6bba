#include "import/carica_note_db_vuoto.h"

#include <cmath>
#include <string>

#include "core/record.h"
#include "core/stato_globale.h"
#include "import/carica_note.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/testo_import.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

// A number or date column takes Null for an empty field, else the text, which the column
// converts (a value it cannot hold ends the run).
Variant tipizzato(std::string_view testo) {
  if (testo.empty()) return Variant(Null{});
  return Variant(std::string(testo));
}

void scriviImporto(RigaAppoggio& riga, std::string_view testo, const char* euro, const char* lire) {
  const auto valore = note::LeggiImporto(testo);
  // Beyond a number, in euro or in lire, it ends the load as any value a column cannot hold.
  if (!valore || !std::isfinite(note::InLire(*valore))) raise(errors::Overflow);
  riga.scrivi(euro, *valore);
  riga.scrivi(lire, note::InLire(*valore));
}

void ScriviNota(ContestoImport& ctx, RigaAppoggio& riga) {
  note::CompletaTracciatoRidotto(ctx);
  const auto& c = ctx.CampiRecordImport;
  const auto t = [&c](int k) { return TrimBlanks(c[static_cast<std::size_t>(k)]); };
  const auto s = [&t](int k) { return std::string(t(k)); };

  std::string gruppo = s(1);
  for (char& ch : gruppo) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  riga.scrivi("GrupOpe_UT", gruppo);
  riga.scrivi("GrupOpe_VD", stato().gGrupOpe);
  riga.scrivi("Operatore_UT", tipizzato(t(2)));
  riga.scrivi("Operatore_VD", tipizzato(stato().gOperatore));
  riga.scrivi("ProgrGiustificativo_UT", s(3));
  riga.scrivi("TipoGiustif", tipizzato(t(4)));
  riga.scrivi("NumFattura", s(5));
  riga.scrivi("Descrizione", s(6));
  riga.scrivi("Data", DataDelCampo(t(7)));
  riga.scrivi("Riferimento", s(8));
  riga.scrivi("Riferimento_CodFisc", s(9));
  riga.scrivi("DataQuietanza", DataDelCampo(t(10)));
  // The amounts are euro whatever the flag: the writers always put "E".
  scriviImporto(riga, t(11), "ImponibileTotEuro", "ImponibileTot");
  scriviImporto(riga, t(12), "IVATotEuro", "IVATot");
  if (t(13).empty()) {
    riga.scrivi("AltriOneriEuro", Variant(Null{}));
    riga.scrivi("AltriOneri", Variant(Null{}));
  } else {
    scriviImporto(riga, t(13), "AltriOneriEuro", "AltriOneri");
  }
  scriviImporto(riga, t(14), "ImportoTotaleEuro", "ImportoTotale");
  riga.scrivi("CodPag", tipizzato(t(16)));
  riga.scrivi("AltroPag", s(17));
  riga.scrivi("NumFatturaAcc", s(18));
  // An invoice without its date is staged without it, like the other dates.
  riga.scrivi("DataFatturaAcc", DataDelCampo(t(19)));
  riga.scrivi("CodFiscFatturaAcc", s(20));
  riga.scrivi("PartnerCodFiscale", s(21));
  riga.scrivi("PartnerDenom", s(22));
}

}  // namespace

bool Carica_Dati_In_Appoggio_NNAA_PF(ContestoImport& ctx, db::Connection& connessione,
                                     std::string_view tipo) {
  Caricatore caricatore;
  caricatore.nome = "Carica_Dati_In_Appoggio_NNAA_PF";
  caricatore.tabella = "NoteAccredito_PROVVI";
  caricatore.etichetta = "Carica_Dati_In_Appoggio_NNAA_PF";
  caricatore.contatore =
      tipo == "F" ? &ContestoImport::NumNoteAccCIFPresenti : &ContestoImport::NumNoteAccPresenti;
  caricatore.ScriviRecord = ScriviNota;
  return CaricaInAppoggio(ctx, connessione, caricatore, tipo);
}

}  // namespace vordan::import
