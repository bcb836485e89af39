/*
 * Tests meeting prompts at two levels. Plain functions are checked first with explicit times:
 * which meeting to offer, how its start is worded, which service its link names and which buttons
 * it gets. The fixture then runs a live reminder against a fake clock, with hooks that read the
 * test's own calendar and switch and log each request to take notes. The last tests put a call
 * watch on top, which shares the clock, recorder and reminder, so a heard call travels from the
 * watch to the reminder's prompt or, during a recording, to the recorder's call-over flag.
 */
#include "meetings/CallWatching.h"
#include "meetings/MeetingRecorder.h"
#include "meetings/MeetingReminder.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::meetingReminderTest {
namespace {

using meetings::MeetingRecorder;
using meetings::MeetingReminder;
using meetings::ReminderPrompt;
using test::q;

// The zero point of the tests: times are written as second offsets from it, and the fixture's
// clock starts here.
const Timestamp t0{800000000};

// Builds a half-hour meeting. By default it has one attendee and no link, which is enough to be
// offered; passing false without a link gives one that must be passed over. The markup in the
// title is deliberate, since a later test expects the prompt to return it unchanged.
Meeting meeting(const char* id, Timestamp start, bool attendee = true, const char* link = nullptr) {
    Meeting m;
    m.id = q(id);
    m.title = q("Pricing <b>review</b>");
    m.start = start;
    m.end = start + 1800;
    if (attendee)
        m.attendees.push_back(Meeting::Attendee{q("Ana"), q("ana@example.com"), std::nullopt, false});
    if (link)
        m.joinURL = Url(q(link));
    return m;
}

TEST(MeetingReminderChoice, OffersFromAMinuteBeforeUntilFiveMinutesAfterTheStart) {
    const struct {
        double nowFromStart;
        // The window is closed at its early end and open at its late one: 60 s ahead is offered,
        // 61 s is not; 299 s after the start is offered, 300 s is not. The meeting runs for 1800
        // s, so its own end plays no part in the late edge.
        bool offered;
    } edges[] = {{-61, false}, {-60, true}, {299, true}, {300, false}};
    for (const auto& e : edges) {
        const std::optional<Meeting> got = meetings::nextMeeting({meeting("a", t0)}, t0 + e.nowFromStart, {});
        EXPECT_EQ(got.has_value(), e.offered) << e.nowFromStart;
    }
}

TEST(MeetingReminderChoice, NeedsAGuestOrALinkSkipsOfferedAndEndedAndTakesTheEarliest) {
    // With neither attendee nor link, this one must lose even though it starts exactly now.
    const Meeting alone = meeting("alone", t0, false);
    const Meeting linked = meeting("linked", t0 + 20, false, "https://meet.google.com/abc");
    const Meeting later = meeting("later", t0 + 30);
    const Meeting same = meeting("same", t0 + 20);
    Meeting ended = meeting("ended", t0 - 10);
    // An end equal to the current time already counts as ended. The start, 10 s ago, is well
    // inside the window, so the end alone rules this meeting out.
    ended.end = t0;
    EXPECT_FALSE(meetings::nextMeeting({alone, ended}, t0, {}));
    // The latest start is listed first, so list order alone cannot give the answer. Two meetings
    // tie at 20 s ahead and the one listed earlier wins; once its key is among those offered, the
    // other is taken.
    EXPECT_EQ(meetings::nextMeeting({later, linked, same}, t0, {})->id, q("linked"));
    EXPECT_EQ(meetings::nextMeeting({later, linked, same}, t0, {meetings::offerKey(linked)})->id, q("same"));
    // A moved meeting is a new offer.
    Meeting moved = linked;
    // The id stays the same and the start shifts by 5 s, so the key has to depend on the start for
    // the old key not to block this offer.
    moved.start = linked.start + 5;
    EXPECT_EQ(meetings::nextMeeting({moved}, t0, {meetings::offerKey(linked)})->id, q("linked"));
}

TEST(MeetingReminderTexts, TimeWordsAtTheirEdges) {
    // Time ahead is rounded to the nearest minute with halves going up: 90 s gives 2, 30 s gives
    // 1, and 29 s gives none, hence "now". Time past counts whole minutes only: 59 s is still
    // "now" and 179 s is 2, not 3.
    const std::pair<double, const char*> cases[] = {
        {90, "Starts in 2 min"}, {30, "Starts in 1 min"}, {29, "Starting now"},
        {-59, "Starting now"},   {-60, "Started 1 min ago"}, {-179, "Started 2 min ago"},
    };
    for (const auto& [ahead, text] : cases)
        EXPECT_EQ(meetings::startsText(t0 + ahead, t0), q(text)) << ahead;
}

TEST(MeetingReminderTexts, ServiceNameByHostOrAsItsSubdomain) {
    // A host matches whole or after a dot, whatever its letter case. So a name that merely ends in
    // the same letters fails, as does one that carries the service's host at its front. A parent
    // domain of a listed host does not match either, and a link without a host gives no name.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"https://zoom.us/j/1", q("Zoom")},
        {"https://ACME.Zoom.us/j/1", q("Zoom")},
        {"https://acme.zoomgov.com/j/1", q("Zoom")},
        {"https://notzoom.us/j/1", std::nullopt},
        {"https://zoom.us.example.com/j/1", std::nullopt},
        {"https://meet.google.com/abc", q("Google Meet")},
        {"https://google.com/abc", std::nullopt},
        {"https://teams.live.com/x", q("Teams")},
        {"mailto:ana@example.com", std::nullopt},
    };
    for (const auto& [link, name] : cases)
        EXPECT_EQ(meetings::callServiceName(Url(q(link))), name) << link;
    EXPECT_EQ(meetings::callServiceName(std::nullopt), std::nullopt);
    // An upcoming prompt joins the time words and the service name: 120 s ahead reads as 2 min. A
    // call prompt without a meeting has neither, so it gets no subtitle at all rather than an
    // empty one.
    const ReminderPrompt zoomCall{ReminderPrompt::Case::upcoming, meeting("z", t0 + 120, true, "https://x.zoom.us/j")};
    EXPECT_EQ(meetings::reminderSubtitle(zoomCall, t0), q("Starts in 2 min \u00B7 Zoom"));
    EXPECT_EQ(meetings::reminderSubtitle({ReminderPrompt::Case::call, std::nullopt}, t0), std::nullopt);
}

