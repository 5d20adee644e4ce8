#pragma once
#include "platform/core/Storage.h"
#include <vector>
