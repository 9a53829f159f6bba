// The editor's save as one chain over its boxes' texts, on a current database: every
// refusal with its message, title and focus and nothing written; the questions; the
// duplicate key across operators; the writing of a new and a changed document; the locks.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base_dati_prova.h"
#include "programma_con_connessione.h"
#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "documents/catena_salvataggio.h"
#include "documents/salva_documento.h"
#include "platform/db/connection.h"

namespace vordan::documents {
namespace {

using forms::Answer;
using forms::Icon;
using database::prova::Righe;

// The fixture works over a connection to the test database. salva calls SalvaFatture with a
// new-document context for operator A/123 unless given another. tutto snapshots every
// ElencoGiustif row, so a refusal can be checked to leave the table unchanged.
class CatenaSalvataggio : public testing::ProgrammaConConnessione {
 protected:
  // The fixed ordering makes two snapshots comparable row by row.
  Righe tutto() {
    return righe("SELECT * FROM ElencoGiustif ORDER BY Operatore, ProgrGiustificativo,"
                 " AnnualitaCif");
  }

  // A new invoice of 1000 + 200 euro that passes every check.
  static CampiFatture fattura() {
    // The lire boxes carry the twins of the euro amounts at 1936,27: 1.000 gives 1.936.270, 200
    // gives 387.254, and the 1.200 total gives 2.323.524.
    CampiFatture f;
    f.cmb_fattura = "1 - Fattura";
    f.txtNumFattura = "A1";
    f.MaskData = "01/03/2010";
    f.Txt_descr = "Materiale";
    f.txt_Fornitore = "Fornitore Srl";
    f.txtRiferimento_CodFisc = "12345678901";
    f.txtImponibileTotEuro = "1.000,00";
    f.txtIVATotEuro = "200,00";
    f.txtAltriOneriEuro = "0,00";
    f.txt_importoEuro = "1.200,00";
    f.txtImponibileTot = "1.936.270";
    f.txtIVATot = "387.254";
    f.txtAltriOneri = "0";
    f.txt_importo = "2.323.524";
    f.CmbCodPag = "1 - Contanti";
    return f;
  }
  static CampiFatture cedolino() {
    // A payslip copied from the invoice, but with no number and no tax code; the invoice checks
    // would refuse those.
    CampiFatture f = fattura();
    f.cmb_fattura = "2 - Cedolino";
    f.txtNumFattura = "";
    f.txtRiferimento_CodFisc = "";
    return f;
  }
  static CampiFatture altro() {
    CampiFatture f = cedolino();
    f.cmb_fattura = "3 - Altro";
    return f;
  }
  // A paid credit note of 100 euro on the stored invoice `chiave` of 1200 euro.
  static CampiFatture nota(const std::string& chiave = "000001") {
    // The referred-invoice fields (number, date, VAT number, key and a total of 1.200,00) stand
    // for an invoice picked from the list. The default key "000001" is the progr that a first save
    // in an empty table gets.
    CampiFatture f = fattura();
    f.cmb_fattura = "4 - Nota di accredito";
    f.txtNumFattura = "NC1";
    f.txtImponibileTotEuro = "100,00";
    f.txtIVATotEuro = "0,00";
    f.txt_importoEuro = "100,00";
    f.txtImponibileTot = "193.627";
    f.txtIVATot = "0";
    f.txt_importo = "193.627";
    f.maskDataQuietanza = "01/04/2010";
    f.txtNumFatturaRif = "A1";
    f.txtDataRif = "01/03/2010";
    f.txtPartitaIvaRif_Acc = "12345678901";
    f.lblChiaveFatturaRif = chiave;
    f.lblImpTotFatturaRif = "1.200,00";
    return f;
  }
  static ContestoSalvataggio nuovo(long operatore = 123) {
    // Group A and CIF year 2010 are fixed; only the operator varies between contexts.
    ContestoSalvataggio x;
    x.grupOpe = "A";
    x.operatore = operatore;
    x.annualitaCIF = "2010";
    return x;
  }
  RisultatoSalvataggio salva(CampiFatture f, const ContestoSalvataggio& x = nuovo()) {
    return SalvaFatture(c(), f, x);
  }
  // Saves `f` as a new document and gives the context to change it, with the row as loaded.
  ContestoSalvataggio memorizza(CampiFatture& f, long operatore = 123) {
    // The loaded row is kept in caricati, a deque, so the pointer given to x.memorizzato stays
    // valid when later rows are appended. The record is then cleared so the next save's messages
    // stand alone.
    const auto r = salva(f, nuovo(operatore));
    EXPECT_EQ(r.esito, EsitoSalvataggio::Scritto);
    f.txtProgrGiustificativo = r.progrGiustificativo;
    caricati.push_back(*LeggiDocumento(c(), "A", operatore, r.progrGiustificativo));
    ContestoSalvataggio x = nuovo(operatore);
    x.nuovo = false;
    x.progrGiustificativo = r.progrGiustificativo;
    x.memorizzato = &caricati.back();
    rt.clearRecord();
    return x;
  }
  void quota(const std::string& progr, double euro, const std::string& blocco = "",
             int sottovoce = 1) {
    // Adds a share of `euro` on activity 1 of A/123, with the lire share at 1936,27 per euro.
    // blocco "TXconR1" sets that flag, and "RevisoreRichiesto" sets the auditor flag to "S". The
    // placeholders are numbered, so the list binds ?1 to ?6 in order, wherever they stand in
    // VALUES.
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
           " CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, AnnualitaCif,"
           " TXconR1, ConsuntivoStampato, RevisoreRichiesto)"
           " VALUES ('A', 123, ?1, 1, 'B', ?6, ?2, ?3, '9999', ?4, 'N', ?5)",
           {progr, euro * 1936.27, euro, blocco == "TXconR1",
            blocco == "RevisoreRichiesto" ? "S" : "N", sottovoce});
  }
  // Empty when nothing was shown; used as context in the failure output of expectations.
  std::string ultimoMessaggio() { return rt.messages.empty() ? "" : rt.messages.back().text; }

