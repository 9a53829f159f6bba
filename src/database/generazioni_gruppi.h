#pragma once
// The marks of each group of structure steps, kept beside the steps that make them;
// segniStruttura() puts them together.
#include <vector>

#include "database/generazioni.h"

namespace vordan::database {

std::vector<SegnoStruttura> segniStruttura260_310();  // struttura_260_310.cpp
std::vector<SegnoStruttura> segniStruttura310_334();  // struttura_310_334.cpp
std::vector<SegnoStruttura> segniStruttura34xCUP();   // struttura_34x_cup.cpp

}  // namespace vordan::database
