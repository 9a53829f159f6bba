// Bad input in a dossier download, end to end through the own-dossier list against the
// stand-in server: a dossier is downloaded whole, then downloaded again with one file that
// holds a bad line (fields missing or too many, a text longer than its column, a number that
// is none, a record cut short). The line is reported with its number and text, the file is
// kept or filed as .bad as its loader does, the closing message names the step, and the
// database is the one the first download left (an activity of a directive the reference
// tables lack is refused like any other bad line). A transfer dropped half way loads
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dossiers/frm_list_prat.h"
#include "dossiers/sequenza_scarico.h"
#include "mondo_lista_pratiche.h"

namespace vordan::testing {
namespace {

namespace fs = std::filesystem;
using database::prova::Righe;

constexpr const char* Pratica = "2007/0047";

std::string record(const std::vector<std::string>& campi) {
  std::string riga;
  for (std::size_t i = 0; i < campi.size(); ++i) riga += (i ? ",#" : "#") + campi[i] + "#";
  return riga;
}

// The fields of an activity line of the dossier (directive 13, year 2007).
std::vector<std::string> campiAttivita(const std::string& id, const std::string& progressivo = "P1",
                                       const std::string& codDiret = "13") {
  return {id,     "C",  "",   "1",  "A",      "1234",  progressivo,  "2007",
          "0",    codDiret, "2007", "2", "Corso", "AS", "MI",         "AZ",
          Pratica, "DET 1", "10/02/2007", "3", "AP"};
}

// `campi` with blank fields added up to `totale`.
std::vector<std::string> finoA(std::vector<std::string> campi, std::size_t totale) {
  campi.resize(totale, "x");
  return campi;
}

// The files of a bundle, by name.
using Pacchetto = std::map<std::string, std::vector<std::string>>;

// A whole dossier, every file good.
Pacchetto pacchettoBuono() {
  return {
      {"corsi.txt", {record(campiAttivita("1")), record(campiAttivita("2"))}},
      {"CodiceCUP.txt", {"#1#,#x#,#77#,#Operazione#,#CUP0047#"}},
      {"OperForfaitCIF.txt", {"#A#,#1234#,##"}},
      {"CorsiPartner.txt",
       {"#1#,#PRTCDF80A01V501U#,#Partner Uno#", "#2#,#SCNCDF80A01V501U#,#Partner Due#"}},
      {"CorsiVociDelega.txt", {"#1#,#B#,#2#", "#2#,#B#,#3#"}},
  };
}

// The bundle's reply text: each file's name, its lines, an empty line; EOF at the end.
std::string testoPacchetto(const Pacchetto& pacchetto) {
  std::string testo;
  for (const auto& [nome, righe] : pacchetto) {
    testo += nome + "\r\n";
    for (const std::string& riga : righe) testo += riga + "\r\n";
    testo += "\r\n";
  }
  return testo + "EOF\r\n";
}

class ScaricoInputErrato : public MondoListaPratiche {
 protected:
  void SetUp() override {
    MondoListaPratiche::SetUp();
    fixtureFile("operatori/A_1234/listapratiche.txt", "#13#,#2007#,#2007/0047#\r\nEOF\r\n");
  }

  void pubblica(const Pacchetto& pacchetto) const {
    fixtureFile("pratiche/2007-0047/datipratiche.txt", testoPacchetto(pacchetto));
  }
  // One download of the dossier through the list window.
  void scarica() {
    rt.clearRecord();
    confermaCredenziali();
    MondoListaPratiche::scarica(0);
    dossiers::MostraFrmListPrat();
  }

  // Everything the dossier's files load.
  static Righe contenuto() {
    Righe tutte;
    for (const char* sql :
         {"SELECT IdAttivita, ProgrAttivita, CodDiret, AnnGest, NumPratica, IdOperazione, "
          "denOperazione, CodiceCUP FROM Corsi ORDER BY IdAttivita",
          "SELECT GrupOpe, Operatore, ForfaitCIF FROM Operatore ORDER BY Operatore",
          "SELECT IdAttivita, CodFiscale, Denominazione FROM CorsiPartner ORDER BY 1, 2",
          "SELECT IdAttivita, CodVoceSpesa, CodSottoVoceSpesa FROM CorsiVociDelega "
          "ORDER BY 1, 2, 3",
          "SELECT CodDiret, AnnGest FROM Direttiva ORDER BY 1, 2",
          "SELECT * FROM TipoGiustif ORDER BY 1"}) {
      const Righe r = righe(sql);
      tutte.insert(tutte.end(), r.begin(), r.end());
      tutte.push_back({"--"});
    }
    return tutte;
  }

