/*
 * Checks the page about one person or company by building a PersonPageModel on a test model and a
 * meeting store, calling setPerson, and reading back the blocks it lists in sections(). Loops,
 * meetings, history and preferences come straight from the model's state, so those blocks can be
 * read at once. Past meetings come from the store's worker and shared files from a fake Drive, so
 * those tests turn the event loop before they look. Free functions that make the page's wording
 * are tested without a page, and one test loads the real view and reads the texts it draws.
 */
#include "people/PersonPage.h"

#include "connectors/GranolaNotes.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "meetings/MeetingStore.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingNotes.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "platform/LinkOpener.h"
#include "state/Preferences.h"
#include "tests/connectors/FakeMCPServer.h"
#include "tests/people/PeopleViewWindow.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDrive.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "ui/MessageQuote.h"

#include <QQuickItem>
#include <QSemaphore>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::personPageTest {
namespace {

using people::PersonPageModel;
using test::q;

// Tuesday 2026-05-12 15:00 in New York (19:00 UTC).
const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);
constexpr double kMinute = 60;
constexpr double kHour = 3600;

const Person kAnn{q("Ann Lee"), q("ann@example.com"), std::nullopt};
const Person kExample{q("Example"), std::nullopt, q("example.com")};

// The meeting records on "disk", each read counted with its thread.
struct CountedRecords : meetings::MeetingRecordSource {
    std::vector<MeetingRecord> records;
    // The counters are atomic because readAll runs on the store's worker while the test reads them
    // from its own thread.
    std::atomic<int> reads = 0;
    std::atomic<int> readsOnMain = 0;
    // Taken when the object is built, which the fixture does on the test's thread. Building it on
    // another thread would make readsOnMain count the wrong reads.
    QThread* main = QThread::currentThread();
    // While held, a read waits until the test lets it go.
    std::atomic<bool> held = false;
    // Starts with no permits, so a read that finds held set waits here until release() is called.
    QSemaphore gate;
    std::vector<MeetingRecord> readAll() override {
        // The flag is looked at once, on entry. Clearing it does not wake a read that already
        // waits; that one needs a permit from the gate.
        if (held) gate.acquire();
        ++reads;
        if (QThread::currentThread() == main) ++readsOnMain;
        return records;
    }
};

// A larger n is an older meeting: 0 began one day before kNow, 1 two days before, 7 eight days
// before. The attendee has an address and an empty name, so a person can be matched by address
// alone.
MeetingRecord storedMeeting(int n, const char* email) {
    MeetingRecord r;
    r.id = q("rec%1").arg(n);
    r.title = q("Review %1").arg(n);
    r.start = kNow - (n + 1) * 86400.0;
    r.end = r.start + 1800;
    r.attendees.push_back(MeetingPerson{q(""), QString::fromUtf8(email), std::nullopt, std::nullopt});
    return r;
}

// The links the page hands to the desktop.
struct OpenedLinks {
    // The handler captures this object, so the object must stay where it is and be destroyed
    // before the next code that opens links. Links are recorded and answered with true; nothing
    // reaches the desktop.
    OpenedLinks() {
        kept = linkHandler();
        linkHandler() = [this](const QUrl& url) {
            links << url.toString();
            return true;
        };
    }
    ~OpenedLinks() { linkHandler() = kept; }
    QStringList links;
    LinkHandler kept;
};

// Makes a reply sent n hours before kNow, so entries for a history that runs oldest first must be
// added from the largest n down. With gmail set, the entry also carries the person's address,
// which is what ties it to a company by domain.
Activity sentTo(const Person& person, int n, bool gmail) {
    Activity a;
    a.id = QUuid::createUuid().toString(QUuid::WithoutBraces); // lower case, as other writers may
    a.at = kNow - n * kHour;
    a.kind = Activity::Kind::replied;
    a.counterpart = person.name;
    a.title = q("Thread %1").arg(n);
    a.text = q("Here is the answer %1").arg(n);
    if (gmail) {
        GmailRef ref;
        ref.threadId = q("t%1").arg(n);
        ref.replyTo = person.email.value_or(QString());
        a.gmail = ref;
    }
    return a;
}

