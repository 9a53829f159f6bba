// The read behind the parent-course view: the course and the site it runs in.
#include "core/caratteri_utf8.h"
#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/trim.h"
#include "shares/corso_padre.h"

namespace vordan::shares {

namespace {

// The first `n` characters (not bytes) of a UTF-8 text.
std::string primiCaratteri(const std::string& testo, std::size_t n) {
  std::size_t fine = 0;
  for (std::size_t i = 0; i < n && fine < testo.size(); ++i) fine = utf8::afterCharacter(testo, fine);
  return testo.substr(0, fine);
}

}  // namespace

std::optional<DatiCorsoPadre> LeggiCorsoPadre(db::Connection& connessione, long idCorsoPadre) {
  auto s = connessione.prepare(
      "SELECT Corsi.ProgrAttivita, Corsi.AnnoInizio, Corsi.ProgrAccorp, Corsi.DenCorso, "
      "Componenti.Componente, Componenti.Denominazione, Componenti.TipoCompo, "
      "Componenti.Indirizzo FROM Corsi LEFT JOIN Componenti "
      "ON (Componenti.Componente = Corsi.Componente) "
      "AND (Componenti.Operatore = Corsi.Operatore) AND (Componenti.GrupOpe = Corsi.GrupOpe) "
      "WHERE Corsi.IdAttivita = ?1");
  s.bind(1, Variant(idCorsoPadre));
  if (!s.step()) return std::nullopt;
  const auto testo = [&](int i) { return ConvertiInTesto(s.column(i), "str"); };
  DatiCorsoPadre d;
  d.lblProgrAttivita = std::string(text::trimBlanks(testo(0)));
  d.lblAnnoInizio = testo(1);
  d.lblAccorp = std::string(text::trimBlanks(testo(2)));
  d.lblQualiCap = testo(3);
  if (!s.column(4).isNull()) {
    d.lblCompo = testo(4);
    d.lblDenCompo = primiCaratteri(testo(5), 35) + " - " + testo(6) + " - " + testo(7);
  }
  return d;
}

}  // namespace vordan::shares
