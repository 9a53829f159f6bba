#pragma once
// Grafico: the developer mode's window that prints the CIF choice chart.
#include "platform/forms/form.h"

namespace vordan::cif {

class Grafico : public forms::Form {
 public:
  explicit Grafico(QWidget* parent = nullptr);
};

// The main window's command "CIF": shows Grafico modally.
void MostraGraficoCIF();

}  // namespace vordan::cif
