#pragma once

// The call watch: every 3 seconds on the model's clock it asks the sound
// server, off the main thread, which call program records from a microphone
// (never this process). When a call begins and no recording runs, the
// meeting reminder offers notes for it; when the call ends during a
// recording, the recorder's panel asks "Call over?". While the where-you-are
// panel is in use the offer waits, and is tried again each cycle. Nothing
// here starts a recording.

#include "model/records/Meeting.h"
#include "platform/CallAudioProbe.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace brx {
class Clock;
} // namespace brx

namespace brx::meetings {

class MeetingRecorder;
class MeetingReminder;

struct CallWatchHooks {
    // The meeting-notes setting (the watch steps only while it is on).
    std::function<bool()> meetingNotesOn;
    // Whether notes could start now, and the meeting they would be for.
    std::function<bool()> canStartTakingNotes;
    std::function<std::optional<Meeting>()> meetingForNotes;
    // Whether the where-you-are panel is in use (a meeting brief, voice
    // typing, the ask or a toast holds it): the offer waits until it is free.
    std::function<bool()> panelInUse;
    // The call program recording now; runs off the main thread.
    std::function<std::optional<QString>()> probe;
};

class CallWatching : public QObject {
    Q_OBJECT
  public:
    static constexpr double kCycleSeconds = 3;

    CallWatching(Clock& clock, MeetingRecorder& recorder, MeetingReminder& reminder, CallWatchHooks hooks,
                 QObject* parent = nullptr);
    ~CallWatching() override;

    // One cycle's answer: steps the watch and offers notes while a call waits.
    void step(Timestamp now, const std::optional<QString>& app);
    // A call was heard and notes were not offered for it yet (for tests).
    bool callWaiting() const { return callWaiting_; }

  private:
    void cycle();
    // True when the waiting call is dealt with; false to try again next cycle.
    bool offerNotesForCall(Timestamp now);

    Clock& clock_;
    MeetingRecorder& recorder_;
    MeetingReminder& reminder_;
    CallWatchHooks hooks_;
    CallWatch watch_;
    bool callWaiting_ = false;
};

// The probe of the running system: the call program recording from a
// microphone, this process left out.
std::optional<QString> callAppRecordingNow();

} // namespace brx::meetings
