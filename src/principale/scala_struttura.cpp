#include "principale/scala_struttura.h"
