/*
 * Checks what the row of a coming-up meeting offers and says, and how taking notes is started or
 * refused. The plain functions get hand-made meetings placed around one fixed moment, so their
 * results follow from the numbers in the tables. The row views and startTakingNotes run on a model
 * whose clock the tests move themselves: a start leaves the recorder in its starting state until
 * that clock has advanced far enough for the capture to answer. Notices and changes to the model's
 * loops are checked after the event loop has turned.
 */
#include "windows/pages/MeetingRows.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/TrackedUsage.h"

#include "meetings/MeetingFiles.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "platform/UserDefaults.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/windows/ModelWithDefaults.h"
#include "tests/support/ScopedLocale.h"
#include "ui/Notifier.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows::meeting_rows_test {
namespace {

using A = ComingUpAction::Case;
using R = MeetingRecorder::State::Case;

// An arbitrary moment. Meetings are placed by their distance from it in seconds, so no result
// depends on the day the tests run.
const Timestamp kNow{800000000};

// Builds a half-hour meeting that starts startsIn seconds after kNow. Negative values give one
// already begun: -60 is a minute in, and -1800 ends exactly at kNow. The id is the same on each
// call, so two of these cannot be told apart by it.
Meeting meeting(double startsIn, const char* link = "https://meet.example.com/abc", int attendees = 2,
                const char* title = "Design review") {
    Meeting m;
    m.id = QStringLiteral("m");
    m.title = QString::fromUtf8(title);
    m.start = kNow + startsIn;
    m.end = m.start + 1800;
    // A null link leaves joinURL unset instead of holding an empty Url; the cases without a link
    // depend on that.
    if (link)
        m.joinURL = Url(QString::fromUtf8(link));
    for (int i = 0; i < attendees; ++i) {
        Meeting::Attendee a;
        a.name = i == 1 ? QString() : QStringLiteral("Person %1").arg(i);
        a.email = QStringLiteral("p%1@example.com").arg(i);
        m.attendees.push_back(a);
    }
    return m;
}

TEST(ComingUpActions, FitTheMomentTheLinkAndTheNotes) {
    const MeetingRecorder::State idle;
    // The two recordings differ only in their title, and the meetings below are called "Design
    // review", so the title alone decides whether a row reads takingNotes. That action also
    // carries the recording's start, kNow - 60.
    const MeetingRecorder::State sameTitle{R::recording, QStringLiteral("Design review"), kNow - 60};
    const MeetingRecorder::State otherTitle{R::recording, QStringLiteral("Standup"), kNow - 60};
    // The offer opens exactly 300 s before the start, that second included: 300 gives joinAndNotes
    // and 301 gives none. It closes at the end of the meeting: one that started 1800 s ago ends at
    // kNow and already gives none.
    const struct {
        const char* name;
        Meeting meeting;
        MeetingRecorder::State recorder;
        bool notes;
        ComingUpAction action;
    } rows[] = {
        {"in 300 s with notes", meeting(300), idle, true, {A::joinAndNotes}},
        {"in 300 s, notes off", meeting(300), idle, false, {A::join}},
        {"in 301 s", meeting(301), idle, true, {A::none}},
        {"ends now", meeting(-1800), idle, true, {A::none}},
        {"running, no link", meeting(-60, nullptr), idle, true, {A::startNotes}},
        {"no link, notes off", meeting(-60, nullptr), idle, false, {A::none}},
        {"recorded under its title", meeting(-60), sameTitle, false, {A::takingNotes, kNow - 60}},
        {"another one recorded", meeting(-60), otherTitle, false, {A::join}},
        {"another one recorded, no link", meeting(-60, nullptr), otherTitle, false, {A::none}},
        {"file link", meeting(60, "file:///etc/passwd"), idle, true, {A::startNotes}},
        {"smb link", meeting(60, "smb://server/share"), idle, false, {A::none}},
        {"javascript link", meeting(60, "javascript:alert(1)"), idle, true, {A::startNotes}},
        {"http without host", meeting(60, "http:///path"), idle, false, {A::none}},
        {"plain http", meeting(60, "http://meet.example.com/x"), idle, false, {A::join}},
    };
    // A link counts only when it is http or https and has a host; otherwise the row acts as if
    // there were none. So the file link with notes on still gives startNotes, while the smb link
    // with notes off leaves nothing to offer.
    for (const auto& row : rows)
        EXPECT_EQ(comingUpAction(row.meeting, kNow, row.recorder, row.notes), row.action) << row.name;
}

TEST(ComingUpRows, LengthsCountdownsAndFaces) {
    const test::ScopedLocale english;
    Meeting m = meeting(0);
    // Minutes are rounded down but never below one: 90 s is a minute and a half and reads "1m",
    // and 30 s reads "1m" too.
    for (const auto& [seconds, text] : {std::pair{30.0, "1m"}, {90.0, "1m"}, {45 * 60.0, "45m"}}) {
        m.end = m.start + seconds;
        EXPECT_EQ(meetingLengthText(m), QString::fromUtf8(text)) << seconds;
    }
    // The countdown also rounds down with a floor of one minute, so 30 s and 90 s both read "in 1
    // min". It exists only strictly between the start and an hour before it: 0 and 3600 both give
    // nothing.
    const struct {
        double startsIn;
        std::optional<QString> countdown;
    } countdowns[] = {
        {30, QStringLiteral("in 1 min")},  {90, QStringLiteral("in 1 min")}, {3000, QStringLiteral("in 50 min")},
        {3600, std::nullopt},              {3601, std::nullopt},             {0, std::nullopt},
        {-60, std::nullopt},
    };
    for (const auto& row : countdowns)
        EXPECT_EQ(comingUpCountdown(meeting(row.startsIn), kNow), row.countdown) << row.startsIn;
    // Just under the hour there is still a text, but it names a clock time instead of counting
    // minutes. At 3000 s the minutes are still counted, so the wording changes somewhere between
    // the two.
    EXPECT_TRUE(comingUpCountdown(meeting(3599.5), kNow)->startsWith(QStringLiteral("at ")));
    // 754 s is 12 × 60 + 34, and 3723 s is 3600 + 2 × 60 + 3, where the hour adds a third part and
    // the minutes gain a leading zero. A negative time, as when a clock is behind the start, is
    // held at zero.
    EXPECT_EQ(notesTimerText(754), QStringLiteral("12:34"));
    EXPECT_EQ(notesTimerText(3723), QStringLiteral("1:02:03"));
    EXPECT_EQ(notesTimerText(-5), QStringLiteral("0:00"));

    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    // At most two faces are drawn and the rest become a number: 12 attendees show two and "+10".
    // With two or fewer, the extra text is empty.
    const struct {
        int attendees;
        std::size_t shown;
        const char* more;
    } faces[] = {{0, 0, ""}, {2, 2, ""}, {3, 2, "+1"}, {12, 2, "+10"}};
    for (const auto& row : faces) {
        const MeetingFaces f = meetingFaces(model, meeting(0, nullptr, row.attendees));
        EXPECT_EQ(f.shown.size(), row.shown) << row.attendees;
        EXPECT_EQ(f.more, QString::fromUtf8(row.more));
        // The label names everyone, not just the faces drawn, so it holds one separator fewer than
        // there are attendees. The maximum keeps the expected count at 0 when nobody is invited.
        EXPECT_EQ(f.label.count(QStringLiteral(", ")), std::max(0, row.attendees - 1));
    }
    // A face without a name shows the address.
    EXPECT_EQ(meetingFaces(model, meeting(0, nullptr, 2)).shown[1].name, QStringLiteral("p1@example.com"));
}

TEST(ComingUpRows, TheWaitingLineNamesWhatTheyWaitOnFirst) {
    // Words a loop that waits on this side. The dot it puts in shows which results went through
    // this callback; "Waiting on Ana: The numbers" is put together without it.
    const auto line = [](const Loop& loop, const QString& name) { return name + QStringLiteral(" · ") + loop.title; };
    Loop owe = test::loop(QStringLiteral("gmail:1"));
    owe.title = QStringLiteral("Send the deck");
    Loop theirs = test::loop(QStringLiteral("followup:1"));
    theirs.title = QStringLiteral("The numbers");
    // A loop paired with this text waits on the other person, and one paired with nullopt waits on
    // this side. That pairing, not the loop itself, decides the order and the flag in the result.
    const std::optional<QString> waitingOnThem = QStringLiteral("Waiting on them");
    EXPECT_EQ(waitingLine({}, line), std::nullopt);
    EXPECT_EQ(waitingLine({{QStringLiteral("Ana"), {}}}, line), std::nullopt);
    // Ana comes first and Bo's own first loop also waits on him, yet the loop owed to Bo wins,
    // because all people are searched for an owed loop before a line about waiting on somebody is
    // considered.
    EXPECT_EQ(waitingLine({{QStringLiteral("Ana"), {{waitingOnThem, theirs}}},
                           {QStringLiteral("Bo"), {{waitingOnThem, theirs}, {std::nullopt, owe}}}},
                          line),
              (WaitingLine{QStringLiteral("Bo · Send the deck"), true}));
    EXPECT_EQ(waitingLine({{QStringLiteral("Ana"), {{waitingOnThem, theirs}}}}, line),
              (WaitingLine{QStringLiteral("Waiting on Ana: The numbers"), false}));
}

// A model with notes switched on and a recorder whose capture answers by the test clock. Until a
// test advances that clock by 0.2 s, a start stays pending, which makes presses during the wait
// testable.
struct RowWithNotes : ::testing::Test, test::ModelWithDefaults {
    MeetingRecorder recorder;
    int captures = 0;

