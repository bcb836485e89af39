// The open times a reply offers and the busy times they come from, over a
// fake calendar client that counts its reads.

#include "triage/OpenTimes.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "model/AgentRefs.h"
#include "model/AppModel.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"

#include "foundation/Iso8601.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::open_times_test {
namespace {

// Tuesday 2025-06-10, 10:00 in New York.
const Timestamp kNow = *parseISO8601Date(QStringLiteral("2025-06-10T14:00:00Z"));

// The start text doubles as the id, so events that start at different times have different ids.
CalendarEvent timed(const char* start, const char* end) {
    CalendarEvent event;
    event.id = QString::fromLatin1(start);
    event.start = CalendarEvent::Time{QString::fromLatin1(start), std::nullopt, std::nullopt};
    event.end = CalendarEvent::Time{QString::fromLatin1(end), std::nullopt, std::nullopt};
    return event;
}

// Per address: the events listed, or a failure; each read is counted.
struct Calendars {
    // An address without an entry reads as an empty calendar, which means free all the time.
    std::map<QString, std::vector<CalendarEvent>> events;
    std::set<QString> failing;
    // Addresses whose listing is reported as unfinished, though the events given for them are
    // still returned.
    std::set<QString> partial;
    std::map<QString, int> reads;
};

// A calendar client that answers from the fixture's tables. It holds only a reference, so the
// counts outlast any one client, and the tables must outlive the clients that use them.
class ListedCalendar : public CalendarClient {
  public:
    ListedCalendar(const GoogleAccount& account, Calendars& calendars) : CalendarClient(account), calendars_(calendars) {}
    Result<EventsPage> events(Timestamp, Timestamp, int pageSize, int pages) const override {
        // One page of 250 events is all that may be asked for. A calendar with more than that
        // shows up as an unfinished listing, not as further reads.
        EXPECT_EQ(pageSize, 250);
        EXPECT_EQ(pages, 1);
        const QString address = account().email.value_or(QString());
        // Counted before the failure is looked at, so a failed read counts as a read too.
        ++calendars_.reads[address];
        if (calendars_.failing.contains(address))
            co_return std::unexpected(RequestError(APIError::http(QStringLiteral("Google Calendar"), 500, {})));
        // The second value tells whether the listing is complete; it is false for the addresses in
        // partial.
        co_return EventsPage{calendars_.events[address], !calendars_.partial.contains(address)};
    }

  private:
    Calendars& calendars_;
};

// A model with everything in place for offering times: a fixed clock, agreed data sharing and two
// accounts. A test then changes only what it is about.
class OpenTimesTest : public ::testing::Test {
  protected:
    OpenTimesTest() : modelOwned(test::modelEnv()) {
        coreState(model).exactNow = kNow;
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        sourcesState(model).setGoogleAccounts(
            {test::googleAccount(QStringLiteral("a@x.com")), test::googleAccount(QStringLiteral("b@x.com"))});
        // The maker is not tied to a model, so models that a test builds itself also read these
        // calendars.
        setCalendarClientMaker([this](const GoogleAccount& account) {
            return std::make_shared<ListedCalendar>(account, calendars);
        });
    }
    // The maker holds a pointer to this fixture, so it must be taken back before the fixture is
    // gone.
    ~OpenTimesTest() override { setCalendarClientMaker({}); }

    // Runs the coroutine to its end and writes each slot as its UTC start and its minutes. In June
    // New York is four hours behind UTC, so "06-12 13:00+60" is an hour from 9:00 on Thursday.
    std::vector<std::string> offered(std::optional<Judgment> judgment, bool askedFor) {
        std::vector<std::string> out;
        for (const DateInterval& slot : test::finish(day::openTimes(model, judgment, askedFor)))
            out.push_back(QDateTime::fromSecsSinceEpoch(qint64(slot.start.unixSeconds()), QTimeZone::utc())
                              .toString("MM-dd HH:mm")
                              .toStdString() +
                          "+" + std::to_string(int(slot.duration / 60)));
        return out;
    }

