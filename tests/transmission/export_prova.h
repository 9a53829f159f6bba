/*
 * Gives the export and upload tests a database built on ConBaseDati, and static helpers that
 * insert into Corsi, ElencoGiustif, GiustifCorsi and GiustifSede. Each helper fixes the operator
 * at A 1234, so every row joins the operator and installation that SetUp inserts. chiave() names
 * the same dossier for the export calls, and praticaDiLavoro() copies it into the global state the
 * windows read. numTrasm(), tabelleLavoro(), righeFile() and fileInUscita() read back what a run
 * left: the counter in Trasmessi, the work tables, and the files in the folder uscita.
 * PraticaDiOgniRecord() relies on SetUp having run, since its shares and its first update point at
 * activity 100.
 */
#pragma once
// A current database with installation 123, operator A 1234 and the activities of dossier
// 12/2008 (directive 5, year 2008), for the export tests; documents, shares and
// head-office shares are added by the cases.
#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "platform/text/textfile.h"
#include "temp_folder.h"
#include "transmission/chiave_export.h"

namespace vordan::testing {

class ExportProva : public ConBaseDati {
 protected:
  // ConBaseDati::SetUp must come first because it provides the database. Activity 100 is inserted
  // here because the shares of PraticaDiOgniRecord and of the single cases point at it.
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1234, 123)");
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione)"
           " VALUES ('A', 1234, 'Centro \"Studi\" 100%')");
    attivita(100, "7", "12/2008");
  }

  // Directive 5, year 2008 and dossier 12/2008 are the values attivita writes into CodDiret,
  // AnnGest and NumPratica, so the key finds the activities inserted with pratica "12/2008".
  static transmission::ChiavePratica chiave() { return {"A", 1234, 5, "2008", "12/2008"}; }

  // The list binds ?1 to ?5 in its own order: id, progr, annoInizio, accorp, pratica. Directive 5
  // and year 2008 are fixed, so NumPratica alone tells an activity of the exported dossier from
  // one of another, as with 200 and "P9".
  static void attivita(long id, const std::string& progr, const std::string& pratica,
                       const std::string& annoInizio = "2008", int accorp = 1) {
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio,"
           " ProgrAccorp, CodDiret, AnnGest, NumPratica) VALUES (?1, 'A', 1234, ?2, ?3, ?4, 5,"
           " '2008', ?5)",
           {id, progr, annoInizio, accorp, pratica});
  }

  // A document of operator A 1234 (AnnualitaCif 9999) with every written column given.
  struct Documento {
    // Has no default and must be set; it is the ProgrGiustificativo that quota and quotaSede rows
    // name to attach to the document.
    std::string progr;
    int tipo = 1;
    std::string cif = "N";
    std::string numFattura = "1";
    std::string descrizione = "Descrizione";
    // The Variant fields take Null{} as well as a value, so a case can leave these columns NULL.
    Variant data = "2008-03-05";
    std::string riferimento = "Fornitore";
    std::string codFisc = "01234567890";
    Variant quietanza = Null{};
    // The defaults add up: 100 + 22 + 0 = 122.
    Variant imponibile = 100.0, iva = 22.0, altri = 0.0, totale = 122.0;
    Variant codPag = Null{}, altroPag = Null{};
    Variant numAcc = Null{}, dataAcc = Null{}, codFiscAcc = Null{};
    Variant partnerCf = Null{}, partnerDen = Null{};
  };
  // The 20 fields bind to ?1 to ?20 in declaration order. AnnualitaCif is fixed at '9999', the
  // four non-euro totals at 1 and both partial amounts at 0, so only the euro columns carry a
  // case's numbers.
  static void documento(const Documento& d) {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif, CostoIndirettoFunzionamento, NumFattura, Descrizione, Data, Riferimento,"
           " Riferimento_CodFisc, DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro,"
           " ImportoTotaleEuro, ImponibileTot, IVATot, AltriOneri, ImportoTotale,"
           " ImportoParzialeEuro, ImportoParziale, CodPag, AltroPag, NumFatturaAcc,"
           " DataFatturaAcc, CodFiscFatturaAcc, PartnerCodFiscale, PartnerDenom)"
           " VALUES ('A', 1234, ?1, '9999', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
           " 1, 1, 1, 1, 0, 0, ?14, ?15, ?16, ?17, ?18, ?19, ?20)",
           {d.progr, d.tipo, d.cif, d.numFattura, d.descrizione, d.data, d.riferimento,
            d.codFisc, d.quietanza, d.imponibile, d.iva, d.altri, d.totale, d.codPag,
            d.altroPag, d.numAcc, d.dataAcc, d.codFiscAcc, d.partnerCf, d.partnerDen});
  }
  // QuotaParte is always 0. euro and delegata are Variants so a case can store NULL, as 000002
  // does for QPdelegata. The default annualita '9999' matches the AnnualitaCif that documento
  // writes.
  static void quota(const std::string& progr, long idAttivita, const std::string& voce,
                    int sottoVoce, const Variant& euro, const Variant& delegata = "N",
                    const std::string& annualita = "9999") {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
           " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif,"
           " QPdelegata) VALUES ('A', 1234, ?1, ?2, ?3, ?4, ?5, 0, ?6, ?7)",
           {progr, idAttivita, voce, sottoVoce, euro, annualita, delegata});
  }
  // Unlike quota, the default annualita here is '2008', not '9999'.
  static void quotaSede(const std::string& progr, const std::string& voce, int sottoVoce,
                        double euro, const std::string& annualita = "2008") {
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('A', 1234, ?1, ?2, ?3, ?4, ?5)",
           {progr, voce, sottoVoce, euro, annualita});
  }

  // An empty or NULL result counts as 0, so the value is 0 before any run, 1 after the first
  // number is taken and 2 after the next.
  static long numTrasm() {
    const Variant v = connessione().scalar("SELECT NumTrasm FROM Trasmessi WHERE NumPratica = '12/2008'");
    return v.isNull() ? 0 : static_cast<long>(v.number());
  }
  // The exported dossier as the working one, as the windows read it.
  static void praticaDiLavoro() {
    // gOperatore is the text "1234", while chiave() carries the operator as the number 1234.
    StatoGlobale& s = stato();
    s.gGrupOpe = "A";
    s.gOperatore = "1234";
    s.gCodDiret = 5;
    s.gAnnGest = "2008";
    s.gNumPratica = "12/2008";
    s.gSceltaForfaitPratica = "N";
  }
  // Both counts are added, so 0 means no table whose name starts with ExportTipo is left in either
  // the file or the connection's temporary schema.
  static long tabelleLavoro() {
    // The work tables live with the connection, as temporary tables; a leftover of an
    // older version would sit in the file.
    return static_cast<long>(
        connessione()
            .scalar("SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                    " AND name LIKE 'ExportTipo%') + (SELECT count(*) FROM sqlite_temp_master"
                    " WHERE type = 'table' AND name LIKE 'ExportTipo%')")
            .number());
  }
  // The name is resolved inside uscita; it is typically the name an export call returned.
  std::vector<std::string> righeFile(const std::string& nome) const {
    return text::readAllLines(uscita.path() / nome);
  }
  // Entries come in directory-iteration order, which is unspecified; the shown callers only test
  // for emptiness.
  std::vector<std::filesystem::path> fileInUscita() const {
    std::vector<std::filesystem::path> r;
    for (const auto& e : std::filesystem::directory_iterator(uscita.path())) r.push_back(e.path());
    return r;
  }

  // Each test gets its own fixture object, so each export writes into a fresh folder.
  TempFolder uscita;

  // A dossier holding every record kind: documents, a credit note, a CIF document with its
  // credit note, head-office shares and the CIF pool, over two activities of the dossier
  // and one of another dossier.
  void PraticaDiOgniRecord() {
    // A directive-year run by several operators: progressives name their operator.
    esegui("UPDATE Corsi SET ProgrAttivita = 'A1234-7' WHERE IdAttivita = 100");
    // The second activity of the dossier carries another operator's progressive, start year 2007
    // and ProgrAccorp 0.
    attivita(101, "B00012-010", "12/2008", "2007", 0);
    attivita(200, "A1234-1", "P9");  // another dossier

    Documento d1;
    d1.progr = "000001";
    d1.numFattura = "10/A";
    d1.descrizione = "Docenza \"base\" 100%";
    d1.riferimento = "Rossi & C.";
    d1.quietanza = "2008-04-10";
    d1.imponibile = 1000.0, d1.iva = 200.0, d1.altri = 0.0, d1.totale = 1200.0;
    d1.codPag = 2, d1.altroPag = "Bonifico";
    documento(d1);
    // The 1200 total of 000001 is split 500.5 + 699.5 = 1200 over the dossier's two activities.
    // The further 100.0 goes on activity 200 of dossier P9.
    quota("000001", 100, "b", 5, 500.5);
    quota("000001", 101, "b", 5, 699.5, "S");
    quota("000001", 200, "b", 5, 100.0);

    Documento d2;
    // The description keeps its leading and trailing spaces, and the other charges are negative:
    // 1234.5 + 0 − 12.3 = 1222.2, all of it on one share with QPdelegata NULL.
    d2.progr = "000002", d2.tipo = 2, d2.numFattura = "C2", d2.descrizione = " spazi ";
    d2.data = "2008-06-30", d2.riferimento = "Bianchi Anna", d2.codFisc = "BNCNNA70A41V501X";
    d2.imponibile = 1234.5, d2.iva = 0.0, d2.altri = -12.3, d2.totale = 1222.2;
    d2.partnerCf = "RSSMRA80A01V501U", d2.partnerDen = "Partner Uno";
    documento(d2);
    quota("000002", 100, "c", 2, 1222.2, Null{});

    Documento nota;  // credit note of 000001
    // Type 4 with numAcc, dataAcc and codFiscAcc repeating the number, date and tax code of
    // 000001. Amounts: −100 − 20 = −120, all of it on activity 100.
    nota.progr = "000003", nota.tipo = 4, nota.numFattura = "NC1", nota.descrizione = "Nota";
    nota.data = "2008-07-01", nota.riferimento = "Rossi & C.", nota.quietanza = "2008-07-02";
    nota.imponibile = -100.0, nota.iva = -20.0, nota.altri = 0.0, nota.totale = -120.0;
    nota.codPag = 1;
    nota.numAcc = "10/A", nota.dataAcc = "2008-03-05", nota.codFiscAcc = "01234567890";
    documento(nota);
    quota("000003", 100, "b", 5, -120.0);

    Documento cif;  // CIF document of the dossier, with a head-office share
    // With cif "S" and type 3, it holds 366 = 300 + 66 on activity 100 under e/31, plus a
    // head-office share of 100.25 under e/5.
    cif.progr = "000004", cif.tipo = 3, cif.cif = "S", cif.numFattura = "AF9";
    cif.descrizione = "Affitto sede", cif.data = "2008-09-15", cif.riferimento = "Affitti Srl";
    cif.codFisc = "09876543210", cif.quietanza = "2008-09-30";
    cif.imponibile = 300.0, cif.iva = 66.0, cif.altri = 0.0, cif.totale = 366.0;
    cif.codPag = 3, cif.altroPag = "RID";
    documento(cif);
    quota("000004", 100, "e", 31, 366.0);
    quotaSede("000004", "e", 5, 100.25);

    Documento notaCif;  // CIF credit note of 000004
    // Its numAcc, dataAcc and codFiscAcc are those of 000004. Amounts: −50 − 11 = −61, on activity
    // 101, with a head-office share of −50.
    notaCif.progr = "000005", notaCif.tipo = 4, notaCif.cif = "S", notaCif.numFattura = "NC9";
    notaCif.descrizione = "Storno affitto", notaCif.data = "2008-10-01";
    notaCif.riferimento = "Affitti Srl", notaCif.codFisc = "09876543210";
    notaCif.imponibile = -50.0, notaCif.iva = -11.0, notaCif.altri = 0.0, notaCif.totale = -61.0;
    notaCif.numAcc = "AF9", notaCif.dataAcc = "2008-09-15", notaCif.codFiscAcc = "09876543210";
    documento(notaCif);
    quota("000005", 101, "e", 31, -61.0);
    quotaSede("000005", "e", 5, -50.0);

    Documento sede;  // head-office shares only: comes in with the dossier's CIF shares
    // Gets no GiustifCorsi row at all, only the GiustifSede share below. Amounts: 80 + 17.6 =
    // 97.6.
    sede.progr = "000006", sede.cif = "S", sede.numFattura = "X1", sede.descrizione = "Utenze";
    sede.data = "2008-11-20", sede.riferimento = "Luce Spa", sede.codFisc = "11111111111";
    sede.quietanza = "2008-12-01";
    sede.imponibile = 80.0, sede.iva = 17.6, sede.altri = 0.0, sede.totale = 97.6;
    sede.codPag = 2;
    documento(sede);
    quotaSede("000006", "q", 5, 80.0);

    // The CIF pool of 2008 and the dossier's share of it.
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " Descrizione, ImportoTotaleEuro) VALUES ('A', 1234, '000000', '2008',"
           " 'Insieme dei C.I.F. 2008', 180.25)");
    // Passes annualita "2008" so the share matches the pool row's AnnualitaCif rather than the
    // '9999' default; the share is 150.0 of the 180.25 pool.
    quota("000000", 100, "e", 31, 150.0, "N", "2008");
  }
};

}  // namespace vordan::testing
