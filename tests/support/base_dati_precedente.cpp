#include "base_dati_precedente.h"
