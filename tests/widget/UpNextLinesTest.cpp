// The plain look's choices, decided at the snapshot's moment: which layout,
// the headline, the meeting line around its start, the stale notice at two
// hours, the rows against the count that needs the user, and the large
// layout's free-time and waiting lines.

#include "model/records/WidgetSnapshot.h"
#include "tests/support/ScopedTimeZone.h"
#include "widget/UpNextLines.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace brx::up_next_lines_test {
namespace {

using widget::Family;
using widget::plainLines;
using Layout = widget::UpNextLines::Layout;

const Timestamp kNow{800000000};

WidgetSnapshot::Item item(int n) {
    WidgetSnapshot::Item i;
    i.id = QStringLiteral("c%1").arg(n);
    i.name = QStringLiteral("Name %1").arg(n);
    i.title = QStringLiteral("Title %1").arg(n);
    i.symbol = QStringLiteral("envelope");
    return i;
}

WidgetSnapshot connected(qint64 needsYou, int items) {
    WidgetSnapshot s;
    s.connected = true;
    s.needsYou = needsYou;
    s.minutes = 9;
    s.showsDetails = true;
    s.checkedAt = kNow;
    for (int n = 1; n <= items; ++n)
        s.items.push_back(item(n));
    return s;
}

TEST(UpNextLines, LayoutAndNotConnectedSentence) {
    WidgetSnapshot never = connected(1, 1);
    never.connected = false;
    never.checkedAt = kDistantPast;
    WidgetSnapshot off = never;
    off.checkedAt = kNow;
    off.glassSea = true;
    off.verdict = QStringLiteral("x");
    WidgetSnapshot glass = connected(1, 1);
    glass.glassSea = true;
    glass.verdict = QString();
    WidgetSnapshot seaNoVerdict = connected(1, 1);
    seaNoVerdict.glassSea = true;
    WidgetSnapshot verdictNoSea = connected(1, 1);
    verdictNoSea.verdict = QStringLiteral("x");
    const struct {
        const char* what;
        WidgetSnapshot s;
        Family family;
        Layout layout;
        QString sentence;
    } rows[] = {
        {"never read", never, Family::large, Layout::notConnected, QStringLiteral("Open Brenvix to see what needs you.")},
        {"written unconnected, glass asked", off, Family::small, Layout::notConnected,
         QStringLiteral("Connect an account in Brenvix to see what needs you.")},
        {"glass", glass, Family::medium, Layout::glass, {}},
        {"sea without headline", seaNoVerdict, Family::small, Layout::small, {}},
        {"headline without sea", verdictNoSea, Family::large, Layout::large, {}},
        {"medium", connected(1, 1), Family::medium, Layout::medium, {}},
    };
    for (const auto& r : rows) {
        const widget::UpNextLines lines = plainLines(r.s, r.family, kNow, true);
        EXPECT_EQ(lines.layout, r.layout) << r.what;
        EXPECT_EQ(lines.notConnected, r.sentence) << r.what;
    }
}

TEST(UpNextLines, HeadlineRowsAndOverflow) {
    const struct {
        const char* what;
        qint64 needsYou;
        qint64 minutes;
        int items;
        bool details;
        Family family;
        int largeRows;
        std::size_t rows;
        std::optional<QString> overflow;
        std::optional<QString> note;
        QString count;
        QString minutesText;
    } cases[] = {
        {"clear whatever the minutes", 0, 30, 0, true, Family::large, 6, 0, std::nullopt,
         QStringLiteral("Nothing waiting on you."), QStringLiteral("Clear"), {}},
        {"no minutes line below one minute", 3, 0, 3, true, Family::small, 6, 0, std::nullopt, std::nullopt,
         QStringLiteral("3"), {}},
        {"fewer items than need you", 7, 9, 2, true, Family::large, 6, 2, QStringLiteral("and 5 more"), std::nullopt,
         QStringLiteral("7"), QStringLiteral("about 9 min")},
        {"six of nine", 7, 9, 9, true, Family::large, 6, 6, QStringLiteral("and 1 more"), std::nullopt,
         QStringLiteral("7"), QStringLiteral("about 9 min")},
        {"the two-row variant", 4, 9, 4, true, Family::large, 2, 2, QStringLiteral("and 2 more"), std::nullopt,
         QStringLiteral("4"), QStringLiteral("about 9 min")},
        {"medium holds three, more items than count", 2, 9, 5, true, Family::medium, 6, 3, std::nullopt,
         std::nullopt, QStringLiteral("2"), QStringLiteral("about 9 min")},
        {"details hidden", 4, 9, 4, false, Family::medium, 6, 0, std::nullopt,
         QStringLiteral("Names and subjects are hidden. Show them in Brenvix's Settings."), QStringLiteral("4"),
         QStringLiteral("about 9 min")},
        {"details hidden, nothing to do", 0, 0, 0, false, Family::medium, 6, 0, std::nullopt,
         QStringLiteral("Nothing waiting on you."), QStringLiteral("Clear"), {}},
    };
    for (const auto& c : cases) {
        WidgetSnapshot s = connected(c.needsYou, c.items);
        s.minutes = c.minutes;
        s.showsDetails = c.details;
        const widget::UpNextLines lines = plainLines(s, c.family, kNow, true, c.largeRows);
        EXPECT_EQ(lines.rows.size(), c.rows) << c.what;
        EXPECT_EQ(lines.overflow, c.overflow) << c.what;
        EXPECT_EQ(lines.rowsNote, c.note) << c.what;
        EXPECT_EQ(lines.count, c.count) << c.what;
        EXPECT_EQ(lines.minutes, c.minutesText) << c.what;
    }
    WidgetSnapshot odd = connected(1, 1);
    odd.items[0].id = QStringLiteral("a/b");
    EXPECT_EQ(plainLines(odd, Family::medium, kNow, true).rows.at(0).link, u"brenvix://card/a%2Fb");
    EXPECT_EQ(plainLines(odd, Family::medium, kNow, false).rows.at(0).link, QString());
}

TEST(UpNextLines, MeetingStaleFreeAndWaitingAtTheSnapshotsMoment) {
    test::ScopedTimeZone zone("UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        double startIn;
        bool shown;
        bool soon;
        bool owed;
    } meetings[] = {
        {20 * 60, true, false, true},
        {10 * 60, true, true, true},
        {-5 * 60, true, true, false},
        {-11 * 60, false, false, false},
    };
    for (const auto& m : meetings) {
        WidgetSnapshot s = connected(1, 1);
        s.nextMeeting = WidgetSnapshot::NextMeeting{QStringLiteral("Greta"), kNow + m.startIn, QStringLiteral("You owe Greta")};
        const widget::UpNextLines lines = plainLines(s, Family::small, kNow, true);
        ASSERT_EQ(lines.meeting.has_value(), m.shown) << m.startIn;
        if (!m.shown)
            continue;
        EXPECT_EQ(lines.meeting->soon, m.soon) << m.startIn;
        EXPECT_EQ(lines.meeting->owed.has_value(), m.owed) << m.startIn;
    }

    for (const auto& [age, stale] : {std::pair{7200.0, false}, std::pair{7201.0, true}}) {
        WidgetSnapshot s = connected(1, 1);
        s.checkedAt = kNow - age;
        EXPECT_EQ(plainLines(s, Family::large, kNow, true).stale.has_value(), stale) << age;
    }

    WidgetSnapshot s = connected(1, 1);
    s.waitingOn = 2;
    s.free = WidgetSnapshot::Free{kNow - 60, kNow + 3600, true, QStringLiteral("21 min for Ilse")};
    widget::UpNextLines large = plainLines(s, Family::large, kNow, true);
    EXPECT_EQ(large.free, u"Now to wind-down · 21 min for Ilse");
    EXPECT_EQ(large.waiting, u"Waiting on 2");
    const widget::UpNextLines medium = plainLines(s, Family::medium, kNow, true);
    EXPECT_FALSE(medium.free || medium.waiting) << "medium shows neither";
    s.free = WidgetSnapshot::Free{kNow + 60, kNow + 3600, false, QString()};
    EXPECT_EQ(plainLines(s, Family::large, kNow, true).free,
              widget::clockTime(kNow + 60) + QStringLiteral(" to ") + widget::clockTime(kNow + 3600) + QStringLiteral(" · "));
    s.free->end = kNow;
    EXPECT_FALSE(plainLines(s, Family::large, kNow, true).free) << "ended at now";
    s.waitingOn = 0;
    EXPECT_FALSE(plainLines(s, Family::large, kNow, true).waiting);
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace brx::up_next_lines_test