  std::deque<Documento> caricati;
};

// One refused save: the fields to give it, and the message, title, focused box name and icon it
// must produce, Critical unless stated.
struct CasoRifiuto {
  const char* nome;
  std::function<CampiFatture()> campi;
  std::string messaggio, titolo, fuoco;
  Icon icona = Icon::Critical;
};

// Builds a case's fields on each call from a fresh base. The lambda captures the maker and the
// change by value. This overload fits nota and always passes the key "000001".
template <class F>
std::function<CampiFatture()> con(CampiFatture (*base)(const std::string&), F cambia) {
  return [=] {
    CampiFatture f = base("000001");
    cambia(f);
    return f;
  };
}
// The overload for makers without arguments: fattura, cedolino and altro.
template <class F>
std::function<CampiFatture()> con(CampiFatture (*base)(), F cambia) {
  return [=] {
    CampiFatture f = base();
    cambia(f);
    return f;
  };
}

// The two titles differ only in the case of "D", and each check uses one of them, so both are
// kept.
const std::string Titolo = "Verifica dati";
const std::string TitoloD = "Verifica Dati";
const std::string MancaImponibile = "Attenzione manca l'IMPONIBILE TOTALE del giustificativo";
const std::string ImponibileZero =
    "Attenzione l'IMPONIBILE TOTALE del giustificativo non può essere 0";
const std::string Altro =
    "Per la modalità di pagamento selezionata è obbligatorio specificare qualcosa nel campo "
    "ALTRO.";
const std::string PartitaIva = "Attenzione: una partita iva deve essere composta di 11 cifre";
const std::string FormatoCF = "Attenzione: formato del CODICE FISCALE del RIFERIMENTO non valido";

// The table is seeded with invoice "000001" and a 1.000,00 note on it, so the note checks find
// their invoice and the over-total case has 1.000,00 already taken. The duplicate case's "a1"
// clashes with the stored "A1", so the logical key ignores case.
TEST_F(CatenaSalvataggio, EveryRefusalShowsItsMessageMovesTheFocusAndWritesNothing) {
  // The invoice the credit notes refer to, and a stored note of 1000 of it.
  ASSERT_EQ(salva(fattura()).progrGiustificativo, "000001");
  CampiFatture altraNota = nota();
  altraNota.txtNumFattura = "NC0";
  altraNota.txtImponibileTotEuro = altraNota.txt_importoEuro = "1.000,00";
  ASSERT_EQ(salva(altraNota).esito, EsitoSalvataggio::Scritto);

  const std::vector<CasoRifiuto> casi{
      // Invoice-number characters, for every type.
      {"apice", con(fattura, [](auto& f) { f.txtNumFattura = "A'1"; }),
       "L'apice non è un carattere ammesso nel NUMERO FATTURA.", TitoloD, "txtNumFattura"},
      {"a capo in un altro", con(altro, [](auto& f) { f.txtNumFattura = "A\n1"; }),
       "Il ritorno a capo non è un carattere ammesso nel NUMERO FATTURA.", TitoloD,
       "txtNumFattura"},
      {"ritorno carrello", con(nota, [](auto& f) { f.txtNumFattura = "A\r1"; }),
       "Il ritorno a capo non è un carattere ammesso nel NUMERO FATTURA.", TitoloD,
       "txtNumFattura"},
      // Invoice.
      {"fattura senza numero", con(fattura, [](auto& f) { f.txtNumFattura = "  "; }),
       "Inserire il NUMERO FATTURA.", TitoloD, "txtNumFattura"},
      {"fattura senza codice", con(fattura, [](auto& f) { f.txtRiferimento_CodFisc = " "; }),
       "Attenzione manca il COD.FISC. / P.IVA del RIFERIMENTO", Titolo, "txtRiferimento_CodFisc"},
      {"fattura partita iva corta", con(fattura, [](auto& f) { f.txtRiferimento_CodFisc = "12345"; }),
       PartitaIva, Titolo, "txtRiferimento_CodFisc"},
      {"fattura codice malformato",
       con(fattura, [](auto& f) { f.txtRiferimento_CodFisc = "1SSMRA80A01V501U"; }), FormatoCF,
       Titolo, "txtRiferimento_CodFisc"},
      {"fattura senza fornitore", con(fattura, [](auto& f) { f.txt_Fornitore = " "; }),
       "Attenzione manca il COGNOME/NOME o la DENOMINAZIONE del RIFERIMENTO", Titolo,
       "txt_Fornitore"},
      // Payslip and other: rule F only on a code given.
      {"cedolino partita iva corta", con(cedolino, [](auto& f) { f.txtRiferimento_CodFisc = "12345"; }),
       PartitaIva, Titolo, "txtRiferimento_CodFisc"},
      {"cedolino codice blank", con(cedolino, [](auto& f) { f.txtRiferimento_CodFisc = " "; }),
       FormatoCF, Titolo, "txtRiferimento_CodFisc"},
      {"altro senza descrizione", con(altro, [](auto& f) { f.Txt_descr = "   "; }),
       "Inserire la DESCRIZIONE del giustificativo.", TitoloD, "Txt_descr"},
      {"altro codice malformato",
       con(altro, [](auto& f) { f.txtRiferimento_CodFisc = "RSSMRA80A01V501"; }), FormatoCF,
       Titolo, "txtRiferimento_CodFisc"},
      // Credit note, in the order of its checks.
      {"nota senza numero", con(nota, [](auto& f) { f.txtNumFattura = ""; }),
       "Inserire il NUMERO FATTURA.", TitoloD, "txtNumFattura"},
      {"nota partita iva corta", con(nota, [](auto& f) { f.txtRiferimento_CodFisc = "123"; }),
       PartitaIva, Titolo, "txtRiferimento_CodFisc"},
      {"nota senza fattura",
       con(nota, [](auto& f) {
         // Clearing the referred number together with name and code gives the missing-invoice
         // message, focused on the search button, instead of the name or code message.
         f.txtNumFatturaRif = "";
         f.txt_Fornitore = "";
         f.txtRiferimento_CodFisc = "";
       }),
       "Indicare la Fattura di Riferimento della Nota di Accredito, selezionandola dall'elenco "
       "che compare cliccando sul tasto 'Ricerca'",
       TitoloD, "cmdCercaFattura"},
      {"nota senza nome prima del codice",
       con(nota, [](auto& f) {
         // With both name and code missing, the name is reported first.
         f.txt_Fornitore = "";
         f.txtRiferimento_CodFisc = "";
       }),
       "Attenzione manca il Cognome/Nome o la Denominazione del Riferimento", Titolo,
       "txt_Fornitore"},
      {"nota senza codice", con(nota, [](auto& f) { f.txtRiferimento_CodFisc = ""; }),
       "Attenzione manca il Cod.Fisc. / P.Iva del Riferimento", Titolo, "txtRiferimento_CodFisc"},
      {"nota imponibile zero", con(nota, [](auto& f) { f.txtImponibileTotEuro = "0"; }),
       ImponibileZero, Titolo, "txtImponibileTotEuro"},
      {"nota altro pagamento",
       con(nota, [](auto& f) { f.CmbCodPag = "5 - Altro"; }), Altro, TitoloD, "TxtAltroPag"},
      {"nota non pagata", con(nota, [](auto& f) { f.maskDataQuietanza = "__/__/____"; }),
       "E' necessario indicare la data della quietanza.", Titolo, "maskDataQuietanza"},
      {"nota oltre il tetto",
       con(nota, [](auto& f) { f.txtImponibileTotEuro = f.txt_importoEuro = "200,01"; }),
       "L'importo della Nota di Accredito specificato (Euro 200,01)\r\npiu' quello di altre "
       "eventuali Note di Accredito (Euro 1.000,00)\r\n supera il Totale della Fattura di "
       "riferimento (Euro 1.200,00 )",
       Titolo, "txtImponibileTotEuro"},
      // The date.
      {"data vuota", con(fattura, [](auto& f) { f.MaskData = ""; }),
       "Inserire la data del giustificativo", Titolo, "MaskData"},
      {"data maschera", con(altro, [](auto& f) { f.MaskData = "__/__/____"; }),
       "Inserire la data del giustificativo", Titolo, "MaskData"},
      {"data impossibile", con(fattura, [](auto& f) { f.MaskData = "31/02/2010"; }),
       "E' stata indicata una data del giustificativo non corretta", Titolo, "MaskData"},
      {"data parziale", con(cedolino, [](auto& f) { f.MaskData = "01/03/____"; }),
       "E' stata indicata una data del giustificativo non corretta", Titolo, "MaskData"},
      // The amounts.
      {"imponibile vuoto", con(cedolino, [](auto& f) { f.txtImponibileTotEuro = ""; }),
       MancaImponibile, Titolo, "txtImponibileTotEuro"},
      {"imponibile 0,00", con(fattura, [](auto& f) { f.txtImponibileTotEuro = "0,00"; }),
       ImponibileZero, Titolo, "txtImponibileTotEuro"},
      {"imponibile 0.00", con(altro, [](auto& f) { f.txtImponibileTotEuro = "0.00"; }),
       ImponibileZero, Titolo, "txtImponibileTotEuro"},
      {"iva vuota", con(fattura, [](auto& f) { f.txtIVATotEuro = ""; }),
       "Attenzione manca l'IVA TOTALE del giustificativo (indicare, al più, 0)", Titolo,
       "txtIVATotEuro"},
      {"altri oneri vuoti", con(fattura, [](auto& f) { f.txtAltriOneriEuro = ""; }),
       "Attenzione manca l'importo degli ALTRI ONERI del giustificativo (indicare, al più, 0)",
       Titolo, "txtAltriOneriEuro"},
      {"importo con due virgole", con(fattura, [](auto& f) { f.txtIVATotEuro = "2,0,0"; }),
       "Formato dell'importo non valido", "Importo in Euro", "txtIVATotEuro"},
      {"importo con lettere", con(fattura, [](auto& f) { f.txt_importoEuro = "12a"; }),
       "Formato dell'importo non valido", "Importo in Euro", "txtImponibileTotEuro"},
      // Its lire twin would not fit the lire box, which would cut it short.
      {"importo oltre la casella",
       con(fattura, [](auto& f) { f.txtImponibileTotEuro = f.txt_importoEuro = "516456900000"; }),
       "Formato dell'importo non valido", "Importo in Euro", "txtImponibileTotEuro"},
      // The unticked CIF branch.
      {"quietanza impossibile", con(fattura, [](auto& f) { f.maskDataQuietanza = "31/02/2010"; }),
       "E' stata indicata una data della quietanza non corretta", Titolo, "maskDataQuietanza"},
      {"contanti oltre il limite",
       con(fattura, [](auto& f) {
         // 1.036,92 is one cent over the limit the message quotes; 1.036,91 passes in
         // EdgeCasesThatPass.
         f.CmbCodPag = "4 - Contanti";
         f.txt_importoEuro = "1.036,92";
       }),
       "Per la modalità di pagamento selezionata l'importo non può superare E. 1.036,91.",
       TitoloD, "CmbCodPag"},
      {"altro pagamento", con(cedolino, [](auto& f) { f.CmbCodPag = " 5 - Altro"; }), Altro,
       TitoloD, "TxtAltroPag"},
      // The CIF-ticked branch still cannot store an impossible payment date.
      {"quietanza impossibile con CIF",
       con(fattura, [](auto& f) {
         // With the CIF tick the cash limit no longer applies, yet an impossible payment date is
         // still refused.
         f.ChkCostoIndirFunz = true;
         f.maskDataQuietanza = "31/02/2010";
       }),
       "E' stata indicata una data della quietanza non corretta", Titolo, "maskDataQuietanza"},
      // The duplicate key, here of the invoice stored above.
      {"fattura duplicata", con(fattura, [](auto& f) { f.txtNumFattura = "a1"; }),
       "Esiste già un giustificativo con la stessa chiave logica.\r\n\r\n(le chiavi sono le "
       "seguenti)\r\nFattura:    Numero Fattura, Data e Riferimento codice fiscale\r\nCedolino:   "
       "Data, Cognome e Nome, CodiceFiscaleRiferimento\r\nAltro:         Data, Descrizione, "
       "CodiceFiscaleRiferimento",
       "Impossibile duplicare il giustificativo", "", Icon::Information},
  };
  // One snapshot is taken before all the cases. Each refusal must show only its own message, leave
  // the hourglass off and keep the table as it was.
  const Righe prima = tutto();
  for (const CasoRifiuto& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    const auto r = salva(caso.campi());
    EXPECT_EQ(r.esito, EsitoSalvataggio::Rifiutato);
    EXPECT_EQ(r.fuoco, caso.fuoco);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text, caso.messaggio);
    EXPECT_EQ(rt.messages[0].title, caso.titolo);
    EXPECT_EQ(rt.messages[0].icon, caso.icona);
    EXPECT_FALSE(rt.hourglass());
    EXPECT_EQ(tutto(), prima);
  }
}

