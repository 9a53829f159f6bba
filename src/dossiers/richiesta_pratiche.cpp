#include "dossiers/richiesta_pratiche.h"
