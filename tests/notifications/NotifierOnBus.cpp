// The fixture's fake notification server is compiled (and its meta-object
// made) once, here.
#include "tests/notifications/NotifierOnBus.h"