TEST(MeetingReminderTexts, JoinAndStartOnlyForAnUpcomingMeetingWithALink) {
    using B = meetings::ReminderButton;
    // The first flag is set on the last or only button of a prompt, the second just on the one
    // that joins. That is why the same "Start notes" label needs two expected values: beside a
    // join button its first flag is off, alone it is on.
    const B plain{q("Start notes"), false, false}, join{q("Join & start notes"), true, true},
        alone{q("Start notes"), true, false};
    const Meeting linked = meeting("l", t0, true, "https://zoom.us/j/1");
    EXPECT_EQ(meetings::reminderButtons({ReminderPrompt::Case::upcoming, linked}), (std::vector<B>{plain, join}));
    EXPECT_EQ(meetings::reminderButtons({ReminderPrompt::Case::upcoming, meeting("m", t0)}), std::vector<B>{alone});
    // The link is present here, yet no join button appears: the prompt's case decides before the
    // link does.
    EXPECT_EQ(meetings::reminderButtons({ReminderPrompt::Case::call, linked}), std::vector<B>{alone});
}

// Holds one running reminder and everything it works with. Members are built in declaration order
// and destroyed in reverse, so the clock, model and recorder stand before the reminder that is
// given them and outlive it.
struct ReminderWatch : ::testing::Test {
    test::FakeClock clock{t0};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    MeetingRecorder recorder;
    MeetingReminder reminder;
    std::vector<Meeting> calendar;
    std::vector<std::optional<Meeting>> started;
    bool featureOn = true;

    void SetUp() override {
        reminder.setWindowless(true);
        reminder.start(model, clock, recorder, hooks());
    }
    // The hooks capture the fixture rather than copies of its values, so a test can change the
    // calendar or the switch in the middle of a run and the reminder sees it the next time it
    // asks.
    meetings::ReminderHooks hooks() {
        meetings::ReminderHooks h;
        h.featureOn = [this] { return featureOn; };
        h.meetings = [this] { return calendar; };
        h.startTakingNotes = [this](const std::optional<Meeting>& m) { started.push_back(m); };
        return h;
    }
    // Checks that a prompt exists before reading its case, so it is also false when nothing is
    // shown.
    bool showing(ReminderPrompt::Case which) const { return reminder.prompt() && reminder.prompt()->which == which; }
};

