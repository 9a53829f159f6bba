// The save of a document beyond its own fields, on a current database: the rows written,
// the locks, the numbering, the credit notes of an invoice, the CIF flag and its coverage,
// and the message for a row changed by another workstation.
#include <gtest/gtest.h>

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

// Dereferences the optional from fromParts directly, so each date given must be a valid one.
Date giorno(int a, int m, int g) { return *Date::fromParts(a, m, g); }

// Fixture running the save functions on a connection, with helpers for documents, credit notes and
// shares of operator A/123.
class SalvaDocumento : public testing::ProgrammaConConnessione {
 protected:

  // Amounts are set in euros and the lire ones derived at 1936.27: the defaults 1000 + 200 give
  // 1936270, 387254 and 2323524 lire.
  static Documento fattura(double imponibile = 1000, double iva = 200) {
    Documento d;
    d.GrupOpe = "A";
    d.Operatore = 123;
    d.TipoGiustif = TipoFattura;
    d.Descrizione = "Materiale";
    d.NumFattura = "A1";
    d.Data = giorno(2010, 3, 1);
    d.Riferimento = "Fornitore Srl";
    d.Riferimento_CodFisc = "12345678901";
    d.ImponibileTotEuro = imponibile;
    d.IVATotEuro = iva;
    d.ImportoTotaleEuro = imponibile + iva;
    d.ImponibileTot = imponibile * 1936.27;
    d.IVATot = iva * 1936.27;
    d.ImportoTotale = (imponibile + iva) * 1936.27;
    d.CodPag = "1";
    return d;
  }
  // Stores `d` as number `progr` through the save itself and reads it back as loaded.
  Documento memorizza(Documento d, const std::string& progr) {
    // An empty row is inserted first, so the save runs as a change of a stored document, with that
    // empty row read back as the stored copy.
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
           " VALUES ('A', 123, ?1, '9999')",
           {progr});
    Documento vuoto = *LeggiDocumento(c(), "A", 123, progr);
    d.ProgrGiustificativo = progr;
    Salvataggio s = sv(d, &vuoto);
    EXPECT_EQ(ScriviDocumento(c(), s).esito, EsitoScrittura::Scritto);
    // Clears the messages the save produced, so each test sees only its own.
    rt.clearRecord();
    return *LeggiDocumento(c(), "A", 123, progr);
  }
  // A credit note of `totale` euros with no VAT that points at f through f's invoice number, date
  // and supplier tax code, and that is paid.
  Documento nota(const Documento& f, double totale) {
    Documento n = fattura(totale, 0);
    n.TipoGiustif = TipoNotaAccredito;
    // The number takes the whole euros: 400 gives "NC400" and 600.01 gives "NC600".
    n.NumFattura = "NC" + std::to_string(static_cast<int>(totale));
    n.NumFatturaAcc = f.NumFattura;
    n.DataFatturaAcc = f.Data;
    n.CodFiscFatturaAcc = f.Riferimento_CodFisc;
    n.DataQuietanza = giorno(2010, 4, 1);
    return n;
  }
  // Adds a cost share on sub-item B/1; colonna names the one lock column that is set (TXconR1
  // true, or ConsuntivoStampato or RevisoreRichiesto "S").
  void quota(const std::string& progr, double euro, const std::string& colonna = "",
             long id = 1) {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
           " CodVoceSpesa, CodSottoVoceSpesa, QuotaParte, QuotaParteEuro, AnnualitaCif,"
           " TXconR1, ConsuntivoStampato, RevisoreRichiesto)"
           " VALUES ('A', 123, ?1, ?2, 'B', 1, ?3, ?4, '9999', ?5, ?6, ?7)",
           {progr, id, euro * 1936.27, euro, colonna == "TXconR1",
            colonna == "ConsuntivoStampato" ? "S" : "N", colonna == "RevisoreRichiesto" ? "S" : "N"});
  }
  // Adds a head-office share on sub-item C/1 for year 2010, under the given operator.
  void quotaSede(const std::string& progr, double euro, long operatore = 123) {
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('A', ?1, ?2, 'C', 1, ?3,"
           " '2010')",
           {operatore, progr, euro});
  }
  // Builds the save request for d, with the stored copy it replaces (nullptr for a new one) and
  // CIF year 2010.
  static Salvataggio sv(const Documento& d, const Documento* memorizzato) {
    Salvataggio s;
    s.documento = d;
    s.memorizzato = memorizzato;
    s.annualitaCIF = "2010";
    return s;
  }
  std::string ultimoMessaggio() { return rt.messages.empty() ? "" : rt.messages.back().text; }
};