TEST_F(CatenaSalvataggio, NewInvoiceIsWrittenWithItsNumberLireAndRemainingAmount) {
  // The first number in an empty range is 000001. The row stores the lire boxes as numbers, a
  // remaining amount equal to the 1.200 total because no shares exist yet, the payment code from
  // the combo's leading number, CIF "N" and a NULL payment date. The row is found under
  // AnnualitaCif "9999".
  const auto r = salva(fattura());
  ASSERT_EQ(r.esito, EsitoSalvataggio::Scritto);
  EXPECT_EQ(r.progrGiustificativo, "000001");
  EXPECT_EQ(r.tipoGiustifSalvato, "1 - Fattura");
  EXPECT_TRUE(rt.messages.empty());
  EXPECT_FALSE(rt.hourglass());
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, Operatore, TipoGiustif, NumFattura, Data,"
                  " Riferimento_CodFisc, Riferimento, printf('%.2f', ImponibileTot),"
                  " printf('%.2f', IVATot), printf('%.2f', ImportoTotale), ImponibileTotEuro,"
                  " ImportoParzialeEuro, CodPag, CostoIndirettoFunzionamento, DataQuietanza"
                  " FROM ElencoGiustif WHERE AnnualitaCif='9999'"),
            (Righe{{"000001", "123", "1", "A1", "2010-03-01", "12345678901", "Fornitore Srl",
                    "1936270.00", "387254.00", "2323524.00", "1000", "1200", "1", "N",
                    "NULL"}}));
}