TEST_F(ReminderWatch, AnUpcomingMeetingShowsOnceAndGoesAtItsDeadlineOrWhenItMoves) {
    calendar = {meeting("a", t0 + 70)};
    // Leaves the meeting 65 s ahead, just short of the window; the next 5 s bring it to 60 s and
    // the prompt appears.
    clock.advance(5);
    EXPECT_FALSE(reminder.prompt());
    clock.advance(5); // a minute ahead
    ASSERT_TRUE(showing(ReminderPrompt::Case::upcoming));
    EXPECT_EQ(reminder.title(), q("Pricing <b>review</b>"));
    EXPECT_EQ(reminder.subtitle(), q("Starts in 1 min"));
    // The later of start + 60 s and shown + 30 s.
    clock.advance(115);
    // Shown at t0 + 10 for a start at t0 + 70, the prompt has the deadlines t0 + 130 and t0 + 40,
    // and the later one holds. The clock now reads t0 + 125, so it is still up; 5 s more take it
    // down.
    EXPECT_TRUE(reminder.prompt());
    clock.advance(5);
    EXPECT_FALSE(reminder.prompt());
    // Now 120 s past the start, still within the 300 s window, so only the memory of the earlier
    // offer keeps the prompt away.
    clock.advance(60);
    EXPECT_FALSE(reminder.prompt()) << "offered once in a run";

    calendar = {meeting("b", t0 + 200)};
    clock.advance(5);
    ASSERT_TRUE(reminder.prompt());
    // The prompt went up 5 s before the start. Moving the meeting by 600 s puts it outside the
    // window, so the next look must hide the old prompt and has nothing to show in its place.
    calendar[0].start = calendar[0].start + 600;
    clock.advance(5);
    EXPECT_FALSE(reminder.prompt());
}

TEST_F(ReminderWatch, StartNotesHidesAndStartsForThePromptsMeetingAndTheFeatureOffHides) {
    calendar = {meeting("a", t0 + 10)};
    clock.advance(5);
    ASSERT_TRUE(reminder.prompt());
    reminder.startNotes(false);
    EXPECT_FALSE(reminder.prompt());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->id, q("a"));

    // A call can be offered without any meeting, and the title then falls back to fixed words.
    reminder.offerCall(std::nullopt);
    ASSERT_TRUE(showing(ReminderPrompt::Case::call));
    EXPECT_EQ(reminder.title(), q("On a call"));
    featureOn = false;
    // The switch is read again on a second start, which must take down a prompt left from the
    // first.
    reminder.start(model, clock, recorder, hooks());
    EXPECT_FALSE(reminder.prompt());
}

TEST_F(ReminderWatch, ACallPromptGoesAfterTwoMinutesOrWhenTheRecorderLeavesIdle) {
    reminder.offerCall(std::nullopt);
    clock.advance(115);
    EXPECT_TRUE(reminder.prompt());
    clock.advance(5);
    EXPECT_FALSE(reminder.prompt());

    calendar = {meeting("c", clock.now() + 10)};
    // Offering the call with its meeting also marks that meeting as offered. The clock does not
    // move before the next check, so the recorder's state change itself must hide the prompt.
    reminder.offerCall(calendar[0]);
    recorder.setState({MeetingRecorder::State::Case::recording});
    EXPECT_FALSE(reminder.prompt());
    recorder.setState({});
    // The meeting is now 5 s ahead and the recorder is back in its default state, so without that
    // mark it would come up as upcoming.
    clock.advance(5);
    EXPECT_FALSE(reminder.prompt()) << "the call's meeting is not offered again as upcoming";
}

// The call watch over fixed answers: a call offers notes once, a call heard
// while recording offers nothing and clears "Call over?", its end sets it.
TEST_F(ReminderWatch, TheCallWatchOffersNotesOnceAndTellsTheRecorderWhenTheCallEnds) {
    bool canStart = false;
    meetings::CallWatchHooks h;
    h.meetingNotesOn = [] { return true; };
    h.canStartTakingNotes = [&canStart] { return canStart; };
    h.meetingForNotes = [] { return std::nullopt; };
    h.probe = [] { return std::nullopt; };
    meetings::CallWatching watch(clock, recorder, reminder, h);
    const QString zoom = q("us.zoom.xos");
    // The first step only hears the app; hearing it again 4 s later makes it a call. The steps are
    // fed by hand with explicit times, so the fixture's clock is never advanced here.
    watch.step(t0, zoom);
    watch.step(t0 + 4, zoom);
    EXPECT_TRUE(watch.callWaiting()) << "waits while notes cannot start";
    EXPECT_FALSE(reminder.prompt());
    canStart = true;
    watch.step(t0 + 7, zoom);
    EXPECT_FALSE(watch.callWaiting());
    EXPECT_TRUE(showing(ReminderPrompt::Case::call));
    reminder.hide();
    watch.step(t0 + 10, zoom);
    EXPECT_FALSE(reminder.prompt());

    recorder.setState({MeetingRecorder::State::Case::recording});
    // The app was last heard at t0 + 10, so this step sees 30 s of silence and the call is taken
    // as over. Hearing it again for 4 s clears the flag, without a prompt because a recording is
    // running.
    watch.step(t0 + 40, std::nullopt);
    EXPECT_TRUE(recorder.callLooksOver());
    watch.step(t0 + 41, zoom);
    watch.step(t0 + 45, zoom);
    EXPECT_FALSE(recorder.callLooksOver());
    EXPECT_FALSE(reminder.prompt());
}

