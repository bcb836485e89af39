// The widget's reading of widget.json (one bad field discards the whole
// file) and when it reads it again (half an hour, a meeting ahead, the next
// change of sky for glass data).

#include "foundation/Codec.h"
#include "model/records/WidgetSnapshot.h"
#include "tests/support/Files.h"
#include "widget/UpNextTimeline.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx::up_next_timeline_test {
namespace {

using widget::emptySnapshot;
using widget::snapshotFromBytes;

// A file the app could write, with `extra` members added at the end (a later
// duplicate key overrides an earlier one).
QByteArray file(const QByteArray& extra = {}, const QByteArray& shows = R"("showsDetails":false,)") {
    // Both arguments are spliced in as raw JSON. `shows` carries its own trailing comma, so
    // passing an empty one drops the key and still leaves valid JSON, and `extra` has to begin
    // with a comma.
    return R"({"connected":true,"needsYou":3,"minutes":9,"waitingOn":1,"items":[{"id":"c1","name":"Ann",)"
           R"("title":"Lunch?","symbol":"envelope","receivedAt":100}],)" +
           shows + R"("checkedAt":500)" + extra + "}";
}

// Usable here means that the result differs from emptySnapshot(). A row marked false must
// therefore come back as exactly the empty snapshot, with none of its good fields kept. The
// fraction row relies on the later duplicate winning: needsYou is 3 first and 1.5 after it, and it
// is the 1.5 that makes the file unusable.
TEST(UpNextTimeline, ReadsTheFileWholeOrNotAtAll) {
    const struct {
        const char* what;
        QByteArray bytes;
        bool usable;
    } rows[] = {
        {"as written", file(), true},
        {"optional keys null", file(R"(,"nextMeeting":null,"free":null,"verdict":null,"glassSea":null)"), true},
        {"an unknown key", file(R"(,"weather":"rain")"), true},
        {"showsDetails missing", file({}, {}), false},
        {"showsDetails of the wrong type", file({}, R"("showsDetails":"yes",)"), false},
        {"a fraction in needsYou", file(R"(,"needsYou":1.5)"), false},
        {"a row without its keys", R"({"connected":true,"needsYou":0,"minutes":0,"waitingOn":0,"items":[{"id":1}],)"
                            R"("showsDetails":true,"checkedAt":0})",
         false},
        {"not JSON", "{\"connected\":", false},
        {"nothing", "", false},
    };
    for (const auto& r : rows) {
        const WidgetSnapshot read = snapshotFromBytes(r.bytes);
        EXPECT_EQ(!(read == emptySnapshot()), r.usable) << r.what;
    }
    // file() already holds needsYou 3, so reading 7 shows which duplicate counts, and the item's
    // title shows that the rest of the file was still read.
    const WidgetSnapshot read = snapshotFromBytes(file(R"(,"needsYou":7)"));
    EXPECT_EQ(read.needsYou, 7) << "the last of two equal keys";
    EXPECT_EQ(read.items.at(0).title, u"Lunch?");

    // The order matters: the first load has to run before put() creates widget.json, as it stands
    // for a missing file, which reads the same as an unusable one.
    QTemporaryDir dir;
    EXPECT_EQ(widget::loadSnapshot(dir.filePath(QStringLiteral("widget.json"))), emptySnapshot()) << "no file";
    test::put(dir.filePath(QStringLiteral("widget.json")), file());
    EXPECT_EQ(widget::loadSnapshot(dir.filePath(QStringLiteral("widget.json"))).needsYou, 3);
    EXPECT_EQ(emptySnapshot().checkedAt, kDistantPast);
    EXPECT_FALSE(emptySnapshot().connected);
}

// All three conditions must hold at once. The verdict counts by being present, not by having text:
// an empty QString still gives glass, while nullopt does not.
TEST(UpNextTimeline, GlassNeedsConnectionSeaAndHeadline) {
    const struct {
        bool connected;
        std::optional<bool> sea;
        std::optional<QString> verdict;
        bool glass;
    } rows[] = {
        {true, true, QStringLiteral("Clear day."), true},
        {true, true, QString(), true},
        {true, true, std::nullopt, false},
        {true, false, QStringLiteral("Clear day."), false},
        {true, std::nullopt, QStringLiteral("Clear day."), false},
        {false, true, QStringLiteral("Clear day."), false},
    };
    for (const auto& r : rows) {
        WidgetSnapshot s;
        s.connected = r.connected;
        s.glassSea = r.sea;
        s.verdict = r.verdict;
        // The message prints an absent sea as false, so the two rows without a sea look alike in a
        // failure.
        EXPECT_EQ(widget::isGlass(s), r.glass) << r.connected << r.sea.value_or(false) << r.verdict.has_value();
    }
    EXPECT_TRUE(widget::isGlass(widget::sampleSnapshot()));
}

TEST(UpNextTimeline, ReloadsAtTheEarliestOfHalfAnHourAMeetingAndTheSky) {
    const Timestamp now{800000000};
    // Seen from `now`, the first change is already past and must be skipped, the one at +900 is
    // the next, and the one at +1200 must lose to it.
    const std::vector<SkyPhaseBoundary> sky = {
        {now - 3600, SkyPhase::morning, SkyPhase::afternoon},
        {now + 900, SkyPhase::afternoon, SkyPhase::dusk},
        {now + 1200, SkyPhase::dusk, SkyPhase::night},
    };
    // The only change lies 60 seconds back, so no sky change is left to wait for and the half hour
    // applies.
    const std::vector<SkyPhaseBoundary> afterNight = {{now - 60, SkyPhase::dusk, SkyPhase::night}};
    const struct {
        const char* what;
        // Seconds from `now`, with nullopt for no meeting. At 0 the meeting has begun, which must
        // not cause a reload at once: the answer stays 1800.
        std::optional<double> meetingIn;
        bool connected;
        std::optional<bool> sea;
        // An empty but present headline is enough here too. With the sea on, it brings the reload
        // forward to 900 even while not connected, although isGlass() is false for such a
        // snapshot.
        std::optional<QString> verdict;
        const std::vector<SkyPhaseBoundary>* changes;
        double reloadIn;
    } rows[] = {
        {"nothing ahead", std::nullopt, true, std::nullopt, std::nullopt, &sky, 1800},
        {"a meeting in 10 minutes", 600, true, std::nullopt, std::nullopt, &sky, 600},
        {"a meeting at exactly half an hour", 1800, true, std::nullopt, std::nullopt, &sky, 1800},
        {"a meeting that has begun", 0, true, std::nullopt, std::nullopt, &sky, 1800},
        {"glass: the next change of sky", std::nullopt, true, true, QStringLiteral("x"), &sky, 900},
        {"glass, meeting first", 300, true, true, QStringLiteral("x"), &sky, 300},
        {"sea on without a headline", std::nullopt, true, true, std::nullopt, &sky, 1800},
        {"glass data while not connected", std::nullopt, false, true, QString(), &sky, 900},
        {"glass after the start of night", std::nullopt, true, true, QStringLiteral("x"), &afterNight, 1800},
    };
    for (const auto& r : rows) {
        WidgetSnapshot s;
        s.connected = r.connected;
        s.glassSea = r.sea;
        s.verdict = r.verdict;
        // This tests whether an offset is present, not its value, so the row with 0 does get a
        // meeting that starts exactly at `now`.
        if (r.meetingIn)
            s.nextMeeting = WidgetSnapshot::NextMeeting{QStringLiteral("Greta"), now + *r.meetingIn, std::nullopt};
        EXPECT_EQ(widget::reloadTime(now, s, *r.changes) - now, r.reloadIn) << r.what;
    }
}

} // namespace
} // namespace brx::up_next_timeline_test