// The kinds in page order, so comparing the whole list checks both which blocks are there and
// where they stand.
QStringList kindsOf(const PersonPageModel& page) {
    QStringList kinds;
    for (const QVariant& s : page.sections())
        kinds << s.toMap().value(q("kind")).toString();
    return kinds;
}

// Gives the first block of the kind, or an empty map when there is none. Reading rows from that
// empty map gives an empty list, so a test can poll for a block that has not come yet.
QVariantMap sectionOf(const PersonPageModel& page, const char* kind) {
    for (const QVariant& s : page.sections())
        if (s.toMap().value(q("kind")).toString() == QLatin1String(kind)) return s.toMap();
    return {};
}

// One entry for each row: a flag comes out as the text "true" or "false", and a row without the
// key as an empty string, so the size is still the number of rows.
QStringList rowValues(const QVariantMap& section, const char* key) {
    QStringList out;
    for (const QVariant& row : section.value(q("rows")).toList())
        out << row.toMap().value(QLatin1String(key)).toString();
    return out;
}

class PersonPageTest : public ::testing::Test {
  protected:
    PersonPageTest() {
        test::setNow(model, kNow);
        auto owned = std::make_unique<CountedRecords>();
        // The plain pointer is taken before ownership moves into the store. It stays valid for as
        // long as the store lives, so a test must not replace the store and go on using records.
        records = owned.get();
        store = std::make_unique<meetings::MeetingStore>(std::move(owned));
    }
    // Members are built in this order and destroyed in reverse. The locale and time zone are
    // therefore set before the model exists and outlive it, and the store, declared last, goes
    // first.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    CountedRecords* records = nullptr;
    std::unique_ptr<meetings::MeetingStore> store;
};

TEST(PersonPageWords, TheComposeAddressEncodesAllButLettersDigitsAndFourMarks) {
    const struct {
        const char* address;
        const char* to;
    } cases[] = {
        {"a+b@x.com", "a%2Bb%40x.com"},
        {"ann.lee-o_k~1@x.com", "ann.lee-o_k~1%40x.com"},
        {"an n@x.com", "an%20n%40x.com"},
        {"zoë@x.com", "zoë%40x.com"},
        {"Σωκράτης@x.gr", "Σωκράτης%40x.gr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const std::optional<Url> url = people::gmailComposeAddress(QString::fromUtf8(c.address));
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->text, q("https://mail.google.com/mail/?view=cm&fs=1&to=") + QString::fromUtf8(c.to) + q("&su="));
        EXPECT_TRUE(QUrl(url->text, QUrl::StrictMode).isValid());
    }
    // Text that is not valid Unicode makes no address, so no button.
    EXPECT_FALSE(people::gmailComposeAddress(QString(QChar(0xD800)) + q("@x.com")).has_value());
}

TEST(PersonPageWords, TheRelationshipLine) {
    // The reply times are the same in each case: 2 hours for the user, which reads as "within a
    // few hours", and 30 seconds for the other side, which reads as "within an hour". What differs
    // between cases is the counts.
    const auto with = [](qint64 answered, qint64 dismissed, qint64 kept, qint64 dropped) {
        Relationship r;
        r.answered = answered;
        r.dismissed = dismissed;
        r.yourReplyTime = 2 * kHour;
        r.theyAnswered = 2;
        r.theirReplyTime = 30;
        r.promisesKept = kept;
        r.promisesDropped = dropped;
        return std::optional<Relationship>(r);
    };
    const struct {
        const char* what;
        std::optional<Relationship> relationship;
        bool company;
        std::optional<QString> line;
    } cases[] = {
        {"none", std::nullopt, false, std::nullopt},
        {"rarely answered", with(1, 6, 0, 0), false, q("Answers you within an hour · You rarely answer them")},
        {"rarely answered, a company", with(1, 6, 0, 0), true, q("Answers you within an hour")},
        {"four dismissed", with(3, 4, 0, 0), false,
         q("Answers you within an hour · You usually reply within a few hours")},
        {"promises", with(0, 0, 3, 1), false, q("Answers you within an hour · Kept 3 of 4 promises to you")},
    };
    // One answered against six dismissed counts as rarely answering, three against four does not
    // and shows the usual reply time instead. A company's line leaves the "rarely" part out.
    // Promises are counted out of kept and dropped together, so 3 and 1 give "3 of 4".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(people::relationshipLine(c.relationship, c.company), c.line);
    }
    EXPECT_EQ(people::pageSubtitle(Person{q("Ann"), q("ann@acme.com"), std::nullopt}, std::nullopt), q("Acme"));
}

