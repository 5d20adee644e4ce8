#include "views/output/graphics/PlotFrame.h"
