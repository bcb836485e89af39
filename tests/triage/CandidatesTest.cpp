// Interview candidates: who in a meeting is the candidate, the card each one
// gets, when it comes up, the 4-hour scan and the daily close over a fake
// Gmail on 127.0.0.1 (the calendar read is given by the tests).

#include "triage/Candidates.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Interaction.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "tests/support/Async.h"
#include "tests/support/CopyOf.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::candidates_test {
namespace {

using Reply = test::FakeHttpServer::Reply;
using Attendee = Meeting::Attendee;

// Checks the road from a calendar meeting to a closed candidate card. candidateAttendee picks the
// one outsider of an interview, and raiseCandidateCard turns the meeting into a card that comes up
// on the third working day. checkCandidates reads ended meetings through a function the test
// supplies, raises their cards, and once a day closes cards whose next round is booked or whose
// candidate was written to. CandidateWorld fixes zone, clock and accounts, answers the sent-mail
// searches from a list and records them in order.
const QString kListing = QStringLiteral("/gmail/v1/users/me/messages");
const QString kMe = QStringLiteral("me@firm.example");
const QString kMeToo = QStringLiteral("me@other.example");

Attendee person(const char* name, const char* email) {
    Attendee a;
    a.name = QString::fromUtf8(name);
    a.email = QString::fromUtf8(email);
    return a;
}

// Built back from the end, because the end is what a card records and compares; the start is
// simply an hour earlier. With byMe false the meeting needs a colleague present to count as the
// user's interview.
Meeting meeting(const char* id, const char* title, std::vector<Attendee> attendees, Timestamp end,
                bool byMe = true) {
    Meeting m;
    m.id = QString::fromUtf8(id);
    m.title = QString::fromUtf8(title);
    m.start = end - 3600;
    m.end = end;
    m.attendees = std::move(attendees);
    m.organizedByMe = byMe;
    return m;
}

// A message in an account's sent mail to an address, at a time.
struct Sent {
    // Compared exactly as written, so addresses here have to be in lower case like those in the
    // searches.
    QString account;
    QString to;
    qint64 unixSeconds = 0;
};

// New York in US English, a Monday morning in June; two connected accounts
// (the first at the work domain firm.example), their searches answered from
// `sent` and recorded as account + " " + query.
struct CandidateWorld : test::ServedModel {
    // Has to stand before fridayEnd, which is worked out in local time: 16:00 in New York in June
    // is 20:00 UTC.
    test::ScopedTimeZone zone{"America/New_York"};
    test::ScopedLocale locale;
    // The interview: Friday June 12, 2026, 3 to 4 PM.
    const Timestamp fridayEnd = test::local(QDate(2026, 6, 12), 16, 0);
    std::vector<Sent> sent;
    // Searches in these accounts get status 400, but only after being recorded, so they still
    // appear in searches.
    QSet<QString> failingAccounts;
    // Each text ends in # and the number of results asked for, so a check also covers that the
    // search wants just one.
    std::vector<QString> searches;
    // The query as it was sent. Decoding gives the same + for a raw + and for %2B, so only this
    // form tells them apart.
    std::vector<QByteArray> rawQueries;

    CandidateWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        // Monday at 10:00, after the Friday interview and before its card is due.
        coreState(*model).exactNow = test::local(QDate(2026, 6, 15), 10, 0);
        sourcesState(*model).setGoogleAccounts(
            {test::signedInGoogleAccount(*model, kMe), test::signedInGoogleAccount(*model, kMeToo)});
        // An own address that belongs to neither connected account, needed for the row with the
        // free-mail address.
        connectedAddresses(*model) = {QStringLiteral("mo@gmail.com")};
        server.on("GET", kListing, [this](const test::FakeHttpServer::Request& r) {
            // Takes what follows the first colon of the Authorization header. The test accounts'
            // tokens carry their address there, which tells the server whose mail is being
            // searched.
            const QString who = QString::fromUtf8(r.header("Authorization")).section(u':', 1);
            const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            searches.push_back(who + u' ' + q + QStringLiteral(" #") + r.query.queryItemValue("maxResults"));
            rawQueries.push_back(r.rawQuery);
            if (failingAccounts.contains(who))
                return Reply::json(400, "{}");
            // Anchored at both ends and with no spaces allowed in the address, so a query of any
            // other form gets an empty result, not an error. The recorded searches are what reveal
            // such a query.
            static const QRegularExpression terms(QStringLiteral("^in:sent to:(\\S+) after:(\\d+)$"));
            const QRegularExpressionMatch m = terms.match(q);
            QJsonArray refs;
            for (const Sent& s : sent)
                if (m.hasMatch() && s.account == who && s.to == m.captured(1) &&
                    s.unixSeconds > m.captured(2).toLongLong())
                    refs.append(QJsonObject{{"id", "s" + QString::number(refs.size())}, {"threadId", "t"}});
            return Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact));
        });
    }
    // Returns copies, so a card taken here can be held against the model after later changes.
    std::vector<Loop> candidateCards() const {
        std::vector<Loop> out;
        for (const Loop& l : coreState(*model).loops())
            if (l.id.startsWith(QStringLiteral("candidate:")))
                out.push_back(l);
        return out;
    }
    void raise(const Meeting& m, const QString& account = kMe) { triage::raiseCandidateCard(*model, m, account); }
};

