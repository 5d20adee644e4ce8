#include "support/private/State.h"
