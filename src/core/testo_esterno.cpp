#include "core/testo_esterno.h"

#include "core/caratteri_utf8.h"

namespace vordan {

namespace {

// How long an outside text is, and where it would be cut by characters and by lines (npos
// when it is not that long).
struct MisuraTestoEsterno {
  std::size_t caratteri = 0;
  std::size_t righe = 0;
  std::size_t taglioCaratteri = std::string_view::npos;
  std::size_t taglioRighe = std::string_view::npos;  // the break that ends the last line shown
};

MisuraTestoEsterno misuraTestoEsterno(std::string_view testo) {
  MisuraTestoEsterno m;
  std::size_t fineRiga = 0;  // line breaks met so far
  for (std::size_t i = 0; i < testo.size(); ++i) {
    const char c = testo[i];
    if (!utf8::isContinuation(c)) {
      if (m.caratteri == CaratteriEsterniMostrati) m.taglioCaratteri = i;
      ++m.caratteri;
    }
    // CR LF is one break, at its CR.
    if (c == '\n' && i > 0 && testo[i - 1] == '\r') continue;
    if (c != '\r' && c != '\n') continue;
    if (++fineRiga == RigheEsterneMostrate) m.taglioRighe = i;
  }
  // A break at the very end opens no line of its own.
  const bool ultimaAperta = !testo.empty() && testo.back() != '\r' && testo.back() != '\n';
  m.righe = fineRiga + (ultimaAperta ? 1 : 0);
  if (m.righe <= RigheEsterneMostrate) m.taglioRighe = std::string_view::npos;
  return m;
}

}  // namespace

std::string TestoEsternoMostrato(std::string_view testo) {
  const MisuraTestoEsterno m = misuraTestoEsterno(testo);
  if (m.taglioCaratteri == std::string_view::npos && m.taglioRighe == std::string_view::npos)
    return std::string(testo);
  if (m.taglioRighe < m.taglioCaratteri)
    return std::string(testo.substr(0, m.taglioRighe)) +
           "\r\n[...] (messaggio troncato: mostrate le prime " +
           std::to_string(RigheEsterneMostrate) + " righe di " + std::to_string(m.righe) + ")";
  return std::string(testo.substr(0, m.taglioCaratteri)) +
         "\r\n[...] (messaggio troncato: mostrati i primi " +
         std::to_string(CaratteriEsterniMostrati) + " caratteri di " +
         std::to_string(m.caratteri) + ")";
}

}  // namespace vordan
