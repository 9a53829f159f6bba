#pragma once
// A command that must not start again while it runs: a second click, or a window event
// that the command's own waiting lets through, finds the flag taken and does nothing.

namespace vordan {

class UnaAllaVolta {
 public:
  explicit UnaAllaVolta(bool& inCorso) : inCorso_(inCorso), presa_(!inCorso) {
    if (presa_) inCorso_ = true;
  }
  ~UnaAllaVolta() {
    if (presa_) inCorso_ = false;
  }
  UnaAllaVolta(const UnaAllaVolta&) = delete;
  UnaAllaVolta& operator=(const UnaAllaVolta&) = delete;

  // False when the command was already running: the caller returns at once.
  bool presa() const { return presa_; }

 private:
  bool& inCorso_;
  const bool presa_;
};

}  // namespace vordan