// A call heard while the where-you-are panel holds something (a dictation,
// the ask, a brief, a toast) is not offered over it, nor dropped: the offer
// comes at the first cycle after the panel is free.
TEST_F(ReminderWatch, TheCallOfferWaitsWhileTheWhereYouArePanelIsInUse) {
    bool panelInUse = true;
    meetings::CallWatchHooks h;
    h.meetingNotesOn = [] { return true; };
    h.canStartTakingNotes = [] { return true; };
    h.meetingForNotes = [] { return std::nullopt; };
    h.panelInUse = [&panelInUse] { return panelInUse; };
    h.probe = [] { return std::nullopt; };
    meetings::CallWatching watch(clock, recorder, reminder, h);
    const QString zoom = q("us.zoom.xos");
    watch.step(t0, zoom); // heard; a call once it goes on
    for (const Timestamp at : {t0 + 6, t0 + 9, t0 + 12}) {
        watch.step(at, zoom);
        EXPECT_TRUE(watch.callWaiting());
        EXPECT_FALSE(reminder.prompt()) << "nothing covers the panel";
    }
    panelInUse = false;
    watch.step(t0 + 15, zoom);
    EXPECT_FALSE(watch.callWaiting());
    EXPECT_TRUE(showing(ReminderPrompt::Case::call));

    // During a recording the waiting call is dealt with whatever the panel holds.
    reminder.hide();
    recorder.setState({MeetingRecorder::State::Case::recording});
    panelInUse = true;
    // The same 30 s of silence as before ends the first call, so what is heard next counts as a
    // new one and has to be settled, not just continued.
    watch.step(t0 + 45, std::nullopt);
    watch.step(t0 + 46, zoom);
    watch.step(t0 + 52, zoom);
    EXPECT_FALSE(watch.callWaiting());
    EXPECT_FALSE(recorder.callLooksOver());
    EXPECT_FALSE(reminder.prompt());
}

TEST_F(ReminderWatch, AStreamRecordedByACallAppOpensTheOnACallPromptWithinTenSeconds) {
    test::PrivatePulse pulse;
    if (!pulse.running()) {
        GTEST_SKIP() << "no private PulseAudio server could be started (pulseaudio, dbus-daemon)";
    }
    meetings::CallWatchHooks h;
    h.meetingNotesOn = [] { return true; };
    h.canStartTakingNotes = [] { return true; };
    h.meetingForNotes = [] { return std::nullopt; };
    // No probe hook is set, unlike in the other watch tests, so the watch has to find the
    // recording stream itself.
    meetings::CallWatching watch(clock, recorder, reminder, h);

    QProcess call;
    call.start(q("pacat"), {q("--record"), q("--device=tone"), q("--property=application.id=us.zoom.xos"),
                            q("/dev/null")});
    ASSERT_TRUE(call.waitForStarted(5000));
    // A started process has not necessarily opened its stream yet. Waiting until the stream is
    // visible keeps that delay out of the ten seconds counted below.
    ASSERT_TRUE(test::spinUntil([] { return meetings::callAppRecordingNow().has_value(); }));
    // The number of waits while the watch is at rest. Below, the count returning to it shows that
    // the next cycle is armed; advancing sooner could pass over a cycle that has no wait set yet.
    const int waits = clock.pendingWaits();
    for (int second = 0; second < 10 && !reminder.prompt(); ++second) {
        clock.advance(1);
        // A cycle's probe answers from a thread of its own, then the next
        // cycle's wait is set.
        ASSERT_TRUE(test::spinUntil([&] { return clock.pendingWaits() == waits; }, 5000))
            << "the next cycle's wait was never set";
    }
    EXPECT_TRUE(showing(ReminderPrompt::Case::call));
    EXPECT_EQ(reminder.title(), q("On a call"));
    // The recording would go on by itself, so it is stopped and waited for before the process
    // object goes out of scope.
    call.kill();
    call.waitForFinished(5000);
}

} // namespace
} // namespace brx::meetingReminderTest
