/*
 * Runs the database compaction at most once a day. CompattazioneKa compares today with the
 * per-user date of the last compaction and returns at once when they match. Otherwise it shows the
 * waiting window, closes the connection, compacts the file, saves today's date and reconnects. A
 * local guard hides the window on every way out. FinestraAttesa is the default window, built in Qt
 * from the captions.
 */
#include "maintenance/compattazione_ka.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/impostazioni_utente.h"
#include "core/stato_globale.h"
#include "platform/db/compact.h"
#include "platform/db/connection.h"
#include "platform/forms/controls.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/settings/user_settings.h"
#include "platform/text/clock.h"
#include "platform/text/convert.h"

namespace vordan::maintenance {

namespace {

constexpr std::string_view ChiaveUltimaCompattazione = "Data_Ultima_Compattazione";
constexpr std::string_view MaiCompattata = "01/01/90";

bool giaCompattataOggi(const Date& oggi) {
  const std::string ultima = settings::GetSetting(AppImpostazioniUtente, SezioneImpostazioniUtente,
                                                  ChiaveUltimaCompattazione, MaiCompattata);
  const std::optional<Date> data = text::parseDate(ultima);
  // A stored date that does not parse counts as not compacted today, so the work runs rather than
  // being skipped.
  return data && *data == oggi;
}

// The waiting window of its own: the three captions of the start-up form's controls.
class FinestraAttesa final : public AttesaCompattazione {
 public:
  // repaint draws the window at once, since the compaction that follows blocks the event loop.
  void mostra(const TestiAttesa& testi) override {
    finestra_.setObjectName(QStringLiteral("Avvio"));
    finestra_.setWindowTitle(forms::toQt(testi.titolo));
    auto* layout = new QVBoxLayout(&finestra_);
    QLabel* titolo = forms::newLabel(&finestra_, "lblTitolo", testi.lblTitolo);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    // The title is bold and 1.4 times the default size.
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.4);
    titolo->setFont(grassetto);
    layout->addWidget(titolo, 0, Qt::AlignHCenter);
    layout->addWidget(forms::newLabel(&finestra_, "Label4", testi.Label4), 0, Qt::AlignHCenter);
    QLabel* pannello = forms::newLabel(&finestra_, "Panel_Attesa", testi.Panel_Attesa);
    pannello->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pannello->setLineWidth(2);
    pannello->setAlignment(Qt::AlignCenter);
    pannello->setMinimumHeight(40);
    layout->addWidget(pannello);
    finestra_.resize(420, 150);
    finestra_.show();
    finestra_.repaint();
  }
  void nascondi() override { finestra_.hide(); }

 private:
  QWidget finestra_;
};

}  // namespace

void CompattazioneKa(AttesaCompattazione& attesa) {
  const Date oggi = text::Today();
  if (giaCompattataOggi(oggi)) return;
  // The window goes however the work ends, a failed reopening included.
  struct Nascondi {
    AttesaCompattazione& attesa;
    ~Nascondi() { attesa.nascondi(); }
  } nascondi{attesa};
  attesa.mostra(TestiAttesa{});
  // Set only once the close succeeded, so the handler reconnects only when this routine dropped
  // the connection.
  bool connessioneChiusa = false;
  try {
    forms::ScopedHourglass clessidra;
    forms::DoEvents();
    connessione().close();
    connessioneChiusa = true;
    // The copy is written beside the file, checked and renamed over it in one step; a
    // failure removes it and leaves the file as it was.
    db::compact(stato().gPercorsoDB, PasswordBaseDati);
    // Saved only after the compaction returned, so a failure keeps the old date and the next call
    // tries again.
    settings::SaveSetting(AppImpostazioniUtente, SezioneImpostazioniUtente, ChiaveUltimaCompattazione,
                          text::CStr(Variant(oggi)));
    ConnettiDB("DAO");
  } catch (...) {
    // The number and description of the exception just caught, for the message.
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Compattazione - " + std::to_string(errore.numero) + " - " + errore.descrizione);
    // The reconnection may itself have been what failed, so it is tried again only when the DAO
    // database is not open.
    if (connessioneChiusa && !databaseDAO().isOpen()) ConnettiDB("DAO");
  }
}

// The overload with no arguments uses its own FinestraAttesa, which lives for the length of the
// call.
void CompattazioneKa() {
  FinestraAttesa attesa;
  CompattazioneKa(attesa);
}

}  // namespace vordan::maintenance
