#pragma once
#include "views/common/ViewKinds.h"
