#include "tests/document/TempFolder.h"
#include "app/automation/XebAuto.h"
