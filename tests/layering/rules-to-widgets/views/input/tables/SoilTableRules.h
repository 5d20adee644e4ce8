#pragma once
#include "views/input/tables/wx/SoilGrid.h"