TEST_F(CatenaSalvataggio, FullNumberRangeSendsTheFocusToCancel) {
  // A row numbered 999999 fills the operator's range, so the save is refused with focus on
  // cmd_Annulla with or without the CIF tick.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
         " VALUES ('A', 123, '999999', '9999')");
  const Righe prima = tutto();
  for (bool cif : {false, true}) {
    rt.clearRecord();
    CampiFatture f = fattura();
    f.ChkCostoIndirFunz = cif;
    const auto r = salva(f);
    EXPECT_EQ(r.esito, EsitoSalvataggio::Rifiutato);
    EXPECT_EQ(r.fuoco, "cmd_Annulla");
    EXPECT_EQ(rt.messages.back().title, "Verifica Dati");
    EXPECT_EQ(tutto(), prima);
  }
  // Another operator's range is its own.
  EXPECT_EQ(salva(fattura(), nuovo(124)).progrGiustificativo, "000001");
}

// Each passing case adds one row, so after case n the count is n. The cash cases use the numbers
// L1 and L2, so they clash neither with each other nor with the invoice key.
TEST_F(CatenaSalvataggio, EdgeCasesThatPass) {
  struct Caso {
    const char* nome;
    std::function<CampiFatture()> campi;
  };
  const std::vector<Caso> casi{
      // The zero check compares three texts exactly.
      {"imponibile 0,0", con(fattura, [](auto& f) { f.txtImponibileTotEuro = "0,0"; })},
      {"cedolino senza codice", cedolino},
      {"altro con codice fiscale",
       con(altro, [](auto& f) { f.txtRiferimento_CodFisc = "RSSMRA80A01V501U"; })},
      {"contanti al limite",
       con(fattura, [](auto& f) {
         f.txtNumFattura = "L1";
         f.CmbCodPag = "4 - Contanti";
         f.txt_importoEuro = "1.036,91";
       })},
      {"contanti oltre il limite con CIF",
       con(fattura, [](auto& f) {
         f.txtNumFattura = "L2";
         f.CmbCodPag = "4 - Contanti";
         f.txt_importoEuro = "1.036,92";
         f.ChkCostoIndirFunz = true;
       })},
  };
  int n = 0;
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    EXPECT_EQ(salva(caso.campi()).esito, EsitoSalvataggio::Scritto);
    EXPECT_TRUE(rt.messages.empty()) << ultimoMessaggio();
    ++n;
    EXPECT_EQ(righe("SELECT COUNT(*) FROM ElencoGiustif WHERE AnnualitaCif='9999'"),
              (Righe{{std::to_string(n)}}));
  }
}

