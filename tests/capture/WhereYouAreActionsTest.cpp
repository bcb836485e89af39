// The panel's item actions that decide alone: the Slack desktop link, the
// call links the brief may offer, sending at once from a row, and the next
// work morning of "Later" across weekends and a clock change at midnight.

#include "capture/WhereYouAreActions.h"

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QDateTime>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::windows::where_you_are_actions_test {
namespace {

TEST(PanelActions, SlackLinksAreMadeOnlyFromSlacksOwnIds) {
    // Turns a refused link into "none", so good and bad ids can be compared as plain strings.
    // Without a fourth argument the message has no thread.
    const auto link = [](const char* team, const char* channel, const char* ts, std::optional<QString> thread = {}) {
        SlackRef ref;
        ref.channel = QString::fromUtf8(channel);
        ref.ts = QString::fromUtf8(ts);
        ref.replyThread = std::move(thread);
        const std::optional<QUrl> url = slackLink(QString::fromUtf8(team), ref);
        return url ? url->toString() : QStringLiteral("none");
    };
    EXPECT_EQ(link("T01", "C9", "1712.0001"), QStringLiteral("slack://channel?team=T01&id=C9&message=1712.0001"));
    // For a reply, message stays the reply's own stamp and thread_ts adds the stamp of the thread.
    EXPECT_EQ(link("T01", "C9", "1712.0002", QStringLiteral("1712.0001")),
              QStringLiteral("slack://channel?team=T01&id=C9&message=1712.0002&thread_ts=1712.0001"));
    // Each case spoils one part: a channel or stamp carrying "&", which would add a parameter to
    // the link, a lower-case team, a stamp without its dot, and an empty team.
    for (const auto& [team, channel, ts] : {std::tuple{"T01", "C9&x=y", "1.2"}, std::tuple{"t01", "C9", "1.2"},
                                            std::tuple{"T01", "C9", "1712"}, std::tuple{"", "C9", "1.2"},
                                            std::tuple{"T01", "C9", "1.2&x"}}) {
        EXPECT_EQ(link(team, channel, ts), QStringLiteral("none")) << channel << " " << ts;
    }
    // A bad thread stamp refuses the whole link; the thread is not just left off.
    EXPECT_EQ(link("T01", "C9", "1.2", QStringLiteral("javascript:x")), QStringLiteral("none"));
}

TEST(PanelActions, OnlyWebCallLinksWithAHostCanBeJoined) {
    for (const char* yes : {"https://meet.google.com/abc-defg-hij", "http://zoom.us/j/1"}) {
        EXPECT_TRUE(isJoinableLink(QString::fromUtf8(yes))) << yes;
    }
    for (const char* no : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "https:///path", ""}) {
        EXPECT_FALSE(isJoinableLink(QString::fromUtf8(no))) << no;
    }
}

TEST(PanelActions, ARowSendsAtOnceOnlyWhatCanGoAsItIs) {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    Loop reply = test::loop(QStringLiteral("r"));
    reply.gmail = GmailRef{};
    reply.gmail->replyTo = QStringLiteral("ana@example.com");
    reply.gmail->subject = QStringLiteral("Budget");
    reply.counterpart = QStringLiteral("Ana");
    reply.counterpartEmail = QStringLiteral("ana@example.com");
    reply.draft = QStringLiteral("Thanks, looks good.");
    // The baseline must be sendable, since each copy below changes one thing and its refusal can
    // then only come from that change.
    EXPECT_TRUE(canSendFromPanel(model, reply));

    Loop placeholder = reply;
    placeholder.draft = QStringLiteral("See you on [day of the week].");
    Loop noReply = reply;
    // Only the reply address changes here; counterpartEmail is still an ordinary address and does
    // not rescue the send.
    noReply.gmail->replyTo = QStringLiteral("no-reply@example.com");
    Loop empty = reply;
    // A draft of nothing but white space counts as no draft.
    empty.draft = QStringLiteral("  \n");
    Loop sending = reply;
    sending.status = LoopStatus::sending;
    Loop nowhere = reply;
    // Without the mail reference there is no reply address, and counterpartEmail is not used in
    // its place.
    nowhere.gmail.reset();
    for (const Loop* l : {&placeholder, &noReply, &empty, &sending, &nowhere}) {
        EXPECT_FALSE(canSendFromPanel(model, *l)) << l->draft.value_or(QString()).toStdString();
    }
}

TEST(PanelActions, TheNextWorkMorningSkipsDaysOffAndFindsAMorningThatExists) {
    // The "Z" in the text fixes the instant as UTC. Converting to the zone changes only how it
    // would be displayed, so the seconds are the same for any zone.
    const auto at = [](const char* iso, const QTimeZone& zone) {
        return Timestamp::fromUnixSeconds(double(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate)
                                                     .toTimeZone(zone)
                                                     .toSecsSinceEpoch()));
    };
    // The weekday is part of the text, so a wrong day shows up by name in a failure.
    const auto local = [](Timestamp t, const QTimeZone& zone) {
        return QDateTime::fromSecsSinceEpoch(qint64(t.unixSeconds()), zone).toString(QStringLiteral("ddd yyyy-MM-dd HH:mm"));
    };
    const QTimeZone utc = QTimeZone::utc();
    // Work days count from 1 for Sunday to 7 for Saturday: {1, 7} on a Wednesday gives Saturday,
    // and {2, 3, 4, 5, 6} on a Friday evening gives Monday. A list with no valid day, {0, 9} or
    // empty, leaves every day open, so the next morning is simply tomorrow's. At 02:00 the same
    // day's morning is still ahead; at 08:50 it has just passed.
    struct Case {
        const char* now;
        std::vector<qint64> workDays;
        const char* morning;
    };
    // 2026-06-10 is a Wednesday.
    for (const Case& c : {Case{"2026-06-10T02:00:00Z", {2, 3, 4, 5, 6}, "Wed 2026-06-10 08:45"},
                          Case{"2026-06-10T12:00:00Z", {2, 3, 4, 5, 6}, "Thu 2026-06-11 08:45"},
                          Case{"2026-06-12T18:00:00Z", {2, 3, 4, 5, 6}, "Mon 2026-06-15 08:45"},
                          Case{"2026-06-10T12:00:00Z", {1, 7}, "Sat 2026-06-13 08:45"},
                          Case{"2026-06-10T12:00:00Z", {0, 9}, "Thu 2026-06-11 08:45"},
                          Case{"2026-06-10T08:50:00Z", {}, "Thu 2026-06-11 08:45"}}) {
        // Only the work days are set, so the expected 08:45 is the default morning time.
        Preferences prefs;
        prefs.workDays = c.workDays;
        EXPECT_EQ(local(nextWorkMorning(at(c.now, utc), prefs, utc), utc), QString::fromLatin1(c.morning)) << c.now;
    }
    // In Havana the clocks skip from midnight to one on 2026-03-08: a
    // morning of 00:30 that day is taken when the clocks jump, never before.
    const QTimeZone havana("America/Havana");
    Preferences prefs;
    prefs.morningHour = 0;
    prefs.morningMinute = 30;
    // All seven days are work days, so the Sunday of the clock change cannot be skipped as a day
    // off.
    prefs.workDays = {1, 2, 3, 4, 5, 6, 7};
    // 17:00 UTC is noon in Havana, five hours behind, so that day's 00:30 is past and the search
    // must land on the 8th.
    const Timestamp now = at("2026-03-07T17:00:00Z", havana);
    const Timestamp morning = nextWorkMorning(now, prefs, havana);
    // 00:30 falls in the skipped hour, so the result is 01:00, the first moment of that day,
    // twelve real hours after now.
    EXPECT_EQ(local(morning, havana), QStringLiteral("Sun 2026-03-08 01:00"));
    EXPECT_GT(morning, now);
}

} // namespace
} // namespace brx::windows::where_you_are_actions_test
