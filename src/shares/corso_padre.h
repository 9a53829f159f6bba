#pragma once
// The parent-course view "Corso in cui si realizza l'integrazione": the course inside which
// a handicap intervention runs, read-only. The caller writes the course into gIdCorsoPadre
// and calls MostraCorsoPadre(); a missing course is told and the window closes at once.
#include <optional>
#include <string>

namespace vordan::db {
class Connection;
}

namespace vordan::shares {

// What the view shows of the parent course, each value as its label shows it.
struct DatiCorsoPadre {
  std::string lblProgrAttivita;
  std::string lblAnnoInizio;
  std::string lblAccorp;
  std::string lblQualiCap;
  std::string lblCompo;     // empty when the course's site is unknown for its operator
  std::string lblDenCompo;  // name (first 35 characters) - type - address
};

// The course with that IdAttivita and its site; nullopt when there is no such course.
std::optional<DatiCorsoPadre> LeggiCorsoPadre(db::Connection& connessione, long idCorsoPadre);

void MostraCorsoPadre();

}  // namespace vordan::shares
