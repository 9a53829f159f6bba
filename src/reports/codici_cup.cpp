// The CUP code list: the rows and the file as plain functions, and the window.
#include "reports/codici_cup.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <string_view>

#include "core/aiuto.h"
#include "core/conversioni.h"
#include "core/errore_intercettato.h"
#include "core/form_con_aiuto.h"
#include "core/record.h"
#include "core/stato_globale.h"
#include "core/visualizzatore_testo.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"
#include "platform/text/variant.h"

namespace vordan::reports {

// The bracketed fields of this heading are 22 and 17 characters wide: the key and action widths of
// 20 and 15 used in inizioRiga, plus the space on each side inside the brackets. Changing either
// side breaks the column alignment in the list and in the file.
const char* const TitoloColonneCUP =
    "Attività-Tipo [      Chiave logica   ] [     Azione      ] -   CodiceCUP      -  "
    "(IdOperazione - den.Operazione)";

namespace {

constexpr long AiutoCodiciCUP = 3493;
// Both the print text and the file use CR LF line ends on every platform, not the platform's own
// ending.
constexpr std::string_view CrLf = "\r\n";

// Everything up to the CUP code, which the list and the file share.
std::string inizioRiga(const AttivitaCUP& a) {
  // The four parts are joined with dashes before padding. For example, "3", "1", "2", "7" become
  // "3-1-2-7", padded with spaces to 20.
  const std::string chiave = RiempiStringa(
      a.progrAttivita + "-" + a.annoInizio + "-" + a.progrAccorp + "-" + a.annGest, 20, " ");
  const std::string azione =
      RiempiStringa(a.codAsse + "." + a.codMisura + "." + a.codAzione, 15, " ");
  // Rows start with three spaces and end here at the CUP code, so the list row and the file row
  // differ only after it.
  return "   " + a.idAttivita + "-" + a.tipoAttivita + " - [ " + chiave + " ] [ " + azione +
         " ] - " + a.codiceCUP;
}

}  // namespace

std::vector<AttivitaCUP> AttivitaConCUP(db::Connection& connessione,
                                        const std::string& numPratica) {
  // The dossier number alone chooses the rows: activities of another directive or year
  // under the same number are listed too. It is bound, so a number with a quote is read.
  auto lettura = connessione.prepare(
      "SELECT IdAttivita, TipoAttivita, ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest,"
      " CodAsse, CodMisura, CodAzione, IdOperazione, CodiceCUP, denOperazione"
      " FROM Corsi WHERE NumPratica = ?1 ORDER BY ProgrAttivita, ProgrAccorp");
  lettura.bindAll({numPratica});
  std::vector<AttivitaCUP> attivita;
  while (lettura.step()) {
    // The braced list fills AttivitaCUP by position, so the SELECT's column order must match the
    // struct's field order. A reordering on either side assigns values to the wrong fields without
    // any error.
    attivita.push_back({ComeTesto(lettura.column(0)), ComeTesto(lettura.column(1)),
                        ComeTesto(lettura.column(2)), ComeTesto(lettura.column(3)),
                        ComeTesto(lettura.column(4)), ComeTesto(lettura.column(5)),
                        ComeTesto(lettura.column(6)), ComeTesto(lettura.column(7)),
                        ComeTesto(lettura.column(8)), ComeTesto(lettura.column(9)),
                        ComeTesto(lettura.column(10)), ComeTesto(lettura.column(11))});
  }
  return attivita;
}

std::string RigaElencoCUP(const AttivitaCUP& a) {
  // For example, operation "9" named "Corso" gives "  -  (9 - Corso)" after the CUP code.
  return inizioRiga(a) + "  -  (" + a.idOperazione + " - " + a.denOperazione + ")";
}

std::string RigaFileCUP(const AttivitaCUP& a) {
  // Unlike the list row, this has a space inside each parenthesis and one trailing space, as in "
  // -  ( 9 - Corso ) ".
  return inizioRiga(a) + "  -  ( " + a.idOperazione + " - " + a.denOperazione + " ) ";
}

// Each row is followed by CR LF twice, which leaves a blank line between rows. An empty vector
// gives an empty text, so the file then has only its heading.
std::string TestoStampaCUP(const std::vector<AttivitaCUP>& attivita) {
  std::string testoStampa;
  for (const AttivitaCUP& a : attivita) {
    testoStampa += RigaFileCUP(a);
    testoStampa += CrLf;
    testoStampa += CrLf;
  }
  return testoStampa;
}

std::string TestoFileCUP(const IntestazioneCUP& i, const std::string& testoStampa) {
  std::string file;
  // Each write is one line ended by CR LF; a write of a line break alone so gives two.
  const auto scrivi = [&file](std::string_view riga) {
    file += riga;
    file += CrLf;
  };
  const std::string aCapo(CrLf);
  // Writing aCapo alone gives CR LF CR LF, which is one blank line. The triple aCapo at the
  // directive gives four line ends in all.
  scrivi(aCapo);
  scrivi("C.U.P. Codice Unico di Progetto");
  scrivi(aCapo);
  scrivi("Operatore:");
  scrivi(i.grupOpe + "-" + i.operatore + " " + i.denominazione);
  scrivi(aCapo);
  scrivi("Numero Pratica:");
  scrivi(i.numPratica);
  scrivi(aCapo);
  scrivi("Direttiva:");
  scrivi(i.direttiva);
  scrivi(aCapo + aCapo + aCapo);
  scrivi(TitoloColonneCUP);
  scrivi(aCapo);
  // The print text already ends each row with two line ends, so scrivi adds one more after the
  // last row.
  scrivi(testoStampa);
  return file;
}

std::string NomeFileCUP(const std::string& numPratica) {
  return "CodiciCupPratica" + SostituisciBarre(numPratica) + ".txt";
}

std::filesystem::path ScriviFileCUP(const std::filesystem::path& cartella,
                                    const std::string& numPratica, const std::string& testo) {
  // An existing file of the same dossier in that folder is replaced on each print.
  const std::filesystem::path percorso = cartella / NomeFileCUP(numPratica);
  text::writeAllText(percorso, testo);
  return percorso;
}

// --- The window.

namespace {

class frmCodiciCUP final : public FormConAiuto {
 public:
  // The help number goes both to the base form and to the help button, so both open the same help
  // page.
  explicit frmCodiciCUP(db::Connection& connessione)
      : FormConAiuto("frmCodiciCUP", AiutoCodiciCUP), connessione_(connessione) {
    using namespace forms;
    setWindowTitle(toQt("CUP - Codice Unico Progetto"));
    auto* layout = new QVBoxLayout(this);
    auto* dati = new QHBoxLayout;
    dati->addWidget(newLabel(this, "Label1", "Numero Pratica"));
    lblNumPratica_ = newLabel(this, "lblNumPratica");
    dati->addWidget(lblNumPratica_);
    dati->addSpacing(24);
    dati->addWidget(newLabel(this, "Label2", "Direttiva"));
    lblDirettiva_ = newLabel(this, "lblDirettiva");
    dati->addWidget(lblDirettiva_);
    dati->addStretch();
    layout->addLayout(dati);

    // The heading lines up with the rows only in a fixed pitch.
    QFont passoFisso(QStringLiteral("Courier New"));
    // The style hint keeps a fixed pitch when Courier New is missing, so the heading and the rows
    // stay aligned.
    passoFisso.setStyleHint(QFont::Monospace);
    auto* lblTitolo = newLabel(this, "lblTitolo", TitoloColonneCUP);
    lblTitolo->setFont(passoFisso);
    layout->addWidget(lblTitolo);
    lstCorsiCUP_ = newControl<QListWidget>(this, "lstCorsiCUP");
    lstCorsiCUP_->setFont(passoFisso);
    // The list's minimum width is the width of 130 'M' characters in the fixed-pitch font.
    lstCorsiCUP_->setMinimumWidth(QFontMetrics(passoFisso).horizontalAdvance(QString(130, QLatin1Char('M'))));
    layout->addWidget(lstCorsiCUP_);

    auto* pulsanti = new QHBoxLayout;
    auto* cmdStampa = newButton(this, "cmdStampa", "Stampa");
    auto* cmdEsci = newButton(this, "cmdEsci", "Esci");
    auto* cmdAiuto = newButton(this, "cmdAiuto", "?");
    pulsanti->addStretch();
    pulsanti->addWidget(cmdStampa);
    pulsanti->addWidget(cmdEsci);
    pulsanti->addWidget(cmdAiuto);
    layout->addLayout(pulsanti);
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { unload(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [] { MostraAiuto(AiutoCodiciCUP); });
  }

 protected:
  // Every load rereads the global state and clears the list and the print text first. This keeps a
  // reload from appending duplicates. The print text comes from the same rows, so what is printed
  // matches what is shown.
  void onLoad() override {
    const StatoGlobale& g = stato();
    lblNumPratica_->setText(forms::toQt(g.gNumPratica));
    lblDirettiva_->setText(forms::toQt(direttiva()));
    lstCorsiCUP_->clear();
    testoStampa_.clear();
    // A database error from the read is not caught here, so it leaves onLoad.
    const std::vector<AttivitaCUP> attivita = AttivitaConCUP(connessione_, g.gNumPratica);
    for (const AttivitaCUP& a : attivita) lstCorsiCUP_->addItem(forms::toQt(RigaElencoCUP(a)));
    testoStampa_ = TestoStampaCUP(attivita);
  }

 private:
  static std::string direttiva() {
    // For example, gCodDiret 12 and gAnnGest "3" give "12-3".
    return std::to_string(stato().gCodDiret) + "-" + stato().gAnnGest;
  }

  void cmdStampa_Click() {
    // Any answer other than Yes leaves without writing anything.
    if (forms::MsgBox("Effettuare la stampa dei Codici CUP?", forms::Buttons::YesNo,
                      forms::Icon::Question, "Conferma stampa") != forms::Answer::Yes) {
      return;
    }
    const StatoGlobale& g = stato();
    const IntestazioneCUP intestazione{g.gGrupOpe, g.gOperatore, g.gDenominazione,
                                       g.gNumPratica, direttiva()};
    std::filesystem::path percorso;
    try {
      // The file goes to the program folder under the dossier's name and holds the rows kept from
      // the last load, not a fresh read.
      percorso = ScriviFileCUP(g.gCartellaProgramma, g.gNumPratica,
                               TestoFileCUP(intestazione, testoStampa_));
    } catch (const std::exception&) {
      // The old list, if any, is still whole; the user learns why the new one is not there.
      const ErroreIntercettato errore = erroreCorrente();
      // The message names the file that could not be written and adds the captured error's text.
      forms::MsgBox("Impossibile scrivere il file " + NomeFileCUP(g.gNumPratica) + ".\r\n" +
                        TestoErrore(errore),
                    forms::Buttons::OK, forms::Icon::Critical, "Stampa Codici CUP");
      return;
    }
    // This is reached only after a successful write, so the viewer always opens the file just
    // written.
    VisualizzaTestoEAttendi(percorso);
  }

  // This is a reference member, so the connection must outlive the form.
  db::Connection& connessione_;
  QLabel* lblNumPratica_;
  QLabel* lblDirettiva_;
  QListWidget* lstCorsiCUP_;
  std::string testoStampa_;  // the file rows, built once at the load
};

}  // namespace

void MostraCodiciCUP() {
  // The form lives on the stack; showModal returns when the user closes it, and the form is then
  // destroyed.
  frmCodiciCUP finestra(connessione());
  forms::runTime().showModal(finestra);
}

}  // namespace vordan::reports