TEST_F(CatenaSalvataggio, CreditNoteWithEmptyVatAndChargesIsSavedWithZeroes) {
  // The enabled empty VAT and charges boxes are filled with zeros in f before the write. The
  // note's referred-invoice data go to the *Acc columns.
  ASSERT_EQ(salva(fattura()).esito, EsitoSalvataggio::Scritto);
  CampiFatture f = nota();
  f.txtIVATotEuro = "";
  f.txtIVATot = "";
  f.txtAltriOneriEuro = "";
  f.txtAltriOneri = "";
  ASSERT_EQ(SalvaFatture(c(), f, nuovo()).esito, EsitoSalvataggio::Scritto);
  EXPECT_EQ(f.txtIVATotEuro, "0,00");
  EXPECT_EQ(f.txtAltriOneriEuro, "0,00");
  EXPECT_EQ(f.txtIVATot, "0");
  EXPECT_EQ(righe("SELECT IVATotEuro, AltriOneriEuro, NumFatturaAcc, DataFatturaAcc,"
                  " CodFiscFatturaAcc FROM ElencoGiustif WHERE TipoGiustif=4"),
            (Righe{{"0", "0", "A1", "2010-03-01", "12345678901"}}));

  // A disabled empty box is left as it is and the amount check refuses it.
  rt.clearRecord();
  CampiFatture g = nota();
  g.txtNumFattura = "NC2";
  g.txtIVATotEuro = "";
  g.txtIVATotEuroAbilitato = false;
  EXPECT_EQ(SalvaFatture(c(), g, nuovo()).fuoco, "txtIVATotEuro");
  EXPECT_EQ(g.txtIVATotEuro, "");
}

