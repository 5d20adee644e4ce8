#pragma once
#include "views/input/tables/SoilTableRules.h"
