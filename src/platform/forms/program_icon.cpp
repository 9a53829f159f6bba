/*
 * Loads the icon from a resource path built into the program and sets it for the whole
 * application.
 */
#include "platform/forms/program_icon.h"

#include <QApplication>
#include <QIcon>

namespace vordan::forms {

QIcon programIcon() { return QIcon(QStringLiteral(":/vordan/icona/vordan.png")); }

void setProgramIcon() { QApplication::setWindowIcon(programIcon()); }

}  // namespace vordan::forms
