// The notice of a card a meeting settled, as it reaches a notification
// server on the test's own bus: its six texts, quiet, and a card title from
// mail escaped in a body the server reads as markup.

#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/LoopFixtures.h"
#include "triage/SettledInMeetings.h"

#include <gtest/gtest.h>

namespace brx::settled_notice_bus {
namespace {

using test::NotifierOnBus;

// Each card has the same id, whatever its kind, so that successive notices count as being about
// one card. Only a reminder carries a ReminderRef, and its cameAt lies 10,000 seconds after the
// time that post gives the meeting.
Loop annsCard(Loop::Kind kind, Loop::Source source, const QString& title = QStringLiteral("Budget")) {
    Loop card = test::loop(QStringLiteral("card-1"), kind, source);
    card.counterpart = QStringLiteral("Ann Lee");
    card.counterpartEmail = QStringLiteral("ann@acme.example");
    card.title = title;
    if (kind == Loop::Kind::reminder) {
        ReminderRef ref;
        ref.moment = ReminderRef::Moment::meeting;
        ref.cameAt = Timestamp::fromUnixSeconds(1'800'000'000);
        card.reminder = ref;
    }
    return card;
}

// On any other bus the inherited SetUp skips and leaves server null. The test body then does not
// run, so post can use server without a check.
struct SettledNotice : NotifierOnBus {
    // Posts the notice and gives what the server got.
    std::optional<test::FakeNotificationServer::Notified> post(const Loop& card, bool shortStyle) {
        // The server's record grows over the whole test, so arrival is judged by growth from this
        // count and not by the record being non-empty.
        const std::size_t before = server->notified.size();
        Meeting meeting = test::halfHourMeeting(QStringLiteral("Weekly sync"), Timestamp::fromUnixSeconds(1'799'990'000));
        triage::postSettledNotice(notifier, card, meeting, shortStyle);
        // The fake server lives in this same thread, so its Notify slot runs only while events are
        // being processed here. The wait ends when the request arrives; unlike nextNotified, it
        // does not also wait for the server's number to reach the notifier. If nothing comes in
        // time, the result is nullopt.
        if (!test::spinUntil([&] { return server->notified.size() > before; }))
            return std::nullopt;
        return server->notified.back();
    }
};

TEST_F(SettledNotice, SixTextsQuietAndEscaped) {
    using K = Loop::Kind;
    using S = Loop::Source;
    // The title column is compared with the notification's summary. In the short style the person
    // and the card move into the title and the outcome into the body; in the long style the title
    // holds the outcome. Among replies, the card's source decides whether the text speaks of Slack
    // or of the inbox.
    const struct {
        const char* name;
        Loop card;
        bool shortStyle;
        const char* title;
        const char* body;
    } cases[] = {
        {"a raised reminder", annsCard(K::reminder, S::added), false, "Raised in Weekly sync",
         "Taken care of: Budget."},
        {"a raised reminder, short", annsCard(K::reminder, S::added), true, "Ann · Budget",
         "Raised in Weekly sync, so it's taken care of"},
        {"a follow-up", annsCard(K::followUp, S::gmail), false, "Settled in Weekly sync",
         "Stopped waiting on Ann: Budget."},
        {"a follow-up, short", annsCard(K::followUp, S::gmail), true, "Ann · Budget",
         "Settled in Weekly sync, so you're not waiting"},
        {"a Slack reply", annsCard(K::reply, S::slack), false, "Settled in Weekly sync",
         "Closed Ann's message: Budget. It's still in Slack if it needs you."},
        {"a mail reply", annsCard(K::reply, S::gmail), false, "Settled in Weekly sync",
         "Closed Ann's email: Budget. It's still in your inbox if it needs you."},
        {"a Slack reply, short", annsCard(K::reply, S::slack), true, "Ann · Budget",
         "Settled in Weekly sync. Still in Slack if it needs you"},
        {"a mail reply, short", annsCard(K::reply, S::gmail), true, "Ann · Budget",
         "Settled in Weekly sync. Still in your inbox if it needs you"},
        {"a title from mail holding markup", annsCard(K::reminder, S::added, QStringLiteral("<img src=x> & co")), false,
         "Raised in Weekly sync", "Taken care of: &lt;img src=x&gt; &amp; co."},
    };
    for (const auto& c : cases) {
        const auto got = post(c.card, c.shortStyle);
        // An ASSERT, because got is dereferenced below; a notice that does not arrive ends the
        // whole test here, not just this case.
        ASSERT_TRUE(got) << c.name;
        // The literals hold UTF-8 such as the middle dot, hence fromUtf8. The last case puts
        // markup in the card's title, and only the body, where that title appears, shows the
        // escaping.
        EXPECT_EQ(got->summary, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(got->body, QString::fromUtf8(c.body)) << c.name;
        // Passive and silent.
        EXPECT_EQ(got->hints.value(QStringLiteral("urgency")).toInt(), 0) << c.name;
        // A missing hint would read as false, so this passes only if the hint was really sent.
        EXPECT_TRUE(got->hints.value(QStringLiteral("suppress-sound")).toBool()) << c.name;
    }
    // Every post was of the one card: each later one replaced the first.
    for (std::size_t i = 1; i < server->notified.size(); ++i)
        EXPECT_EQ(server->notified[i].replacesId, server->notified[0].number);
}

} // namespace
} // namespace brx::settled_notice_bus