  const forms::RecordedMessage* chiusura() const { return messaggio("Rilascio pratiche"); }
  // The messages of the download but its closing one.
  std::vector<std::string> errori() const {
    std::vector<std::string> testi;
    for (const auto& m : rt.messages)
      if (&m != chiusura()) testi.push_back(m.text);
    return testi;
  }
};

TEST_F(ScaricoInputErrato, ARefusedFileNamesItsLineAndLeavesItsTablesAsTheFirstDownload) {
  struct Caso {
    const char* nome;
    const char* file;
    std::vector<std::string> righe;  // a good line that changes something, then the bad one
    const char* passo;               // the step the closing message names
    const char* doveFinisce;         // where the file is after the download
    std::string nelMessaggio = {};   // how the message names the line: "Riga 2: <line>"
  };
  const std::string cf17(17, 'C');
  const std::string nome81(81, 'n');
  const std::string attivitaNuova = record(campiAttivita("1", "P9"));
  const char* corsi = "le attività della pratica (corsi.txt)";
  const char* cup = "i codici CUP (CodiceCUP.txt)";
  const char* cif = "la scelta CIF forfettaria (OperForfaitCIF.txt)";
  const char* partner = "i partner delle attività (CorsiPartner.txt)";
  const char* deleghe = "le voci delegabili (CorsiVociDelega.txt)";
  const char* tabelle = "le tabelle di decodifica";
  const std::vector<Caso> casi = {
      {"activity: fields missing", "corsi.txt",
       {attivitaNuova, "#3#,#C#,##,#1#,#A#,#1234#"}, corsi, "corsi.txt"},
      {"activity: more fields than a record holds", "corsi.txt",
       {attivitaNuova, record(finoA(campiAttivita("3"), 52))}, corsi, "corsi.txt"},
      {"activity: key no number", "corsi.txt",
       {attivitaNuova, record(campiAttivita("tre"))}, corsi, "corsi.txt"},
      {"activity: progressive longer than its column", "corsi.txt",
       {attivitaNuova, record(campiAttivita("3", std::string(12, '9')))}, corsi, "corsi.txt"},
      {"activity: directive no number", "corsi.txt",
       {attivitaNuova, record(campiAttivita("3", "P1", "tredici"))}, corsi, "corsi.txt"},
      {"activity: line cut short", "corsi.txt", {attivitaNuova, "#3#,#C#,#-1"}, corsi,
       "corsi.txt"},
      {"activity: directive the reference tables lack", "corsi.txt",
       {attivitaNuova, record(campiAttivita("3", "P1", "77"))}, corsi, "corsi.txt"},
      {"CUP: code longer than its column", "CodiceCUP.txt",
       {"#1#,#x#,#78#,#Nuova#,#CUP9999#", "#2#,#x#,#79#,#Op#,#CUP0047CUP0047CUP#"}, cup,
       "CodiceCUP.txt"},
      {"CUP: operation no number", "CodiceCUP.txt",
       {"#1#,#x#,#78#,#Nuova#,#CUP9999#", "#2#,#x#,#sette#,#Op#,#CUP2#"}, cup, "CodiceCUP.txt"},
      {"CUP: line cut short", "CodiceCUP.txt", {"#1#,#x#,#78#,#Nuova#,#CUP9999#", "#2#,#x#,#7"},
       cup, "CodiceCUP.txt"},
      {"CIF: choice longer than its column", "OperForfaitCIF.txt",
       {"#A#,#1234#,##", "#A#,#1234#,#SS#"}, cif, "CAR/OperForfaitCIF.bad"},
      {"CIF: line cut short", "OperForfaitCIF.txt", {"#A#,#1234#,#N#", "#A#,#1234#,#S"}, cif,
       "CAR/OperForfaitCIF.bad"},
      {"partner: fields missing", "CorsiPartner.txt",
       {"#1#,#PRTCDF80A01V501U#,#Nome Nuovo#", "#2#,#NVOCDF80A01V501U#"}, partner,
       "CAR/CorsiPartner.bad"},
      {"partner: more fields than a record holds", "CorsiPartner.txt",
       {"#1#,#PRTCDF80A01V501U#,#Nome Nuovo#",
        record(finoA({"2", "NVOCDF80A01V501U", "Nuovo"}, 52))},
       partner, "CAR/CorsiPartner.bad"},
      {"partner: fiscal code longer than its column", "CorsiPartner.txt",
       {"#1#,#PRTCDF80A01V501U#,#Nome Nuovo#", "#2#,#" + cf17 + "#,#Nuovo#"}, partner,
       "CAR/CorsiPartner.bad"},
      {"partner: name longer than its column", "CorsiPartner.txt",
       {"#1#,#PRTCDF80A01V501U#,#Nome Nuovo#", "#2#,#NVOCDF80A01V501U#,#" + nome81 + "#"},
       partner, "CAR/CorsiPartner.bad"},
      {"partner: activity no number", "CorsiPartner.txt",
       {"#1#,#PRTCDF80A01V501U#,#Nome Nuovo#", "#due#,#NVOCDF80A01V501U#,#Nuovo#"}, partner,
       "CAR/CorsiPartner.bad"},
      {"partner: line cut short", "CorsiPartner.txt",
       {"#1#,#PRTCDF80A01V501U#,#Nome Nuovo#", "#2#,#NVOCDF80A01V501U#,#Nuo"}, partner,
       "CAR/CorsiPartner.bad"},
      {"delegation: fields missing", "CorsiVociDelega.txt", {"#1#,#C#,#3#", "#2#,#B#"}, deleghe,
       "CAR/CorsiVociDelega.bad"},
      {"delegation: item letter longer than its column", "CorsiVociDelega.txt",
       {"#1#,#C#,#3#", "#2#,#BB#,#1#"}, deleghe, "CAR/CorsiVociDelega.bad"},
      {"delegation: sub-item no number", "CorsiVociDelega.txt", {"#1#,#C#,#3#", "#2#,#B#,#x#"},
       deleghe, "CAR/CorsiVociDelega.bad"},
      {"delegation: sub-item beyond a byte", "CorsiVociDelega.txt",
       {"#1#,#C#,#3#", "#2#,#B#,#300#"}, deleghe, "CAR/CorsiVociDelega.bad"},
      {"delegation: line cut short", "CorsiVociDelega.txt", {"#1#,#C#,#3#", "#2#,#B#,#1"},
       deleghe, "CAR/CorsiVociDelega.bad"},
      {"reference table: code no number", "TipoGiustif.txt", {"#1#,#Fattura#", "#x#,#Errata#"},
       tabelle, "TabDecodCar/TipoGiustif.bad", "tabella TipoGiustif, record 2"},
  };
  avvia();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const char* cartellaFile : {"CAR", "TabDecodCar"}) fs::remove_all(cartella / cartellaFile);
    for (const auto& [nome, righe] : pacchettoBuono()) fs::remove(cartella / nome);
    for (const char* nome : {"aggiorna.tab", "TipoGiustif.txt"}) fs::remove(cartella / nome);

