#include "esportazione.h"

#include <QTabWidget>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "principale/main_comandi.h"

namespace vordan::percorsi {

namespace {

// The menu, then the window of its command `comando`, where `azione` is the user's part.
void dalMenu(Percorso& percorso, const char* comando, const std::string& finestra,
             std::function<void(forms::Form&)> azione) {
  percorso.inFinestra("ImportaEsporta", [&percorso, comando, finestra, azione](forms::Form& menu) {
    percorso.inFinestra(finestra, azione);
    prova::clicca(menu, comando);
    prova::clicca(menu, "cmdEsci");
  });
  comandi::cmdImportaEsporta();
}

}  // namespace

fs::path esporta(Percorso& percorso, const fs::path& cartella, bool ridotto) {
  fs::create_directories(cartella);
  percorso.scriptato().queueFolder(cartella.string());
  const std::string prima = stato().gNomeFileEsportato;
  dalMenu(percorso, "CmdEsporta", "Trasmis", [ridotto](forms::Form& f) {
    prova::clicca(f, ridotto ? "CmdExpProForma" : "cmdSalva");
    prova::clicca(f, "cmdEsci");
  });
  EXPECT_NE(stato().gNomeFileEsportato, prima) << ::testing::PrintToString(percorso.notizie());
  return cartella / stato().gNomeFileEsportato;
}

void importa(Percorso& percorso, const fs::path& file, bool suBaseVuota,
             const std::string& sovrascrittura) {
  for (int i = 0; i < 100; ++i)
    percorso.inFinestra("frmOpzioniImport", [sovrascrittura](forms::Form& f) {
      prova::clicca(f, sovrascrittura.c_str());
    });
  // Keep what was imported.
  percorso.rispondi("Si desidera annullare l'importazione?", forms::Answer::No);
  percorso.scriptato().queueOpenFile(file.string());
  dalMenu(percorso, "CmdImporta", "Importa", [suBaseVuota](forms::Form& f) {
    prova::clicca(f, "cmdSelezFile");
    prova::clicca(f, suBaseVuota ? "CmdImportaProForma" : "cmdImport");
    if (f.isLoaded()) prova::clicca(f, "cmdEsci");
  });
}

void svuotaTutto(Percorso& percorso) {
  percorso.inFinestra("FrmSvuotaDB", [](forms::Form& f) {
    f.control<QTabWidget>("SSTab1")->setCurrentIndex(2);
    prova::clicca(f, "CmdSvuotaDB");
  });
  comandi::CmdSvuotaDB();
}

Righe documentiEsportati(Percorso& percorso) {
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
  return percorso.righe(
      "SELECT CASE WHEN q.ProgrGiustificativo = '000000' THEN '000000' ELSE e.Descrizione END "
      "AS Doc, q.IdAttivita, q.CodVoceSpesa, q.CodSottoVoceSpesa, q.QuotaParteEuro, "
      "q.AnnualitaCif, IFNULL(q.QPdelegata, '') FROM GiustifCorsi q LEFT JOIN ElencoGiustif e "
      "ON e.ProgrGiustificativo = q.ProgrGiustificativo AND e.ProgrGiustificativo <> '000000' "
      "WHERE q.IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE NumPratica = '" +
      stato().gNumPratica + "') ORDER BY 1, 2, 3, 4, 5");
}

Righe quoteSedeEsportate(Percorso& percorso) {
  return percorso.righe(
      "SELECT e.Descrizione, s.CodVoceSpesa, s.CodSottoVoceSpesa, s.QuotaParteEuro, "
      "s.AnnualitaCif FROM GiustifSede s JOIN ElencoGiustif e "
      "ON e.ProgrGiustificativo = s.ProgrGiustificativo ORDER BY 1, 2, 3, 4");
}

}  // namespace vordan::percorsi
