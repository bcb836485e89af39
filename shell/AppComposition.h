#pragma once

// The program's composition root: the model's building, start and end steps
// that belong to the areas, set for the model (model/AppWiring.h) as the
// core library loads. Every program that links the core (the app, the
// gallery, the tests) builds and starts its models with them.

#include "model/AppWiring.h"

namespace brx::shell {

// Every area's steps, in the model's order.
AppWiring composedAppWiring();

} // namespace brx::shell
