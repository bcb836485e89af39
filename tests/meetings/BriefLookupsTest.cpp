// The meeting brief's look-ups against fake Gmail and Drive: who counts as
// an outside attendee, the three-hour cache, two accounts, failing
// listings, addresses that never reach a search, the encoding of the query,
// the shared files of several attendees, and the brief's lines.

#include "meetings/BriefLookups.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingReads.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"

#include "tests/support/Async.h"
#include "tests/support/FakeDrive.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUrl>
#include <optional>
#include <vector>

namespace brx::brief_lookups_test {
namespace {

using Reply = test::FakeHttpServer::Reply;
using Request = test::FakeHttpServer::Request;
using test::q;
using test::str;

// The path of a listing exactly. A single message lives at this path plus "/" and its id, so
// comparing for equality tells a search from the fetch of what it found.
const QString kMessages = QStringLiteral("/gmail/v1/users/me/messages");

// A meeting's attendee.
Meeting::Attendee guest(const char* email, const char* name = "") {
    // An empty name is allowed: the brief's line then shows the address as written here, capitals
    // included.
    return Meeting::Attendee{q(name), q(email), Meeting::Answer::accepted, false};
}

// The id must not look like a sample's: a meeting with the id "demo-1" is never searched for.
Meeting meetingWith(std::vector<Meeting::Attendee> attendees) {
    Meeting m;
    m.id = q("ev-1");
    m.title = q("Budget review");
    m.attendees = std::move(attendees);
    return m;
}

// The user "me@drive.example" (a company domain) with Drive; a second
// account "me@second.example" when asked. Each account's Gmail answers the
// last-mail search from `mail` (by account token and address), or fails.
struct World : test::FakeDrive {
    struct Found {
        QString id;
        QString subject;
        qint64 unixSeconds;
    };
    // (account token, address) → the message found; absent: none found.
    std::map<std::pair<QByteArray, QString>, Found> mail;
    // Holds whole Authorization header values, "Bearer " included, just as the keys of `mail` do.
    // It is checked before `mail`, so a failing account fails even where a message was set for it.
    QSet<QByteArray> failingAccounts;
    test::ScopedLocale locale;

