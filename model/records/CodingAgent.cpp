#include "model/records/CodingAgent.h"

// The texts of both enumerations are in the header.