TEST(PersonPageWords, OthersAreTheFirstThreeBesideTheUser) {
    Meeting m = test::halfHourMeeting(q("Sync"), kNow, {q("Me@Home.example"), q("ann@x.com"), q("bo@x.com")});
    m.attendees[1].name = q("Ann Lee");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The user's address is in lower case here and in mixed case among the attendees, so leaving
    // the user out must ignore case.
    const TextList own{q("me@home.example")};
    EXPECT_EQ(people::othersLine(m, own, english), q("Ann and Bo"));
    for (const char* more : {"cy@x.com", "di@x.com", "ed@x.com"})
        m.attendees.push_back({q(""), q(more), std::nullopt, false});
    EXPECT_EQ(people::othersLine(m, own, english), q("Ann, Bo, and Cy"));
    // A meeting with nobody but the user gives no line at all rather than an empty one.
    EXPECT_FALSE(people::othersLine(test::halfHourMeeting(q("Alone"), kNow, {q("me@home.example")}), own, english));
}

// Join shows on the first meeting from under an hour before its start,
// and opens only a web link over https.
TEST_F(PersonPageTest, JoinOnTheFirstMeetingWithinTheHourAndOnlyForAnHttpsLink) {
    const struct {
        const char* what;
        double startsIn;
        const char* link;
        bool shown;
    } cases[] = {
        {"59 minutes ahead", 59 * kMinute, "https://meet.example/abc", true},
        {"60 minutes ahead", 60 * kMinute, "https://meet.example/abc", false},
        {"begun 10 minutes ago", -10 * kMinute, "https://meet.example/abc", true},
        {"a file", 5 * kMinute, "file:///etc/passwd", false},
        {"a native app", 5 * kMinute, "zoommtg://zoom.us/join?confno=1", false},
        {"plain http", 5 * kMinute, "http://meet.example/abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case, so links opened by the case before cannot count here.
        OpenedLinks opened;
        Meeting first = test::halfHourMeeting(q("First"), kNow + c.startsIn, {q("ann@example.com")});
        first.joinURL = Url(QString::fromUtf8(c.link));
        // The second meeting is within the hour too in most cases and has the same link. With the
        // first begun 10 minutes ago, it began 5 minutes ago, so it lacks the button because of
        // its place in the list and not its time.
        Meeting second = test::halfHourMeeting(q("Second"), kNow + c.startsIn + 5 * kMinute, {q("ann@example.com")});
        second.joinURL = first.joinURL;
        coreState(model).setMeetings({first, second});
        PersonPageModel page(model, *store);
        page.setPerson(kAnn);
        const QVariantMap meetings = sectionOf(page, "meetings");
        EXPECT_EQ(meetings.value(q("title")).toString(), q("Coming up"));
        EXPECT_EQ(rowValues(meetings, "join"), (QStringList{c.shown ? q("true") : q("false"), q("false")}));
        // Called even when no button shows, so join() has to check the time and the link itself
        // instead of relying on the view to hide the button.
        page.join();
        EXPECT_EQ(opened.links, c.shown ? QStringList{QString::fromUtf8(c.link)} : QStringList{});
    }
}

TEST_F(PersonPageTest, OneMeetingAheadWithNothingOpenShowsNoEmptyLine) {
    coreState(model).setMeetings(
        {test::halfHourMeeting(q("Intro"), kNow + 2 * kHour, {q("ann@example.com")})});
    PersonPageModel page(model, *store);
    page.setPerson(kAnn);
    // The meeting is the whole page: the "empty" block, which stands in when nothing is open, must
    // not follow it. A single meeting is also headed "Next meeting", where two are headed "Coming
    // up".
    EXPECT_EQ(kindsOf(page), QStringList{q("meetings")});
    EXPECT_EQ(sectionOf(page, "meetings").value(q("title")).toString(), q("Next meeting"));
}

// The exchanges are the entries written to Ann; "Lately" shows none of
// them again, whatever the case of their ids. A company's page has no
// exchanges and shows all its entries under "Lately".
TEST_F(PersonPageTest, LatelyLeavesOutTheLastExchanges) {
    // The history runs oldest first.
    listState(model).setActivity({sentTo(kAnn, 3, true), sentTo(kAnn, 2, true), sentTo(kAnn, 1, true)});
    PersonPageModel page(model, *store);
    page.setPerson(kAnn);
    EXPECT_EQ(rowValues(sectionOf(page, "exchanges"), "title").size(), 3);
    // All three entries went to the exchanges, so nothing is left over and the block is gone, not
    // shown without rows.
    EXPECT_FALSE(kindsOf(page).contains(q("lately")));

    Person company = kExample;
    std::vector<Activity> entries;
    // Counts down to put the oldest entry first, as the model keeps them. The page turns the order
    // round and begins with Thread 1, sent an hour ago.
    for (int n = 3; n >= 1; --n) {
        Activity a = sentTo(Person{q("Bo"), q("bo@example.com"), std::nullopt}, n, true);
        entries.push_back(a);
    }
    listState(model).setActivity(entries);
    page.setPerson(company);
    EXPECT_FALSE(kindsOf(page).contains(q("exchanges")));
    EXPECT_EQ(rowValues(sectionOf(page, "lately"), "title"), (QStringList{q("Thread 1"), q("Thread 2"), q("Thread 3")}));
}

// 500 stored meetings: the page asks the store's worker, never reads a
// meeting on the main thread, and shows the answer with the empty line.
TEST_F(PersonPageTest, MeetingsTogetherComeFromTheStoresWorker) {
    // Five records match Ann: 7, 107, 207, 307 and 407, with her address in other capitals. A
    // smaller number is a later meeting, so the three shown are 7, 107 and 207.
    for (int n = 0; n < 500; ++n)
        records->records.push_back(storedMeeting(n, n % 100 == 7 ? "Ann@Example.com" : "zed@elsewhere.example"));
    // Must be set before setPerson, which starts the question to the store. Otherwise the read
    // could finish before the waiting state is checked.
    records->held = true;
    PersonPageModel page(model, *store);
    page.setPerson(kAnn);
    EXPECT_TRUE(page.isAskingMeetingsTogether());
    EXPECT_EQ(kindsOf(page), QStringList{q("empty")});
    // The flag is cleared before the permit is given, so a read that has not started yet passes
    // straight through, and one already waiting is let go by the release.
    records->held = false;
    records->gate.release();
    ASSERT_TRUE(test::spinUntil([&] { return !page.isAskingMeetingsTogether(); }));
    EXPECT_EQ(kindsOf(page), (QStringList{q("together"), q("empty")}));
    EXPECT_EQ(rowValues(sectionOf(page, "together"), "id"), (QStringList{q("rec7"), q("rec107"), q("rec207")}));
    EXPECT_EQ(sectionOf(page, "empty").value(q("title")).toString(), q("Nothing open with Ann"));
    // Another person asks again; the index is read once.
    page.setPerson(Person{q("Zed"), q("zed@elsewhere.example"), std::nullopt});
    ASSERT_TRUE(test::spinUntil([&] { return !page.isAskingMeetingsTogether(); }));
    EXPECT_EQ(rowValues(sectionOf(page, "together"), "id").size(), 3);
    // Two people were asked about and the records were still read once, so the second answer came
    // from what the store had kept.
    EXPECT_EQ(records->reads, 1);
    EXPECT_EQ(records->readsOnMain, 0);
}

// The page asks for the person's meeting notes as it loads, once per
// person; never for a company.
TEST_F(PersonPageTest, LoadingAsksForThePersonsMeetingNotes) {
    test::FakeSecretStore secrets;
    secrets.install();
    test::FakeClock clock;
    HttpClient http{clock};
    dayState(model).granola = test::granolaNotesAt(q("http://127.0.0.1:9/mcp"), http, clock);
    // The agreement and the connection are in place before the page exists, because the notes are
    // asked for inside setPerson.
    coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
    dayState(model).setGranolaConnected(true);
    PersonPageModel page(model, *store);
    // The company comes first, while no notes have been asked for. After Ann, the map would hold
    // her entry and the check for emptiness would say nothing about the company.
    page.setPerson(kExample);
    EXPECT_TRUE(dayState(model).meetingNotes().empty());
    // Signed out, the service's answer is a failure at once: asked, and no
    // notes block.
    page.setPerson(kAnn);
    // The entry's key is "person:" followed by the address. That it exists shows the question was
    // asked, even though the answer was a failure.
    EXPECT_TRUE(dayState(model).meetingNotes().contains(q("person:ann@example.com")));
    EXPECT_FALSE(kindsOf(page).contains(q("notes")));
}

// Outside demo mode, with context search on: the prep controls stand first
// (on the first meeting when one is ahead, else as a block), the chat
// follows, the notes about the person show while read and once found, and
// the prep steps follow the Drive files.
TEST_F(PersonPageTest, PrepChatAndNotesTakeTheirPlaces) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.dataSharingAgreedAt = Timestamp{1};
        p.dataSharingVersion = 9;
        p.contextSearch = true;
    });
    PersonPageModel page(model, *store);
    page.setPerson(kAnn);
    EXPECT_EQ(kindsOf(page), (QStringList{q("prep"), q("chat"), q("prepSteps"), q("empty")}));
    ASSERT_TRUE(page.prep());
    EXPECT_TRUE(page.prepSteps());

    struct Case {
        MeetingNotes notes;
        bool shown;
    };
    const Case cases[] = {{MeetingNotes::reading(), true},
                          {MeetingNotes::found(q("We agreed to ship."), kNow), true},
                          {MeetingNotes::nothing(kNow), false},
                          {MeetingNotes::failed(kNow), false}};
    // The notes are changed in the model while the page stays on Ann, without another setPerson,
    // so the blocks must follow the model. When shown, the notes stand third, after the prep at 0
    // and the chat at 1.
    for (const Case& c : cases) {
        dayState(model).mutateMeetingNotes(
            [&](TextMap<MeetingNotes>& n) { n[q("person:ann@example.com")] = c.notes; });
        EXPECT_EQ(kindsOf(page).contains(q("notes")), c.shown);
        if (c.shown) {
            EXPECT_EQ(kindsOf(page).indexOf(q("notes")), 2);
            EXPECT_EQ(page.notes()->notes(), c.notes);
        }
    }

    // A meeting ahead takes the first place and carries the prep itself.
    coreState(model).setMeetings(
        {test::halfHourMeeting(q("Intro"), kNow + 2 * kHour, {q("ann@example.com")})});
    // The last case left the notes as failed, so no notes block is expected here. The prep block
    // is gone as well, since the first meeting's row now carries it, as the next check shows.
    EXPECT_EQ(kindsOf(page), (QStringList{q("meetings"), q("chat"), q("prepSteps")}));
    EXPECT_EQ(rowValues(sectionOf(page, "meetings"), "prep"), QStringList{q("true")});

    // Someone at the user's own company is offered no prep.
    sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@example.com"))});
    page.setPerson(Person{q("Bo"), q("bo@example.com"), std::nullopt});
    EXPECT_FALSE(page.prep());
    EXPECT_FALSE(kindsOf(page).contains(q("prepSteps")));
}

