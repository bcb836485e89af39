#pragma once

// The speech engine that turns the microphone's sound into text.
//
// Still missing: loading the speech model, transcribing and streaming. Until
// then shutting it down has nothing to stop.

#include <qcoro/qcorotask.h>

namespace brx::speech {

class Parakeet {
  public:
    // The one engine of the process.
    static Parakeet& shared();

    // Quitting: refuses further work, stops every stream and frees the
    // loaded speech model.
    QCoro::Task<> shutDown();

  private:
    Parakeet() = default;
};

} // namespace brx::speech