    World() {
        // With demo mode on nothing is looked up, so every test here needs it off first.
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        // The handler reads `mail` and `failingAccounts` when a request comes in, so a test can
        // fill or change them after construction.
        server.on("GET", kMessages, [this](const Request& r) {
            const QByteArray token = r.header("Authorization");
            if (failingAccounts.contains(token))
                return Reply::json(400, R"({"error":{"code":400,"message":"refused"}})");
            const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            const QString address = q.mid(6, q.indexOf(u' ') - 6); // "{from:<a> to:<a>} …"
            const auto it = mail.find({token, address});
            // Finding nothing is a successful reply without a "messages" list, which the look-up
            // must tell apart from the 400 above.
            if (it == mail.end())
                return Reply::json(200, "{\"resultSizeEstimate\":0}");
            return Reply::json(200, R"({"messages":[{"id":")" + it->second.id.toUtf8() + R"(","threadId":"t"}]})");
        });
        setNow(Timestamp::fromUnixSeconds(1767787200)); // 2026-01-07 12:00 UTC
    }
    void addSecondAccount() {
        sourcesState(*model).mutateGoogleAccounts([&](std::vector<GoogleAccount>& all) {
            all.push_back(test::signedInGoogleAccount(*model, QStringLiteral("me@second.example")));
        });
    }
    // Sets up both halves of a look-up: the listing that names the id, and the message with its
    // subject and date. The message's route depends on the id alone, not on the account, so each
    // message needs its own id.
    void found(const QByteArray& token, const char* address, const char* id, const char* subject, qint64 unix) {
        mail[{token, q(address)}] = Found{q(id), q(subject), unix};
        test::FakeMail m;
        m.id = q(id);
        m.threadId = q("t");
        m.from = q(address);
        m.to = QStringLiteral("me@drive.example");
        m.subject = q(subject);
        m.unixSeconds = unix;
        server.on("GET", kMessages + u'/' + q(id),
                  Reply::json(200, QJsonDocument(test::FakeMailbox::resource(m)).toJson(QJsonDocument::Compact)));
    }
    // Moves the shared clock and the model's time together, so that neither lags behind the other.
    // The clock is only ever advanced: for an earlier or equal `t` it stays put and just the
    // model's time is set.
    void setNow(Timestamp t) {
        const double step = t - world.clock.now();
        if (step > 0)
            world.clock.advance(step);
        test::setNow(*model, t);
    }
    Timestamp now() const { return coreState(*model).exactNow; }
    void look(const Meeting& meeting) { test::finish(meetings::lastEmail(*model, meeting)); }
    // Counts listings over all accounts since the World was made; one look at one address adds one
    // per account.
    std::vector<Request> searches() const {
        std::vector<Request> found;
        for (const Request& r : server.requests())
            if (r.path == kMessages)
                found.push_back(r);
        return found;
    }
    // nullopt means the brief has no line at all, which differs from a line saying that there is
    // no email yet.
    std::optional<QString> line(const Meeting::Attendee& a) const { return meetings::lastEmailLine(*model, a); }
};

const QByteArray kFirst = "Bearer me-access";
const QByteArray kSecond = "Bearer access:me@second.example";

// Nine attendees go in. The first five drop out: the user in other capitals, an alias, a colleague
// at the company domain, a room and an empty address.
TEST(BriefLookups, OutsideAttendeesLeaveOutTheUserColleaguesAndRooms) {
    World w;
    sourcesState(*w.model).mutateGoogleAccounts([](std::vector<GoogleAccount>& all) {
        // The alias is at another domain than the user's, so only the alias list can exclude it,
        // not the rule for colleagues.
        all.front().aliases = {QStringLiteral("boss@alias.example")};
    });
    const Meeting m = meetingWith({guest("Me@Drive.example"), guest("boss@alias.example"), guest("kim@drive.example"),
                                   guest("room-4@resource.calendar.google.com"), guest(""), guest("ana@a.com"),
                                   guest("bo@gmail.com"), guest("cy@c.com"), guest("dee@d.com")});
    QStringList got;
    for (const Meeting::Attendee& a : meetings::outsideAttendees(*w.model, m))
        got << a.email;
    EXPECT_EQ(got, (QStringList{"ana@a.com", "bo@gmail.com", "cy@c.com"}));
}

// The address is pasted into Gmail's query text, where a brace would close the group and a space
// or colon would start another term. Such an address is refused whole rather than escaped.
TEST(BriefLookups, OnlyPlainAddressesReachTheSearch) {
    const std::pair<const char*, bool> cases[] = {
        {"ana@b.com", true},      {"ana+x@b.com", true},   {"a}b@x.com", false}, {"a b@x.com", false},
        {"a@b@x.com", false},     {"ana@localhost", false}, {"x\\\"@y.com", false}, {"a(b)@x.com", false},
        {"a@x.com OR", false},    {"a:b@x.com", false},     {"@x.com", false},     {"a@x.", false},
    };
    for (const auto& [address, plain] : cases)
        EXPECT_EQ(meetings::isPlainAddress(q(address)), plain) << address;

    World w;
    // The refused address comes first, to show that it doesn't stop the look-up of the one after
    // it.
    w.look(meetingWith({guest("a}b@x.com"), guest("ana+x@b.com")}));
    const std::vector<Request> searches = w.searches();
    ASSERT_EQ(searches.size(), 1u);
    // The plus sign has to travel as %2B, since a bare "+" in a query string can be read as a
    // space. The "@" may be encoded or not.
    EXPECT_TRUE(searches[0].rawQuery.contains("ana%2Bx%40b.com") || searches[0].rawQuery.contains("ana%2Bx@b.com"))
        << searches[0].rawQuery.toStdString();
    // Braces mean "either" in Gmail's search, so mail in both directions counts. Drafts and
    // messages with an .ics file are left out.
    EXPECT_EQ(str(searches[0].query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded)),
              "{from:ana+x@b.com to:ana+x@b.com} -in:drafts -filename:ics");
    EXPECT_EQ(searches[0].query.queryItemValue(QStringLiteral("maxResults")), u"1");
    // A refused address gets no entry, not even an empty one, and no Drive listing either.
    EXPECT_FALSE(dayState(*w.model).lastEmails().contains(q("a}b@x.com")));
    EXPECT_EQ(w.listingsFor(q("a}b@x.com")), 0);
}

// Three hours are 10800 seconds. At 10799 the earlier look is still used and the count stays at 1;
// at exactly 10800 it has expired and a second search goes out.
TEST(BriefLookups, ALookStaysFreshForThreeHours) {
    for (const double later : {10799.0, 10800.0}) {
        SCOPED_TRACE(later);
        World w;
        const Meeting m = meetingWith({guest("ana@a.com")});
        w.look(m);
        ASSERT_EQ(w.searches().size(), 1u);
        w.setNow(w.now() + later);
        w.look(m);
        EXPECT_EQ(w.searches().size(), later < 10800 ? 1u : 2u);
    }
}

// A message replaces the one from an earlier account only if it is strictly later, so on equal
// dates the first account's stays.
TEST(BriefLookups, TheLaterMessageOfTwoAccountsWins) {
    struct Case {
        const char* name;
        qint64 first;
        qint64 second;
        const char* subject;
    };
    const Case cases[] = {
        {"second is later", 1767600000, 1767700000, "Second"},
        {"first is later", 1767700000, 1767600000, "First"},
        {"equal dates", 1767700000, 1767700000, "First"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.addSecondAccount();
        w.found(kFirst, "ana@a.com", "m1", "First", c.first);
        w.found(kSecond, "ana@a.com", "m2", "Second", c.second);
        // The attendee is written with capitals, while the search and the key of the stored look
        // are lower-case.
        w.look(meetingWith({guest("Ana@A.com", "Ana Lima")}));
        const LastEmailLook look = dayState(*w.model).lastEmails().at(q("ana@a.com"));
        ASSERT_TRUE(look.found);
        EXPECT_EQ(str(look.found->subject), c.subject);
        // This is the time of the look, not the date of the mail found.
        EXPECT_EQ(look.at, w.now());
    }
}

TEST(BriefLookups, FailingListings) {
    // One account fails and the other finds nothing: "No email … yet".
    World w;
    w.addSecondAccount();
    // One working account is enough for an answer, so this look is stored as "nothing found".
    w.failingAccounts = {kFirst};
    const Meeting::Attendee ana = guest("Ana@A.com");
    w.look(meetingWith({ana}));
    EXPECT_EQ(str(w.line(ana).value_or(QString())), "No email with Ana@A.com yet");

    // Every listing fails: no line, no Drive search, and the next view asks
    // again.
    World all;
    all.addSecondAccount();
    all.failingAccounts = {kFirst, kSecond};
    all.look(meetingWith({ana}));
    EXPECT_EQ(all.line(ana), std::nullopt);
    EXPECT_EQ(all.listings(), 0);
    // The mark of a reading under way must be cleared after a failure too.
    EXPECT_TRUE(dayState(*all.model).lastEmailsReading.empty());
    all.look(meetingWith({ana}));
    // Two accounts times two looks. The clock hasn't moved, so a fully failed look is not kept for
    // the three hours.
    EXPECT_EQ(all.searches().size(), 4u);
}

// Either sign of a sample is enough by itself: first a demo id with demo mode off, then an
// ordinary id with demo mode on.
TEST(BriefLookups, SamplesAreNotLookedUp) {
    World w;
    Meeting demo = meetingWith({guest("ana@a.com")});
    demo.id = q("demo-1");
    w.look(demo);
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    w.look(meetingWith({guest("ana@a.com")}));
    EXPECT_TRUE(w.searches().empty());
    EXPECT_TRUE(dayState(*w.model).lastEmails().empty());
}

TEST(BriefLookups, AFileSharedWithTwoAttendeesIsShownOnce) {
    World w;
    w.share(q("ana@a.com"), q("f"), 2);
    w.share(q("bo@b.com"), q("f"), 3); // f1 and f2 again, and f3
    const Meeting m = meetingWith({guest("ana@a.com"), guest("bo@b.com")});
    // The same call that looks for the last mail also lists the shared files.
    w.look(m);
    EXPECT_EQ(test::FakeDrive::idsOf(meetings::sharedFiles(*w.model, m)), (QStringList{"f1", "f2", "f3"}));

    // A later search that finds nothing takes the person's files away.
    w.share(q("ana@a.com"), q("f"), 0);
    w.share(q("bo@b.com"), q("f"), 0);
    // Without this step the first look would still be fresh, and the now empty shares would go
    // unseen.
    w.setNow(w.now() + 10800);
    w.look(m);
    EXPECT_TRUE(dayState(*w.model).sharedForMeeting().empty());
}

TEST(BriefLookups, BriefLines) {
    // The local zone decides which day a mail falls on and so which form the date takes; the year
    // is shown only when it isn't the current one.
    test::ScopedTimeZone zone("America/New_York");
    World w;
    const QString sixty(60, u's');
    struct Case {
        const char* name;
        std::optional<LastEmail> found;
        const char* attendeeName;
        QString expected;
    };
    const Timestamp now = w.now(); // 2026-01-07 07:00 in New York
    const Case cases[] = {
        {"nothing", std::nullopt, "Ana Lima", q("No email with Ana yet")},
        {"today", LastEmail{q("Budget"), now - 3600}, "Ana Lima", q("Last email with Ana, today: \u201cBudget\u201d")},
        {"this year", LastEmail{q("Budget"), now - 86400}, "", q("Last email with Ana@A.com, Jan 6: \u201cBudget\u201d")},
        {"last year", LastEmail{q("Budget"), now - 30 * 86400}, "Ana Lima",
         q("Last email with Ana, Dec 8, 2025: \u201cBudget\u201d")},
        {"60 characters", LastEmail{sixty, now - 3600}, "Ana Lima",
         q("Last email with Ana, today: \u201c") + sixty + q("\u201d")},
        {"61 characters", LastEmail{q("Budget for the next quarter and the one after it, with note!!"), now - 3600},
         "Ana Lima", q("Last email with Ana, today: \u201cBudget for the next quarter and the one after it, with "
                       "note!\u2026\u201d")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The looks are put straight into the state, so these cases test the wording alone,
        // without any request. The key is lower-case whatever the attendee's spelling.
        dayState(*w.model).setLastEmails({{q("ana@a.com"), LastEmailLook{c.found, now}}});
        EXPECT_EQ(str(w.line(guest("Ana@A.com", c.attendeeName)).value_or(QString())), str(c.expected));
    }
    // An address that was never looked up has no line, unlike the "nothing" case, where a look was
    // made and came back empty.
    EXPECT_EQ(w.line(guest("bo@b.com", "Bo")), std::nullopt);
}

} // namespace
} // namespace brx::brief_lookups_test
