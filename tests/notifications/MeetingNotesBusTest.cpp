// The meeting notes' notices as they reach a notification server on the
// test's own bus: each refused start, each written-up record that asks for
// one and each failed write-up arrives with its own id's texts; a meeting
// title holding markup reaches the server as text (the summary is plain
// text to the server, the body escaped because the server reads markup);
// muted, nothing arrives.

#include "meetings/MeetingRecorder.h"
#include "meetings/TakingNotes.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/records/MeetingRecord.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/Async.h"
#include "ui/NotifierKind.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace brx::meeting_notes_bus {
namespace {

using Problem = meetings::MeetingRecorder::StartProblem;
using test::FakeNotificationServer;

const QString kTitle = QStringLiteral("<b>Q1</b> & plans");

MeetingRecord recordWith(std::vector<MeetingSpeaker> speakers) {
    MeetingRecord r;
    r.id = QStringLiteral("6F1C2A9E-2B7D-4C51-9A0E-3D8B7C6A5F41");
    r.title = kTitle;
    double at = 0;
    for (MeetingSpeaker s : speakers) {
        r.turns.push_back(MeetingTurn{s, at, at + 2, QStringLiteral("words")});
        at += 3;
    }
    return r;
}

struct MeetingNotesOnBus : test::ModelOnBus {
    meetings::MeetingRecorder recorder;

    // What the server got after `act`; none when nothing came.
    std::optional<FakeNotificationServer::Notified> after(const std::function<void()>& act) {
        return nextNotified(act);
    }
    // Whether `act` sent nothing: a marker posted after it is the next thing
    // the server gets (the bus keeps the order of one connection's calls).
    bool sendsNothing(const std::function<void()>& act) {
        const std::size_t before = server->notified.size();
        act();
        const auto marker = nextNotified([&] {
            notifier.post(QStringLiteral("marker"), {}, QStringLiteral("Marker"), QStringLiteral("-"),
                          test::Weight::news, std::nullopt, std::nullopt);
        });
        return marker && marker->summary == u"Marker" && server->notified.size() == before + 1;
    }
};

TEST_F(MeetingNotesOnBus, EachNoticeArrivesWithItsTextsAndTheTitleAsText) {
    meetings::listenToRecorder(model, recorder);
    const struct Case {
        const char* name;
        std::function<void()> act;
        QString summary, body;
    } cases[] = {
        {"no speech model", [&] { meetings::postNotesNotice(model, meetings::startProblemNotice(Problem::noModel)); },
         QStringLiteral("Getting speech ready"),
         QStringLiteral("Brenvix can take notes once its speech model has downloaded.")},
        {"no microphone",
         [&] { meetings::postNotesNotice(model, meetings::startProblemNotice(Problem::noMicrophone)); },
         QStringLiteral("Brenvix needs the microphone"),
         QStringLiteral("Check that a microphone is connected and that PulseAudio or PipeWire is running.")},
        {"still writing", [&] { meetings::postNotesNotice(model, meetings::startProblemNotice(Problem::busy)); },
         QStringLiteral("Still writing up your last call"),
         QStringLiteral("You can take notes again when that's done.")},
        {"could not start",
         [&] { meetings::postNotesNotice(model, meetings::startProblemNotice(Problem::couldNotStart)); },
         QStringLiteral("Couldn't start taking notes"),
         QStringLiteral("Try again. If it keeps happening, check that PulseAudio or PipeWire is running.")},
        {"nobody heard", [&] { test::finish(meetings::recordingFinished(model, recordWith({}))); },
         QStringLiteral("Nothing to write up"),
         QStringLiteral("Brenvix didn't hear anyone on &lt;b&gt;Q1&lt;/b&gt; &amp; plans.")},
        {"only the user heard",
         [&] { test::finish(meetings::recordingFinished(model, recordWith({MeetingSpeaker::you}))); },
         QStringLiteral("Only your side was heard"),
         QStringLiteral("Brenvix couldn't hear the call's sound. Check that PulseAudio or PipeWire is running.")},
        {"a failed write-up, kept", [&] { recorder.onFailed(kTitle, false); },
         QStringLiteral("Couldn't write up <b>Q1</b> & plans"),
         QStringLiteral("Brenvix will try again the next time it opens.")},
        {"a recording given up", [&] { recorder.onFailed(kTitle, true); },
         QStringLiteral("Couldn't write up <b>Q1</b> & plans"),
         QStringLiteral("Brenvix gave up on this recording and deleted the sound.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = after(c.act);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->appName, QStringLiteral("Brenvix"));
        EXPECT_EQ(got->summary, c.summary);
        EXPECT_EQ(got->body, c.body);
    }
}

// Both sides heard: no notice. Muted meeting notices: none either, whatever
// the record or failure.
TEST_F(MeetingNotesOnBus, NothingArrivesWhenBothSidesSpokeOrTheNoticesAreMuted) {
    meetings::listenToRecorder(model, recorder);
    EXPECT_TRUE(sendsNothing([&] {
        test::finish(meetings::recordingFinished(model, recordWith({MeetingSpeaker::you, MeetingSpeaker::them})));
    }));
    listState(model).notifier->muted = [] { return std::set<NotifierKind>{NotifierKind::fromMeetings}; };
    EXPECT_TRUE(sendsNothing([&] { test::finish(meetings::recordingFinished(model, recordWith({}))); }));
    EXPECT_TRUE(sendsNothing([&] { recorder.onFailed(kTitle, true); }));
    EXPECT_TRUE(sendsNothing(
        [&] { meetings::postNotesNotice(model, meetings::startProblemNotice(Problem::noModel)); }));
    listState(model).notifier->muted = nullptr;
    EXPECT_FALSE(sendsNothing([&] { recorder.onFailed(kTitle, true); }));
}

} // namespace
} // namespace brx::meeting_notes_bus
