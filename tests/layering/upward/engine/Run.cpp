#include "model/Results.h"