TEST_F(SalvaDocumento, NewInvoiceIsNumberedWrittenWithItsRemainingAmountAndThePoolRecomputed) {
  // New document with no stored copy: the save numbers it 000001, stores it under year '9999' with
  // the whole total still unshared as ImportoParziale, and creates one pool row 000000 for 2010.
  Salvataggio s{fattura(), nullptr, false, {}, "2010"};
  const auto r = ScriviDocumento(c(), s);
  ASSERT_EQ(r.esito, EsitoScrittura::Scritto);
  EXPECT_EQ(r.progrGiustificativo, "000001");
  EXPECT_EQ(righe("SELECT ProgrGiustificativo, AnnualitaCif, TipoGiustif, NumFattura,"
                  " printf('%.2f', ImponibileTot), printf('%.2f', IVATot), printf('%.2f', ImportoTotale),"
                  " printf('%.2f', ImportoParziale), ImportoParzialeEuro,"
                  " CostoIndirettoFunzionamento, DocumentoVidimato, NumFatturaAcc, CodPag"
                  " FROM ElencoGiustif WHERE ProgrGiustificativo<>'000000'"),
            (database::prova::Righe{{"000001", "9999", "1", "A1", "1936270.00", "387254.00",
                                     "2323524.00", "2323524.00", "1200", "N", "0", "NULL", "1"}}));
  EXPECT_EQ(righe("SELECT COUNT(*) FROM ElencoGiustif WHERE ProgrGiustificativo='000000'"
                  " AND AnnualitaCif='2010'"),
            (database::prova::Righe{{"1"}}));
  EXPECT_TRUE(rt.messages.empty());
}

TEST_F(SalvaDocumento, NumbersFollowTheHighestAlsoPastPoolRows) {
  // Numbering is per group and operator: A/123 goes past its 000041 and the pool row, ignoring
  // A/124's 000090; B/123, which has nothing, starts at 000001.
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
         " VALUES ('A', 123, '000000', '2010'), ('A', 123, '000041', '9999'),"
         " ('A', 124, '000090', '9999')");
  EXPECT_EQ(ProssimoNumeroGiustificativo(c(), "A", 123), "000042");
  EXPECT_EQ(ProssimoNumeroGiustificativo(c(), "B", 123), "000001");
}

// The last number is taken whatever the CIF flag: a seventh digit cannot be stored.
TEST_F(SalvaDocumento, FullNumberRangeRefusesEveryNewDocumentAndWritesNothing) {
  esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif)"
         " VALUES ('A', 123, '999999', '9999')");
  for (const char* cif : {"N", "S"}) {
    rt.clearRecord();
    Documento d = fattura();
    d.CostoIndirettoFunzionamento = cif;
    std::string fuoco;
    // Refused for both flag values, with the focus moved to cmd_Annulla and a critical message.
    EXPECT_FALSE(ControlliCaratteristicaCIF(c(), d, nullptr, "", &fuoco)) << cif;
    EXPECT_EQ(fuoco, "cmd_Annulla");
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "Verifica Dati");
    EXPECT_EQ(rt.messages[0].icon, Icon::Critical);
    EXPECT_EQ(rt.messages[0].text,
              "Impossibile inserire un nuovo giustificativo. Raggiunto il limite di 999.999 "
              "giustificativi per uno stesso Operatore.\n\rCancellare uno o più giustificativi "
              "per poter effettuare nuovi inserimenti.");
  }
  // The save itself also fails, and the table still holds only the one row.
  Salvataggio s{fattura(), nullptr, false, {}, "2010"};
  EXPECT_EQ(ScriviDocumento(c(), s).esito, EsitoScrittura::Errore);
  EXPECT_EQ(righe("SELECT COUNT(*) FROM ElencoGiustif"), (database::prova::Righe{{"1"}}));
}

