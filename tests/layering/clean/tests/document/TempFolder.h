#pragma once
#include "document/XebDoc.h"
