#include "model/AppWiring.h"

#include "model/InterruptedSends.h"

namespace brx {

namespace {

// Never destroyed: a model ending after the program's statics still finds
// its steps.
AppWiring& steps() {
    static AppWiring* const wiring = new AppWiring;
    return *wiring;
}

} // namespace

const AppWiring& appWiring() {
    return steps();
}

void setAppWiring(AppWiring wiring) {
    steps() = std::move(wiring);
}

void noteInterruptedSends(AppModel& model, const TextList& cardIds) {
    if (const auto& step = appWiring().noteInterruptedSends) step(model, cardIds);
}

} // namespace brx
