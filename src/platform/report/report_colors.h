#pragma once
// The colour of a report's text where its template gives none: black on the white page,
// whatever the desktop's palette (a dark theme's light text would not show on paper).
#include <QtCore/qnamespace.h>

namespace vordan::report {

inline constexpr Qt::GlobalColor ReportTextColor = Qt::black;

}  // namespace vordan::report