TEST_F(SalvaDocumento, CreditNotesStayWithinTheirInvoiceTotal) {
  const Documento f = memorizza(fattura(800, 200), "000001");
  memorizza(nota(f, 400), "000002");
  // The invoice total is 1000 and a stored note holds 400, so 600 more reaches the total exactly
  // and passes while 600.01 goes over by one cent; the empty last argument marks a new note.
  EXPECT_TRUE(ControllaTettoNotaAccredito(c(), nota(f, 600), "000001", 1000, "").prosegui);
  const Passo p = ControllaTettoNotaAccredito(c(), nota(f, 600.01), "000001", 1000, "");
  EXPECT_FALSE(p.prosegui);
  EXPECT_EQ(p.fuoco, "txtImponibileTotEuro");
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, "Verifica dati");
  // Amounts appear in the euro format, with the stored notes summed apart from the new one.
  EXPECT_EQ(rt.messages[0].text,
            "L'importo della Nota di Accredito specificato (Euro 600,01)\r\npiu' quello di altre "
            "eventuali Note di Accredito (Euro 400,00)\r\n supera il Totale della Fattura di "
            "riferimento (Euro 1.000,00 )");
  // The stored note changed to the whole total does not count itself.
  EXPECT_TRUE(ControllaTettoNotaAccredito(c(), nota(f, 1000), "000001", 1000, "000002").prosegui);
  // Another operator's document with the same number is not the invoice.
  esegui("UPDATE ElencoGiustif SET Operatore=999 WHERE ProgrGiustificativo='000001'");
  // Once the invoice belongs to another operator, no invoice of 123 is found and no ceiling
  // applies.
  EXPECT_TRUE(ControllaTettoNotaAccredito(c(), nota(f, 600.01), "000001", 1000, "").prosegui);
}

TEST_F(SalvaDocumento, ChangedInvoiceCarriesItsKeyPartnerAndCifFlagToItsCreditNotes) {
  const Documento f = memorizza(fattura(), "000001");
  memorizza(nota(f, 100), "000002");
  const char* note = "SELECT NumFatturaAcc, DataFatturaAcc, CodFiscFatturaAcc, PartnerCodFiscale,"
                     " PartnerDenom, CostoIndirettoFunzionamento FROM ElencoGiustif"
                     " WHERE ProgrGiustificativo='000002'";
  // Snapshot of the note's carried fields before any change to the invoice.
  const auto prima = righe(note);
  // Unchanged: no cascade.
  EXPECT_EQ(ScriviDocumento(c(), sv(f, &f)).esito, EsitoScrittura::Scritto);
  EXPECT_EQ(righe(note), prima);

  // Changes the invoice's number, date, partner and CIF flag, with the marks of a flag being
  // added.
  Documento g = f;
  g.NumFattura = "A2";
  g.Data = giorno(2010, 3, 2);
  g.PartnerCodFiscale = "PRTCDF00A01V501X";
  g.PartnerDenom = "Partner d'Italia";
  g.CostoIndirettoFunzionamento = "S";
  Salvataggio s = sv(g, &f);
  s.marche.aggiunto = true;
  EXPECT_EQ(ScriviDocumento(c(), s).esito, EsitoScrittura::Scritto);
  // The note now carries the new number, date, partner and flag, and the supplier tax code that
  // was left unchanged.
  EXPECT_EQ(righe(note), (database::prova::Righe{{"A2", "2010-03-02", "12345678901",
                                                  "PRTCDF00A01V501X", "Partner d'Italia", "S"}}));
}

