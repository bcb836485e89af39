#pragma once

namespace brx {

// GLib registers a type the first time it is asked for, once, and runs its
// class's set-up the first time an object of it is made, under one lock for
// every class. A thread setting up a class that asks for a type another
// thread is registering waits for that registration, which, when the type
// has interfaces, waits for the class lock: both wait for good. The start's
// threads (the bus probe, the keyring's worker, the main thread's desktop
// settings) all first reach GIO's bus types at the same moment, so those
// types are registered and set up here, on the main thread, before any of
// those threads starts. Once per run; later calls do nothing.
void readyGioTypes();

} // namespace brx
