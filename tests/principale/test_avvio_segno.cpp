// The mark of a clean start: the data checks are skipped while it holds, and whatever
// changes what they read (a row written by any writer, a setting, the mark's own objects)
// makes them run again and speak as they always do.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/connessioni.h"
#include "core/stato_globale.h"
#include "maintenance/segno_controlli.h"
#include "platform/db/connection.h"
#include "platform/db/structure.h"
#include "programma_con_base_dati.h"

namespace vordan::testing {
namespace {
using forms::Answer;

constexpr const char* TitoloVoci = "Vordan controllo su quote parte importate.";
constexpr const char* TitoloTipi = "Vordan controllo quote parte.";
constexpr const char* TitoloSedeZero = "Cancellazione record anomali";

class AvvioSegno : public ProgrammaConBaseDati {
 protected:
  void SetUp() override {
    ProgrammaConBaseDati::SetUp();
    // One dossier whose share fits its directive's chart and activity types.
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest, TipoAttRendiconto, FlagForfaitCIF) VALUES"
           " (5, '2008', 'C', 'N')");
    esegui("INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
           " CostoIndirettoFunzionamento) VALUES (5, '2008', 'b', 'N'), (5, '2008', 'q', 'S')");
    esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica, CodDiret, AnnGest,"
           " TipoAttivita, TipoPOR, CodPercorso) VALUES (1, 'A', 123, 'P5', 5, '2008', 'C', 4, 1)");
    esegui("INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " TipoGiustif, PartnerDenom) VALUES ('A', 123, '000001', '9999', 1, '')");
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, ConsuntivoStampato,"
           " RevisoreRichiesto, TXconR1) VALUES ('A', 123, '000001', '9999', 1, 'b', 1, 10, 'N',"
           " 'N', 0)");
  }

  // A start that must reach the main frame; its messages only.
  void avviaPulito() {
    rt.clearRecord();
    ASSERT_TRUE(avvia());
  }
  bool titoloMostrato(const std::string& titolo) const {
    return std::any_of(rt.messages.begin(), rt.messages.end(),
                       [&](const auto& m) { return m.title == titolo; });
  }
  long long conta(const std::string& sql) { return valore(sql).asInteger(); }
  long long oggettiSegno() {
    return conta("SELECT count(*) FROM sqlite_master WHERE name LIKE '\\_ControlliAvvio%' ESCAPE '\\'");
  }
  bool segnoPulito() {
    return conta("SELECT count(*) FROM _ControlliAvvio WHERE Pulito = 1") == 1;
  }
  // An anomaly that the voci check reports: a share on an item the chart does not list.
  void quotaFuoriPiano() {
    esegui("INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif,"
           " IdAttivita, CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, ConsuntivoStampato,"
           " RevisoreRichiesto, TXconR1) VALUES ('A', 123, '000001', '9999', 1, 'z', 1, 5, 'N',"
           " 'N', 0)");
  }
  void ruoloClient() {
    scriviINI("", "Multiutenza");
    std::string ini = readBytes(cartella / "Vordan.INI");
    ini.replace(ini.find("Versione=SERVER"), 15, "Versione=CLIENT");
    writeBytes(cartella / "Vordan.INI", ini);
  }
};

TEST_F(AvvioSegno, ACleanStartLeavesTheMarkAndTheNextSkipsTheChecks) {
  avviaPulito();
  // The table, and three triggers on each listed table the database holds.
  long long tabelle = 0;
  for (std::string_view t : maintenance::TabelleSegnoControlli())
    tabelle += conta("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" +
                     std::string(t) + "'");
  EXPECT_GE(tabelle, 12);
  EXPECT_EQ(oggettiSegno(), 1 + 3 * tabelle);
  EXPECT_TRUE(segnoPulito());
  {
    // An internal table: no list of the database's tables shows it.
    db::Connection c;
    c.open(percorsoBaseDati(), PasswordBaseDati);
    EXPECT_FALSE(db::tableExists(c, maintenance::TabellaSegnoControlli));
    const auto tabelle = db::listTables(c);
    EXPECT_EQ(std::count(tabelle.begin(), tabelle.end(), std::string(maintenance::TabellaSegnoControlli)), 0);
  }

  // An anomaly slipped under a mark set clean again by hand: only a skip can miss it.
  quotaFuoriPiano();
  EXPECT_FALSE(segnoPulito());
  esegui("UPDATE _ControlliAvvio SET Pulito = 1");
  avviaPulito();
  EXPECT_FALSE(titoloMostrato(TitoloVoci));
  EXPECT_TRUE(segnoPulito());  // a skipping start writes nothing the triggers see
}

