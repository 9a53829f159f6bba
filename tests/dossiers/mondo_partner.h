#pragma once
// The world of the partner and delegation tests: one operator, one document type, the
// activities of two dossiers, documents carrying a partner and their cost shares, and the
// downloaded files in the program folder.
#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "platform/text/textfile.h"

namespace vordan::dossiers::prova {

namespace fs = std::filesystem;
using database::prova::Righe;

class MondoPartner : public vordan::testing::ConBaseDati {
 protected:
  void SetUp() override {
    ConBaseDati::SetUp();
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'Ente')");
    esegui("INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (1, 'Fattura')");
  }

  fs::path programma() const { return cartella.path(); }
  fs::path nelProgramma(const std::string& nome) const { return cartella.path() / nome; }

  fs::path scrivi(const std::string& nome, const std::vector<std::string>& righeFile) const {
    std::string testo;
    for (const auto& riga : righeFile) testo += riga + "\r\n";
    text::writeAllText(nelProgramma(nome), testo);
    return nelProgramma(nome);
  }
  std::string leggi(const std::string& nome) const {
    return text::readAllText(nelProgramma(nome));
  }

  static void attivita(long id, const std::string& pratica) {
    esegui("INSERT INTO Corsi (IdAttivita, NumPratica) VALUES (?1, ?2)", {id, pratica});
  }
  static void partner(long id, const std::string& codFiscale, const std::string& nome) {
    esegui("INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (?1, ?2, ?3)",
           {id, codFiscale, nome});
  }
  static void voceDelega(long id, const std::string& voce, long sottoVoce) {
    esegui("INSERT INTO CorsiVociDelega (IdAttivita, CodVoceSpesa, CodSottoVoceSpesa) "
           "VALUES (?1, ?2, ?3)",
           {id, voce, sottoVoce});
  }
  // A document of operator A/1 dated 5 March 2004, without CIF year.
  static void documento(const std::string& progr, const Variant& codFiscale,
                        const Variant& denominazione, const std::string& numFattura = "F1",
                        const std::string& riferimento = "Fornitore") {
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
           "TipoGiustif, NumFattura, Data, Riferimento, PartnerCodFiscale, PartnerDenom) "
           "VALUES ('A', 1, ?1, '', 1, ?2, '2004-03-05', ?3, ?4, ?5)",
           {progr, numFattura, riferimento, codFiscale, denominazione});
  }
  static void quota(const std::string& progr, long id, const std::string& voce = "B",
                    long sottoVoce = 1, const std::string& delegata = "N") {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, "
           "IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QPdelegata) "
           "VALUES ('A', 1, ?1, '', ?2, ?3, ?4, ?5)",
           {progr, id, voce, sottoVoce, delegata});
  }

  static Righe partnerRegistrati() {
    return righe("SELECT IdAttivita, CodFiscale, Denominazione FROM CorsiPartner "
                 "ORDER BY IdAttivita, CodFiscale");
  }
  static Righe partnerDaControllare() {
    return righe("SELECT IdAttivita, CodFiscale, Denominazione FROM CorsiPartnerDaControllare "
                 "ORDER BY IdAttivita, CodFiscale");
  }
  static Righe partnerDocumenti() {
    return righe("SELECT ProgrGiustificativo, PartnerCodFiscale, PartnerDenom FROM ElencoGiustif "
                 "ORDER BY ProgrGiustificativo");
  }
  static Righe vociDelega() {
    return righe("SELECT IdAttivita, CodVoceSpesa, CodSottoVoceSpesa FROM CorsiVociDelega "
                 "ORDER BY IdAttivita, CodVoceSpesa, CodSottoVoceSpesa");
  }
  static Righe quoteDelegate() {
    return righe("SELECT ProgrGiustificativo, IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, "
                 "QPdelegata FROM GiustifCorsi ORDER BY CodGiustificativo");
  }
};

}  // namespace vordan::dossiers::prova