// Each meeting together opens that meeting's notes; an id the page does not
// show opens nothing.
TEST_F(PersonPageTest, AMeetingTogetherOpensItsNotes) {
    records->records = {storedMeeting(1, "ann@example.com")};
    PersonPageModel page(model, *store);
    page.setPerson(kAnn);
    ASSERT_TRUE(test::spinUntil([&] { return !page.isAskingMeetingsTogether(); }));
    EXPECT_EQ(rowValues(sectionOf(page, "together"), "help"), QStringList{q("Open the notes from Review 1")});
    // Its day with the time it began: two days back, the weekday in full
    // and the time of day.
    const QStringList when = rowValues(sectionOf(page, "together"), "when");
    ASSERT_EQ(when.size(), 1);
    // Meeting 1 began two days before Tuesday 15:00, so on Sunday at 15:00. The colon stands for
    // the time of day without fixing how the rest is written.
    EXPECT_TRUE(when.front().startsWith(q("Sunday ")) && when.front().contains(u':')) << when.front().toStdString();
    // The unknown id goes first, while nothing has been opened. After rec1, a value left in the
    // list state would hide whether rec9 was ignored.
    page.openMeeting(q("rec9"));
    EXPECT_FALSE(listState(model).meetingToOpen());
    page.openMeeting(q("rec1"));
    EXPECT_EQ(listState(model).meetingToOpen(), q("rec1"));
}

