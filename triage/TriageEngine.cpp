/*
 * Wires one sorting engine to the model: the pause, the about text and the to-do mode are read
 * once, at the build, while sign-outs, outages, good answers and failures flow back later through
 * the callbacks.
 */
#include "triage/TriageEngine.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"

#include "ai/AboutYou.h"
#include "ai/AIPause.h"
#include "ai/Decisions.h"
#include "model/TickGate.h"
#include "service/SessionCheck.h"

#include <QPointer>

namespace brx {

Triage ai::makeTriage(AppModel& model) {
    Triage t;
    if (!ai::modelPaused(model))
        t.decisions = ai::decisionsClient(model);
    const ModelPointer self(&model);
    // The session is renewed in a task of its own, after the sorting's turn.
    t.brenvixSignedOut = [self] {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            modelObject(self.data()),
            [self] {
                // Tested again because the queued call runs in a later event loop turn, when the
                // model may be gone.
                if (self)
                    handOff(service::checkBrenvixSession(*self), "session check");
            },
            Qt::QueuedConnection);
    };
    t.unavailable = [self](const RequestError& error) {
        if (self)
            ai::serviceUnavailable(*self, error);
    };
    t.answered = [self] {
        if (self)
            ai::modelAnswered(*self);
    };
    // With the model gone this says no pause was started, so the judge hands its caller the
    // failure.
    t.failed = [self](const QString& id) { return self ? ai::sortingFailed(*self, id) : false; };
    t.about = people::sharedAboutYou(model);
    t.todoMode = coreState(model).prefs().todoMode;
    return t;
}

} // namespace brx
