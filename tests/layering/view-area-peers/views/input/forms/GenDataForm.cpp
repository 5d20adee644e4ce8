#include "views/input/tables/SoilTable.h"