TEST_F(SalvaDocumento, ChangedDocumentKeepsWhatItsSharesHoldOutOfTheRemainingAmount) {
  // Invoice of 1000 with a course share of 300 and a head-office share of 200.
  const Documento f = memorizza(fattura(800, 200), "000001");
  quota("000001", 300);
  quotaSede("000001", 200);
  // Resaving without changes recomputes the remaining amount as 1000 - 300 - 200 = 500.
  EXPECT_EQ(ScriviDocumento(c(), sv(f, &f)).esito, EsitoScrittura::Scritto);
  EXPECT_EQ(righe("SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo='000001'"),
            (database::prova::Righe{{"500"}}));

  // The lowest allowed total is the course shares' 300 without the CIF flag, and 500 once the flag
  // counts the head-office 200 too; 299.99 and 499.99 are refused.
  Documento d = f;
  d.ImportoTotaleEuro = 300;
  EXPECT_TRUE(ControllaMinimoQuoteParte(c(), d).prosegui);
  d.ImportoTotaleEuro = 299.99;
  EXPECT_FALSE(ControllaMinimoQuoteParte(c(), d).prosegui);
  d.CostoIndirettoFunzionamento = "S";
  d.ImportoTotaleEuro = 499.99;
  EXPECT_FALSE(ControllaMinimoQuoteParte(c(), d).prosegui);
  const std::string testa =
      "La somma delle quote parte che si riferiscono a questo giustificativo \r\n(e in caso di "
      "fattura delle eventuali Note diAccredito)\r\neccede l'IMPORTO TOTALE. Specificare un "
      "importo pari almeno ad Euro. ";
  // The minimum appears as "300,00" in the first message and as "500" in the second.
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[0].text, testa + "300,00");
  EXPECT_EQ(rt.messages[1].text, testa + "500");
}

TEST_F(SalvaDocumento, ALockThatCannotBeReadStopsTheSave) {
  memorizza(fattura(), "000001");
  // A share table the auditor probe cannot read.
  esegui("ALTER TABLE GiustifCorsi RENAME TO GiustifCorsiVecchia");
  // The new GiustifCorsi keeps only three columns, so the lock probe's query cannot run on it.
  esegui("CREATE TABLE GiustifCorsi (ProgrGiustificativo TEXT, TXconR1 INTEGER,"
         " ConsuntivoStampato TEXT)");
  // A probe that fails counts as locked, with an error message under the default title.
  EXPECT_EQ(ProbaBlocchiDocumento(c(), "000001"), Blocco::Bloccato);
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].title, forms::defaultTitle());
}

TEST_F(SalvaDocumento, LocksOfTheCostShares) {
  memorizza(fattura(), "000001");
  EXPECT_EQ(ProbaBlocchiDocumento(c(), "000001"), Blocco::Nessuno);
  // An empty progressive has nothing to lock.
  EXPECT_EQ(ProbaBlocchiDocumento(c(), ""), Blocco::Nessuno);
  // Either lock column gives Bloccato, with the same title and text.
  for (const char* colonna : {"TXconR1", "ConsuntivoStampato"}) {
    esegui("DELETE FROM GiustifCorsi");
    quota("000001", 10, colonna);
    rt.clearRecord();
    EXPECT_EQ(ProbaBlocchiDocumento(c(), "000001"), Blocco::Bloccato) << colonna;
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "Dati giustificativi e quote parte bloccati.");
    EXPECT_EQ(rt.messages[0].text,
              "Il giustificativo è collegato ad una pratica per la quale è già avvenuta la stampa "
              "del Consuntivo.\r\nNon è possibile modificare i dati del giustificativo selezionato.");
  }
  esegui("DELETE FROM GiustifCorsi");
  // A requested auditor gives Revisore instead, which only warns that the payment date alone will
  // be written.
  quota("000001", 10, "RevisoreRichiesto");
  rt.clearRecord();
  EXPECT_EQ(ProbaBlocchiDocumento(c(), "000001"), Blocco::Revisore);
  EXPECT_EQ(ultimoMessaggio(),
            "Il giustificativo è collegato ad una pratica per la quale è già avvenuta la "
            "richiesta del Revisore.\r\nL'unico dato che verrà aggiornato è data di quietanza (che "
            "non puo' comunque essere rimossa).");
}

