#pragma once
// Where a print of a report template goes.

namespace vordan {

// Automatica is the caller's own choice (a preview under "DEBUG" for some prints, the
// printer for others), made before the pages are sent.
enum class DestinazioneStampa { Automatica, Anteprima, Stampante, Pdf };

}  // namespace vordan