TEST_F(CatenaSalvataggio, DuplicateKeyHoldsAcrossOperatorsButNotForCreditNotes) {
  struct Caso {
    const char* nome;
    CampiFatture (*campi)();
  };
  for (const Caso& caso : {Caso{"fattura", fattura}, Caso{"cedolino", cedolino},
                           Caso{"altro", altro}}) {
    SCOPED_TRACE(caso.nome);
    rt.clearRecord();
    // Each type is first stored for operator 124, then saved again with the same fields for
    // operator 123: the logical key ignores the operator. The padded supplier name still matches
    // because names are stored trimmed.
    ASSERT_EQ(salva(caso.campi(), nuovo(124)).esito, EsitoSalvataggio::Scritto);
    const Righe prima = tutto();
    CampiFatture stesso = caso.campi();
    stesso.txt_Fornitore = " " + stesso.txt_Fornitore + " ";  // stored trimmed
    const auto r = salva(stesso, nuovo(123));
    EXPECT_EQ(r.esito, EsitoSalvataggio::Rifiutato);
    EXPECT_EQ(rt.messages.back().title, "Impossibile duplicare il giustificativo");
    EXPECT_EQ(tutto(), prima);
  }
  // A document of another CIF year counts too.
  esegui("UPDATE ElencoGiustif SET AnnualitaCif='2010' WHERE TipoGiustif=1");
  // Moving the invoice to year 2010 still blocks an identical new invoice, since the key ignores
  // the CIF year.
  EXPECT_EQ(salva(fattura()).esito, EsitoSalvataggio::Rifiutato);

  // Two credit notes with the same number, date and tax code are both accepted.
  esegui("UPDATE ElencoGiustif SET AnnualitaCif='9999' WHERE TipoGiustif=1");
  // The note refers to the real progr of the stored invoice. Saving it twice writes two rows,
  // because notes are left out of the duplicate check.
  CampiFatture n =
      nota(righe("SELECT ProgrGiustificativo FROM ElencoGiustif WHERE TipoGiustif=1")[0][0]);
  EXPECT_EQ(salva(n, nuovo(124)).esito, EsitoSalvataggio::Scritto);
  rt.clearRecord();
  EXPECT_EQ(salva(n, nuovo(124)).esito, EsitoSalvataggio::Scritto);
  EXPECT_TRUE(rt.messages.empty()) << ultimoMessaggio();
}

TEST_F(CatenaSalvataggio, FlatRateChoiceAsksFirstAndNoWritesNothing) {
  // The question is asked when sceltaForfaitPratica is "S" and the CIF box is ticked. Answering No
  // refuses before any field check, so the bad number raises no message of its own and the
  // hourglass is never touched.
  ContestoSalvataggio x = nuovo();
  x.sceltaForfaitPratica = "S";
  CampiFatture f = fattura();
  f.ChkCostoIndirFunz = true;
  f.txtNumFattura = "A'1";  // the question comes before every field check
  rt.queueAnswer(Answer::No);
  const Righe prima = tutto();
  EXPECT_EQ(salva(f, x).esito, EsitoSalvataggio::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "E' stata scelta la modalità di gestione 'a forfait' dei costi indiretti di "
            "funzionamento.\r\nAnche attivando l'opzione 'utilizzabile in quota parte come "
            "costo indiretto di funzionamento',\r\nnon sarà possibile inserire quote parte a "
            "livello di sede organismo.Procedere in ogni caso con il salvataggio?");
  EXPECT_EQ(rt.messages[0].title, "Warning: Possibile incoerenza");
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::YesNo);
  EXPECT_TRUE(rt.hourglassChanges.empty());
  EXPECT_EQ(tutto(), prima);

  // Answering Yes goes on to the normal checks and writes the row with CIF "S".
  f.txtNumFattura = "A1";
  rt.clearRecord();
  rt.queueAnswer(Answer::Yes);
  EXPECT_EQ(salva(f, x).esito, EsitoSalvataggio::Scritto);
  EXPECT_EQ(righe("SELECT CostoIndirettoFunzionamento FROM ElencoGiustif"
                  " WHERE AnnualitaCif='9999'"),
            (Righe{{"S"}}));
  // Without the tick, or without the flat-rate choice, nothing is asked.
  rt.clearRecord();
  f.ChkCostoIndirFunz = false;
  f.txtNumFattura = "A2";
  EXPECT_EQ(salva(f, x).esito, EsitoSalvataggio::Scritto);
  EXPECT_TRUE(rt.messages.empty());
}

