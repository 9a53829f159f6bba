/*
 * Drives the import/export menu as a user would, by scripting each window before the click that
 * opens it, then reads back what an export carries. Window scripts are held by `Percorso` and
 * taken when the window shows modally, so every `inFinestra` must be registered before the command
 * that opens its window. The export and import steps wait on the program's global state and on the
 * events `Percorso` records. The three row queries name documents by their description instead of
 * their number, so a database compared before and after a round trip lines up row by row.
 */
#include "esportazione.h"

#include <QTabWidget>

#include <algorithm>
#include <deque>
#include <memory>

#include "comandi_form.h"
#include "core/stato_globale.h"

namespace vordan::percorsi {

namespace {

// The menu, then the window of its command `comando`, where `azione` is the user's part.
void dalMenu(Percorso& percorso, const char* comando, const std::string& finestra,
             std::function<void(forms::Form&)> azione) {
  // The command window's script is registered before the menu's command is clicked, so it is
  // already queued when that window opens modally inside the click. The menu is then left through
  // its own exit.
  percorso.inFinestra("ImportaEsporta", [&percorso, comando, finestra, azione](forms::Form& menu) {
    percorso.inFinestra(finestra, azione);
    prova::clicca(menu, comando);
    prova::clicca(menu, "cmdEsci");
  });
  // The menu's script is registered above and taken only when this main-window command opens the
  // menu.
  percorso.premiComando("cmdImportaEsporta");
}

}  // namespace

// The folder is created first because the folder dialog only picks an existing one, and the queued
// folder answers the dialog the export opens.
fs::path esporta(Percorso& percorso, const fs::path& cartella, bool ridotto) {
  fs::create_directories(cartella);
  percorso.scriptato().queueFolder(cartella.string());
  // Success is judged by the program's last exported file name changing: if it stays the same, the
  // expectation fails and the returned path still names the earlier file.
  const std::string prima = stato().gNomeFileEsportato;
  dalMenu(percorso, "CmdEsporta", "Trasmis", [ridotto](forms::Form& f) {
    prova::clicca(f, ridotto ? "CmdExpProForma" : "cmdSalva");
    prova::clicca(f, "cmdEsci");
  });
  EXPECT_NE(stato().gNomeFileEsportato, prima) << ::testing::PrintToString(percorso.notizie());
  return cartella / stato().gNomeFileEsportato;
}

void importa(Percorso& percorso, const fs::path& file, bool suBaseVuota, const RisposteImport& risposte) {
  // One window asks both questions; the user tells which one it is by its buttons.
  struct Domande {
    int sovrascritture = 0;
    std::deque<std::string> errori;
  };
  // The state is shared because the standing script is copied into `Percorso` and runs after this
  // call has registered it; the counts are read here once the import ends.
  auto domande = std::make_shared<Domande>();
  domande->errori.assign(risposte.errori.begin(), risposte.errori.end());
  // A standing script is kept only when some question is expected. Otherwise an options window is
  // caught below by counting its appearances.
  const bool domandeAttese = !risposte.sovrascrittura.empty() || !risposte.errori.empty();
  if (domandeAttese)
    percorso.inOgniFinestra("frmOpzioniImport", [sovrascrittura = risposte.sovrascrittura, domande](forms::Form& f) {
      // When `cmdPeSi` is not visible, the window is the overwrite question, and every such
      // question takes the same button; otherwise it is a row's error question, which takes the
      // next scripted answer.
      if (!f.control<QWidget>("cmdPeSi")->isVisibleTo(&f)) {
        ++domande->sovrascritture;
        ASSERT_FALSE(sovrascrittura.empty()) << "an overwrite question on a road that meets none";
        prova::clicca(f, sovrascrittura.c_str());
        return;
      }
      // Answers are used in the order they were given, one per question, so a fourth error
      // question with three answers fails here.
      ASSERT_FALSE(domande->errori.empty()) << "one row error question more than the road meets";
      const std::string risposta = domande->errori.front();
      domande->errori.pop_front();
      prova::clicca(f, risposta.c_str());
    });
  // Answers are matched to messages by text, not by position, so the order of these `rispondi`
  // calls does not matter.
  if (suBaseVuota) percorso.rispondi("nessun dato verrà importato se anche solo un record", forms::Answer::Yes);
  istruisciLogImport(percorso, risposte);
  if (risposte.scartate) percorso.rispondi("Si desidera annullare l'importazione?", forms::Answer::No);
  // Counts the `[frmOpzioniImport]` entries in the event record; comparing the count before and
  // after the import shows whether such a window came.
  const auto finestreOpzioni = [&percorso] {
    const std::vector<std::string> e = percorso.eventi();
    return std::count(e.begin(), e.end(), "[frmOpzioniImport]");
  };
  const auto primaDomande = finestreOpzioni();
  // The window opens its file dialog as it first shows: the file is chosen there.
  percorso.scriptato().queueOpenFile(file.string());
  // The import window may close itself once the import ends, so its exit is clicked only if it is
  // still loaded.
  dalMenu(percorso, "CmdImporta", "Importa", [suBaseVuota](forms::Form& f) {
    prova::clicca(f, suBaseVuota ? "CmdImportaProForma" : "cmdImport");
    if (f.isLoaded()) prova::clicca(f, "cmdEsci");
  });
  // Removing the standing script also checks that it ran at least once.
  if (domandeAttese) percorso.fineOgniFinestra("frmOpzioniImport");
  else
    EXPECT_EQ(finestreOpzioni(), primaDomande) << "a question of the import that the road did not expect";
  // Overwrite questions must come exactly when an overwrite button was scripted, and never
  // otherwise.
  EXPECT_EQ(domande->sovrascritture > 0, !risposte.sovrascrittura.empty()) << "overwrite questions met";
  // Any error answer left over means the import asked fewer row questions than scripted.
  EXPECT_TRUE(domande->errori.empty()) << "row error questions scripted but never asked: " << domande->errori.size();
}

// Exactly one of the two log questions is answered, chosen by `logEsistente`; the summary and its
// viewer are scripted only when `leggeLog` is set.
void istruisciLogImport(Percorso& percorso, const RisposteImport& risposte) {
  percorso.rispondi(risposte.logEsistente ? "Un file con lo stesso nome risulta già essere stato elaborato"
                                          : "Verrà ora creato il file:",
                    forms::Answer::OK);
  if (!risposte.leggeLog) return;
  percorso.rispondi("Sintesi dell'esito dell'elaborazione:", forms::Answer::OK);
  percorso.inFinestra("frmVisualizzaTesto", [](forms::Form& f) { prova::clicca(f, "cmdChiudi"); });
}

void svuotaTutto(Percorso& percorso) {
  // The confirmation is matched by its text whenever it appears. The window script chooses tab 2
  // before pressing the empty button on that tab.
  percorso.rispondi("Procedere con lo svuotamento della base dati?", forms::Answer::Yes);
  percorso.inFinestra("FrmSvuotaDB", [](forms::Form& f) {
    ASSERT_NO_FATAL_FAILURE(prova::scegliScheda(f, "SSTab1", 2));
    prova::clicca(f, "CmdSvuotaDB");
  });
  percorso.premiComando("CmdSvuotaDB");
}

Righe documentiEsportati(Percorso& percorso) {
  // Excludes the placeholder document `'000000'`, keeps a document if it has a share on a course
  // of the working dossier or any head-office share, and turns NULLs into `''` so an empty value
  // and a missing one compare equal. The dossier number is placed directly into the SQL text.
  return percorso.righe(
      "SELECT TipoGiustif, IFNULL(NumFattura, ''), Descrizione, Data, Riferimento, Riferimento_CodFisc, "
      "DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, CodPag, "
      "IFNULL(AltroPag, ''), IFNULL(NumFatturaAcc, ''), DataFatturaAcc, "
      "IFNULL(CodFiscFatturaAcc, ''), CostoIndirettoFunzionamento, IFNULL(PartnerCodFiscale, ''), "
      "IFNULL(PartnerDenom, '') FROM ElencoGiustif e WHERE ProgrGiustificativo <> '000000' "
      "AND (EXISTS (SELECT 1 FROM GiustifCorsi q JOIN Corsi c ON c.IdAttivita = q.IdAttivita "
      "WHERE q.ProgrGiustificativo = e.ProgrGiustificativo AND c.NumPratica = '" +
      stato().gNumPratica + "') OR EXISTS (SELECT 1 FROM GiustifSede s "
      "WHERE s.ProgrGiustificativo = e.ProgrGiustificativo)) ORDER BY Descrizione");
}

Righe quoteEsportate(Percorso& percorso) {
  // Shares on the placeholder document stay, labelled `'000000'`. The others are named by the
  // document's description, and sorting on all five columns gives an order that does not depend on
  // how rows were inserted.
  return percorso.righe(
      "SELECT CASE WHEN q.ProgrGiustificativo = '000000' THEN '000000' ELSE e.Descrizione END "
      "AS Doc, q.IdAttivita, q.CodVoceSpesa, q.CodSottoVoceSpesa, q.QuotaParteEuro, "
      "q.AnnualitaCif, IFNULL(q.QPdelegata, '') FROM GiustifCorsi q LEFT JOIN ElencoGiustif e "
      "ON e.ProgrGiustificativo = q.ProgrGiustificativo AND e.ProgrGiustificativo <> '000000' "
      "WHERE q.IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = '" +
      stato().gNumPratica + "') ORDER BY 1, 2, 3, 4, 5");
}

Righe quoteSedeEsportate(Percorso& percorso) {
  // Head-office shares are not filtered by dossier: every one in the database is returned.
  return percorso.righe(
      "SELECT e.Descrizione, s.CodVoceSpesa, s.CodSottoVoceSpesa, s.QuotaParteEuro, "
      "s.AnnualitaCif FROM GiustifSede s JOIN ElencoGiustif e "
      "ON e.ProgrGiustificativo = s.ProgrGiustificativo ORDER BY 1, 2, 3, 4");
}

}  // namespace vordan::percorsi