TEST(Candidates, TheCandidateIsTheOneOutsiderOfAnInterview) {
    CandidateWorld w;
    const Attendee me = person("Mo", "me@firm.example");
    const Attendee ana = person("Ana Souza", "ana@x.example");
    const Attendee lee = person("Lee", "lee@firm.example");
    const Timestamp end = w.fridayEnd;
    struct Row {
        const char* name;
        Meeting meeting;
        const char* candidate; // empty: none
    };
    Meeting tentative = meeting("m", "Interview", {me, ana}, end);
    tentative.isTentative = true;
    // A room or a no-reply address is not counted as an outsider, but a second person is, and then
    // nobody is the candidate. A recruiting tool's address is not the candidate either; it makes
    // up for missing interview words, yet does not turn a customer interview into a candidate's. A
    // meeting organised by someone else counts only with a colleague such as Lee in it.
    const std::vector<Row> rows{
        {"phone screen with two outsiders", meeting("m", "Phone screen", {me, ana, person("Bo", "bo@y.example")}, end),
         ""},
        {"phone screen with a room and a no-reply address",
         meeting("m", "Phone screen",
                 {me, person("Room 4", "firm.example_1@resource.calendar.google.com"), ana,
                  person("", "noreply@zoom.example")},
                 end),
         "ana@x.example"},
        {"customer interview, even with a recruiting tool",
         meeting("m", "Customer interview", {me, ana, person("", "schedule@greenhouse.io")}, end), ""},
        {"a podcast interview", meeting("m", "Podcast interview", {me, ana}, end), ""},
        {"a recruiting tool makes an interview of any title",
         meeting("m", "Chat with Ana", {me, ana, person("", "invites@ashbyhq.com")}, end), "ana@x.example"},
        {"no interview words and no tool", meeting("m", "Coffee with Ana", {me, ana}, end), ""},
        {"technical screen, case-blind", meeting("m", "TECHNICAL SCREEN – Ana", {me, ana}, end), "ana@x.example"},
        {"not organised by the user, no colleague present", meeting("m", "Final round", {ana, me}, end, false), ""},
        {"not organised by the user, a colleague present", meeting("m", "Final round", {ana, me, lee}, end, false),
         "ana@x.example"},
        {"an own address at a free-mail domain, in capitals",
         meeting("m", "Interview", {person("Mo", "Mo@Gmail.com"), ana}, end), "ana@x.example"},
        {"a tentative meeting", tentative, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<Attendee> found = triage::candidateAttendee(*w.model, row.meeting);
        // None is compared as an empty text, so a missing candidate and a wrong one both show up
        // as a differing address.
        EXPECT_EQ(found ? found->email : QString(), QString::fromUtf8(row.candidate));
    }
}

TEST(Candidates, AnInterviewRaisesOneCardPerCandidateAndMeeting) {
    CandidateWorld w;
    const Attendee me = person("Mo", "me@firm.example");
    // The address is in mixed case and the account is the second one, so the checks below show
    // that the address is lowered and that the card remembers which account the meeting came from.
    w.raise(meeting("m1", "Phone screen", {me, person("Ana Souza", "Ana@X.example")}, w.fridayEnd), kMeToo);
    std::vector<Loop> cards = w.candidateCards();
    ASSERT_EQ(cards.size(), 1u);
    // Refers into the copied vector, so it stays good while the model changes, but only until
    // cards is filled again further down.
    const Loop& card = cards.front();
    EXPECT_EQ(card.id, triage::candidateCardID(QStringLiteral("ana@x.example"), QStringLiteral("m1")));
    // Pins the exact id. Repeated reads of an interview are recognised by it, so forming it
    // another way would no longer match cards already raised.
    EXPECT_EQ(triage::candidateCardID(QStringLiteral("ana@x.example"), QStringLiteral("m1")),
              QStringLiteral("candidate:95fec6d70eccf964"));
    EXPECT_EQ(card.source, Loop::Source::gmail);
    EXPECT_EQ(card.kind, Loop::Kind::promise);
    EXPECT_EQ(card.status, Loop::Status::open);
    EXPECT_EQ(card.title, QStringLiteral("Let Ana know where things stand"));
    EXPECT_EQ(card.counterpart, QStringLiteral("Ana Souza"));
    EXPECT_EQ(card.counterpartEmail, QStringLiteral("ana@x.example"));
    EXPECT_EQ(card.why, QStringLiteral("Interviewed Fri, Jun 12 · no email since"));
    EXPECT_EQ(card.rank, 1.5);
    // The card counts as received when it is raised on Monday, not when the interview ended on
    // Friday.
    EXPECT_EQ(card.receivedAt, coreState(*w.model).exactNow);
    // The working days after Friday are Monday, Tuesday and Wednesday, hence the 17th, at the
    // morning time of 8:45.
    EXPECT_EQ(card.snoozedUntil, test::local(QDate(2026, 6, 17), 8, 45));
    ASSERT_TRUE(card.promise);
    EXPECT_EQ(card.promise->meeting, QStringLiteral("Phone screen"));
    EXPECT_EQ(card.promise->meetingEnd, w.fridayEnd);
    EXPECT_EQ(card.promise->account, kMeToo);
    EXPECT_FALSE(card.promise->forMe);

    // Read again, and again once the user closed the card: no second card.
    w.raise(meeting("m1", "Phone screen", {me, person("Ana Souza", "ana@x.example")}, w.fridayEnd));
    EXPECT_EQ(w.candidateCards().size(), 1u);
    // The raise that follows must neither reopen this card nor add another beside it.
    closeLoop(*w.model, card.id, QStringLiteral("Done"), false, false);
    w.raise(meeting("m1", "Phone screen", {me, person("Ana Souza", "ana@x.example")}, w.fridayEnd));
    ASSERT_EQ(w.candidateCards().size(), 1u);
    EXPECT_EQ(w.candidateCards().front().status, Loop::Status::done);

    // A sample meeting raises nothing; a nameless candidate goes by the
    // address; one whose next round is booked gets no card.
    w.raise(meeting("demo-2", "Interview", {me, person("Bo", "bo@y.example")}, w.fridayEnd));
    w.raise(meeting("m3", "Interview", {me, person("", "Zoe@Z.example")}, w.fridayEnd));
    // Ends two days from now, so the round is still ahead. Its attendee is cy@ and the interview's
    // is CY@: the match ignores case.
    Meeting nextRound = meeting("m9", "Final round", {me, person("Cy", "cy@c.example")},
                                coreState(*w.model).exactNow + 2 * 86400);
    dayState(*w.model).setWeekMeetings({nextRound});
    w.raise(meeting("m4", "Interview", {me, person("Cy", "CY@c.example")}, w.fridayEnd));
    cards = w.candidateCards();
    // Ana's closed card and Zoe's; the sample meeting and Cy added none.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].counterpart, QStringLiteral("zoe@z.example"));
    EXPECT_EQ(cards[1].title, QStringLiteral("Let them know where things stand"));
    // Cy's interview is recorded as processed all the same, under the id its card would have had.
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(
        triage::candidateCardID(QStringLiteral("cy@c.example"), QStringLiteral("m4"))));
}