TEST_F(SalvaDocumento, AuditorModeWritesOnlyAGivenPaymentDate) {
  const Documento f = memorizza(fattura(), "000001");
  const char* riga = "SELECT NumFattura, ImportoTotaleEuro, DataQuietanza FROM ElencoGiustif"
                     " WHERE ProgrGiustificativo='000001'";
  Documento d = f;
  d.NumFattura = "ALTRO";
  d.ImportoTotaleEuro = 5;
  // The third value turns on auditor mode: the new invoice number and amount are ignored, and with
  // no payment date DataQuietanza stays NULL.
  Salvataggio s{d, &f, true, {}, "2010"};
  EXPECT_EQ(ScriviDocumento(c(), s).esito, EsitoScrittura::Scritto);
  EXPECT_EQ(righe(riga), (database::prova::Righe{{"A1", "1200", "NULL"}}));
  // Once a payment date is given, it alone is written.
  s.documento.DataQuietanza = giorno(2010, 5, 5);
  EXPECT_EQ(ScriviDocumento(c(), s).esito, EsitoScrittura::Scritto);
  EXPECT_EQ(righe(riga), (database::prova::Righe{{"A1", "1200", "2010-05-05"}}));
}

// 10000 paid CIF taxable, 500 of paid CIF credit notes, an invoice of 2000 with its note of
// 500, head-office shares of 8000: exactly covered.
TEST_F(SalvaDocumento, RemovingTheCifFlagKeepsTheHeadOfficeSharesCovered) {
  Documento f = fattura(2000, 0);
  f.CostoIndirettoFunzionamento = "S";
  f.DataQuietanza = giorno(2010, 3, 5);
  f = memorizza(f, "000001");
  Documento n = nota(f, 500);
  n.CostoIndirettoFunzionamento = "S";
  memorizza(n, "000002");
  Documento altro = fattura(8000, 0);
  altro.NumFattura = "Z9";
  altro.CostoIndirettoFunzionamento = "S";
  altro.DataQuietanza = giorno(2010, 3, 5);
  memorizza(altro, "000003");
  quotaSede("000003", 8000, 77);  // another operator's: not counted
  quotaSede("000009", 8000);
  // Without f, the pool of 10000 paid CIF taxable less 500 of notes drops f's 2000 and takes back
  // its note's 500, leaving 8000, all used by operator 123's 8000 of shares: availability 0.
  EXPECT_DOUBLE_EQ(DisponibilitaCIFSenzaGiustificativo(c(), f), 0);

  Documento d = f;
  d.CostoIndirettoFunzionamento = "N";
  // Removing the flag asks a question first, answered Yes here, and the result marks the removal.
  rt.queueAnswer(Answer::Yes);
  const auto marche = ControlliCaratteristicaCIF(c(), d, &f, "05/03/2010");
  ASSERT_TRUE(marche);
  EXPECT_TRUE(marche->rimosso);

  // Raising the share by one cent leaves coverage short, so after the question the removal is
  // refused with a second message.
  esegui("UPDATE GiustifSede SET QuotaParteEuro=8000.01 WHERE ProgrGiustificativo='000009'");
  rt.clearRecord();
  rt.queueAnswer(Answer::Yes);
  EXPECT_FALSE(ControlliCaratteristicaCIF(c(), d, &f, "05/03/2010"));
  ASSERT_EQ(rt.messages.size(), 2u);
  EXPECT_EQ(rt.messages[1].title, "Salvataggio non effettuabile");
  EXPECT_EQ(rt.messages[1].text,
            "Non è possibile rimuovere il giustificativo dall'insieme  dei Costi Indiretti di "
            "Funzionamento\r\nPerchè verrebbe a mancare la copertura delle quote parte già "
            "associate a tali costi.");

  // The cascade after a confirmed removal takes the notes out of the set too.
  Salvataggio s{d, &f, false, {true, false}, "2010"};
  // Marks given as after a confirmed removal make the save clear the flag on both the invoice and
  // its credit note.
  EXPECT_EQ(ScriviDocumento(c(), s).esito, EsitoScrittura::Scritto);
  EXPECT_EQ(righe("SELECT CostoIndirettoFunzionamento FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo IN ('000001','000002') ORDER BY 1"),
            (database::prova::Righe{{"N"}, {"N"}}));
}

