// Every public header of the kit compiles on its own through the generator's header: this
// unit holds nothing else, so a header that needs an include it lacks breaks the build.
#include "model/sections/XebReinfGen.h"