TEST(Candidates, ALaterInterviewMovesTheOpenCardAndAnEarlierOneDoesNot) {
    CandidateWorld w;
    const Attendee me = person("Mo", "me@firm.example");
    const Attendee ana = person("Ana", "ana@x.example");
    w.raise(meeting("m1", "Phone screen", {me, ana}, w.fridayEnd));
    const QString id = w.candidateCards().front().id;
    // Gives the move something to clear: setAsideForThem has to be gone afterwards.
    changeLoop(*w.model, id, [&](Loop& l) { l.setAsideForThem = w.fridayEnd; });

    // An hour before the model's now, so this interview is over, and it ended later than Friday's.
    const Timestamp mondayEnd = test::local(QDate(2026, 6, 15), 9, 0);
    w.raise(meeting("m2", "Final round", {me, ana}, mondayEnd), kMeToo);
    ASSERT_EQ(w.candidateCards().size(), 1u);
    const Loop moved = w.candidateCards().front();
    // A moved card keeps the id made from m1, though it now shows m2. The id therefore cannot be
    // worked out from the meeting the card names.
    EXPECT_EQ(moved.id, id);
    EXPECT_EQ(moved.why, QStringLiteral("Interviewed Mon, Jun 15 · no email since"));
    EXPECT_EQ(moved.promise->meeting, QStringLiteral("Final round"));
    EXPECT_EQ(moved.promise->meetingEnd, mondayEnd);
    EXPECT_EQ(moved.promise->account, kMeToo);
    // Counted anew from Monday: Tuesday, Wednesday, then Thursday the 18th.
    EXPECT_EQ(moved.snoozedUntil, test::local(QDate(2026, 6, 18), 8, 45));
    EXPECT_FALSE(moved.setAsideForThem);

    // An interview ending earlier, or at the same time, changes nothing.
    w.raise(meeting("m0", "Tech screen", {me, ana}, w.fridayEnd - 86400));
    w.raise(meeting("m3", "Hiring manager", {me, ana}, mondayEnd));
    ASSERT_EQ(w.candidateCards().size(), 1u);
    // Compares the whole card. These last raises came with the first account, so even a changed
    // promise account would show.
    EXPECT_EQ(w.candidateCards().front(), moved);
}

