#pragma once
// The world of the partner and delegation tests: one operator, one document type, the
// activities of two dossiers, documents carrying a partner and their cost shares, and the
// downloaded files in the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base_dati_core.h"
#include "errore_caricamento.h"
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

// A line of a downloaded file that the load refuses, and the error it gets.
struct RigaRifiutata {
  const char* nome;
  std::string riga;
  long errore;
};

// The control of a download's file on dossier 12/2004, which holds activities 10 and 11;
// dossier P2 holds activity 20.
class ControlloVariazioni : public MondoPartner {
 protected:
  void SetUp() override {
    MondoPartner::SetUp();
    attivita(10, "12/2004");
    attivita(11, "12/2004");
    attivita(20, "P2");
  }

  virtual bool controlla() = 0;
  // Everything the control may change.
  virtual Righe stato() = 0;

  // The control changed something: the list of what needs the user's care saved as
  // `report` under `nomeReport`, and shown in one message after `premessa` and the file's
  // name (the report's last line end left out).
  void attendiVariazioni(const std::string& nomeReport, const std::string& report,
                         const std::string& premessa) const {
    EXPECT_EQ(leggi(nomeReport), report);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].title, "Controllo Variazioni Partner");
    EXPECT_EQ(rt.messages[0].icon, forms::Icon::Information);
    const std::string elenco = report.substr(0, report.size() - 2);
    EXPECT_EQ(rt.messages[0].text,
              premessa + "(L'elenco delle variazioni è stato salvato all'interno del file\r\n" +
                  (programma() / nomeReport).string() + " )\r\n\r\n" + elenco);
  }

  // `caso` sent as the second line of `nomeFile`.txt, after a first line that would load:
  // the file is refused whole, nothing changes from `prima`, the error names the line and
  // the file is set apart as .bad.
  void attendiRifiuto(const RigaRifiutata& caso, const std::string& nomeFile,
                      const std::string& primaRiga, const Righe& prima) {
    rt.clearRecord();
    fs::remove_all(nelProgramma("CAR"));
    scrivi(nomeFile + ".txt", {primaRiga, caso.riga});

    EXPECT_FALSE(controlla());

    EXPECT_EQ(stato(), prima);
    ASSERT_TRUE(unSoloErrore(rt, caso.errore));
    const std::string& testo = rt.messages[0].text;
    EXPECT_NE(testo.find("\r\nRiga 2: " + caso.riga), std::string::npos) << testo;
    EXPECT_TRUE(fs::exists(nelProgramma("CAR/" + nomeFile + ".bad")));
  }

  // No file downloaded: the control fails with error 53, changes nothing from `prima` and
  // sets nothing apart.
  void attendiFileMancante(const Righe& prima) {
    EXPECT_FALSE(controlla());
    EXPECT_EQ(stato(), prima);
    ASSERT_EQ(rt.messages.size(), 1u);
    EXPECT_EQ(rt.messages[0].text.rfind("Errore 53\r\n", 0), 0u);
    EXPECT_FALSE(fs::exists(nelProgramma("CAR")));
  }
};

}  // namespace vordan::dossiers::prova
