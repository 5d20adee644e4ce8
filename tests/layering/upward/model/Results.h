#pragma once
#include "engine/AnalysisRun.h"