    pubblica(pacchettoBuono());
    scarica();
    ASSERT_NE(chiusura(), nullptr);
    ASSERT_EQ(chiusura()->text, "Pratica acquisita correttamente.");
    const Righe dopoIlPrimo = contenuto();

    Pacchetto errato = pacchettoBuono();
    errato[c.file] = c.righe;
    // A reference table comes with the marker that asks for it.
    if (c.passo == tabelle) errato["aggiorna.tab"] = {};
    pubblica(errato);
    scarica();

    EXPECT_EQ(contenuto(), dopoIlPrimo);
    // The bad line, by its number and text, in the loader's error message.
    const std::string riga = c.nelMessaggio.empty() ? "Riga 2: " + c.righe[1] : c.nelMessaggio;
    const std::vector<std::string> testi = errori();
    ASSERT_EQ(testi.size(), 1u) << ::testing::PrintToString(testi);
    EXPECT_NE(testi[0].find("Errore "), std::string::npos) << testi[0];
    EXPECT_NE(testi[0].find(riga), std::string::npos) << testi[0];
    if (std::string(c.doveFinisce) != c.file) {
      EXPECT_FALSE(fs::exists(cartella / c.file)) << "left in the folder: " << c.file;
    }
    ASSERT_NE(chiusura(), nullptr);
    EXPECT_EQ(chiusura()->text, dossiers::TestoPassiFalliti({c.passo}));
    EXPECT_TRUE(fs::exists(cartella / c.doveFinisce)) << c.doveFinisce;
  }
}

TEST_F(ScaricoInputErrato, ATransferDroppedHalfWayLoadsNothing) {
  avvia();
  pubblica(pacchettoBuono());
  scarica();
  ASSERT_EQ(chiusura()->text, "Pratica acquisita correttamente.");
  const Righe dopoIlPrimo = contenuto();

  // The same dossier again, with other partners, and the reply cut in the middle.
  Pacchetto altro = pacchettoBuono();
  altro["CorsiPartner.txt"] = {"#1#,#NVOCDF80A01V501U#,#Nuovo#"};
  altro["corsi.txt"] = {record(campiAttivita("1", "P9")), record(campiAttivita("3"))};
  pubblica(altro);
  fixtureFile("guasti.txt", "DATIPRATICHE=chiudi\r\n");
  avvia();
  scarica();

  const forms::RecordedMessage* connessione = messaggio("Errore di connessione");
  ASSERT_NE(connessione, nullptr);
  EXPECT_EQ(connessione->text,
            "Errore di connessione al server. Si consiglia di riprovare in un secondo momento.");
  EXPECT_EQ(chiusura(), nullptr);
  EXPECT_EQ(contenuto(), dopoIlPrimo);
  for (const auto& [nome, righe] : altro) EXPECT_FALSE(fs::exists(cartella / nome)) << nome;
  EXPECT_FALSE(fs::exists(cartella / "tmpFiles.tx1"));
}

}  // namespace
}  // namespace vordan::testing
