#include "dossiers/sequenza_scarico.h"