// The two shares of 300 and 200 euro add up to 500. A total of 499,99 is refused and 500,00 is
// accepted, leaving a remaining amount of 0. The message ends with the minimum as 500,00 without
// the tick and as "500" with it.
TEST_F(CatenaSalvataggio, CostSharesSetTheLowestTotalInBothFormats) {
  struct Caso {
    bool cif;
    const char* totale;
    bool scritto;
    const char* mostrato;
  };
  const std::string testo =
      "La somma delle quote parte che si riferiscono a questo giustificativo \r\n(e in caso di "
      "fattura delle eventuali Note diAccredito)\r\neccede l'IMPORTO TOTALE. Specificare un "
      "importo pari almeno ad Euro. ";
  for (const Caso& caso : {Caso{false, "499,99", false, "500,00"}, Caso{false, "500,00", true, ""},
                           Caso{true, "499,99", false, "500"}, Caso{true, "500,00", true, ""}}) {
    SCOPED_TRACE(std::string(caso.totale) + (caso.cif ? " CIF" : ""));
    esegui("DELETE FROM GiustifCorsi");
    esegui("DELETE FROM ElencoGiustif");
    CampiFatture f = fattura();
    f.ChkCostoIndirFunz = caso.cif;  // stored as it is saved: no question on the flag
    ContestoSalvataggio x = memorizza(f);
    quota(x.progrGiustificativo, 300);
    quota(x.progrGiustificativo, 200, "", 2);
    const Righe prima = tutto();
    // Only the taxable amount and the total change, and VAT is set to 0,00, so the total equals
    // the taxable amount.
    f.txtImponibileTotEuro = f.txt_importoEuro = caso.totale;
    f.txtIVATotEuro = "0,00";
    const auto r = SalvaFatture(c(), f, x);
    if (caso.scritto) {
      EXPECT_EQ(r.esito, EsitoSalvataggio::Scritto) << ultimoMessaggio();
      EXPECT_EQ(righe("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE AnnualitaCif='9999'"),
                (Righe{{"0"}}));
    } else {
      EXPECT_EQ(r.esito, EsitoSalvataggio::Rifiutato);
      EXPECT_EQ(r.fuoco, "txtImponibileTotEuro");
      EXPECT_EQ(ultimoMessaggio(), testo + caso.mostrato);
      EXPECT_EQ(tutto(), prima);
    }
  }
}

// Changing the invoice's number keeps its progr and rewrites the referred number and the partner
// name on its stored note. So the note's row shows NumFatturaAcc "A2" and PartnerDenom "Partner".
TEST_F(CatenaSalvataggio, ChangedInvoiceCarriesItsNewKeyToItsCreditNotes) {
  CampiFatture f = fattura();
  ContestoSalvataggio x = memorizza(f);
  ASSERT_EQ(salva(nota(x.progrGiustificativo)).esito, EsitoSalvataggio::Scritto);
  f.txtNumFattura = "A2";
  f.txtPartnerCodFisc = "";
  f.txtPartnerDenom = "Partner";
  const auto r = SalvaFatture(c(), f, x);
  ASSERT_EQ(r.esito, EsitoSalvataggio::Scritto) << ultimoMessaggio();
  EXPECT_EQ(r.progrGiustificativo, x.progrGiustificativo);
  EXPECT_EQ(righe("SELECT TipoGiustif, NumFattura, NumFatturaAcc, PartnerDenom FROM"
                  " ElencoGiustif WHERE AnnualitaCif='9999' ORDER BY TipoGiustif"),
            (Righe{{"1", "A2", "", "Partner"}, {"4", "NC1", "A2", "Partner"}}));
  EXPECT_TRUE(rt.messages.empty());
}

// A share with the auditor flag locks the document. The save still succeeds, with one information
// message, but only the payment date is written; the description stays "Materiale".
TEST_F(CatenaSalvataggio, AuditorModeWritesOnlyThePaymentDate) {
  CampiFatture f = fattura();
  ContestoSalvataggio x = memorizza(f);
  quota(x.progrGiustificativo, 100, "RevisoreRichiesto");
  f.Txt_descr = "Cambiata";
  f.maskDataQuietanza = "15/03/2010";
  const auto r = SalvaFatture(c(), f, x);
  ASSERT_EQ(r.esito, EsitoSalvataggio::Scritto);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Dati giustificativi e quote parte bloccati.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(righe("SELECT Descrizione, DataQuietanza FROM ElencoGiustif"
                  " WHERE AnnualitaCif='9999'"),
            (Righe{{"Materiale", "2010-03-15"}}));
}