// A paid CIF credit note of an unpaid CIF invoice leaves the pool (moved to a non-CIF
// invoice): the pool, which counted the note against it, grows by 200, so the head-office
// shares that were exactly covered stay covered.
TEST_F(SalvaDocumento, ACreditNoteLeavingTheCifPoolRaisesTheCoverage) {
  Documento f = fattura(1000, 0);
  f.CostoIndirettoFunzionamento = "S";
  f = memorizza(f, "000001");  // unpaid: outside the pool
  Documento n = nota(f, 200);
  n.CostoIndirettoFunzionamento = "S";
  n = memorizza(n, "000002");
  Documento pagata = fattura(500, 0);
  pagata.NumFattura = "P5";
  pagata.CostoIndirettoFunzionamento = "S";
  pagata.DataQuietanza = giorno(2010, 3, 5);
  memorizza(pagata, "000003");
  quotaSede("000003", 300);
  // The pool with the note is 500 - 200 = 300, all used by the share; without the note it is 500,
  // leaving 200 free.
  EXPECT_DOUBLE_EQ(DisponibilitaCIFSenzaGiustificativo(c(), n), 200);

  Documento d = n;
  d.CostoIndirettoFunzionamento = "N";
  rt.queueAnswer(Answer::Yes);
  // Removing the flag from the note keeps the share covered, so it is allowed after the question.
  const auto marche = ControlliCaratteristicaCIF(c(), d, &n, "01/04/2010");
  ASSERT_TRUE(marche);
  EXPECT_TRUE(marche->rimosso);
  ASSERT_EQ(rt.messages.size(), 1u);  // the question alone
}

TEST_F(SalvaDocumento, CifFlagWithHeadOfficeSharesIsRefusedBeforeAnyQuestion) {
  // CIF invoice with a head-office share of its own.
  Documento f = fattura();
  f.CostoIndirettoFunzionamento = "S";
  f = memorizza(f, "000001");
  quotaSede("000001", 10);
  Documento d = f;
  d.CostoIndirettoFunzionamento = "N";
  // Removing the flag is refused at once, with an OK-only message and no question.
  EXPECT_FALSE(ControlliCaratteristicaCIF(c(), d, &f, ""));
  ASSERT_EQ(rt.messages.size(), 1u);
  EXPECT_EQ(rt.messages[0].buttons, forms::Buttons::OK);
  // Clearing the payment date of a CIF document with head-office shares.
  rt.clearRecord();
  // "__/__/____" is the empty payment-date mask, so this save clears the date and is refused under
  // "Controllo dati".
  EXPECT_FALSE(ControlliCaratteristicaCIF(c(), f, &f, "__/__/____"));
  EXPECT_EQ(rt.messages.at(0).title, "Controllo dati");
}