TEST_F(PersonPageTest, PuttingFirstAndBackAndTheHeaderOfACompany) {
    Loop reply = test::loop(q("gmail:ann"), Loop::Kind::reply);
    reply.counterpart = kAnn.name;
    reply.counterpartEmail = kAnn.email;
    reply.title = q("Budget");
    reply.receivedAt = kNow - kHour;
    coreState(model).setLoops({reply});
    PersonPageModel page(model, *store);
    page.setPerson(kAnn);
    EXPECT_TRUE(page.canWrite());
    EXPECT_EQ(page.writeText(), q("Write to Ann"));
    EXPECT_EQ(page.nameHelp(), q("ann@example.com"));
    EXPECT_EQ(page.moreItemText(), q("Put Ann first"));
    EXPECT_EQ(page.moreSymbol(), q("ellipsis"));
    // Putting Ann first stores her address in the preferences and toggling again takes it out. The
    // menu text and the symbol must follow on the same page without another setPerson.
    page.togglePriority();
    EXPECT_EQ(coreState(model).prefs().priorityPeople, TextList{q("ann@example.com")});
    EXPECT_EQ(page.moreItemText(), q("Back among everyone"));
    EXPECT_EQ(page.moreSymbol(), q("star.fill"));
    EXPECT_EQ(page.moreAccessible(), q("More. Put first"));
    page.togglePriority();
    EXPECT_TRUE(coreState(model).prefs().priorityPeople.empty());
    // An id that is not on the page gives a null menu, so a caller has to check before using it.
    EXPECT_EQ(page.contextMenu(q("gmail:none")), nullptr);
    EXPECT_NE(page.contextMenu(q("gmail:ann")), nullptr);
    EXPECT_EQ(rowValues(sectionOf(page, "items"), "help"), QStringList{q("Open “Budget” here")});
    page.openItem(q("gmail:ann"));
    EXPECT_EQ(listState(model).pageItemID(), q("gmail:ann"));

    page.setPerson(kExample);
    EXPECT_FALSE(page.canWrite());
    EXPECT_EQ(page.pictureSymbol(), q("building.2"));
    EXPECT_EQ(page.nameHelp(), q("example.com"));
    EXPECT_EQ(page.moreItemText(), q("Put everyone at Example first"));
    // Here the address is the name and the email field is unset. Writing depends on the field, so
    // it stays off, and a name that is an address is shortened in the middle.
    page.setPerson(Person{q("ann@example.com"), std::nullopt, std::nullopt});
    EXPECT_TRUE(page.nameCutInMiddle());
    EXPECT_FALSE(page.canWrite());
}

