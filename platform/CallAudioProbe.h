#pragma once

// Whether the user is in a call, without any calendar: a call is under way
// while another program that places calls (a video-call client or a browser)
// records from a microphone. The probe asks the sound server which programs
// record right now; `CallWatch` turns its answers over time into "a call
// began" and "the call ended", with a wait on each side.

#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct RecordingStream;

struct CallWatch {
    // The call program seen at the latest poll that saw one.
    std::optional<QString> app;
    // When `app` was first seen in the current run of sightings.
    std::optional<Timestamp> since;
    bool inCall = false;
    // The latest poll that saw any call program; never cleared.
    std::optional<Timestamp> lastHeard;
    friend bool operator==(const CallWatch&, const CallWatch&) = default;

    static constexpr double kBeginAfter = 4;  // seconds of sightings
    static constexpr double kEndAfter = 25;   // seconds without one

    struct Outcome {
        enum class Kind { noChange, began, ended };
        Kind kind = Kind::noChange;
        // The call program, for `began`.
        QString app;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // The programs that place calls: the desktop ids the other platform's
    // clients carry, then this system's program names and flatpak ids.
    static const std::vector<QString>& callApps();
    // `id` is an entry, or an entry followed by "." and more (the helpers of
    // a program carry its id). Exact and case-sensitive.
    static bool isCallApp(const QString& id);
    // The first call program, in the sound server's order, that records from
    // a microphone now and is not the process `excludingPid`; none without
    // a sound server. Any thread.
    static std::optional<QString> microphoneCallApp(qint64 excludingPid);
    // The same over streams already read.
    static std::optional<QString> callAppAmong(const std::vector<RecordingStream>& streams, qint64 excludingPid);

    // One poll's answer at `now`.
    Outcome update(const std::optional<QString>& seen, Timestamp now);
};

} // namespace brx