TEST_F(SalvaDocumento, PaymentCodeFourAllowsAtMostItsLimit) {
  // Code 4 caps the total at 1036.91 euros and refuses 1036.92 on CmbCodPag; code 5 needs AltroPag
  // text, else TxtAltroPag; code 1 has no cap.
  const struct {
    const char* codice;
    double totale;
    const char* altro;
    const char* fuoco;  // "" passes
  } casi[] = {{"4", 1036.91, "", ""},          {"4", 1036.92, "", "CmbCodPag"},
              {"5", 5000, "", "TxtAltroPag"},  {"5", 5000, "x", ""},
              {"1", 5000, "", ""}};
  for (const auto& k : casi) {
    Documento d = fattura();
    d.CodPag = k.codice;
    d.ImportoTotaleEuro = k.totale;
    d.AltroPag = k.altro;
    EXPECT_EQ(ControllaModalitaPagamento(d).fuoco, k.fuoco) << k.codice << " " << k.totale;
  }
  // The first message recorded is the code-4 cap.
  EXPECT_EQ(rt.messages.at(0).text,
            "Per la modalità di pagamento selezionata l'importo non può superare E. 1.036,91.");
}

TEST_F(SalvaDocumento, RowChangedOrDeletedByAnotherWorkstationIsNotOverwritten) {
  const Documento f = memorizza(fattura(), "000001");
  // Another workstation changes the description after f was read.
  esegui("UPDATE ElencoGiustif SET Descrizione='Altro utente' WHERE ProgrGiustificativo='000001'");
  Documento d = f;
  d.Descrizione = "Mia";
  // The stored copy no longer matches the row, so the save reports a conflict and leaves the other
  // user's text in place.
  EXPECT_EQ(ScriviDocumento(c(), sv(d, &f)).esito, EsitoScrittura::Conflitto);
  EXPECT_EQ(ultimoMessaggio(),
            "Si è verificato un errore in fase di salvataggio.\r\nIl record in oggetto è stato "
            "modificato da un altro utente.\r\nPrendere visione delle variazioni.");
  EXPECT_EQ(righe("SELECT Descrizione FROM ElencoGiustif WHERE ProgrGiustificativo='000001'"), (database::prova::Righe{{"Altro utente"}}));
  // A row deleted meanwhile is also a conflict, and the save does not insert it again.
  esegui("DELETE FROM ElencoGiustif");
  EXPECT_EQ(ScriviDocumento(c(), sv(d, &f)).esito, EsitoScrittura::Conflitto);
  EXPECT_EQ(righe("SELECT COUNT(*) FROM ElencoGiustif"), (database::prova::Righe{{"0"}}));
}

