#include "app/gui/MainFrame.h"
