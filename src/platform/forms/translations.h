#pragma once
// Qt's own texts in Italian whatever the machine's locale: the standard buttons of the
// message boxes ("Sì", "No", "Annulla"), the file and folder dialogs, the input box.
class QCoreApplication;

namespace vordan::forms {

// Loads Qt's Italian catalogue from Qt's translations folder into the application, and
// makes Italian the default locale of the widgets (the calendar's month and day names).
// Answers whether the catalogue was found; without it Qt's texts stay in English and
// everything else works.
bool installItalianTranslations(QCoreApplication& application);

}  // namespace vordan::forms
