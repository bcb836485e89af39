#include "meetings/RecapEmail.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::recapEmailTest {
namespace {

using test::q;

const QString kVouched = q("mx.google.com; dkim=pass header.i=@acme.com; dmarc=pass header.from=acme.com");
const QString kZoomVouched = q("mx.google.com; dkim=pass header.i=@zoom.us; dmarc=pass header.from=zoom.us");
// 10:30 on the day of the meetings.
const Timestamp kMail = Timestamp::fromUnixSeconds(1778625000);

Meeting meeting(const char* id, double endBeforeMail, const TextList& attendees = {q("ann@acme.com")},
                const char* title = "Launch sync") {
    Meeting m = test::halfHourMeeting(q(title), kMail - endBeforeMail - 1800, attendees);
    m.id = q(id);
    m.confirmedByMe = true;
    return m;
}

EmailMessage mail(const char* from, const QString& authentication = kVouched) {
    EmailMessage m;
    m.id = q("m1");
    m.from.email = q(from);
    m.subject = q("Meeting notes: Launch sync");
    m.date = kMail;
    m.authenticationResults = {authentication};
    return m;
}

QStringList ids(const std::vector<Meeting>& meetings) {
    QStringList out;
    for (const Meeting& m : meetings)
        out << m.id;
    return out;
}

TEST(RecapEmail, OnlyLettersAndDigitsMakeAMessageId) {
    const std::pair<const char*, bool> rows[] = {
        {"18f3a9c0b2d4e5f6", true}, {"", false}, {"a-b", false}, {"a_b", false}, {"..", false}, {"a/b", false},
        {"a%2Fb", false}, {"\xc3\xa9t\xc3\xa9", false},
    };
    for (const auto& [id, ok] : rows)
        EXPECT_EQ(meetings::isRecapMessageId(QString::fromUtf8(id)), ok) << id;
}

// The window in days after the last successful search, and the results it
// asks for.
TEST(RecapEmail, TheSearchWindow) {
    const Timestamp now = kMail;
    const struct {
        std::optional<double> ago;
        qint64 days;
        qint64 limit;
    } rows[] = {
        {std::nullopt, 4, 20}, {0, 2, 10},          {3600, 2, 10},          {86400, 2, 10},
        {86401, 3, 20},        {5 * 86400, 6, 20},  {6 * 86400 + 1, 7, 20}, {10 * 86400, 7, 20},
        {-3600, 2, 10},
    };
    for (const auto& row : rows) {
        const std::optional<Timestamp> last = row.ago ? std::optional<Timestamp>(now - *row.ago) : std::nullopt;
        const qint64 days = meetings::recapSearchDays(last, now);
        EXPECT_EQ(days, row.days) << row.ago.value_or(-1);
        EXPECT_EQ(meetings::recapSearchLimit(days), row.limit) << row.ago.value_or(-1);
    }
}

// Candidates: attended (yes or maybe), named by the subject, started by the
// mail and ended under 6 hours before it; the closest end first, meetings
// ending after the mail first of all.
TEST(RecapEmail, CandidatesAreTheClosestMeetingsTheSubjectNames) {
    Meeting declined = meeting("declined", 0);
    declined.confirmedByMe = false;
    Meeting maybe = meeting("maybe", 7200);
    maybe.confirmedByMe = false;
    maybe.maybeByMe = true;
    Meeting notYet = meeting("not-yet", -3600);
    notYet.start = kMail + 60.0;
    const std::vector<Meeting> all = {
        meeting("nine", 5400),        // ended 09:00
        meeting("ten", 1800),         // ended 10:00
        meeting("eleven", -1800),     // ends 11:00, after the mail
        meeting("other", 600, {}, "Hiring"),
        meeting("too-late", 21600),   // ended 6 hours before the mail
        meeting("just-in", 21599),
        declined, maybe, notYet,
    };
    EXPECT_EQ(ids(meetings::recapCandidates(mail("ann@acme.com"), all)),
              (QStringList{q("eleven"), q("ten"), q("nine"), q("maybe"), q("just-in")}));
}

// The meeting of a recap: none unless Gmail vouches for the sender; a
// meeting tool's recap belongs to the first candidate, a colleague's to the
// first candidate the colleague attended.
TEST(RecapEmail, TheMeetingOfARecap) {
    const std::vector<Meeting> candidates = {meeting("first", 0, {q("bo@acme.com")}),
                                             meeting("second", 600, {q("Ann@Acme.com")})};
    const struct {
        EmailMessage mail;
        std::vector<Meeting> candidates;
        std::optional<const char*> chosen;
    } rows[] = {
        {mail("no-reply@zoom.us", kZoomVouched), candidates, "first"},
        {mail("no-reply@zoom.us", kZoomVouched), {}, std::nullopt},
        {mail("ANN@acme.com"), candidates, "second"},
        {mail("cy@acme.com"), candidates, std::nullopt},
        {mail("ann@acme.com", q("mx.google.com; dmarc=fail header.from=acme.com")), candidates, std::nullopt},
        {mail("ann@acme.com", q("evil.example; dmarc=pass header.from=acme.com")), candidates, std::nullopt},
    };
    for (const auto& row : rows) {
        const std::optional<Meeting> chosen = meetings::meetingForRecapMail(row.mail, row.candidates);
        ASSERT_EQ(chosen.has_value(), row.chosen.has_value()) << row.mail.from.email.toStdString();
        if (chosen) {
            EXPECT_EQ(chosen->id, q(*row.chosen));
        }
    }
}

TEST(RecapEmail, TheKeyIsTheMessageIdElseTheGmailId) {
    EmailMessage m = mail("ann@acme.com");
    EXPECT_EQ(meetings::recapMailKey(m), q("m1"));
    m.rfcMessageId = q("<r@acme.com>");
    EXPECT_EQ(meetings::recapMailKey(m), q("<r@acme.com>"));
}

} // namespace
} // namespace brx::recapEmailTest