TEST(Candidates, TheCardComesUpOnTheThirdWorkingDayAtTheMorningTime) {
    struct Row {
        const char* name;
        const char* zone;
        // The zone decides which moment the morning time is, the locale which days are the
        // weekend; the rows vary them separately.
        QLocale locale;
        QDate interview;
        qint64 hour, minute;
        Timestamp expected; // UTC, so that clock changes show
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale israel(QLocale::Hebrew, QLocale::Israel);
    // In the Israeli locale, Tuesday June 9 counts Wednesday and Thursday, skips Friday and
    // Saturday and lands on Sunday the 14th; 8:45 at UTC+3 is 5:45 UTC. The row with the skipped
    // time pairs the Israeli zone with the US locale, because with a Friday weekend the count
    // would not land on the day of the jump.
    const std::vector<Row> rows{
        {"Friday to Wednesday", "America/New_York", us, QDate(2026, 6, 12), 8, 45, test::utc(2026, 6, 17, 12, 45)},
        {"Tuesday to Friday", "America/New_York", us, QDate(2026, 6, 9), 8, 45, test::utc(2026, 6, 12, 12, 45)},
        {"a Friday and Saturday weekend: Friday to Tuesday", "Asia/Jerusalem", israel, QDate(2026, 6, 12), 8, 45,
         test::utc(2026, 6, 16, 5, 45)},
        {"a Friday and Saturday weekend: Tuesday to Sunday", "Asia/Jerusalem", israel, QDate(2026, 6, 9), 8, 45,
         test::utc(2026, 6, 14, 5, 45)},
        // The clocks go from 2:00 to 3:00 on Friday March 27.
        {"a skipped morning time moves to the jump", "Asia/Jerusalem", us, QDate(2026, 3, 24), 2, 30,
         test::utc(2026, 3, 27, 0, 0)},
        // The clocks go from 2:00 back to 1:00 on Sunday October 25.
        {"a repeated morning time is the first", "Asia/Jerusalem", israel, QDate(2026, 10, 20), 1, 30,
         test::utc(2026, 10, 24, 22, 30)},
        {"a morning time out of range is the start of the day", "America/New_York", us, QDate(2026, 6, 12), 25, 0,
         test::utc(2026, 6, 17, 4, 0)},
    };
    test::ServedModel w;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Zone and locale are put back at the end of each turn, so one row's settings do not reach
        // the next, although the rows share a model.
        test::ScopedTimeZone zone(row.zone);
        test::ScopedLocale locale(row.locale);
        coreState(*w.model).mutatePrefs([&](Preferences& p) {
            p.morningHour = row.hour;
            p.morningMinute = row.minute;
        });
        // The interview ends at 16:00 in the row's zone. The skipped 2:30 becomes the jump itself,
        // 2:00 at UTC+2, which is 0:00 UTC. The repeated 1:30 is taken at UTC+3, which is 22:30
        // UTC the evening before; the second one would be an hour later.
        EXPECT_EQ(triage::candidateCheckDate(*w.model, test::local(row.interview, 16, 0)), row.expected);
    }
}

// The calendar reads of a check: the account, and the stretch asked for.
struct Reads {
    // Filled before the outcome of a read is known, so failed reads are in it too.
    std::vector<std::tuple<QString, Timestamp, Timestamp>> asked;
    std::map<QString, std::vector<Meeting>> meetings; // accounts not here fail
    // The function refers back to this object and may only be called while the object lives. A
    // temporary is enough when the check finishes within the same statement.
    triage::EndedMeetingsRead reader() {
        return [this](const GoogleAccount& a, Timestamp after, Timestamp until)
                   -> QCoro::Task<std::optional<std::vector<Meeting>>> {
            asked.emplace_back(a.email.value_or(QString()), after, until);
            const auto it = meetings.find(a.email.value_or(QString()));
            if (it == meetings.end())
                co_return std::nullopt;
            // Hands out a copy, which leaves the list in place for the next read.
            co_return test::copyOf(it->second);
        };
    }
};

