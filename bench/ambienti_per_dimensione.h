#pragma once
// The databases of a bench, one per size, made once and kept for the whole run: the one a
// case asks for is opened again on the daily connection when another was open before it.
#include <map>
#include <memory>

template <class Ambiente, class Chiave, class Crea>
Ambiente& ambientePerDimensione(const Chiave& chiave, Crea crea) {
  static std::map<Chiave, std::unique_ptr<Ambiente>> ambienti;
  static Ambiente* aperto = nullptr;
  std::unique_ptr<Ambiente>& a = ambienti[chiave];
  if (!a)
    a = crea();
  else if (aperto != a.get())
    a->apri();
  aperto = a.get();
  return *a;
}
