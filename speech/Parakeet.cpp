#include "speech/Parakeet.h"

namespace brx::speech {

Parakeet& Parakeet::shared() {
    static Parakeet one;
    return one;
}

QCoro::Task<> Parakeet::shutDown() { co_return; }

} // namespace brx::speech