// The texts the page draws, in drawing order.
QStringList drawnTexts(QQuickItem* item) {
    QStringList out;
    // A hidden item ends the walk for its children too, so blocks the view keeps but hides do not
    // count as drawn.
    if (!item->isVisible()) return out;
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty()) out << text;
    }
    for (QQuickItem* child : item->childItems())
        out << drawnTexts(child);
    return out;
}

// The view keeps the blocks and rows it drew and gives them the next
// person's texts: it draws the shown person's rows and headings only, as
// blocks come and go and rows grow and shrink in number.
TEST_F(PersonPageTest, TheViewDrawsTheShownPersonsRowsOnly) {
    const Person bo{q("Bo Berg"), q("bo@example.com"), std::nullopt};
    std::vector<Loop> loops;
    const auto add = [&](const Person& who, const char* id, Loop::Kind kind) {
        Loop l = test::loop(q(id), kind);
        l.counterpart = who.name;
        l.counterpartEmail = who.email;
        l.title = q("Title of %1").arg(q(id));
        l.receivedAt = kNow - kHour;
        loops.push_back(l);
    };
    for (const char* id : {"gmail:ann1", "gmail:ann2", "gmail:ann3"})
        add(kAnn, id, Loop::Kind::reply);
    add(bo, "gmail:bo1", Loop::Kind::reply);
    add(bo, "gmail:bo2", Loop::Kind::followUp);
    coreState(model).setLoops(loops);
    PersonPageModel page(model, *store);
    test::PeopleViewWindow view(R"(import QtQuick
import Brenvix
Window {
    width: 640; height: 900; visible: true
    property alias page: body.page
    PersonPage { id: body; anchors.fill: parent }
})");
    // An ASSERT, because the next line uses the window pointer; the message shows the load error
    // of the view.
    ASSERT_TRUE(view.window.window) << view.window.error;
    view.window.window->setProperty("page", QVariant::fromValue(&page));
    // Ann needs one block with three rows, Bo two blocks with one row each, then Ann again. The
    // view therefore has to drop rows and add a block, and afterwards do the reverse.
    const struct {
        Person person;
        QStringList shown;
    } steps[] = {
        {kAnn, {q("You owe Ann · 3"), q("Title of gmail:ann1"), q("Title of gmail:ann2"), q("Title of gmail:ann3")}},
        {bo, {q("You owe Bo · 1"), q("Title of gmail:bo1"), q("Waiting on Bo · 1"), q("Title of gmail:bo2")}},
        {kAnn, {q("You owe Ann · 3"), q("Title of gmail:ann1"), q("Title of gmail:ann2"), q("Title of gmail:ann3")}},
    };
    // What any step could show of the blocks.
    QStringList blockTexts;
    // Texts from all steps are collected first, so a row left over from another person is caught,
    // while the header and other parts of the page are ignored.
    for (const auto& step : steps)
        blockTexts << step.shown;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.person.name.toStdString());
        page.setPerson(step.person);
        QStringList shown;
        // The texts are read right after setPerson, with no turn of the event loop between, so the
        // view has to be up to date by then.
        for (const QString& text : drawnTexts(view.window.window->contentItem()))
            if (blockTexts.contains(text)) shown << text;
        EXPECT_EQ(shown.join(u'|').toStdString(), step.shown.join(u'|').toStdString());
    }
}

