// The glass look's choices at the snapshot's moment: the counts line where
// no item row stands, the rows and the overflow against the count that needs
// the user, what each size leaves out, the meeting around its start, the
// stale notice at two hours, the inks of the sky's phase, and the sun's glow
// on its arc.

#include "model/records/WidgetSnapshot.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"
#include "widget/GlassUpNextLines.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx::glass_up_next_lines_test {
namespace {

using widget::Family;
using widget::glassLines;

const Sky::Place kLondon{51.5, -0.13};

// 15:00 in London on a June day: afternoon.
Timestamp londonAt(int hour, int minute = 0) {
    return Timestamp::fromUnixSeconds(double(
        QDateTime(QDate(2026, 6, 10), QTime(hour, minute), QTimeZone("Europe/London")).toSecsSinceEpoch()));
}

WidgetSnapshot glass(qint64 needsYou, int items, Timestamp now) {
    WidgetSnapshot s;
    s.connected = true;
    s.needsYou = needsYou;
    s.minutes = 12;
    s.showsDetails = true;
    s.checkedAt = now;
    s.glassSea = true;
    s.verdict = QStringLiteral("One thing needs you today.");
    for (int n = 1; n <= items; ++n) {
        WidgetSnapshot::Item i;
        i.id = QStringLiteral("c%1").arg(n);
        i.name = QStringLiteral("Name %1").arg(n);
        i.title = QStringLiteral("Title %1").arg(n);
        i.symbol = QStringLiteral("envelope");
        i.due = QStringLiteral("Due today");
        s.items.push_back(i);
    }
    return s;
}

TEST(GlassUpNextLines, CountsRowsAndOverflow) {
    test::ScopedTimeZone zone("Europe/London");
    const Timestamp now = londonAt(15);
    WidgetSnapshot hidden = glass(4, 3, now);
    hidden.showsDetails = false;
    WidgetSnapshot none = glass(3, 0, now);
    none.minutes = 0;
    const struct {
        const char* what;
        WidgetSnapshot s;
        Family family;
        int listRows;
        QString counts;
        bool item;
        std::size_t list;
        QString overflow;
    } rows[] = {
        {"nothing needs you", glass(0, 0, now), Family::medium, 4, QStringLiteral("Nothing needs you"), false, 0, {}},
        {"no minutes", none, Family::small, 4, QStringLiteral("3 need you"), false, 0, {}},
        {"details hidden", hidden, Family::large, 4, QStringLiteral("4 need you · about 12 min"), false, 0, {}},
        {"medium, five need you", glass(5, 3, now), Family::medium, 4, {}, true, 0, QStringLiteral("and 4 more")},
        {"medium, one", glass(1, 3, now), Family::medium, 4, {}, true, 0, {}},
        {"medium, zero with items", glass(0, 3, now), Family::medium, 4, {}, true, 0, {}},
        {"large, room for all", glass(9, 9, now), Family::large, 4, {}, true, 4, QStringLiteral("and 4 more")},
        {"large, room for two", glass(9, 9, now), Family::large, 2, {}, true, 2, QStringLiteral("and 6 more")},
        {"large, one item", glass(9, 1, now), Family::large, 4, {}, true, 0, QStringLiteral("and 8 more")},
        {"small never overflows", glass(9, 9, now), Family::small, 4, {}, true, 0, {}},
    };
    for (const auto& r : rows) {
        const widget::GlassLines lines = glassLines(r.s, r.family, now, true, false, kLondon, r.listRows);
        EXPECT_EQ(lines.counts.value_or(QString()), r.counts) << r.what;
        EXPECT_EQ(lines.item.has_value(), r.item) << r.what;
        EXPECT_EQ(lines.listRows.size(), r.list) << r.what;
        EXPECT_EQ(lines.overflow.value_or(QString()), r.overflow) << r.what;
    }
}

TEST(GlassUpNextLines, WhatEachSizeShows) {
    test::ScopedTimeZone zone("Europe/London");
    const Timestamp now = londonAt(15);
    WidgetSnapshot s = glass(4, 2, now);
    s.waitingOn = 2;
    s.nextMeeting = WidgetSnapshot::NextMeeting{QStringLiteral("Greta"), now + 1200, QStringLiteral("You owe Greta")};
    s.items[0].logo = QStringLiteral("LogoGmail");
    s.items[1].logo = QStringLiteral("../../etc/passwd");

    const widget::GlassLines small = glassLines(s, Family::small, now, true, false, kLondon);
    EXPECT_EQ(small.headlineSize, 17);
    EXPECT_EQ(small.headlineLines, 3);
    EXPECT_FALSE(small.item->due) << "the small row has no due text";
    EXPECT_FALSE(small.meeting);
    EXPECT_FALSE(small.waiting);

    const widget::GlassLines medium = glassLines(s, Family::medium, now, false, false, kLondon);
    EXPECT_EQ(medium.headlineSize, 19);
    EXPECT_EQ(medium.item->due, QStringLiteral("Due today"));
    EXPECT_EQ(medium.item->link, QString()) << "rows are not links";
    ASSERT_TRUE(medium.meeting);
    EXPECT_EQ(medium.meeting->owed, QStringLiteral("You owe Greta"));
    EXPECT_FALSE(medium.waiting);

    const widget::GlassLines large = glassLines(s, Family::large, now, true, false, kLondon);
    EXPECT_EQ(large.headlineSize, 22);
    EXPECT_EQ(large.headlineLines, 2);
    EXPECT_EQ(large.item->logo, QStringLiteral("LogoGmail"));
    EXPECT_EQ(large.item->link, QStringLiteral("brenvix://card/c1"));
    ASSERT_EQ(large.listRows.size(), 1u);
    EXPECT_FALSE(large.listRows[0].logo) << "a logo the widget doesn't have gives the symbol";
    EXPECT_EQ(large.waiting, QStringLiteral("Waiting on 2"));
}

TEST(GlassUpNextLines, MeetingAndStaleNoticeAroundTheirMoments) {
    test::ScopedTimeZone zone("Europe/London");
    const Timestamp now = londonAt(15);
    const struct {
        const char* what;
        double startIn;
        bool shown;
        bool owed;
    } meetings[] = {
        {"in 20 minutes", 1200, true, true},
        {"began 5 minutes ago", -300, true, false},
        {"began 9 minutes ago", -540, true, false},
        {"began exactly 10 minutes ago", -600, false, false},
        {"began 11 minutes ago", -660, false, false},
    };
    for (const auto& m : meetings) {
        WidgetSnapshot s = glass(1, 1, now);
        s.nextMeeting = WidgetSnapshot::NextMeeting{QStringLiteral("Greta"), now + m.startIn, QStringLiteral("Owed")};
        const widget::GlassLines lines = glassLines(s, Family::medium, now, true, false, kLondon);
        EXPECT_EQ(lines.meeting.has_value(), m.shown) << m.what;
        EXPECT_EQ(lines.meeting && lines.meeting->owed, m.owed) << m.what;
    }
    for (const auto& [age, stale] : {std::pair{7200.0, false}, std::pair{7201.0, true}}) {
        WidgetSnapshot s = glass(1, 1, now);
        s.checkedAt = now - age;
        EXPECT_EQ(glassLines(s, Family::small, now, true, false, kLondon).stale.has_value(), stale) << age;
    }
}

TEST(GlassUpNextLines, InksFollowTheSkyNotTheDesktop) {
    test::ScopedTimeZone zone("Europe/London");
    const auto moment = [](SkyPhase want) {
        for (Timestamp t = londonAt(0); t < londonAt(23, 50); t = t + 600)
            if (skyPhaseAt(t, kLondon.latitude, kLondon.longitude) == want && t > londonAt(12, 30))
                return t + 1800;
        return londonAt(23, 50);
    };
    const struct {
        const char* what;
        Timestamp at;
        bool contrast;
        bool dark;
        Paper::RGBA primary;
        Paper::RGBA secondary;
    } rows[] = {
        {"afternoon", moment(SkyPhase::afternoon), false, false, Paper::RGBA::bytes(19, 35, 58),
         Paper::RGBA::bytes(52, 73, 94)},
        {"dusk", moment(SkyPhase::dusk), false, true, Paper::RGBA::bytes(246, 239, 234),
         Paper::RGBA::bytes(227, 213, 207)},
        {"night, more contrast", londonAt(23, 50), true, true, Paper::RGBA::bytes(255, 255, 255),
         Paper::RGBA::bytes(250, 247, 244)},
    };
    for (const auto& r : rows) {
        const widget::GlassLines lines = glassLines(glass(1, 1, r.at), Family::medium, r.at, true, r.contrast, kLondon);
        EXPECT_EQ(lines.dark, r.dark) << r.what;
        EXPECT_EQ(lines.primary, r.primary) << r.what;
        EXPECT_EQ(lines.secondary, r.secondary) << r.what;
    }
}

TEST(GlassUpNextLines, SunGlowAlongItsArc) {
    test::ScopedTimeZone zone("Europe/London");
    const Timestamp noon = londonAt(13);
    const Sky::SunDay day = Sky::sunDay(noon, QTimeZone::systemTimeZone(), kLondon.latitude, kLondon.longitude);
    const Timestamp middle = day.sunrise + (day.sunset - day.sunrise) / 2;
    const struct {
        const char* what;
        Timestamp at;
        bool glow;
        double x;
        double y;
    } rows[] = {
        {"before sunrise (dawn)", day.sunrise - 60, true, 0.7, 26},
        {"midway", middle, true, 0.825, 14},
        {"after sunset (dusk)", day.sunset + 60, true, 0.95, 26},
        {"night", londonAt(2), false, 0.7, 26},
    };
    for (const auto& r : rows) {
        const widget::GlassSky sky = widget::glassSky(r.at, kLondon);
        EXPECT_EQ(sky.glow, r.glow) << r.what;
        EXPECT_EQ(sky.stops.size(), 13u) << r.what;
        if (!r.glow)
            continue;
        EXPECT_NEAR(sky.glowX, r.x, 1e-6) << r.what;
        EXPECT_NEAR(sky.glowY, r.y, 1e-6) << r.what;
    }
}

TEST(GlassUpNextLines, LargeVariantThatFits) {
    const std::vector<int> plain{6, 5, 4, 3, 2};
    const std::vector<int> glassTries{4, 3, 2, 1, 0};
    const struct {
        double available;
        double fixed;
        const std::vector<int>& tries;
        int rows;
    } rows[] = {
        {350, 170, plain, 6}, {349, 170, plain, 5}, {100, 170, plain, 2},
        {230, 200, glassTries, 1}, {199, 200, glassTries, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(widget::largeVariant(r.available, r.fixed, 30, r.tries), r.rows) << r.available;
}

} // namespace
} // namespace brx::glass_up_next_lines_test
