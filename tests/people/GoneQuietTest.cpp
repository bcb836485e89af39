// People gone quiet: the usual gap and span words, and the daily pass over
// a fake Gmail on 127.0.0.1 (who is looked at, the exact searches and reads,
// the silence window, the card, failures, the day marker and the deadline).

#include "people/GoneQuiet.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/Interaction.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "tests/support/Async.h"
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
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::gone_quiet_test {
namespace {

using Reply = test::FakeHttpServer::Reply;
// A double, so tests can ask for parts of a day; it is a fixed 24 hours, not a calendar day, which
// matters across a clock change.
constexpr double kDay = Timestamp::kDaySeconds;

// The search path; a single message is read from this path plus a slash and its id.
const QString kListing = QStringLiteral("/gmail/v1/users/me/messages");
const QString kMe = QStringLiteral("me@firm.example");
const QString kMeToo = QStringLiteral("me@other.example");
const QString kAna = QStringLiteral("ana@x.example");

// A message in an account's mailbox, exchanged with `with`.
struct Mail {
    // Fields outside this list keep their defaults. A test that needs another status, body or
    // header sets it on the object before passing it to add, which takes a copy.
    Mail(QString account, QString with, QString id, Timestamp date,
         std::optional<QString> subject = QStringLiteral("Plans"))
        : account(std::move(account)), with(std::move(with)), id(std::move(id)), date(date),
          subject(std::move(subject)) {}
    QString account;
    QString with;
    QString id;
    Timestamp date;
    // Without a value the message has no Subject header at all; an empty string still sends the
    // header, with nothing in it. The title test depends on the difference.
    std::optional<QString> subject;
    // Unset means no Message-ID header, and the Gmail id then takes its place in the card's id.
    std::optional<QString> messageId;
    QString references;
    // Answered with this status and body instead of the resource.
    int status = 200;
    // When not empty it is sent as it is even with status 200, which is how a reply that cannot be
    // parsed is served.
    QByteArray body;
};

// New York in US English, Monday June 15, 2026, 10 AM; two connected
// accounts. Searches are answered from `mails` (per account, by the address
// in the braces) and recorded as account + " " + address.
struct QuietWorld : test::ServedModel {
    // Members are built before the constructor body runs, so the local time set there is already
    // read as New York time.
    test::ScopedTimeZone zone{"America/New_York"};
    test::ScopedLocale locale;
    std::vector<Mail> mails;
    // Accounts whose searches are answered with 400; the search is still recorded first.
    QSet<QString> failingAccounts;
    std::vector<QString> searches;
    // Kept undecoded, because the decoded text would hide how the plus sign and the braces were
    // escaped.
    std::vector<QByteArray> rawQueries;
    std::vector<QString> reads; // message id + "?" + the raw query
    std::vector<bool> markerHeld; // at each search and read
    // Runs inside each message read before the reply is made, so a test can change the world in
    // the middle of a pass.
    std::function<void()> duringRead;

    QuietWorld() {
        // The pass does nothing in demo mode, so every test starts with it off.
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        coreState(*model).exactNow = test::local(QDate(2026, 6, 15), 10, 0);
        sourcesState(*model).setGoogleAccounts(
            {test::signedInGoogleAccount(*model, kMe), test::signedInGoogleAccount(*model, kMeToo)});
        server.on("GET", kListing, [this](const test::FakeHttpServer::Request& r) {
            // Noted on arrival, before a reply is chosen, so failed requests are covered too.
            markerHeld.push_back(sourcesState(*model).processedIDs.contains(marker()));
            // Everything after the first colon of the header is the account's address, which tells
            // whose mailbox is being searched.
            const QString who = QString::fromUtf8(r.header("Authorization")).section(u':', 1);
            const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            rawQueries.push_back(r.rawQuery);
            // The whole search must have this form. One that does not is recorded in full and
            // finds nothing, so a changed query shows up as a readable difference in the searches.
            static const QRegularExpression terms(
                QStringLiteral("^\\{from:(\\S+) to:(\\S+)\\} -in:drafts -filename:ics newer_than:365d$"));
            const QRegularExpressionMatch m = terms.match(q);
            searches.push_back(who + u' ' + (m.hasMatch() ? m.captured(1) : q));
            if (failingAccounts.contains(who))
                return Reply::json(400, "{}");
            QJsonArray refs;
            // Messages are listed in the order they were added, not by date, and the list ends at
            // the maxResults asked for. A request without maxResults reads as 0 and gets none.
            for (const Mail& mail : mails)
                if (m.hasMatch() && mail.account == who && mail.with == m.captured(1) &&
                    refs.size() < r.query.queryItemValue("maxResults").toInt())
                    refs.append(QJsonObject{{"id", mail.id}, {"threadId", "t-" + mail.id}});
            return Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact));
        });
    }
    // Worked out anew at each call from exactNow, so moving the time to the next day gives a
    // different marker.
    QString marker() const {
        return QStringLiteral("quietcheck:") +
               QString::number(Calendar::current().dayNumber(coreState(*model).exactNow));
    }
    void priority(TextList people) {
        coreState(*model).mutatePrefs([&](Preferences& p) { p.priorityPeople = std::move(people); });
    }
    // A named person the system knows, for the priority entry of the address.
    void knowName(const QString& address, const QString& name) {
        Interaction i;
        i.loopID = QStringLiteral("gmail:old");
        i.person = address;
        i.name = name;
        // The list handed over holds just this interaction, so a test can have one known name at a
        // time.
        listState(*model).setInteractions({i});
    }
    void add(Mail mail) {
        const QString id = mail.id;
        mails.push_back(mail);
        // The handler holds its own copy of the message, so changing the Mail after add has no
        // effect on what is served.
        server.on("GET", kListing + u'/' + id, [this, mail](const test::FakeHttpServer::Request& r) {
            markerHeld.push_back(sourcesState(*model).processedIDs.contains(marker()));
            reads.push_back(mail.id + u'?' + QString::fromLatin1(r.rawQuery));
            if (duringRead)
                duringRead();
            // This comes before the resource is built: a status other than 200 or any body of its
            // own replaces the message entirely.
            if (mail.status != 200 || !mail.body.isEmpty())
                return Reply::json(mail.status, mail.body);
            // The person stands in To and there is no From header, in line with the reads, which
            // do not ask for From.
            QJsonArray headers{QJsonObject{{"name", "To"}, {"value", mail.with}}};
            if (mail.subject)
                headers.append(QJsonObject{{"name", "Subject"}, {"value", *mail.subject}});
            if (mail.messageId)
                headers.append(QJsonObject{{"name", "Message-ID"}, {"value", *mail.messageId}});
            if (!mail.references.isEmpty())
                headers.append(QJsonObject{{"name", "References"}, {"value", mail.references}});
            // Gmail gives internalDate as a string of milliseconds. The cast drops parts of a
            // second before multiplying, so dates here are exact to the second.
            const QJsonObject resource{
                {"id", mail.id},
                {"threadId", "t-" + mail.id},
                {"internalDate", QString::number(qint64(mail.date.unixSeconds()) * 1000)},
                {"payload", QJsonObject{{"mimeType", "text/plain"}, {"headers", headers}}}};
            return Reply::json(200, QJsonDocument(resource).toJson(QJsonDocument::Compact));
        });
    }
    // Mail with `with` in the first account, `daysAgo` before now each.
    void mailOn(const QString& with, const std::vector<double>& daysAgo, const QString& account = kMe) {
        // The id takes the number of messages so far, so calls for several people or accounts give
        // m0, m1, m2 and on without a clash.
        for (double d : daysAgo)
            add(Mail(account, with, QStringLiteral("m%1").arg(mails.size()),
                     coreState(*model).exactNow - d * kDay));
    }
    void check() { test::finish(triage::checkGoneQuiet(*model)); }
    // Picked by the id prefix, so other cards a test puts on the list are left out. Closed cards
    // are included, which is what lets a test show that no second one was raised.
    std::vector<Loop> quietCards() const {
        std::vector<Loop> out;
        for (const Loop& l : coreState(*model).loops())
            if (l.id.startsWith(QStringLiteral("quiet:")))
                out.push_back(l);
        return out;
    }
};