// A share marked TXconR1 refuses the change with its own message before the bad number or the
// partner are checked, and nothing is written.
TEST_F(CatenaSalvataggio, LockedDocumentIsRefusedBeforeAnyOtherCheck) {
  CampiFatture f = fattura();
  ContestoSalvataggio x = memorizza(f);
  quota(x.progrGiustificativo, 100, "TXconR1");
  f.txtNumFattura = "A'2";
  f.txtPartnerCodFisc = "PARTNER";
  const Righe prima = tutto();
  const auto r = SalvaFatture(c(), f, x);
  EXPECT_EQ(r.esito, EsitoSalvataggio::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Il giustificativo è collegato ad una pratica per la quale è già avvenuta la stampa "
            "del Consuntivo.\r\nNon è possibile modificare i dati del giustificativo selezionato.");
  EXPECT_EQ(tutto(), prima);
}

// The stored share is on activity 1, which has no partner with this code yet, so the save is
// refused.
TEST_F(CatenaSalvataggio, PartnerMissingOnAnActivityOfTheSharesIsRefused) {
  CampiFatture f = fattura();
  ContestoSalvataggio x = memorizza(f);
  quota(x.progrGiustificativo, 100);
  f.txtPartnerCodFisc = "12345678901";
  const Righe prima = tutto();
  const auto r = SalvaFatture(c(), f, x);
  EXPECT_EQ(r.esito, EsitoSalvataggio::Rifiutato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].text,
            "Il giustificativo ha almeno una quota parte su una attivtà che non è associata al "
            "Partner selezionato.");
  EXPECT_EQ(rt.messages[0].title, "Partner non corretto.");
  EXPECT_EQ(rt.messages[0].icon, Icon::Information);
  EXPECT_EQ(tutto(), prima);

  // The developer sees the two numbers the probe is about.
  stato().gRigaComando = "DEBUG";
  rt.clearRecord();
  EXPECT_EQ(SalvaFatture(c(), f, x).esito, EsitoSalvataggio::Rifiutato);
  // In debug mode a message with the two compared numbers comes before the refusal, so two
  // messages are recorded.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, "MODALITA' DEBUG:\r\n000001 - 000001");

  // A partner of every activity passes.
  stato().gRigaComando = "";
  // Once activity 1 is linked to the partner, every share's activity has it and the save is
  // written.
  esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (1, '12345678901', 'P')");
  rt.clearRecord();
  EXPECT_EQ(SalvaFatture(c(), f, x).esito, EsitoSalvataggio::Scritto) << ultimoMessaggio();
}

// The row vanishes between the load and the save, so the change ends in Conflitto and nothing is
// written back. The same holds, with one message, when no loaded row is handed over.
TEST_F(CatenaSalvataggio, DocumentDeletedMeanwhileEndsInTheConflict) {
  CampiFatture f = fattura();
  ContestoSalvataggio x = memorizza(f);
  esegui("DELETE FROM ElencoGiustif WHERE AnnualitaCif='9999'");
  f.Txt_descr = "Cambiata";
  EXPECT_EQ(SalvaFatture(c(), f, x).esito, EsitoSalvataggio::Conflitto);
  EXPECT_EQ(righe("SELECT COUNT(*) FROM ElencoGiustif WHERE AnnualitaCif='9999'"),
            (Righe{{"0"}}));
  // Also when the editor hands over no loaded row.
  x.memorizzato = nullptr;
  rt.clearRecord();
  EXPECT_EQ(SalvaFatture(c(), f, x).esito, EsitoSalvataggio::Conflitto);
  EXPECT_EQ(rt.messages.size(), 1u);
}

// Another operator's document numbered alike has a share on an activity without the
// partner: the save of this operator's document, whose shares all go to the partner's
// activities, is not refused for it.
TEST_F(CatenaSalvataggio, PartnerIsCheckedOnTheOperatorsOwnSharesOnly) {
  CampiFatture f = fattura();
  ContestoSalvataggio x = memorizza(f);
  // Operator B/9 gets a document with the same progr and a share on activity 2, which has no
  // partner. A/123's own share is on activity 1, linked to the partner, so the save passes.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
         " VALUES ('B', 9, ?1, '9999')",
         {x.progrGiustificativo});
  esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
         " CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, AnnualitaCif)"
         " VALUES ('B', 9, ?1, 2, 'B', 1, 193627, 100, '9999')",
         {x.progrGiustificativo});
  quota(x.progrGiustificativo, 100);
  esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (1, '12345678901', 'P')");
  f.txtPartnerCodFisc = "12345678901";
  EXPECT_EQ(SalvaFatture(c(), f, x).esito, EsitoSalvataggio::Scritto) << ultimoMessaggio();
}

}  // namespace
}  // namespace vordan::documents
