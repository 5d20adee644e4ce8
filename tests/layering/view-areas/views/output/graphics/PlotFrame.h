#pragma once
#include "views/output/report/NumberFormat.h"
