#include "platform/browser/web_page.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace vordan::browser {

namespace {

// Run in the application's own script world: it sees the page's DOM but none of the
// page's script variables, so a page cannot change what the reading finds.
constexpr auto kLetturaElementoAttivo = R"JS(
(function () {
  var e = document.activeElement;
  if (!e) return null;
  var t = (e instanceof HTMLInputElement || e instanceof HTMLTextAreaElement) ? e.value : e.innerText;
  return (t === undefined || t === null) ? null : String(t);
})()
)JS";

}  // namespace

struct WebPage::Stato {
  QWebEnginePage* pagina = nullptr;
  bool occupata = false;
  bool caricata = false;  // the last load ended with the page asked for
};

WebPage::WebPage() : stato_(std::make_unique<Stato>()) {
  stato_->pagina = new QWebEnginePage;
  // A failed load leaves no document to read: the engine's own error page, which a view
  // shows the user, is not the page asked for.
  QObject::connect(stato_->pagina, &QWebEnginePage::loadFinished,
                   [stato = stato_.get()](bool ok) {
                     stato->occupata = false;
                     stato->caricata = ok;
                   });
}

WebPage::~WebPage() { delete stato_->pagina; }

void WebPage::navigate(const std::string& url) {
  stato_->occupata = true;
  stato_->caricata = false;
  stato_->pagina->load(QUrl(QString::fromStdString(url)));
}

bool WebPage::busy() const { return stato_->occupata; }

std::optional<std::string> WebPage::activeElementText(int timeoutMs) const {
  if (stato_->occupata || !stato_->caricata) return std::nullopt;
  // The answer may come after the wait has given up (and after this object has gone):
  // the callback holds its own share of the result.
  struct Attesa {
    QEventLoop ciclo;
    bool arrivata = false;
    std::optional<std::string> testo;
  };
  auto attesa = std::make_shared<Attesa>();
  std::weak_ptr<Attesa> debole = attesa;
  stato_->pagina->runJavaScript(QString::fromLatin1(kLetturaElementoAttivo),
                                QWebEngineScript::ApplicationWorld,
                                [debole](const QVariant& risultato) {
                                  const auto a = debole.lock();
                                  if (!a) return;
                                  a->arrivata = true;
                                  if (risultato.typeId() == QMetaType::QString)
                                    a->testo = risultato.toString().toStdString();
                                  a->ciclo.quit();
                                });
  if (!attesa->arrivata) {
    QTimer::singleShot(timeoutMs, &attesa->ciclo, &QEventLoop::quit);
    attesa->ciclo.exec();
  }
  return attesa->testo;
}

QWebEnginePage* WebPage::page() const { return stato_->pagina; }

}  // namespace vordan::browser
