#include "core/form_con_aiuto.h"

#include <QKeySequence>
#include <QShortcut>

#include "core/aiuto.h"

namespace vordan {

FormConAiuto::FormConAiuto(const char* nome, long argomentoAiuto, QWidget* genitore)
    : Form(nome, genitore) {
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  f1->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f1, &QShortcut::activated, this, [argomentoAiuto] { MostraAiuto(argomentoAiuto); });
}

}  // namespace vordan
