#include "documenti.h"

#include <QTableWidget>

#include "comandi_form.h"
#include "core/stato_globale.h"

namespace vordan::percorsi {

std::vector<DocumentoDigitato> documentiDemo() {
  return {
      {.tipo = "1", .numero = "FT 118", .data = "15102001", .descrizione = "Affitto aula didattica",
       .fornitore = "Immobiliare Valmora", .codFisc = "01234560978", .imponibile = "1200",
       .iva = "240", .quietanza = "30102001"},
      {.tipo = "2", .data = "31102001", .descrizione = "Cedolino docente ottobre",
       .fornitore = "Rossi Mario", .codFisc = "RSSMRA70A01V501U", .imponibile = "850",
       .iva = "0", .quietanza = "31102001"},
      {.tipo = "3", .data = "05112001", .descrizione = "Rimborso trasferta",
       .fornitore = "Bianchi Anna", .codFisc = "BNCNNA75C41V501Z", .imponibile = "45,5",
       .iva = "0", .quietanza = "06112001"},
      {.tipo = "4", .numero = "NC 7", .data = "20102001", .descrizione = "Storno parziale affitto",
       .fornitore = "Immobiliare Valmora", .codFisc = "01234560978", .imponibile = "200",
       .iva = "40", .quietanza = "25102001", .fatturaRif = "FT 118"},
      {.tipo = "1", .numero = "FT 120", .data = "20112001", .descrizione = "Pulizia sede",
       .fornitore = "Servizi Pulizia Alpe", .codFisc = "02345670985", .imponibile = "500",
       .iva = "100", .quietanza = "30112001", .cif = true},
  };
}

void compilaDocumento(Percorso& percorso, forms::Form& f, const DocumentoDigitato& d) {
  ASSERT_NO_FATAL_FAILURE(scegliVoce(f, "cmb_fattura", d.tipo + " -"));
  if (!d.numero.empty()) digita(f, "txtNumFattura", d.numero);
  digita(f, "MaskData", d.data);
  digita(f, "Txt_descr", d.descrizione);
  digita(f, "txt_Fornitore", d.fornitore);
  digita(f, "txtRiferimento_CodFisc", d.codFisc);
  ASSERT_NO_FATAL_FAILURE(scegliVoce(f, "CmbCodPag", d.pagamento + " -"));
  digita(f, "txtImponibileTotEuro", d.imponibile);
  digita(f, "txtIVATotEuro", d.iva);
  digita(f, "txtAltriOneriEuro", d.altri);
  if (!d.quietanza.empty()) digita(f, "maskDataQuietanza", d.quietanza);
  if (d.cif) prova::clicca(f, "ChkCostoIndirFunz");
  if (!d.fatturaRif.empty()) {
    percorso.inFinestra("ElencoFatture", [&](forms::Form& elenco) {
      auto* griglia = elenco.control<QTableWidget>("grdGiustif");
      ASSERT_NE(griglia, nullptr);
      for (int r = 0; r < griglia->rowCount(); ++r)
        for (int c = 0; c < griglia->columnCount(); ++c)
          if (griglia->item(r, c) && griglia->item(r, c)->text().toStdString() == d.fatturaRif) {
            ASSERT_NO_FATAL_FAILURE(prova::cliccaRiga(elenco, "grdGiustif", r));
            prova::clicca(elenco, "cmdEsci2(1)");
            return;
          }
      FAIL() << "invoice " << d.fatturaRif << " not offered";
    });
    prova::clicca(f, "cmdCercaFattura");
  }
}

void nuovoDocumento(Percorso& percorso, forms::Form& registro, const DocumentoDigitato& d) {
  // On the flat-rate dossier a CIF document asks whether to save it all the same: yes.
  if (d.cif && stato().gNumPratica == PraticaForfaitDemo)
    percorso.rispondi("E' stata scelta la modalità di gestione 'a forfait'", forms::Answer::Yes);
  bool chiuso = false;
  percorso.inFinestra("Fatture", [&](forms::Form& f) {
    ASSERT_NO_FATAL_FAILURE(compilaDocumento(percorso, f, d));
    prova::clicca(f, "cmd_salva");
    chiuso = !f.isLoaded();
  });
  prova::clicca(registro, "cmd_Nuovo");
  ASSERT_TRUE(chiuso) << d.descrizione << ": " << ::testing::PrintToString(percorso.notizie());
}

void nuovoDocumentoDalRegistro(Percorso& percorso, const DocumentoDigitato& d) {
  percorso.inFinestra("CercaDaMain", [&](forms::Form& registro) {
    ASSERT_NO_FATAL_FAILURE(nuovoDocumento(percorso, registro, d));
  });
  percorso.premiComando("cmdGiustificativi");
}

}  // namespace vordan::percorsi