// Each kind of write by another writer, on tables that different checks read, clears the
// mark: the next start runs the checks and says what it always says.
TEST_F(AvvioSegno, AnyWriteAfterACleanStartIsFoundAtTheNextStart) {
  struct Caso {
    const char* nome;
    std::function<void()> scrivi;
    const char* titolo;
    const char* annulla;  // puts the data back for the next case
  };
  const std::vector<Caso> casi = {
      {"insert of a share", [this] { quotaFuoriPiano(); }, TitoloVoci,
       "DELETE FROM GiustifCorsi WHERE CodVoceSpesa = 'z'"},
      {"update of an activity",
       [this] { esegui("UPDATE Corsi SET TipoAttivita = 'X' WHERE IdAttivita = 1"); }, TitoloTipi,
       "UPDATE Corsi SET TipoAttivita = 'C'"},
      {"delete from the chart",
       [this] { esegui("DELETE FROM VociSpesaDirettiva WHERE CodVoceSpesa = 'b'"); }, TitoloVoci,
       "INSERT INTO VociSpesaDirettiva (CodDocumento, AnnoGestione, CodVoceSpesa,"
       " CostoIndirettoFunzionamento) VALUES (5, '2008', 'b', 'N')"},
      {"insert of a head-office share",
       [this] {
         esegui("INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo,"
                " CodVoceSpesa, CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES"
                " ('A', 123, '000001', 'q', 31, 0, '2008')");
         rt.queueAnswer(Answer::No);  // the zero share is kept
       },
       TitoloSedeZero, "DELETE FROM GiustifSede"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    avviaPulito();
    ASSERT_TRUE(segnoPulito());
    caso.scrivi();
    EXPECT_FALSE(segnoPulito());
    ASSERT_TRUE(avvia());
    EXPECT_TRUE(titoloMostrato(caso.titolo));
    EXPECT_FALSE(segnoPulito());  // the anomaly stands: no clean mark
    esegui(caso.annulla);
  }
}

TEST_F(AvvioSegno, ACorrectionMadeAtStartIsCheckedOnceMoreBeforeTheMark) {
  avviaPulito();
  esegui("UPDATE ElencoGiustif SET PartnerDenom = NULL");
  avviaPulito();  // corrected silently, the mark set again
  EXPECT_EQ(conta("SELECT count(*) FROM ElencoGiustif WHERE PartnerDenom IS NULL"), 0);
  EXPECT_TRUE(segnoPulito());
}

// What the checks read outside the database: a changed setting or a mark written under
// other inputs (another version or year) runs them.
TEST_F(AvvioSegno, ChangedInputsRunTheChecks) {
  const auto piantaAnomalia = [&] {
    avviaPulito();
    quotaFuoriPiano();
    esegui("UPDATE _ControlliAvvio SET Pulito = 1");
  };
  piantaAnomalia();
  std::string ini = readBytes(cartella / "Vordan.INI");
  ini.replace(ini.find("AnnualitaCIF=2006"), 17, "AnnualitaCIF=2007");
  writeBytes(cartella / "Vordan.INI", ini);
  avviaPulito();
  EXPECT_TRUE(titoloMostrato(TitoloVoci));

  esegui("DELETE FROM GiustifCorsi WHERE CodVoceSpesa = 'z'");
  piantaAnomalia();
  esegui("UPDATE _ControlliAvvio SET Impronta = replace(Impronta, 'anno=', 'anno=1')");
  avviaPulito();
  EXPECT_TRUE(titoloMostrato(TitoloVoci));
}

// A table made again loses its triggers: the mark is not trusted until they are back.
TEST_F(AvvioSegno, AMissingTriggerRunsTheChecksAndIsMadeAgain) {
  avviaPulito();
  const long long oggetti = oggettiSegno();
  esegui("DROP TRIGGER \"_ControlliAvvio_GiustifCorsi_INSERT\"");
  quotaFuoriPiano();  // no trigger saw it
  avviaPulito();
  EXPECT_TRUE(titoloMostrato(TitoloVoci));
  esegui("DELETE FROM GiustifCorsi WHERE CodVoceSpesa = 'z'");
  avviaPulito();
  EXPECT_EQ(oggettiSegno(), oggetti);
  EXPECT_TRUE(segnoPulito());
}

// The working dossier's locks: kept by the mark on a skipping start, read again once a
// share is written.
TEST_F(AvvioSegno, TheDossierLocksAreTheSameWhetherReadOrKept) {
  scriviINI("GrupOpe=A\r\nOperatore=123\r\nCodDiret=5\r\nAnnGest=2008\r\nNumPratica=P5\r\n");
  esegui("UPDATE Corsi SET NumDetermina = 'D12', DataDetermina = '01/02/2008'");
  esegui("UPDATE GiustifCorsi SET ConsuntivoStampato = 'S'");
  const auto notizie = [&] {
    std::vector<std::string> titoli;
    for (const auto& m : rt.messages)
      if (m.title == "Dati Consuntivo già Stampati." || m.title == "Revisore già richiesto.")
        titoli.push_back(m.text);
    return titoli;
  };
  const std::vector<std::string> consuntivo = {
      "Per la pratica P5 è già avvenuta la stampa del Consuntivo.\r\nNon sarà possibile "
      "modificare la situazione delle quote parte e dei giustificativi collegati alla pratica."};
  avviaPulito();
  EXPECT_EQ(notizie(), consuntivo);
  ASSERT_TRUE(segnoPulito());
  avviaPulito();  // skipping: the locks come from the mark
  EXPECT_EQ(notizie(), consuntivo);
  EXPECT_TRUE(stato().gRevisoreRichiesto);
  EXPECT_TRUE(stato().gConsuntivoStampato);
  EXPECT_FALSE(stato().gR1Stampato);

  esegui("UPDATE GiustifCorsi SET TXconR1 = -1");
  avviaPulito();
  EXPECT_EQ(notizie(), std::vector<std::string>{
                           "Per la pratica P5 è già avvenuta la stampa del Modello R1.\r\nNon "
                           "sarà possibile modificare la situazione delle quote parte e dei "
                           "giustificativi collegati alla pratica."});
  avviaPulito();
  EXPECT_TRUE(stato().gR1Stampato);
}

// A partner table that a download creates after the mark: the mark is not trusted until
// the table has its triggers; with them, the partner report's own rewriting of documents
// without a partner does not clear the mark at every start.
TEST_F(AvvioSegno, ATableADownloadCreatesGetsItsTriggersAtTheNextCleanStart) {
  esegui("UPDATE ElencoGiustif SET PartnerCodFiscale = ''");
  avviaPulito();
  esegui("CREATE TABLE CorsiPartnerDaControllare AS SELECT * FROM CorsiPartner WHERE 0");
  esegui("UPDATE _ControlliAvvio SET Pulito = 1");  // as if created under the mark
  quotaFuoriPiano();
  esegui("UPDATE _ControlliAvvio SET Pulito = 1");
  avviaPulito();
  EXPECT_TRUE(titoloMostrato(TitoloVoci));
  esegui("DELETE FROM GiustifCorsi WHERE CodVoceSpesa = 'z'");
  avviaPulito();
  EXPECT_EQ(conta("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND"
                  " tbl_name = 'CorsiPartnerDaControllare' AND name LIKE '\\_ControlliAvvio%' ESCAPE '\\'"),
            3);
  EXPECT_TRUE(segnoPulito());
  avviaPulito();
  EXPECT_TRUE(segnoPulito());
}

// The SERVER's clean mark serves every workstation of the database.
TEST_F(AvvioSegno, AClientSkipsTheChecksUnderTheServersCleanMark) {
  avviaPulito();
  quotaFuoriPiano();
  esegui("UPDATE _ControlliAvvio SET Pulito = 1");
  ruoloClient();
  avviaPulito();
  EXPECT_FALSE(titoloMostrato(TitoloVoci));
  EXPECT_TRUE(segnoPulito());
}

TEST_F(AvvioSegno, AClientWithoutTheMarkRunsTheChecksAndWritesNoMark) {
  ruoloClient();
  quotaFuoriPiano();
  avviaPulito();
  EXPECT_TRUE(titoloMostrato(TitoloVoci));
  esegui("DELETE FROM GiustifCorsi WHERE CodVoceSpesa = 'z'");
  avviaPulito();
  EXPECT_EQ(oggettiSegno(), 0);
}

}  // namespace
}  // namespace vordan::testing
