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
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui("INSERT INTO Installazione (GrupOpe, Operatore, NumInstall) VALUES ('A', 1234, 123)");
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione)"
           " VALUES ('A', 1234, 'Centro \"Studi\" 100%')");
    attivita(100, "7", "12/2008");
  }

  static transmission::ChiavePratica chiave() { return {"A", 1234, 5, "2008", "12/2008"}; }

  static void attivita(long id, const std::string& progr, const std::string& pratica,
                       const std::string& annoInizio = "2008", int accorp = 1) {
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, ProgrAttivita, AnnoInizio,"
           " ProgrAccorp, CodDiret, AnnGest, NumPratica) VALUES (?1, 'A', 1234, ?2, ?3, ?4, 5,"
           " '2008', ?5)",
           {id, progr, annoInizio, accorp, pratica});
  }

  // A document of operator A 1234 (AnnualitaCif 9999) with every written column given.
  struct Documento {
    std::string progr;
    int tipo = 1;
    std::string cif = "N";
    std::string numFattura = "1";
    std::string descrizione = "Descrizione";
    Variant data = "2008-03-05";
    std::string riferimento = "Fornitore";
    std::string codFisc = "01234567890";
    Variant quietanza = Null{};
    Variant imponibile = 100.0, iva = 22.0, altri = 0.0, totale = 122.0;
    Variant codPag = Null{}, altroPag = Null{};
    Variant numAcc = Null{}, dataAcc = Null{}, codFiscAcc = Null{};
    Variant partnerCf = Null{}, partnerDen = Null{};
  };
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
  static void quota(const std::string& progr, long idAttivita, const std::string& voce,
                    int sottoVoce, const Variant& euro, const Variant& delegata = "N",
                    const std::string& annualita = "9999") {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita,"
           " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, QuotaParte, AnnualitaCif,"
           " QPdelegata) VALUES ('A', 1234, ?1, ?2, ?3, ?4, ?5, 0, ?6, ?7)",
           {progr, idAttivita, voce, sottoVoce, euro, annualita, delegata});
  }
  static void quotaSede(const std::string& progr, const std::string& voce, int sottoVoce,
                        double euro, const std::string& annualita = "2008") {
    esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
           " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES ('A', 1234, ?1, ?2, ?3, ?4, ?5)",
           {progr, voce, sottoVoce, euro, annualita});
  }

  static long numTrasm() {
    const Variant v = connessione().scalar("SELECT NumTrasm FROM Trasmessi WHERE NumPratica = '12/2008'");
    return v.isNull() ? 0 : static_cast<long>(v.number());
  }
  // The exported dossier as the working one, as the windows read it.
  static void praticaDiLavoro() {
    StatoGlobale& s = stato();
    s.gGrupOpe = "A";
    s.gOperatore = "1234";
    s.gCodDiret = 5;
    s.gAnnGest = "2008";
    s.gNumPratica = "12/2008";
    s.gSceltaForfaitPratica = "N";
  }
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
  std::vector<std::string> righeFile(const std::string& nome) const {
    return text::readAllLines(uscita.path() / nome);
  }
  std::vector<std::filesystem::path> fileInUscita() const {
    std::vector<std::filesystem::path> r;
    for (const auto& e : std::filesystem::directory_iterator(uscita.path())) r.push_back(e.path());
    return r;
  }

  TempFolder uscita;
};

}  // namespace vordan::testing
