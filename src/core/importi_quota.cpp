#include "core/importi_quota.h"

#include <QEvent>
#include <QLineEdit>
#include <QObject>

#include <memory>
#include <optional>
#include <string>

#include "core/conversioni.h"
#include "core/filtri_input.h"
#include "core/filtri_input_qt.h"
#include "core/stato_globale.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"

namespace vordan {

namespace {

constexpr const char* MascheraEuro = "###,##0.00";

std::string letto(const QLineEdit& b) { return forms::fromQt(b.text()); }
std::optional<double> numero(const QLineEdit& b) { return text::parseNumber(letto(b)); }
void scrivi(QLineEdit& b, const std::string& t) { b.setText(forms::toQt(t)); }

const std::string& valuta() { return stato().gValuta; }

void cambioLire(QLineEdit& lire, QLineEdit& euro, const char* maschera) {
  if (letto(lire) != "0") FormattaImporto(lire, maschera);
  if (valuta() != "LIRE") return;
  const auto n = numero(lire);
  scrivi(euro, n ? text::Format(*n / LirePerEuro, MascheraEuro) : std::string());
}

void cambioEuro(QLineEdit& lire, QLineEdit& euro) {
  if (valuta() == "LIRE" && !letto(euro).empty()) FormattaImporto(euro, MascheraEuro);
  if (valuta() != "EURO") return;
  const auto n = numero(euro);
  scrivi(lire, n ? text::Format(*n * LirePerEuro, "###,###,###,##0") : std::string());
}

// The check of the euro box when the focus leaves it; the box owns it.
class UscitaEuro : public QObject {
 public:
  explicit UscitaEuro(QLineEdit& euro) : QObject(&euro), euro_(euro) {}

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    // Not on a box being destroyed (no longer a line edit), nor on one whose window is
    // (closing while the box has the focus).
    if (oggetto == &euro_ && evento->type() == QEvent::FocusOut &&
        qobject_cast<QLineEdit*>(oggetto) && !forms::inDyingForm(euro_))
      VerificaUscitaEuro(euro_);
    return QObject::eventFilter(oggetto, evento);
  }

 private:
  QLineEdit& euro_;
};

}  // namespace

void CollegaImporti(QLineEdit& lire, QLineEdit& euro, const char* mascheraLire, bool digitabili) {
  QObject::connect(&lire, &QLineEdit::textChanged, &lire,
                   [&lire, &euro, mascheraLire] { cambioLire(lire, euro, mascheraLire); });
  QObject::connect(&euro, &QLineEdit::textChanged, &euro,
                   [&lire, &euro] { cambioEuro(lire, euro); });
  if (!digitabili) return;
  applicaFiltroTasto(lire, FiltraTastoNumerico);
  applicaFiltroTasto(euro, FiltraTastoDecimale);
  euro.installEventFilter(new UscitaEuro(euro));
}

void CollegaTotale(QLineEdit& lire, QLineEdit& euro) {
  // Writing the lire box back runs its own change again: the flag ends that second round.
  auto inCorso = std::make_shared<bool>(false);
  QObject::connect(&lire, &QLineEdit::textChanged, &lire, [&lire, &euro, inCorso] {
    if (*inCorso) return;
    *inCorso = true;
    const auto n = numero(lire);
    scrivi(lire, n ? text::Format(*n, "###,###,###,###") : std::string());
    const auto formattato = numero(lire);
    scrivi(euro, formattato ? text::Format(*formattato / LirePerEuro, MascheraEuro) : std::string());
    *inCorso = false;
  });
}

void VerificaUscitaEuro(QLineEdit& euro) {
  if (valuta() != "EURO" || letto(euro).empty()) return;
  if (numero(euro)) {
    FormattaImporto(euro, MascheraEuro);
    return;
  }
  forms::MsgBox("Formato dell'importo non valido", forms::Buttons::OK, forms::Icon::Critical,
                "Importo in Euro");
  euro.setFocus();
}

void RidisegnaImportiEuro(QLineEdit& lire, QLineEdit& euro) {
  if (valuta() != "EURO") return;
  const auto n = numero(lire);
  FormattaImporto(euro, MascheraEuro);
  scrivi(lire, n ? text::numberText(*n, ',') : std::string());
}

void RitornoDalPicker(std::string_view picker, QLineEdit& importo,
                      const std::function<void()>& annulla) {
  StatoGlobale& s = stato();
  if (s.gFormRitorno != picker) return;
  s.gFormRitorno.clear();
  if (s.gEsitoScelta == "ANNULLA")
    annulla();
  else
    importo.clear();
  s.gEsitoScelta.clear();
}

}  // namespace vordan