TEST(Candidates, TheScanRunsEveryFourHoursAndTheCloseOncePerDay) {
    CandidateWorld w;
    Reads reads;
    const Attendee ana = person("Ana", "ana@x.example");
    // Only the second account has an entry, so a read of the first gives nullopt, which means it
    // failed.
    reads.meetings[kMeToo] = {meeting("m1", "Interview", {person("Mo", "me@firm.example"), ana}, w.fridayEnd)};
    auto check = [&] { test::finish(triage::checkCandidates(*w.model, reads.reader())); };
    // Worked out from the model's clock at each call, so it names the day the test has reached.
    auto dayMarker = [&] {
        return QStringLiteral("candidatecheck:") +
               QString::number(Calendar::current().dayNumber(coreState(*w.model).exactNow));
    };

    // Demo mode, or no account: nothing read, searched or marked.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    check();
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // Kept to be put back, since the rest of the test needs both accounts.
    const std::vector<GoogleAccount> accounts = sourcesState(*w.model).googleAccounts();
    sourcesState(*w.model).setGoogleAccounts({});
    check();
    EXPECT_TRUE(reads.asked.empty());
    EXPECT_TRUE(w.searches.empty());
    // The day has to stay unmarked, or the first real check below would skip its daily searches.
    EXPECT_FALSE(sourcesState(*w.model).processedIDs.contains(dayMarker()));
    sourcesState(*w.model).setGoogleAccounts(accounts);

    // The first account's read fails and the second is still read; the new
    // card is searched for once in each account.
    const Timestamp now = coreState(*w.model).exactNow;
    check();
    using Read = std::tuple<QString, Timestamp, Timestamp>;
    // The stretch goes back four days, so on Monday it takes in Friday's interview. Both accounts
    // are asked for the same stretch.
    EXPECT_EQ(reads.asked, (std::vector<Read>{{kMe, now - 4 * 86400, now}, {kMeToo, now - 4 * 86400, now}}));
    ASSERT_EQ(w.candidateCards().size(), 1u);
    EXPECT_EQ(w.candidateCards().front().promise->account, kMeToo);
    const QString after = QString::number(qint64(w.fridayEnd.unixSeconds()));
    // The card is searched for on the day it is raised, although it is snoozed until Wednesday,
    // and also in the account whose calendar read failed.
    const std::vector<QString> daily{kMe + " in:sent to:ana@x.example after:" + after + " #1",
                                     kMeToo + " in:sent to:ana@x.example after:" + after + " #1"};
    EXPECT_EQ(w.searches, daily);
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(dayMarker()));

    // Not four hours later: no read; four hours later: read, but the same day
    // searches nothing again; the next day does.
    test::setNow(*w.model, now + 4 * 3600 - 1);
    check();
    // Still two: the first account's failed read is not tried again early either.
    EXPECT_EQ(reads.asked.size(), 2u);
    test::setNow(*w.model, now + 4 * 3600);
    check();
    // Exactly four hours is enough. At 14:00 on the same day two more reads are made, but the
    // day's searches are already done.
    EXPECT_EQ(reads.asked.size(), 4u);
    EXPECT_EQ(w.searches.size(), 2u);
    test::setNow(*w.model, now + 86400);
    check();
    // Tuesday at 10:00 has a new day marker, so both accounts are searched again, which makes
    // four. The interview is read again too, but its card is already there.
    EXPECT_EQ(w.searches.size(), 4u);
    EXPECT_EQ(w.candidateCards().size(), 1u);
}