// Quotes, "%", "_" and "*" are plain characters: stored as typed, and a key that differs
// from a stored one only in them (or in what they would stand for as a pattern) is another key.
// The invoice number takes no quote (refused by its own rule), the other texts do.
TEST_F(SalvaDocumento, QuotesPercentAndAsteriskAreStoredAsTypedAndKeepKeysApart) {
  // Builds the invoice form's fields as the user types them, with amounts in the Italian format
  // and both currencies.
  const auto campi = [](const std::string& tipo, const std::string& numero,
                        const std::string& fornitore, const std::string& codFisc) {
    CampiFatture f;
    f.cmb_fattura = tipo;
    f.txtNumFattura = numero;
    f.MaskData = "01/03/2010";
    f.Txt_descr = "L'aula 100% *";
    f.txt_Fornitore = fornitore;
    f.txtRiferimento_CodFisc = codFisc;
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
  };
  // Context for a new document of A/123 with CIF year 2010.
  ContestoSalvataggio nuovo;
  nuovo.grupOpe = "A";
  nuovo.operatore = 123;
  nuovo.annualitaCIF = "2010";
  const auto salva = [&](CampiFatture f) { return SalvaFatture(c(), f, nuovo); };

  // An invoice's key is its number; a payslip's its supplier.
  const auto primaFattura = salva(campi("1 - Fattura", "AULA_100% *", "O'Brien_%", "12345678901"));
  ASSERT_EQ(primaFattura.esito, EsitoSalvataggio::Scritto) << ultimoMessaggio();
  // A payslip with no number, keyed by the same supplier text.
  const auto primoCedolino = salva(campi("2 - Cedolino", "", "O'Brien_%", ""));
  ASSERT_EQ(primoCedolino.esito, EsitoSalvataggio::Scritto) << ultimoMessaggio();
  const Documento letta = *LeggiDocumento(c(), "A", 123, primaFattura.progrGiustificativo);
  EXPECT_EQ(letta.NumFattura, "AULA_100% *");
  EXPECT_EQ(letta.Descrizione, "L'aula 100% *");
  EXPECT_EQ(letta.Riferimento, "O'Brien_%");
  // The payslip's number is stored NULL, and every text is stored as typed.
  EXPECT_EQ(righe("SELECT TipoGiustif, NumFattura, Descrizione, Riferimento FROM ElencoGiustif"
                  " WHERE ProgrGiustificativo<>'000000' ORDER BY ProgrGiustificativo"),
            (database::prova::Righe{{"1", "AULA_100% *", "L'aula 100% *", "O'Brien_%"},
                                    {"2", "NULL", "L'aula 100% *", "O'Brien_%"}}));

  struct Caso {
    const char* tipo;
    const char* numero;
    const char* fornitore;
    const char* codFisc;
  };
  // Each key differs from a stored one only where a pattern would blur the text, so each is a new
  // key and is saved.
  const Caso altri[] = {
      {"1 - Fattura", "AULA_1000 *", "O'Brien_%", "12345678901"},     // "%" as any text
      {"1 - Fattura", "AULA_100% x", "O'Brien_%", "12345678901"},     // "*" as any text
      {"1 - Fattura", "AULAX100% *", "O'Brien_%", "12345678901"},     // "_" as any character
      {"1 - Fattura", "AULA_100 *", "O'Brien_%", "12345678901"},      // "%" as nothing
      {"2 - Cedolino", "", "O'BrienX%", ""},                          // "_" as any character
      {"2 - Cedolino", "", "O'Brien_Srl", ""},                        // "%" as any text
      {"2 - Cedolino", "", "O''Brien_%", ""},                         // the quote doubled
      {"2 - Cedolino", "", "OBrien_%", ""},                           // the quote dropped
  };
  for (const Caso& caso : altri) {
    SCOPED_TRACE(std::string(caso.numero) + caso.fornitore);
    rt.clearRecord();
    EXPECT_EQ(salva(campi(caso.tipo, caso.numero, caso.fornitore, caso.codFisc)).esito,
              EsitoSalvataggio::Scritto)
        << ultimoMessaggio();
  }
  // The 2 first documents and the 8 new ones make 10 rows besides the pool.
  EXPECT_EQ(righe("SELECT COUNT(*) FROM ElencoGiustif WHERE ProgrGiustificativo<>'000000'"),
            (database::prova::Righe{{"10"}}));

  // The very same keys are still refused.
  for (const CampiFatture& stesso : {campi("1 - Fattura", "AULA_100% *", "Altro", "12345678901"),
                                     campi("2 - Cedolino", "", "O'Brien_%", "")}) {
    // The same invoice number with another supplier, and the same payslip supplier, are both
    // refused as duplicates.
    rt.clearRecord();
    EXPECT_EQ(salva(stesso).esito, EsitoSalvataggio::Rifiutato);
    ASSERT_FALSE(rt.messages.empty());
    EXPECT_EQ(rt.messages.back().title, "Impossibile duplicare il giustificativo");
  }
  // The refused saves wrote nothing.
  EXPECT_EQ(righe("SELECT COUNT(*) FROM ElencoGiustif WHERE ProgrGiustificativo<>'000000'"),
            (database::prova::Righe{{"10"}}));
}

}  // namespace
}  // namespace vordan::documents
