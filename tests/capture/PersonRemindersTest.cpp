// Reminders tied to a person: reading them from a sentence, adding them
// hidden, and bringing them up before the next meeting with the person or
// when the person writes. New York time, US English, on a fake clock.

#include "capture/PersonReminders.h"
#include "triage/Reminder.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::person_reminders_test {
namespace {

using capture::Reminder;
using Moment = ReminderRef::Moment;
using test::kWednesday;
using test::local;
using test::q;
using test::str;

// Follows a reminder from the sentence it is read from, through being added hidden, to the event
// that brings it up. Parsing needs only the text and a list of known people; the other tests use a
// fixture holding a model, a clock and a list of caught notices. A meeting reminder comes up when
// the meetings are checked against the clock, or on being added if its meeting has already begun.
// A writing reminder comes up when a later message from that person, or from the company at their
// domain, is reported. Nothing moves the clock except the tests, so each step sets the time before
// it triggers a check.
const Person kAnn{QStringLiteral("Ann Lee"), QStringLiteral("ann@lee.example"), std::nullopt};
// Shares a first name with Ann Lee, which makes a bare "Ann" ambiguous when both are known.
const Person kAnnPark{QStringLiteral("Ann Park"), std::nullopt, std::nullopt};
const Person kBen{QStringLiteral("Ben Ode"), std::nullopt, std::nullopt};
// One word and no address: too little to match against a meeting guest.
const Person kCy{QStringLiteral("Cy"), std::nullopt, std::nullopt};
// A company, known by its domain instead of an address. It stands for everyone who writes from
// there.
const Person kAcme{QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.com")};

// Flattens a reminder to "name|what|moment" so a table row can state it in one string; no reminder
// gives an empty one.
std::string describe(const std::optional<Reminder>& r) {
    if (!r)
        return "";
    return str(r->person.name + u'|' + r->what + u'|' +
               (r->moment == Moment::meeting ? QStringLiteral("meeting") : QStringLiteral("theyWrite")));
}

TEST(ReadingReminders, ASentenceNamesOnePersonAndTheMoment) {
    const std::vector<Person> people{kAnn, kBen, kAcme};
    struct Case {
        const char* text;
        std::vector<Person> people;
        // The expected result in the form describe() returns, empty where the sentence must not be
        // read as a reminder.
        const char* reminder;
    } cases[] = {
        {"Ask Ann about the budget in our next 1:1 with Ann Lee", people, "Ann Lee|Ask Ann about the budget|meeting"},
        {"Remind me to ask about the budget in my next 1:1 with Ann", people, "Ann Lee|Ask about the budget|meeting"},
        // Any question mark, even where a pattern matches.
        {"In my next 1:1 with Ann, ask about the budget?", people, ""},
        // Words after the name up to the comma stay; " next" goes with it.
        {"In my next sync with Ann Lee about hiring, ask about the budget", people,
         "Ann Lee|About hiring, ask about the budget|meeting"},
        {"Next time I see Ann next week, mention the offsite", people,
         "Ann Lee|Week, mention the offsite|meeting"},
        // A pronoun finds the one person named elsewhere.
        {"Remind me to thank Ann when she replies", people, "Ann Lee|Thank Ann|theyWrite"},
        {"Tell Ann and Ben when she writes back", people, ""},
        {"Thank her when she replies", people, ""},
        // The meeting forms come first.
        {"Next time I talk to Ann Lee, ask when Ben replies", people, "Ann Lee|Ask when Ben replies|meeting"},
        // Two people by the same first name.
        {"Ask about the budget in my next sync with Ann", {kAnn, kAnnPark}, ""},
        {"Ask about pricing in the next call with acme", people, "Acme|Ask about pricing|meeting"},
        // Too little left, and a lead-in only at the very start.
        {"It in our next call with Ann", people, ""},
        {"Ask to remember to call in our next call with Ann", people, "Ann Lee|Ask to remember to call|meeting"},
        {"Remind me to send the NDA   once Ben Ode gets back to me", people, "Ben Ode|Send the NDA|theyWrite"},
        {"Send the NDA when Dan replies", people, ""},
        {"Send the deck", people, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(Reminder::parse(q(c.text), c.people)), c.reminder) << c.text;

    // A long line from outside is read only so far.
    const QString longLine = QString(600, u'x') + QStringLiteral(" when Ben replies, send the notes");
    // The phrase begins after 600 characters, beyond the part that is read, so no reminder is
    // found.
    EXPECT_FALSE(Reminder::parse(longLine, people));
    // Just as long, but with the phrase in front: length alone does not rule a line out.
    EXPECT_TRUE(Reminder::parse(QStringLiteral("Send the notes when Ben replies ") + QString(600, u'x'), people));

    EXPECT_EQ(Reminder::whenPhrase(Moment::theyWrite, q("Ann Lee")), q("when Ann next writes"));
    EXPECT_EQ(Reminder::whenPhrase(Moment::meeting, q("Ann Lee")), q("when you next meet Ann"));
}

// The id doubles as the title, so tests can recognise a meeting by the title a reminder records.
// Each lasts 30 minutes: one that began 600 s ago is still running, one that began 3600 s ago is
// over.
Meeting meetingWith(const char* id, Timestamp start, std::vector<Meeting::Attendee> attendees) {
    Meeting m;
    m.id = q(id);
    m.title = q(id);
    m.start = start;
    m.end = start + 1800;
    m.attendees = std::move(attendees);
    return m;
}

Meeting::Attendee guest(const char* name, const char* email) {
    Meeting::Attendee a;
    a.name = q(name);
    a.email = q(email);
    return a;
}

// Members are initialised in the order they are declared, so the locale and zone are in force
// before the model is built and before the local time of `now` is worked out. Keep them first.
struct PersonReminders : ::testing::Test {
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    const Timestamp now = local(kWednesday, 10, 0);
    std::vector<Notifier::Notification> posted;

    PersonReminders() {
        coreState(model).savingStopped = true;
        // Items added in demo mode come up without a notice, so the mode is off unless a test
        // turns it on.
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        // Notices are collected here instead of reaching the desktop, so tests can count and read
        // them.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        test::setNow(model, now);
    }
    // Looks the loop up again at each call, so use it after every step that may change the loops
    // instead of keeping an earlier reference. A missing id fails the test and yields an empty
    // loop, static so that the reference stays valid.
    const Loop& item(const QString& id) {
        const Loop* loop = findLoop(model, id);
        EXPECT_NE(loop, nullptr);
        static const Loop none;
        return loop ? *loop : none;
    }
};

TEST_F(PersonReminders, AddingKeepsItHiddenAndSaysWhenItComesUp) {
    const QString id = capture::addReminder(model, Reminder{kAnn, q("Send the deck"), Moment::theyWrite}, false);
    const Loop& loop = item(id);
    EXPECT_TRUE(id.startsWith(u"added:"));
    // Skips the six characters of "added:" and checks that the rest of the id is in upper case.
    EXPECT_EQ(id.mid(6), id.mid(6).toUpper());
    EXPECT_EQ(loop.kind, Loop::Kind::reminder);
    EXPECT_EQ(loop.source, Loop::Source::added);
    EXPECT_EQ(loop.title, q("Send the deck"));
    EXPECT_EQ(loop.counterpart, q("Ann Lee"));
    EXPECT_EQ(loop.counterpartEmail, q("ann@lee.example"));
    // The rank while hidden. It rises to 3.5 when the person writes and to 4.5 when a meeting is
    // near.
    EXPECT_EQ(loop.rank, 3.0);
    EXPECT_EQ(loop.receivedAt, now);
    // While hidden the item carries a time before zero as its added time. The real time is filled
    // in when it comes up.
    EXPECT_TRUE(loop.addedAt && *loop.addedAt < Timestamp{0});
    EXPECT_TRUE(loop.reminderPending());
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, q("Comes up when Ann next writes"));
    // The notice carries the new item's id, which ties its undo to this one reminder.
    EXPECT_EQ(coreState(model).toast()->undoAdded, id);

    // A one-word name without an address never matches a meeting.
    coreState(model).setMeetings({meetingWith("Sync", now + 600, {guest("Cy", "cy@x.example")})});
    // The meeting is only 600 s away, so a match would have brought the reminder up at once. It
    // stays hidden, and the notice names no meeting.
    const QString cy = capture::addReminder(model, Reminder{kCy, q("Ask about it"), Moment::meeting}, false);
    EXPECT_EQ(coreState(model).toast()->text, q("Comes up before your next meeting with Cy"));
    EXPECT_TRUE(item(cy).reminderPending());

    // Cleared first, so the check below can tell that the quiet add raised no notice of its own.
    coreState(model).setToast(std::nullopt);
    const QString quiet = capture::addReminder(model, Reminder{kAcme, q("Ask about pricing"), Moment::theyWrite}, true);
    EXPECT_NE(findLoop(model, quiet), nullptr);
    EXPECT_FALSE(coreState(model).toast());
}

TEST_F(PersonReminders, AMeetingReminderComesUpFifteenMinutesBefore) {
    // The first meeting is already over and must be passed over. "Planning" matches by address
    // alone, whatever its case, and "Also planning" by name alone. The last one matches too but
    // starts later.
    coreState(model).setMeetings({
        meetingWith("Over", now - 3600, {guest("Ann Lee", "")}),
        meetingWith("Planning", now + 1200, {guest("", "ANN@lee.example"), guest("Bo", "bo@x.example")}),
        meetingWith("Also planning", now + 1200, {guest("Ann Lee", "")}),
        meetingWith("Later", now + 7200, {guest("Ann Lee", "ann@lee.example")}),
    });
    const QString id = capture::addReminder(model, Reminder{kAnn, q("Ask about hiring"), Moment::meeting}, false);
    // Two guests: the meeting's title names it.
    EXPECT_EQ(coreState(model).toast()->text, q("Comes up before Planning, today at 10:20\u202FAM"));
    EXPECT_TRUE(item(id).reminderPending());

    // The meeting starts at 1200 s, so fifteen minutes before it is 1200 - 900 = 300 s. At 299 s
    // there are still 901 s to go and the reminder stays hidden; at 300 s it comes up.
    test::setNow(model, now + 299);
    capture::bringUpMeetingReminders(model);
    EXPECT_TRUE(item(id).reminderPending());
    test::setNow(model, now + 300);
    capture::bringUpMeetingReminders(model);
    const Loop& up = item(id);
    ASSERT_FALSE(up.reminderPending());
    EXPECT_EQ(up.reminder->cameAt, now + 300);
    // The moment it came up replaces the placeholder time it had while hidden.
    EXPECT_EQ(up.addedAt, now + 300);
    // Of two at the same start, the one listed first.
    EXPECT_EQ(up.reminder->meeting, q("Planning"));
    EXPECT_EQ(up.reminder->meetingStart, now + 1200);
    EXPECT_EQ(up.rank, 4.5);
    // A meeting brings the item up without posting a notice, unlike a message from the person.
    EXPECT_TRUE(posted.empty());
}

TEST_F(PersonReminders, AMeetingUnderWayBringsItUpAtOnceOneEndedBeforeNever) {
    // Began 600 s ago and has 1200 s left. Adding the reminder is enough to bring it up, with no
    // separate check of the meetings.
    coreState(model).setMeetings({meetingWith("Running", now - 600, {guest("Ann Lee", "ann@lee.example")})});
    const QString running = capture::addReminder(model, Reminder{kAnn, q("Ask about hiring"), Moment::meeting}, false);
    EXPECT_FALSE(item(running).reminderPending());
    EXPECT_EQ(item(running).reminder->meeting, q("Running"));
    // The confirmation still says which meeting.
    EXPECT_TRUE(coreState(model).toast()->text.startsWith(u"Comes up before Ann, today at "));

    // Replaces the whole list. With "Running" still in it, the next reminder would come up at once
    // as well.
    coreState(model).setMeetings({meetingWith("Gone", now - 3600, {guest("Ann Lee", "ann@lee.example")})});
    const QString later = capture::addReminder(model, Reminder{kAnn, q("Ask about travel"), Moment::meeting}, true);
    // A full day passes and the reminder stays hidden: a meeting that ended before it was added
    // does not count.
    test::setNow(model, now + 86400);
    capture::bringUpMeetingReminders(model);
    EXPECT_TRUE(item(later).reminderPending());
}

TEST_F(PersonReminders, AWriterBringsUpTheirRemindersWithANotice) {
    const QString ann = capture::addReminder(model, Reminder{kAnn, q("Send the deck"), Moment::theyWrite}, true);
    Person bo{q("Bo Lee"), q("bo@acme.com"), std::nullopt};
    const QString atAcme = capture::addReminder(model, Reminder{bo, q("Ask about pricing"), Moment::theyWrite}, true);
    // Marks only what is added from here on as a sample. The mode stays on for the rest of the
    // test, yet the earlier reminders still post notices, so the mark belongs to the item and not
    // to the current mode.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    Person cy{q("Cy Ray"), q("cy@acme.com"), std::nullopt};
    const QString demo = capture::addReminder(model, Reminder{cy, q("Say hi"), Moment::theyWrite}, true);

    // A message dated at the moment it was added brings nothing up.
    capture::personWrote(model, Person{q("Ann Lee"), q("ann@lee.example"), std::nullopt}, q("email"), now);
    EXPECT_TRUE(item(ann).reminderPending());

    // The clock stands at 60 s while the message is dated 30 s. The item takes the clock's time as
    // its added time; the message's date only has to be later than the adding.
    test::setNow(model, now + 60);
    capture::personWrote(model, Person{q("Ann Lee"), q("ann@lee.example"), std::nullopt}, q("email"), now + 30);
    const Loop& up = item(ann);
    ASSERT_FALSE(up.reminderPending());
    EXPECT_EQ(up.reminder->via, q("email"));
    EXPECT_EQ(up.rank, 3.5);
    EXPECT_EQ(up.addedAt, now + 60);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].title, q("Ann wrote"));
    // The reminder's first letter is lowered, because it now follows "Remember:" within the
    // sentence.
    EXPECT_EQ(posted[0].body, q("Remember: send the deck"));
    // Bo's address is at another domain, so Ann's message leaves his reminder hidden.
    EXPECT_TRUE(item(atAcme).reminderPending());

    // A company brings up every reminder at its domain; its notice uses the
    // whole name, and a sample item comes up without one. (Later than the
    // minute in which notices are told as one.)
    posted.clear();
    // The first notice was posted at 60 s, so this one comes 540 s later and is told separately.
    test::setNow(model, now + 600);
    // Both acme.com addresses match the company's domain, so one message brings up both Bo's and
    // Cy's reminders.
    capture::personWrote(model, kAcme, q("Slack"), now + 30);
    EXPECT_FALSE(item(atAcme).reminderPending());
    EXPECT_FALSE(item(demo).reminderPending());
    EXPECT_EQ(item(atAcme).reminder->via, q("Slack"));
    // Two items came up but only one notice was posted, because Cy's is a sample.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].title, q("Acme wrote"));
}

} // namespace
} // namespace brx::person_reminders_test
