#include "tests/document/TempFolder.h"
