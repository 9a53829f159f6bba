#include "dossiers/cerca_partner.h"