TEST(GoneQuiet, UsualGapIsTheUpperMiddleGapBetweenDistinctMailDays) {
    test::ScopedTimeZone zone{"America/New_York"};
    const Calendar calendar = Calendar::current();
    const Timestamp june1 = test::local(QDate(2026, 6, 1), 9, 0);
    // Offsets count from 9 AM on June 1, so 0.55 is 10:12 PM that evening and 1 is 9 AM the next
    // morning: under 11 hours apart, yet two mail days.
    auto days = [&](std::vector<double> offsets) {
        std::vector<Timestamp> out;
        for (double d : offsets)
            out.push_back(june1 + d * kDay);
        return out;
    };
    struct Row {
        const char* name;
        std::vector<Timestamp> dates;
        std::optional<double> gap;
    };
    // At least four distinct days, and so three gaps, are needed for an answer. Gaps run from day
    // to day, not from message to message: offsets 0, 1.5, 3, 6.2 and 10.9 fall on June 1, 2, 4, 7
    // and 12, giving 1, 2, 3 and 5 days, whose upper middle is exactly 3. In the clock change row
    // the gaps are 24, 25 and 192 hours, so the middle one is 25 hours.
    const std::vector<Row> rows{
        {"gaps of 7, 7 and 7 days", days({0, 7, 14, 21}), 7 * kDay},
        {"gaps of 1, 2, 3 and 4 days give the upper middle", days({0, 1, 3, 6, 10}), 3 * kDay},
        {"order and times of day do not matter", days({10.9, 0, 6.2, 3, 1.5}), 3 * kDay},
        {"three days, however many messages", days({0, 0.1, 0.2, 5, 5.3, 9}), std::nullopt},
        {"one late evening and the next morning are two days", days({0.55, 1, 8, 15}), 7 * kDay},
        {"no dates", {}, std::nullopt},
        // The night the clocks go back makes one day of 25 hours.
        {"a gap over the clock change",
         {test::local(QDate(2026, 10, 31), 9, 0), test::local(QDate(2026, 11, 1), 9, 0),
          test::local(QDate(2026, 11, 2), 9, 0), test::local(QDate(2026, 11, 10), 9, 0)},
         25 * 3600.0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(triage::usualGap(row.dates, calendar), row.gap) << row.name;

    // dayGaps takes the moments as they are, without folding them into calendar days: from 1 to
    // 3.5 is 2.5 days. A single moment has no gap.
    EXPECT_EQ(triage::dayGaps(days({0, 1, 3.5})), (std::vector<double>{kDay, 2.5 * kDay}));
    EXPECT_TRUE(triage::dayGaps(days({4})).empty());
}

// Days are rounded first, then the unit is chosen: 13.4 becomes 13 and stays in days, 13.5 becomes
// 14 and reads as 2 weeks. Weeks are whole ones, so 20 days is still 2 weeks and 62 days is 8. One
// day or less, even a negative span, is the bare word day, so that it can follow "every".
TEST(GoneQuiet, SpanPhraseCountsDaysThenWeeksThenMonths) {
    const std::vector<std::pair<double, const char*>> rows{
        {0, "day"},           {1.49, "day"},        {1.5, "2 days"},     {13, "13 days"},
        {13.4, "13 days"},    {13.5, "2 weeks"},    {20, "2 weeks"},     {21, "3 weeks"},
        {62, "8 weeks"},      {62.4, "8 weeks"},    {63, "2 months"},    {180, "6 months"},
        {-3, "day"},
    };
    for (const auto& [days, words] : rows)
        EXPECT_EQ(triage::spanPhrase(days * kDay), QString::fromUtf8(words)) << days;
}

TEST(GoneQuiet, ASilenceOfThreeUsualGapsRaisesOneCheckInCard) {
    QuietWorld w;
    // The person known by the address as written in mail.
    w.priority({QStringLiteral("ana+work@x.example")});
    // Written in another case than the priority entry, so finding the name shows that addresses
    // are compared without regard to case.
    w.knowName(QStringLiteral("Ana+Work@X.example"), QStringLiteral("Ana Souza"));
    const QString ana = QStringLiteral("ana+work@x.example");
    // These three days are in the first account and the latest message is in the second. Neither
    // mailbox has the four days a usual gap needs; only both together give 42, 35, 28 and 21 days
    // ago, with gaps of 7.
    w.mailOn(ana, {42, 35, 28});
    Mail last(kMeToo, ana, QStringLiteral("last"), coreState(*w.model).exactNow - 21 * kDay,
              QStringLiteral("Re: Quarterly numbers"));
    last.messageId = QStringLiteral("<q4@x.example>");
    last.references = QStringLiteral("<q3@x.example>");
    w.add(last);
    w.check();

    // The day is marked before the first request; one search per account,
    // byte for byte, and a headers-only read of each message found.
    ASSERT_EQ(w.markerHeld.size(), 6u);
    // Two searches and four reads make the six entries counted above; without that count an empty
    // list would pass here.
    EXPECT_TRUE(std::ranges::all_of(w.markerHeld, [](bool held) { return held; }));
    EXPECT_EQ(w.searches, (std::vector<QString>{kMe + u' ' + ana, kMeToo + u' ' + ana}));
    // The plus in the address has to go out as %2B, since a bare plus in a query can be read as a
    // space. The braces make from and to alternatives, so mail in either direction is found, and
    // each account returns at most 8 messages.
    const QByteArray query = "q=%7Bfrom%3Aana%2Bwork%40x.example%20to%3Aana%2Bwork%40x.example%7D"
                             "%20-in%3Adrafts%20-filename%3Aics%20newer_than%3A365d&maxResults=8";
    EXPECT_EQ(w.rawQueries, (std::vector<QByteArray>{query, query}));
    const QString headers = QStringLiteral("?format=metadata&metadataHeaders=Subject&metadataHeaders=To&"
                                           "metadataHeaders=Cc&metadataHeaders=Bcc&metadataHeaders=Message-ID&"
                                           "metadataHeaders=References");
    // Reads keep the order of the listing, with the first account's messages before the second's.
    EXPECT_EQ(w.reads, (std::vector<QString>{QStringLiteral("m0") + headers, QStringLiteral("m1") + headers,
                                             QStringLiteral("m2") + headers, QStringLiteral("last") + headers}));

    // Gaps of 7 days: exactly 21 days of silence is enough.
    const std::vector<Loop> cards = w.quietCards();
    // Twice the usual gap would be only 14 days here, so it is the floor of three weeks that the
    // 21 days just meet.
    ASSERT_EQ(cards.size(), 1u);
    const Loop& card = cards.front();
    // The id joins the address and the latest message's Message-ID, so it stays the same until
    // newer mail is exchanged.
    const QString id = QStringLiteral("quiet:ana+work@x.example:<q4@x.example>");
    EXPECT_EQ(card.id, id);
    EXPECT_EQ(card.source, Loop::Source::gmail);
    EXPECT_EQ(card.kind, Loop::Kind::promise);
    EXPECT_EQ(card.status, Loop::Status::open);
    EXPECT_EQ(card.title, QStringLiteral("Check in about “Quarterly numbers”"));
    EXPECT_EQ(card.counterpart, QStringLiteral("Ana Souza"));
    EXPECT_EQ(card.counterpartEmail, ana);
    // Both spans are worded as in the span test: 21 days turn into weeks, 7 stay in days.
    EXPECT_EQ(card.why, QStringLiteral("Last email 3 weeks ago; usually every 7 days"));
    EXPECT_EQ(card.rank, 1.5);
    EXPECT_EQ(card.receivedAt, coreState(*w.model).exactNow);
    EXPECT_FALSE(card.gmail);
    EXPECT_FALSE(card.snoozedUntil);
    ASSERT_TRUE(card.promise);
    // Compared as a whole, so a field set beyond these would fail as well. The account and thread
    // are those of the latest message, not of the first account searched, and meetingEnd holds the
    // moment of the pass, as there was no meeting.
    PromiseRef promise;
    promise.meetingEnd = coreState(*w.model).exactNow;
    promise.account = kMeToo;
    promise.threadId = QStringLiteral("t-last");
    promise.subject = QStringLiteral("Quarterly numbers");
    promise.inReplyTo = QStringLiteral("<q4@x.example>");
    promise.references = QStringLiteral("<q3@x.example>");
    EXPECT_EQ(*card.promise, promise);
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(id));

    // Later the same day nothing is asked; the next day the pass runs again,
    // but the same latest message raises no second card, closed or not.
    w.searches.clear();
    w.check();
    EXPECT_TRUE(w.searches.empty());
    changeLoop(*w.model, id, [](Loop& l) { l.status = Loop::Status::done; });
    // A day on, the silence is 22 days and still inside the window, so only the memory of this
    // latest message keeps a second card away. The two searches below show that the pass did run.
    coreState(*w.model).exactNow = coreState(*w.model).exactNow + kDay;
    w.check();
    EXPECT_EQ(w.searches.size(), 2u);
    EXPECT_EQ(w.quietCards().size(), 1u);
}

TEST(GoneQuiet, OnlyTheFirstFifteenPlainPeopleWithNothingAheadAreSearched) {
    QuietWorld w;
    const Timestamp now = coreState(*w.model).exactNow;
    // None of these five can be searched: a company, a person known by name only, the user's own
    // second address in another case, and two entries that would alter the search itself. They
    // take up none of the fifteen places.
    TextList people{QStringLiteral("org:acme.example"), QStringLiteral("name:bo"), QStringLiteral("ME@Other.example"),
                    QStringLiteral("x@y.example OR in:inbox"), QStringLiteral("{a@b.example}")};
    for (int i = 1; i <= 16; ++i)
        people.push_back(QStringLiteral("p%1@x.example").arg(i));
    w.priority(people);
    // Each meeting lasts an hour, so the one that began a minute ago is still going on; p4 is
    // searched all the same, because only a meeting yet to start counts as ahead.
    auto meetingWith = [](const char* id, const QString& address, Timestamp start) {
        Meeting m;
        m.id = QString::fromLatin1(id);
        m.start = start;
        m.end = start + 3600;
        m.attendees = {Meeting::Attendee{QStringLiteral("P"), address, std::nullopt, false}};
        return m;
    };
    // p2 meets next week, p3 this afternoon; p4's meeting has begun.
    dayState(*w.model).setWeekMeetings({meetingWith("w", QStringLiteral("P2@x.example"), now + 3 * kDay)});
    coreState(*w.model).setMeetings({meetingWith("a", QStringLiteral("p3@x.example"), now + 60),
                                     meetingWith("b", QStringLiteral("p4@x.example"), now - 60)});
    // p5 has an open card, p6 only a closed one.
    Loop open;
    open.id = QStringLiteral("gmail:1");
    open.counterpartEmail = QStringLiteral("P5@X.example");
    // Copied from the open card and then given its own id, address and status, so that being
    // closed is what sets p6 apart from p5.
    Loop closed = open;
    closed.id = QStringLiteral("gmail:2");
    closed.counterpartEmail = QStringLiteral("p6@x.example");
    closed.status = Loop::Status::done;
    coreState(*w.model).setLoops({open, closed});
    w.check();

    std::vector<QString> expected;
    // The fifteen places go to p1 to p15, so p16 is never reached. p2, p3 and p5 are passed over
    // but keep their places, which leaves twelve people, each searched in both accounts before the
    // next one.
    for (int i : {1, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        for (const QString& account : {kMe, kMeToo})
            expected.push_back(account + QStringLiteral(" p%1@x.example").arg(i));
    EXPECT_EQ(w.searches, expected);
}

TEST(GoneQuiet, TheSilenceMustBeTwiceTheUsualGapAndAtLeastThreeWeeksButUnderHalfAYear) {
    struct Row {
        const char* name;
        // The first number is the silence itself and the differences between the rest are the
        // gaps.
        std::vector<double> daysAgo; // the latest first
        bool card;
    };
    // The silence needed is the larger of two usual gaps and 21 days, with 180 days as the last
    // that counts. Gaps of 14 ask for 28, so 27 is too short although it is over three weeks; gaps
    // of 3 ask for only 6, so the 21 days decide. The last row has five messages on three days,
    // too few for a usual gap.
    const std::vector<Row> rows{
        {"gaps of 14 days, 27 days quiet", {27, 41, 55, 69}, false},
        {"gaps of 14 days, 28 days quiet", {28, 42, 56, 70}, true},
        {"gaps of 3 days, 20 days quiet", {20, 23, 26, 29}, false},
        {"gaps of 3 days, 21 days quiet", {21, 24, 27, 30}, true},
        {"180 days quiet", {180, 187, 194, 201}, true},
        {"181 days quiet", {181, 188, 195, 202}, false},
        {"mail on only three days", {40, 40.01, 47, 54, 54.02}, false},
    };
    for (const Row& row : rows) {
        // A new world for each row, since the day marker left by one pass would keep the next from
        // searching.
        QuietWorld w;
        w.priority({kAna});
        w.mailOn(kAna, row.daysAgo);
        w.check();
        EXPECT_EQ(w.quietCards().size(), row.card ? 1u : 0u) << row.name;
    }
}

TEST(GoneQuiet, TheTitleNamesTheLastSubjectOrThePerson) {
    struct Row {
        const char* name;
        // QString() in the rows is a value and sends an empty header; only nullopt leaves it out.
        std::optional<QString> subject; // none: no Subject header
        const char* title;
        bool threadRef;
    };
    const QString sixty = QStringLiteral("Plans for the offsite in Lisbon and who books the hotel rooms");
    // In the expected title the cut falls after "the", at 49 characters, and the ellipsis makes it
    // 50, so no word is broken.
    ASSERT_EQ(sixty.size(), 61);
    // Only the first prefix goes, in any case and with the spaces after it, so "Fwd:" stays. When
    // nothing is left of the subject, the title names the person by first name and the card points
    // at no thread; a missing header still keeps its thread.
    const std::vector<Row> rows{
        {"one reply prefix goes", QStringLiteral("RE:  Fwd: Plan"), "Check in about “Fwd: Plan”", true},
        {"a long subject is cut", sixty, "Check in about “Plans for the offsite in Lisbon and who books the…”", true},
        {"only a reply prefix", QStringLiteral("Re: "), "Check in with Ana", false},
        {"an empty subject", QString(), "Check in with Ana", false},
        {"no Subject header", std::nullopt, "Check in about “(no subject)”", true},
    };
    for (const Row& row : rows) {
        QuietWorld w;
        w.priority({kAna});
        w.knowName(kAna, QStringLiteral("Ana Souza"));
        w.mailOn(kAna, {30, 37, 44});
        Mail last(kMe, kAna, QStringLiteral("last"), coreState(*w.model).exactNow - 23 * kDay, row.subject);
        // Given in every row, so the rows without a thread show that the references are dropped
        // and not merely absent.
        last.references = QStringLiteral("<r@x>");
        w.add(last);
        w.check();
        const std::vector<Loop> cards = w.quietCards();
        ASSERT_EQ(cards.size(), 1u) << row.name;
        // Without a Message-ID the Gmail id stands in.
        EXPECT_EQ(cards[0].id, QStringLiteral("quiet:ana@x.example:last")) << row.name;
        EXPECT_EQ(cards[0].title, QString::fromUtf8(row.title)) << row.name;
        ASSERT_TRUE(cards[0].promise);
        const PromiseRef& p = *cards[0].promise;
        EXPECT_EQ(p.threadId.has_value(), row.threadRef) << row.name;
        EXPECT_EQ(p.inReplyTo, row.threadRef ? std::optional(QStringLiteral("last")) : std::nullopt) << row.name;
        EXPECT_EQ(p.references.has_value(), row.threadRef) << row.name;
        EXPECT_EQ(p.subject.has_value(), row.threadRef) << row.name;
        // The account is kept even when the thread is not.
        EXPECT_EQ(p.account, kMe) << row.name;
    }
}

TEST(GoneQuiet, FailedReadsAreSkippedAndTheFirstOfEqualLatestMessagesWins) {
    QuietWorld w;
    w.priority({kAna});
    w.mailOn(kAna, {30, 37, 44}, kMeToo);
    // With the older mail this makes days 23, 30, 37 and 44: gaps of 7 and a silence past three
    // weeks.
    const Timestamp latest = coreState(*w.model).exactNow - 23 * kDay;
    // Newer than the two good messages, as is the garbled one, so either would become the latest
    // message if its failed read were counted.
    Mail gone(kMeToo, kAna, QStringLiteral("gone"), latest + 3600);
    gone.status = 404;
    w.add(gone);
    Mail garbled(kMeToo, kAna, QStringLiteral("garbled"), latest + 60);
    // The status stays 200, so this read fails at parsing and not at the request.
    garbled.body = "[1, 2";
    w.add(garbled);
    // Both carry the same date, so the choice between them rests on the order of the listing.
    w.add(Mail(kMeToo, kAna, QStringLiteral("first"), latest, QStringLiteral("First")));
    w.add(Mail(kMeToo, kAna, QStringLiteral("second"), latest, QStringLiteral("Second")));
    // The first account's search fails; its share is nothing.
    w.failingAccounts.insert(kMe);
    w.check();

    // One search per account and one read per message: neither the 400 nor the 404 is tried again.
    EXPECT_EQ(w.searches.size(), 2u);
    EXPECT_EQ(w.reads.size(), 7u);
    const std::vector<Loop> cards = w.quietCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].id, QStringLiteral("quiet:ana@x.example:first"));
    EXPECT_EQ(cards[0].title, QStringLiteral("Check in about “First”"));
    EXPECT_EQ(cards[0].why, QStringLiteral("Last email 3 weeks ago; usually every 7 days"));
    EXPECT_EQ(cards[0].promise->account, kMeToo);
}

TEST(GoneQuiet, DemoModeOrNoAccountLeavesTheDayUnmarked) {
    QuietWorld w;
    w.priority({kAna});
    // Enough mail for a card, so the empty passes below are due to demo mode and the missing
    // accounts, not to the mail.
    w.mailOn(kAna, {30, 37, 44, 51});

    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    w.check();
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // A copy, taken before the list is emptied, so that one account can be put back later.
    const std::vector<GoogleAccount> accounts = sourcesState(*w.model).googleAccounts();
    sourcesState(*w.model).setGoogleAccounts({});
    w.check();
    EXPECT_TRUE(w.searches.empty());
    // Had either call marked the day, the last check below, still on the same day, would search
    // nothing.
    EXPECT_FALSE(sourcesState(*w.model).processedIDs.contains(w.marker()));

    // Once an account is there, the next call runs.
    sourcesState(*w.model).setGoogleAccounts({accounts.front()});
    w.check();
    EXPECT_EQ(w.searches, (std::vector<QString>{kMe + u' ' + kAna}));
    EXPECT_EQ(w.quietCards().size(), 1u);
}

TEST(GoneQuiet, APassPastItsTwoMinutesStopsWithTheDayStillMarked) {
    QuietWorld w;
    w.priority({kAna, QStringLiteral("bo@x.example")});
    w.mailOn(kAna, {30, 37, 44, 51});
    w.mailOn(QStringLiteral("bo@x.example"), {30, 37, 44, 51});
    int read = 0;
    w.duringRead = [&] {
        // 121 seconds is just past the two minutes, and it happens during the second of four
        // reads, so the pass is stopped in the middle of one mailbox.
        if (++read == 2)
            w.world.clock.advance(121);
    };
    w.check();

    EXPECT_EQ(w.reads.size(), 2u);
    // Only Ana's first account was searched: her second account and Bo are never reached.
    EXPECT_EQ(w.searches.size(), 1u);
    // No card is made from the part of the mail read before the stop.
    EXPECT_TRUE(w.quietCards().empty());
    EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(w.marker()));
    // The marker is still there, so a second call on the same day does not pick up the rest.
    w.check();
    EXPECT_EQ(w.searches.size(), 1u);
}

} // namespace
} // namespace brx::gone_quiet_test
