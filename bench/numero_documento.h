#pragma once
// The six-digit document number the benchmarks' fixtures give their i-th document.
#include <cstdio>
#include <string>

inline std::string numeroDocumento(int i) {
  char numero[16];
  std::snprintf(numero, sizeof numero, "%06d", i);
  return numero;
}