    // Declared first so that the time zone is set before the model is built, and given back only
    // after the model is gone.
    test::ScopedTimeZone zone{"America/New_York"};
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Calendars calendars;
};

Judgment ofKind(const char* kind) {
    Judgment judgment;
    judgment.kind = QString::fromLatin1(kind);
    return judgment;
}

TEST_F(OpenTimesTest, OffersTheFreeTimesOfEveryCalendarOneADay) {
    // a@ is busy Tuesday afternoon, b@ all of Wednesday's window.
    calendars.events[QStringLiteral("a@x.com")] = {timed("2025-06-10T15:00:00Z", "2025-06-10T20:30:00Z")};
    // This is 8:00 to 17:00 in New York, which covers the whole window of 8:45 to 16:30.
    calendars.events[QStringLiteral("b@x.com")] = {timed("2025-06-11T12:00:00Z", "2025-06-11T21:00:00Z")};
    using V = std::vector<std::string>;
    // The earliest offer is 11:00, and a@ is busy from then to 16:30, so
    // Tuesday gives nothing, nor does Wednesday; then Thursday, Friday and
    // Monday at 9:00 (8:45 rounded up), an hour each.
    EXPECT_EQ(offered(ofKind("schedule"), false), (V{"06-12 13:00+60", "06-13 13:00+60", "06-16 13:00+60"}));
    // One read for each account is enough for all the days looked at.
    EXPECT_EQ(calendars.reads, (std::map<QString, int>{{"a@x.com", 1}, {"b@x.com", 1}}));
    // Within ten minutes the kept times serve; after, both are read again.
    EXPECT_EQ(offered(std::nullopt, true).size(), 3u);
    EXPECT_EQ(calendars.reads, (std::map<QString, int>{{"a@x.com", 1}, {"b@x.com", 1}}));
    // At exactly 600 seconds the kept times are already too old.
    coreState(model).exactNow = kNow + 600;
    offered(std::nullopt, true);
    EXPECT_EQ(calendars.reads, (std::map<QString, int>{{"a@x.com", 2}, {"b@x.com", 2}}));
}

// Each row lacks one condition. The last three are asked for and have the right kind, so only
// their setUp can be the reason for the empty result.
TEST_F(OpenTimesTest, OffersNothingUnlessAskedAllowedAndConnected) {
    struct Row {
        const char* name;
        std::optional<Judgment> judgment;
        bool askedFor;
        std::function<void(AppModel&)> setUp;
    };
    const auto none = [](AppModel&) {};
    const std::vector<Row> rows = {
        {"no judgement, not asked", std::nullopt, false, none},
        {"another kind, not asked", ofKind("question"), false, none},
        {"kind compared exactly", ofKind("Schedule"), false, none},
        {"times not offered", ofKind("schedule"), true,
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.offersOpenTimes = false; }); }},
        {"no data sharing", ofKind("schedule"), true,
         [](AppModel& m) {
             coreState(m).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
         }},
        {"no Google account", ofKind("schedule"), true,
         [](AppModel& m) { sourcesState(m).setGoogleAccounts({}); }},
    };
    for (const Row& row : rows) {
        OwnedModel freshOwned(test::modelEnv());
        AppModel& fresh = *freshOwned;
        coreState(fresh).exactNow = kNow;
        coreState(fresh).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        sourcesState(fresh).setGoogleAccounts({test::googleAccount(QStringLiteral("a@x.com"))});
        // Runs after the full set-up above, so that it takes away just the one thing the row
        // names.
        row.setUp(fresh);
        EXPECT_TRUE(test::finish(day::openTimes(fresh, row.judgment, row.askedFor)).empty()) << row.name;
    }
    // An empty result alone would not show this: the conditions must be checked before any
    // calendar is asked, not after.
    EXPECT_TRUE(calendars.reads.empty()) << "no calendar is read";
}

// One unreadable calendar spoils the whole answer, since a time can't be called free while that
// calendar is unknown. What the other account gave is still kept.
TEST_F(OpenTimesTest, AFailedReadGivesNoBusyTimesAndKeepsWhatWasRead) {
    calendars.failing = {QStringLiteral("b@x.com")};
    EXPECT_FALSE(test::finish(loadBusyTimes(model)));
    EXPECT_TRUE(dayState(model).busyTimes.contains(QStringLiteral("a@x.com")));
    EXPECT_FALSE(dayState(model).busyTimes.contains(QStringLiteral("b@x.com")));
    // a@ has no events and would leave every day open, so the empty list comes from the failure of
    // b@.
    EXPECT_TRUE(offered(ofKind("schedule"), false).empty());
}

TEST_F(OpenTimesTest, TimeAfterAnUnfinishedListingCountsAsBusy) {
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("a@x.com"))});
    calendars.partial = {QStringLiteral("a@x.com")};
    calendars.events[QStringLiteral("a@x.com")] = {timed("2025-06-11T13:00:00Z", "2025-06-11T14:00:00Z")};
    // Only Tuesday after 11:00 and Wednesday before 9:00 are known.
    using V = std::vector<std::string>;
    // This is 11:00 on Tuesday in New York. On Wednesday only 8:45 to 9:00 is known to be free,
    // too short for an hour, and the later days count as busy.
    EXPECT_EQ(offered(ofKind("schedule"), false), (V{"06-10 15:00+60"}));
}

// Times are minutes after midnight: 525 is 8:45 and 990 is 16:30. Days are numbered from 1 for
// Sunday to 7 for Saturday.
TEST(MeetingWindow, FromTheSettings) {
    struct Row {
        const char* name;
        std::optional<qint64> from;
        std::optional<qint64> until;
        std::optional<DayNumbers> days;
        day::MeetingWindow window;
    };
    const std::set<int> weekdays{2, 3, 4, 5, 6};
    // A start of 1000 lies after the default end of 990, so it is dropped and 525 is used, not an
    // empty window. An empty set of days likewise counts as no setting, for otherwise no day could
    // be offered.
    const std::vector<Row> rows = {
        {"the working day", std::nullopt, std::nullopt, std::nullopt, {525, 990, weekdays}},
        {"from 10:00 to the shutdown", 600, std::nullopt, std::nullopt, {600, 990, weekdays}},
        {"a start after the shutdown", 1000, std::nullopt, std::nullopt, {525, 990, weekdays}},
        {"no days set", 540, 1020, DayNumbers{}, {540, 1020, weekdays}},
        {"the days set", std::nullopt, std::nullopt, DayNumbers{1, 7}, {525, 990, {1, 7}}},
    };
    for (const Row& row : rows) {
        Preferences prefs;
        prefs.meetingFrom = row.from;
        prefs.meetingUntil = row.until;
        prefs.meetingDays = row.days;
        EXPECT_EQ(day::meetingWindow(prefs), row.window) << row.name;
    }
}

} // namespace
} // namespace brx::open_times_test
