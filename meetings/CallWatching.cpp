/*
 * Runs a repeating cycle that learns which call program is recording and turns changes into offers
 * or a "call over" mark. cycle runs the probe on its own thread, comes back to the main thread for
 * step, and only then schedules the next cycle, so cycles never overlap. callWaiting_ carries a
 * call from the step that heard it begin to the one that deals with it.
 */
#include "meetings/CallWatching.h"

#include "foundation/Clock.h"
#include "meetings/MeetingRecorder.h"
#include "meetings/MeetingReminder.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <thread>

namespace brx::meetings {

std::optional<QString> callAppRecordingNow() {
    return CallWatch::microphoneCallApp(QCoreApplication::applicationPid());
}

CallWatching::CallWatching(Clock& clock, MeetingRecorder& recorder, MeetingReminder& reminder, CallWatchHooks hooks,
                           QObject* parent)
    : QObject(parent), clock_(clock), recorder_(recorder), reminder_(reminder), hooks_(std::move(hooks)) {
    if (!hooks_.probe)
        hooks_.probe = callAppRecordingNow;
    clock_.callAfter(kCycleSeconds, this, [this] { cycle(); });
}

CallWatching::~CallWatching() = default;

// The probe asks the sound server and waits for its answer, so it runs on a
// thread of its own; the next cycle waits until this one has its answer.
void CallWatching::cycle() {
    const QPointer<CallWatching> self(this);
    std::thread([self, probe = hooks_.probe] {
        std::optional<QString> app = probe();
        // Posted to the application object rather than to self, which may be destroyed while the
        // probe runs; self is tested only once back on the main thread.
        QMetaObject::invokeMethod(
            qApp,
            [self, app = std::move(app)] {
                if (!self)
                    return;
                self->step(self->clock_.now(), app);
                self->clock_.callAfter(kCycleSeconds, self, [self] { self->cycle(); });
            },
            Qt::QueuedConnection);
    }).detach();
}

void CallWatching::step(Timestamp now, const std::optional<QString>& app) {
    if (!hooks_.meetingNotesOn || !hooks_.meetingNotesOn())
        return;
    using Kind = CallWatch::Outcome::Kind;
    switch (watch_.update(app, now).kind) {
    case Kind::ended:
        // A call that ended before its offer could be made is dropped.
        callWaiting_ = false;
        if (recorder_.state().which == MeetingRecorder::State::Case::recording)
            recorder_.setCallLooksOver(true);
        break;
    case Kind::began: callWaiting_ = true; break;
    case Kind::noChange: break;
    }
    // Runs on each step, not just when a call begins, which is how a postponed offer gets its next
    // try.
    if (callWaiting_ && offerNotesForCall(now))
        callWaiting_ = false;
}

bool CallWatching::offerNotesForCall(Timestamp now) {
    // A call is waiting here, so an earlier sign that the call was over no longer holds.
    recorder_.setCallLooksOver(false);
    if (recorder_.state().which == MeetingRecorder::State::Case::recording)
        return true;
    const std::optional<Meeting> meeting = hooks_.meetingForNotes ? hooks_.meetingForNotes() : std::nullopt;
    // A refusal returns true and so settles this call for good, unlike the two tests below, which
    // return false and leave it waiting.
    if (!reminder_.callOfferAllowed(meeting, now))
        return true;
    if (!hooks_.canStartTakingNotes || !hooks_.canStartTakingNotes())
        return false;
    if (hooks_.panelInUse && hooks_.panelInUse())
        return false;
    reminder_.offerCall(meeting);
    return true;
}

} // namespace brx::meetings
