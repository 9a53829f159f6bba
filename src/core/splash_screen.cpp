/*
 * Builds the start-up splash form, a bold title above a right-aligned version label, and keeps one
 * instance of it in a function-local static. mostra creates it on the first call and shows it
 * modeless, chiudi unloads and destroys it, and chiudiSeVisibile does so only while
 * gSplashVisibile is set, then clears the flag.
 */
#include "core/splash_screen.h"

#include <QLabel>
#include <QVBoxLayout>
#include <memory>

#include "core/stato_globale.h"
#include "platform/forms/runtime.h"
#include "versione.h"

namespace vordan {

namespace {
// The single instance: null until mostra and again after chiudi.
std::unique_ptr<SplashScreen>& istanza() {
  static std::unique_ptr<SplashScreen> splash;
  return splash;
}
}  // namespace

SplashScreen::SplashScreen() : Form("SplashScreen") {
  setWindowFlags(Qt::SplashScreen);
  auto* layout = new QVBoxLayout(this);
  auto* titolo = new QLabel(QStringLiteral("Vordan"), this);
  titolo->setObjectName("Image1");
  QFont carattere = titolo->font();
  carattere.setPointSize(28);
  carattere.setBold(true);
  titolo->setFont(carattere);
  titolo->setAlignment(Qt::AlignCenter);
  LblVer_ = new QLabel(QStringLiteral("Ver."), this);
  LblVer_->setObjectName("LblVer");
  LblVer_->setAlignment(Qt::AlignRight);
  layout->addWidget(titolo);
  layout->addWidget(LblVer_);
  resize(420, 220);
}

void SplashScreen::onLoad() {
  // Appends to the text set in the constructor, giving "Ver." then a space and the version text.
  LblVer_->setText(LblVer_->text() + " " + QString::fromLatin1(versione::Testo));
}

void SplashScreen::mostra() {
  if (!istanza()) istanza() = std::make_unique<SplashScreen>();
  forms::runTime().showModeless(*istanza());
}

void SplashScreen::chiudi() {
  if (!istanza()) return;
  if (istanza()->isLoaded()) istanza()->unload();
  // Gone with its window: a widget left to the end of the process would be destroyed
  // after the application it belongs to.
  istanza().reset();
}

}  // namespace vordan

namespace vordan {

void SplashScreen::chiudiSeVisibile() {
  if (!stato().gSplashVisibile) return;
  chiudi();
  stato().gSplashVisibile = false;
}

}  // namespace vordan
