#pragma once
// A demo dossier by its number.
#include <gtest/gtest.h>

#include <string>

#include "percorso.h"

namespace vordan::percorsi {

// The demo dossier numbered `numero` ("2001/0405"); a failure of the case when there is none.
inline PraticaDemo praticaDemo(const std::string& numero) {
  for (const PraticaDemo& p : praticheDemo())
    if (p.numPratica == numero) return p;
  ADD_FAILURE() << numero << " is no demo dossier";
  return {};
}

}  // namespace vordan::percorsi
