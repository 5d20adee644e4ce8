#include "model/Pile.h"
#include "SoilSprings.h"