TEST_F(PersonPageTest, TheKeyHintIsLeftOutOnlyInTheGlassLookWithOneList) {
    PersonPageModel page(model, *store);
    page.setPerson(kAnn);
    for (const bool glass : {false, true})
        for (const bool oneList : {false, true}) {
            SCOPED_TRACE(QStringLiteral("glass %1, one list %2").arg(glass).arg(oneList).toStdString());
            coreState(model).mutatePrefs([&](Preferences& p) {
                p.glassSea = glass;
                // These two stay off in all four rounds, so the outcome depends on glassSea and
                // oneList alone. The hint is missing in one round, where both are true.
                p.simpleWindow = false;
                p.classicLook = false;
                p.oneList = oneList;
            });
            EXPECT_EQ(page.showsKeyHint(), !(glass && oneList));
        }
}

// Drive shares 7 files with Ann: the page lists the first 3; Bob's page,
// opened while Ann's search runs, never shows them.
TEST(PersonPageDrive, TheFirstThreeSharedFilesAndNoneOfAnotherPersons) {
    test::FakeDrive drive;
    drive.share(q("ann@example.com"), q("a"), 7);
    auto store = meetings::MeetingStore::withoutFiles();
    PersonPageModel page(*drive.model, *store);
    page.setPerson(kAnn);
    // The block may not exist until Drive answers, and a missing block reads as no rows, so
    // waiting for the first row covers both.
    ASSERT_TRUE(test::spinUntil([&] { return !rowValues(sectionOf(page, "drive"), "id").isEmpty(); }));
    EXPECT_EQ(rowValues(sectionOf(page, "drive"), "id"), (QStringList{q("a1"), q("a2"), q("a3")}));
    EXPECT_EQ(rowValues(sectionOf(page, "drive"), "text").front(), q("a1 · PDF"));

    drive.share(q("bob@example.com"), q("b"), 0);
    PersonPageModel again(*drive.model, *store);
    again.setPerson(kAnn);
    again.setPerson(Person{q("Bob"), q("bob@example.com"), std::nullopt});
    EXPECT_TRUE(sectionOf(again, "drive").isEmpty());
    // A late answer would show by now.
    test::spinUntil([] { return false; }, 300);
    // One listing came from the first page and one from this page's short stay on Ann. The second
    // proves that her search did reach Drive, so there was an answer to keep off Bob's page.
    EXPECT_EQ(drive.listingsFor(q("ann@example.com")), 2);
    EXPECT_TRUE(sectionOf(again, "drive").isEmpty());
}

} // namespace
} // namespace brx::personPageTest
