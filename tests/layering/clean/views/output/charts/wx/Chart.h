#pragma once
#include "views/output/charts/ChartRules.h"
#include "document/XebDoc.h"
