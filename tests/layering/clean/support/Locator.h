#pragma once
#include "support/private/State.h"
