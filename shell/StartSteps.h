#pragma once

// A log of the time each step of the program's start takes, written to the
// standard error when BRENVIX_START_STEPS is set (to anything but 0): the
// milliseconds since main began and since the step before, and once the
// first window has drawn, the time of that first frame. It costs nothing
// when the variable is not set.

class QQuickWindow;

namespace brx::shell {

// Marks the end of the start step `name` (a literal).
void startStep(const char* name);

// Ends the program's start (startIsOver(), platform/AfterStart.h) once
// `window` has put its first frame on the screen, a step of its own in the
// log; at the latest three seconds from now, when no frame comes.
void endStartAtFirstFrame(QQuickWindow* window);

} // namespace brx::shell