    void SetUp() override {
        test::setNow(model, kNow);
        defaults.set(QString::fromLatin1(kMeetingNotesPreviewKey), true);
        coreState(model).mutatePrefs([](Preferences& p) { p.meetingNotes = true; });
        // The capture answers 200 ms after it was asked.
        recorder.capture = [this](const QString&, const MeetingPeople&, Timestamp, std::function<void(bool)> done) {
            // Counted when the capture is asked for, not when it answers, so a second start made
            // during the wait would show up.
            ++captures;
            world.clock.callAfter(0.2, &recorder, [done] { done(true); });
        };
    }
};

// Only http and https links with a host reach the desktop; a refused open
// says so on the row.
TEST_F(RowWithNotes, JoinOpensOnlyWebLinksAndSaysWhenTheOpenFailed) {
    std::vector<QUrl> opened;
    bool accepts = true;
    const auto row = [&](const char* link) {
        auto view = std::make_unique<ComingUpRowView>(model, recorder, meeting(60, link), true, true);
        // Stands in for the desktop. It reads accepts at the time of the call, so changing the
        // flag later makes the same row's next open fail.
        view->openLink = [&](const QUrl& url) {
            opened.push_back(url);
            return accepts;
        };
        return view;
    };
    for (const char* link : {"file:///etc/passwd", "smb://server/share", "javascript:alert(1)"})
        row(link)->join();
    EXPECT_TRUE(opened.empty());

    auto web = row("https://meet.example.com/abc");
    EXPECT_EQ(web->action(), QStringLiteral("joinAndNotes"));
    web->join();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://meet.example.com/abc")));
    EXPECT_TRUE(web->joinProblem().isEmpty());
    accepts = false;
    web->join();
    EXPECT_EQ(web->joinProblem(), QStringLiteral("Couldn't open the call link"));
}

// The waiting line is the brief's own sentence, with the person's first
// name: an invitation reads "invited you", a reply "'s waiting".
TEST_F(RowWithNotes, TheWaitingLineIsTheBriefsSentenceWithTheFirstName) {
    // The counterpart has the name and address of the meeting's first attendee, which ties this
    // loop to the row. The first name of "Person 0" is "Person".
    Loop invite = test::loop(QStringLiteral("calendar:1"), Loop::Kind::review);
    invite.source = Loop::Source::calendar;
    invite.title = QStringLiteral("Offsite");
    invite.counterpart = QStringLiteral("Person 0");
    invite.counterpartEmail = QStringLiteral("p0@example.com");
    coreState(model).setLoops({invite});
    // At 600 s ahead and without a link there is no action to offer yet, but the waiting line is
    // shown all the same.
    ComingUpRowView row(model, recorder, meeting(600, nullptr), true, true);
    EXPECT_EQ(row.waiting(), QStringLiteral("Person invited you: Offsite"));
    EXPECT_TRUE(row.waitingTheirs());
    // The invitation answered while the row shows: the line goes within a
    // tick.
    coreState(model).setLoops({});
    QCoreApplication::processEvents();
    EXPECT_EQ(row.waiting(), QString());
}

// Two quick presses start one capture; the buttons give way meanwhile, and
// the row turns to the running notes once the recorder records.
TEST_F(RowWithNotes, TwoPressesOnStartNotesStartOneCapture) {
    ComingUpRowView row(model, recorder, meeting(60, nullptr), true, true);
    EXPECT_EQ(row.action(), QStringLiteral("startNotes"));
    row.startNotes();
    EXPECT_EQ(recorder.state().which, R::starting);
    EXPECT_EQ(row.action(), QString());
    row.startNotes();
    // The third press falls 0.1 s into the 0.2 s wait. The next advance reaches 0.3 s in all, late
    // enough for the first capture to answer and for one begun by that press to have answered as
    // well.
    world.clock.advance(0.1);
    row.startNotes();
    world.clock.advance(0.2);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(recorder.state().which, R::recording);
    EXPECT_EQ(row.action(), QStringLiteral("takingNotes"));
    EXPECT_EQ(std::count_if(usageTracked(model).begin(), usageTracked(model).end(),
                            [](const TrackedUsage& u) { return u.name == u"notes_started"; }),
              1);
}

// A start refused for want of the speech model or the microphone first
// prepares the dictation (the input devices read again and, with one, the
// speech model fetched), then posts its notice; a busy recorder prepares
// nothing, and sides that fail to open post theirs too.
TEST_F(RowWithNotes, ARefusalForTheModelOrMicrophonePreparesTheDictationFirst) {
    // Device reads, fetches and notices go into one list, so comparing it checks their order as
    // well as their presence.
    std::vector<QString> events;
    listState(model).notifier->deliver = [&](const Notifier::Notification& n) {
        events.push_back(QStringLiteral("notice: ") + n.title);
    };
    Dictation dictation;
    bool device = false;
    dictation.inputDeviceExists = [&] {
        events.push_back(QStringLiteral("devices"));
        return device;
    };
    dictation.fetchSpeechModel = [&](std::function<void(double)>) -> QCoro::Task<bool> {
        events.push_back(QStringLiteral("fetch"));
        co_return true;
    };
    // This recorder keeps its own capture and is given equipment instead, so its own checks of the
    // model and the microphone make the refusal. Those checks read the flags on each start, which
    // lets one recorder serve all the cases.
    MeetingRecorder refusing;
    bool modelPresent = false, microphone = false;
    meetings::RecorderEquipment kit;
    kit.files = std::make_shared<meetings::MeetingFiles>(dir.filePath(QStringLiteral("meetings")));
    kit.clock = &world.clock;
    kit.modelIsPresent = [&] { return modelPresent; };
    kit.microphoneAllowed = [&] { return microphone; };
    refusing.equip(std::move(kit));

    const QString ready = QStringLiteral("notice: Getting speech ready");
    const QString mic = QStringLiteral("notice: Brenvix needs the microphone");
    // The events are listed in the order expected. With both the model and the microphone missing,
    // the notice is the one about the model. The fetch depends on a device being found, not on the
    // model being absent: the third case has the model and still fetches.
    const struct Case {
        const char* name;
        bool model, microphone, device;
        std::vector<QString> events;
    } cases[] = {
        {"no model, a device", false, true, true, {QStringLiteral("devices"), QStringLiteral("fetch"), ready}},
        {"no model, no device", false, false, false, {QStringLiteral("devices"), ready}},
        {"no microphone, a device listed", true, false, true,
         {QStringLiteral("devices"), QStringLiteral("fetch"), mic}},
        {"no microphone, no device", true, false, false, {QStringLiteral("devices"), mic}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Clears what the last case's preparation left in the dictation, so each case starts from
        // the same fields.
        dictation.setFields({});
        modelPresent = c.model;
        microphone = c.microphone;
        device = c.device;
        EXPECT_FALSE(startTakingNotes(model, refusing, meeting(60), dictation));
        QCoreApplication::processEvents();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(refusing.state().which, R::idle);
    }

    // Busy: the running recording's recorder refuses without preparing.
    ASSERT_TRUE(startTakingNotes(model, recorder, meeting(60), dictation));
    world.clock.advance(0.2);
    ASSERT_EQ(recorder.state().which, R::recording);
    events.clear();
    EXPECT_FALSE(startTakingNotes(model, recorder, meeting(60), dictation));
    QCoreApplication::processEvents();
    EXPECT_EQ(events, std::vector<QString>{QStringLiteral("notice: Still writing up your last call")});

    // Sides that do not open say so once they answered.
    MeetingRecorder failing;
    failing.capture = [&](const QString&, const MeetingPeople&, Timestamp, std::function<void(bool)> done) {
        world.clock.callAfter(0.2, &failing, [done] { done(false); });
    };
    events.clear();
    // The start itself is accepted and returns true; the failure is known only when the capture
    // answers 0.2 s later. The recorder must then be idle again, not left starting.
    EXPECT_TRUE(startTakingNotes(model, failing, meeting(60), dictation));
    world.clock.advance(0.2);
    QCoreApplication::processEvents();
    EXPECT_EQ(events, std::vector<QString>{QStringLiteral("notice: Couldn't start taking notes")});
    EXPECT_EQ(failing.state().which, R::idle);
}

} // namespace
} // namespace brx::windows::meeting_rows_test
