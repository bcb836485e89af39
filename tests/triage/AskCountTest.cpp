// Ask counts: clusters of dates, the asks of a mail thread, a Slack repeat of
// an open card, and the label and weight a repeated ask gives a card.

#include "triage/AskCount.h"

#include <gtest/gtest.h>

#include <string>

namespace brx::ask_count_test {
namespace {

// Unix seconds. The rows below give minutes from this point, so an expected count depends on the
// gaps between dates and not on the clock time.
constexpr double kNine = 1'800'000'000; // some 09:00
constexpr double kMinute = 60;

// A gap of 60 minutes or more to the date just before starts a new ask. {0, 40, 100} has gaps of
// 40 and 60, so it makes two asks, while {0, 40, 80, 120, 160} spans 160 minutes without such a
// gap and stays one.
TEST(AskCount, Clusters) {
    struct Row {
        const char* name;
        std::vector<double> minutes;
        // Fewer than two asks gives no count at all, neither 0 nor 1, so a count that is present
        // means a repeat.
        std::optional<qint64> count;
    } rows[] = {
        {"no dates", {}, std::nullopt},
        {"one date", {0}, std::nullopt},
        {"an hour apart", {0, 60}, 2},
        {"just under an hour", {0, 59.99}, std::nullopt},
        {"a run under an hour apart each stays one ask", {0, 40, 80, 120, 160}, std::nullopt},
        {"the gap is to the date just before", {0, 40, 100}, 2},
        {"three asks", {0, 60, 120}, 3},
        {"a close pair then a lone one", {0, 10, 200}, 2},
    };
    for (const Row& r : rows) {
        std::vector<Timestamp> dates;
        for (double m : r.minutes)
            dates.push_back(Timestamp{kNine + m * kMinute});
        EXPECT_EQ(triage::askClusterCount(dates), r.count) << r.name;
    }
}

// One message of a thread: who sent it, when, and whether it is addressed to
// the user in to, in cc, or not at all.
struct Mail {
    const char* from;
    double minutes;
    // By default a message is addressed to the user; nullptr leaves the To list empty.
    const char* to = "me@firm.example";
    const char* cc = nullptr;
};

// Keeps the order of the rows, oldest first, which puts the newest message last. Ids stay unset,
// since the count is taken from senders, recipients and dates.
std::vector<EmailMessage> thread(const std::vector<Mail>& mails) {
    std::vector<EmailMessage> out;
    for (const Mail& m : mails) {
        EmailMessage e;
        e.from = EmailAddress{{}, QString::fromUtf8(m.from)};
        e.date = Timestamp{kNine + m.minutes * kMinute};
        // The user comes second after a team address, so a match must look through the whole list
        // and not just at its first entry.
        if (m.to)
            e.to = {EmailAddress{{}, QStringLiteral("team@firm.example")}, EmailAddress{{}, QString::fromUtf8(m.to)}};
        if (m.cc)
            e.cc = {EmailAddress{{}, QString::fromUtf8(m.cc)}};
        out.push_back(e);
    }
    return out;
}

// The sender of the last message is the asker. Their messages since the user's own last one are
// counted if addressed to the user in To or Cc, then clustered by the one-hour gap.
TEST(AskCount, MailThread) {
    // Both addresses are the user's, so a message from either one ends the walk back through the
    // thread. They are lower case here, and the rows also use mixed case.
    const TextSet own{QStringLiteral("me@firm.example"), QStringLiteral("me@home.example")};
    struct Row {
        const char* name;
        std::vector<Mail> mails;
        // For asks at 0, 100 and 200 with the user's own message at 30, the one at 0 is dropped
        // and the gap of 100 gives 2. When Bo writes between asks at 0 and 90, stopping at Bo
        // would leave one ask and no count.
        std::optional<qint64> count;
    } rows[] = {
        {"an empty thread", {}, std::nullopt},
        {"the last message is the user's own", {{"ana@x.example", 0}, {"ana@x.example", 60}, {"me@firm.example", 120}},
         std::nullopt},
        {"the user's last message written from another address in mixed case",
         {{"ana@x.example", 0}, {"ana@x.example", 60}, {"Me@Home.Example", 120}}, std::nullopt},
        {"three under an hour apart are one ask", {{"ana@x.example", 0}, {"ana@x.example", 40}, {"ana@x.example", 80}},
         std::nullopt},
        {"an hour apart are two asks", {{"ana@x.example", 0}, {"ana@x.example", 60}}, 2},
        {"asks before the user's last message are left out",
         {{"ana@x.example", 0}, {"ana@x.example", 120}, {"me@firm.example", 180}, {"ana@x.example", 240}}, std::nullopt},
        {"asks after the user's last message count",
         {{"ana@x.example", 0}, {"me@firm.example", 30}, {"ana@x.example", 100}, {"ana@x.example", 200}}, 2},
        {"not addressed to the user is not counted",
         {{"ana@x.example", 0, "bo@y.example"}, {"ana@x.example", 60}}, std::nullopt},
        {"no recipients at all is not counted", {{"ana@x.example", 0, nullptr}, {"ana@x.example", 60}}, std::nullopt},
        {"addressed in cc counts", {{"ana@x.example", 0, "bo@y.example", "me@firm.example"}, {"ana@x.example", 60}}, 2},
        {"a third person is skipped without stopping the walk",
         {{"ana@x.example", 0}, {"bo@y.example", 30}, {"ana@x.example", 90}}, 2},
        {"the third person's own messages are not the asker's",
         {{"bo@y.example", 0}, {"bo@y.example", 60}, {"ana@x.example", 120}}, std::nullopt},
        {"sender addresses in mixed case are one sender", {{"Ana@X.example", 0}, {"ana@x.EXAMPLE", 60}}, 2},
        {"recipient addresses match in any case", {{"ana@x.example", 0, "ME@FIRM.example"}, {"ana@x.example", 60}}, 2},
        {"the last message not to the user still names the asker",
         {{"ana@x.example", 0}, {"ana@x.example", 60}, {"ana@x.example", 120, "bo@y.example"}}, 2},
        {"three asks", {{"ana@x.example", 0}, {"ana@x.example", 60}, {"ana@x.example", 150}}, 3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(triage::threadAskCount(thread(r.mails), own), r.count) << r.name;
}

// A repeat raises the count when it comes 60 minutes or more after the card's message; a sooner
// one keeps the count the card had. The card must be an open reply from exactly the same sender
// name.
TEST(AskCount, SlackRepeat) {
    const auto card = [](Loop::Status status, Loop::Kind kind, std::optional<qint64> times) {
        Loop l;
        l.id = QStringLiteral("slack:C1");
        l.status = status;
        l.kind = kind;
        l.counterpart = QStringLiteral("Ana Lee");
        l.receivedAt = Timestamp{kNine};
        // No value means the card was asked once so far, so the first repeat makes it 2.
        l.timesAsked = times;
        return l;
    };
    const Loop open = card(Loop::Status::open, Loop::Kind::reply, std::nullopt);
    const Loop thrice = card(Loop::Status::open, Loop::Kind::reply, 3);
    // This card and the follow-up carry a count of 3, so an empty result for them comes from their
    // status or kind and not from a missing count.
    const Loop sending = card(Loop::Status::sending, Loop::Kind::reply, 3);
    const Loop followUp = card(Loop::Status::open, Loop::Kind::followUp, 3);
    struct Row {
        const char* name;
        // Points at the cards above, which must outlive the rows; nullptr stands for no earlier
        // card.
        const Loop* earlier;
        const char* sender;
        double minutes;
        // From a count of 3, a repeat after 30 minutes stays at 3 and one after 120 minutes gives
        // 4. Without a count, 59 minutes gives nothing and 60 gives 2.
        std::optional<qint64> count;
    } rows[] = {
        {"no card", nullptr, "Ana Lee", 120, std::nullopt},
        {"59 minutes on", &open, "Ana Lee", 59, std::nullopt},
        {"60 minutes on", &open, "Ana Lee", 60, 2},
        {"an earlier count and 30 minutes", &thrice, "Ana Lee", 30, 3},
        {"an earlier count and two hours", &thrice, "Ana Lee", 120, 4},
        {"a card being sent", &sending, "Ana Lee", 120, std::nullopt},
        {"a follow-up card", &followUp, "Ana Lee", 120, std::nullopt},
        {"another sender", &thrice, "Bo Chen", 120, std::nullopt},
        {"the name must match exactly", &thrice, "ana lee", 120, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(triage::slackAskCount(r.earlier, QString::fromUtf8(r.sender), Timestamp{kNine + r.minutes * kMinute}),
                  r.count)
            << r.name;
}

// Label and weight change together: from two asks on, a reply card gets both, and a done card
// keeps them. Follow-ups and promises get neither, whatever their count.
TEST(AskCount, LabelAndWeight) {
    struct Row {
        Loop::Kind kind;
        Loop::Status status;
        std::optional<qint64> times;
        std::optional<QString> label;
        // 1.0 goes with no label. Two asks give 1.2 and three give 1.35, where it stays: five asks
        // weigh the same as three.
        double weight;
    } rows[] = {
        {Loop::Kind::reply, Loop::Status::open, std::nullopt, std::nullopt, 1.0},
        {Loop::Kind::reply, Loop::Status::open, 0, std::nullopt, 1.0},
        {Loop::Kind::reply, Loop::Status::open, 1, std::nullopt, 1.0},
        {Loop::Kind::reply, Loop::Status::open, 2, QStringLiteral("Asked twice"), 1.2},
        {Loop::Kind::reply, Loop::Status::open, 3, QStringLiteral("Asked 3 times"), 1.35},
        {Loop::Kind::reply, Loop::Status::open, 5, QStringLiteral("Asked 5 times"), 1.35},
        {Loop::Kind::reply, Loop::Status::done, 2, QStringLiteral("Asked twice"), 1.2},
        {Loop::Kind::followUp, Loop::Status::open, 4, std::nullopt, 1.0},
        {Loop::Kind::promise, Loop::Status::open, 2, std::nullopt, 1.0},
    };
    for (const Row& r : rows) {
        Loop l;
        l.kind = r.kind;
        l.status = r.status;
        l.timesAsked = r.times;
        // Names the row in a failure by the number of its kind and its count, with -1 for no
        // count.
        const std::string name = std::to_string(int(r.kind)) + "/" + std::to_string(r.times.value_or(-1));
        EXPECT_EQ(triage::askedAgainLabel(l), r.label) << name;
        EXPECT_DOUBLE_EQ(triage::askedAgainWeight(l), r.weight) << name;
    }
}

} // namespace
} // namespace brx::ask_count_test