TEST(Candidates, TheDailyCloseNeedsABookedRoundOrMailSinceTheInterview) {
    CandidateWorld w;
    const Timestamp end = w.fridayEnd;
    const qint64 endSeconds = qint64(end.unixSeconds());
    // Adds the card directly instead of raising it, so that it can lack an address or the
    // interview's end.
    auto card = [&](const char* id, const char* name, std::optional<QString> email, bool withPromise = true) {
        Loop l;
        l.id = QStringLiteral("candidate:") + QString::fromUtf8(id);
        l.kind = Loop::Kind::promise;
        l.counterpart = QString::fromUtf8(name);
        l.counterpartEmail = std::move(email);
        if (withPromise) {
            PromiseRef p;
            // The time in the search comes from here; a card without it has no moment to search
            // from.
            p.meetingEnd = end;
            l.promise = p;
        }
        addLoop(*w.model, l);
    };
    // Ana has a next round, Bo and Dee get mail after the interview, Cy only before it. The other
    // three cannot be searched for: Eve's address has spaces that would turn into further search
    // terms, Fay's card has no interview end and Gus's no address.
    card("ana", "Ana Souza", QStringLiteral("ana@x.example"));
    card("bo", "Bo", QStringLiteral("Bo@Y.example"));
    card("cy", "Cy", QStringLiteral("cy@c.example"));
    card("dee", "Dee", QStringLiteral("dee+jobs@d.example"));
    card("eve", "Eve", QStringLiteral("eve@e.example OR in:inbox"));
    card("fay", "Fay", QStringLiteral("fay@f.example"), false);
    card("gus", "Gus", std::nullopt);
    // Ends two hours from now, so it is still ahead. The address differs from the card's only in
    // case.
    dayState(*w.model).setWeekMeetings({meeting("next", "Final round", {person("Ana", "ANA@x.example")},
                                                coreState(*w.model).exactNow + 7200)});
    // A failed search in the first account must not stop the second, where all the mail below was
    // sent.
    w.failingAccounts = {kMe};
    // Dee's mail is one second after the interview, the smallest gap that counts, as the server
    // wants a strictly later time. Fay has mail that would close the card if it were searched for.
    w.sent = {{kMeToo, "bo@y.example", endSeconds + 60},
              {kMeToo, "cy@c.example", endSeconds - 60},
              {kMeToo, "dee+jobs@d.example", endSeconds + 1},
              {kMeToo, "fay@f.example", endSeconds + 60},
              {kMeToo, "gus@g.example", endSeconds + 60}};

    // This Reads knows no account, so the calendar reads fail; the daily close has to run all the
    // same.
    test::finish(triage::checkCandidates(*w.model, Reads{}.reader()));

    const QString after = QStringLiteral(" after:") + QString::number(endSeconds) + QStringLiteral(" #1");
    // Three cards by two accounts, one card after the other. Ana needs no search, as the booked
    // round settles it, and Bo's address goes out in lower case.
    EXPECT_EQ(w.searches, (std::vector<QString>{
                              kMe + " in:sent to:bo@y.example" + after,
                              kMeToo + " in:sent to:bo@y.example" + after,
                              kMe + " in:sent to:cy@c.example" + after,
                              kMeToo + " in:sent to:cy@c.example" + after,
                              kMe + " in:sent to:dee+jobs@d.example" + after,
                              kMeToo + " in:sent to:dee+jobs@d.example" + after,
                          }));
    // The "+" reaches Gmail encoded, never as a raw "+" that reads as a space.
    ASSERT_EQ(w.rawQueries.size(), 6u);
    // Index 4 is the first search for Dee, after two each for Bo and Cy.
    EXPECT_TRUE(w.rawQueries[4].contains("dee%2Bjobs")) << w.rawQueries[4].toStdString();
    EXPECT_FALSE(w.rawQueries[4].contains("dee+jobs"));

    struct Outcome {
        const char* id;
        Loop::Status status;
        std::optional<QString> resolution;
    };
    // Resolutions use the first name, so Ana Souza gives Ana's. A search that finds nothing, or
    // that cannot be made, leaves the card open with no resolution.
    const std::vector<Outcome> expected{
        {"ana", Loop::Status::done, QStringLiteral("Ana's next round is booked")},
        {"bo", Loop::Status::done, QStringLiteral("You wrote to Bo")},
        {"cy", Loop::Status::open, std::nullopt},
        {"dee", Loop::Status::done, QStringLiteral("You wrote to Dee")},
        {"eve", Loop::Status::open, std::nullopt},
        {"fay", Loop::Status::open, std::nullopt},
        {"gus", Loop::Status::open, std::nullopt},
    };
    for (const Outcome& o : expected) {
        SCOPED_TRACE(o.id);
        const Loop* found = findLoop(*w.model, QStringLiteral("candidate:") + QString::fromUtf8(o.id));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->status, o.status);
        EXPECT_EQ(found->resolution, o.resolution);
    }
    // The daily close ends cards without a toast, even though three were closed here.
    EXPECT_FALSE(coreState(*w.model).toast());
}

} // namespace
} // namespace brx::candidates_test
