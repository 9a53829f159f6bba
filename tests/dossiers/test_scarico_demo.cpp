// The demo dossiers of the stand-in server, downloaded through the own-dossier list as a
// new installation downloads them: each loads whole and ends with the success message,
// and a second download of the same dossier leaves the database as the first one did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dossiers/frm_list_prat.h"
#include "mondo_lista_pratiche.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;

struct DossierDemo {
  int riga;                // its line in the list
  std::string numPratica;
  bool committenti;        // its directive has client companies and a CIF item
};

class ScaricoDemo : public MondoListaPratiche,
                    public ::testing::WithParamInterface<DossierDemo> {
 protected:
  void SetUp() override {
    MondoListaPratiche::SetUp();
    fs::copy(fs::path(STANDIN_FIXTURE_DEMO), fixture(), fs::copy_options::recursive);
  }
  void avviaConCommittenti() {
    avvia();
    scriviINI(readBytes(cartella / "Vordan.INI") + "[Versione320]\r\nDATICOMMITTENTI=" +
              servizi + "daticommittenti.jsp\r\n");
  }
  void scaricaRiga(int riga) {
    rt.clearRecord();
    confermaCredenziali();
    scarica(riga);
    dossiers::MostraFrmListPrat();
  }
  // What a download leaves in the dossier's tables.
  static Righe stato(const std::string& numPratica) {
    Righe tutte;
    for (const char* sql :
         {"SELECT IdAttivita, DenCorso, CodiceCUP, GrupOpe, Operatore FROM Corsi "
          "WHERE NumPratica = '%' ORDER BY IdAttivita",
          "SELECT p.IdAttivita, p.CodFiscale, p.Denominazione FROM CorsiPartner p "
          "JOIN Corsi c ON c.IdAttivita = p.IdAttivita WHERE c.NumPratica = '%' "
          "ORDER BY 1, 2",
          "SELECT v.IdAttivita, v.CodVoceSpesa, v.CodSottoVoceSpesa FROM CorsiVociDelega v "
          "JOIN Corsi c ON c.IdAttivita = v.IdAttivita WHERE c.NumPratica = '%' "
          "ORDER BY 1, 2, 3",
          "SELECT IdAttivita, AzCodice, AzDenominazione FROM AziendeCorsi "
          "WHERE NumPratica = '%' ORDER BY 1, 2",
          "SELECT NumPratica, CodDiret, AnnGest FROM ScaricoAziendeCorsi "
          "WHERE NumPratica = '%'"}) {
      std::string testo(sql);
      for (auto at = testo.find('%'); at != std::string::npos; at = testo.find('%'))
        testo.replace(at, 1, numPratica);
      const Righe r = righe(testo);
      tutte.insert(tutte.end(), r.begin(), r.end());
      tutte.push_back({"--"});
    }
    return tutte;
  }
  // The messages of the download: on a new installation only the closing one.
  std::vector<std::string> messaggi() const {
    std::vector<std::string> testi;
    for (const auto& m : rt.messages) testi.push_back(m.title + ": " + m.text);
    return testi;
  }
};

TEST_P(ScaricoDemo, LoadsWholeAndASecondDownloadChangesNothing) {
  const DossierDemo& demo = GetParam();
  avviaConCommittenti();
  scaricaRiga(demo.riga);
  const std::vector<std::string> soloLaChiusura{"Rilascio pratiche: Pratica acquisita correttamente."};
  EXPECT_EQ(messaggi(), soloLaChiusura);
  EXPECT_EQ(vordan::stato().gNumPratica, demo.numPratica);

  const Righe dopoIlPrimo = stato(demo.numPratica);
  EXPECT_FALSE(righe("SELECT IdAttivita FROM Corsi WHERE NumPratica = '" + demo.numPratica +
                     "'").empty());
  EXPECT_FALSE(righe("SELECT CodAsse FROM Asse").empty());  // the reference tables came too
  for (const char* archiviato : {"CorsiPartner.car", "CorsiVociDelega.car"})
    EXPECT_TRUE(fs::exists(cartella / "CAR" / archiviato)) << archiviato;
  EXPECT_FALSE(fs::exists(cartella / "corsi.txt"));
  const bool conCommittenti =
      !righe("SELECT NumPratica FROM ScaricoAziendeCorsi WHERE NumPratica = '" +
             demo.numPratica + "'").empty();
  EXPECT_EQ(conCommittenti, demo.committenti);

  scaricaRiga(demo.riga);
  EXPECT_EQ(messaggi(), soloLaChiusura);
  EXPECT_EQ(stato(demo.numPratica), dopoIlPrimo);
}

INSTANTIATE_TEST_SUITE_P(Dossier, ScaricoDemo,
                         ::testing::Values(DossierDemo{0, "2001/0047", false},
                                           DossierDemo{1, "2001/0112", false},
                                           DossierDemo{2, "2001/0203", true},
                                           DossierDemo{3, "2001/0405", false},
                                           DossierDemo{4, "2001/0526", false}),
                         [](const auto& info) { return "Riga" + std::to_string(info.param.riga); });

}  // namespace
}  // namespace vordan::testing
