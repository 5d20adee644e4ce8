#include "support/Check.h"
