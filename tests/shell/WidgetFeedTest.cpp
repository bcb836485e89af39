// The widget feed: what widget.json holds for the needs-you list, the card
// links, and when the file is written again.

#include "shell/WidgetFeed.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/SendReport.h"
#include "model/records/WidgetSnapshot.h"
#include "shell/ShellServices.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace brx {
namespace {

using test::loop;

// Ids run from gmail:0 up to count - 1 in list order, so no two loops of one list share an id and
// a test can name the rows it expects.
std::vector<Loop> replies(int count) {
    std::vector<Loop> loops;
    for (int i = 0; i < count; ++i)
        loops.push_back(loop(QStringLiteral("gmail:%1").arg(i))); // 2 minutes each
    return loops;
}

// Members are built in the order they stand: the folder first, since the world takes its path,
// then the model from the world's environment. They go in reverse, so the folder outlives the
// model that writes into it.
class WidgetFeed : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // A fixed clock lets the tests compare checkedAt exactly.
        test::setNow(model, test::local(test::kWednesday, 10, 0));
    }

    // Reads back from disk what the model wrote. A file that is absent and one that does not
    // decode both give nullopt, so an ASSERT_TRUE on the result covers both.
    std::optional<WidgetSnapshot> written() const {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        auto decoded = decodeJson<WidgetSnapshot>(file.readAll());
        if (!decoded) return std::nullopt;
        return *decoded;
    }
    QString path() const { return WidgetSnapshot::filePath(folder.path()); }

    QTemporaryDir folder;
    test::ModelWorld world{folder.path()};
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

// Each list goes straight to buildWidgetSnapshot, so the model's own loops and the file play no
// part here; only the preference and the clock come from the model.
TEST_F(WidgetFeed, CountsCoverTheWholeListAndRowsTheFirstSix) {
    const Loop invitation = loop("calendar:i", Loop::Kind::review, Loop::Source::calendar); // half a minute
    struct Case {
        const char* name;
        std::vector<Loop> list;
        bool showsDetails;
        qint64 needsYou, minutes;
        std::vector<QString> items;
    };
    // With seven loops of 2 minutes the totals are 7 and 14, while the rows stop at gmail:5;
    // gmail:6 is counted without a row.
    std::vector<Loop> seven = replies(7);
    // In the last case 2 + 0.5 = 2.5 minutes must give 3; rounding halves to even would give 2.
    // With details off the rows go but both totals stay.
    const std::vector<Case> cases = {
        {"empty", {}, true, 0, 0, {}},
        {"seven", seven, true, 7, 14, test::ids({seven.begin(), seven.begin() + 6})},
        {"details off", seven, false, 7, 14, {}},
        {"half a minute rounds up", {invitation}, true, 1, 1, {"calendar:i"}},
        {"two and a half rounds away from zero",
         {replies(1)[0], invitation},
         true,
         2,
         3,
         {"gmail:0", "calendar:i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preference stays on the model from one case to the next, so each case sets it anew.
        coreState(model).mutatePrefs([&](Preferences& p) { p.widgetShowsDetails = c.showsDetails; });
        const WidgetSnapshot s = shell::buildWidgetSnapshot(model, c.list);
        EXPECT_EQ(s.needsYou, c.needsYou);
        EXPECT_EQ(s.minutes, c.minutes);
        std::vector<QString> items;
        for (const auto& item : s.items)
            items.push_back(item.id);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(s.showsDetails, c.showsDetails);
        EXPECT_EQ(s.checkedAt, coreState(model).exactNow);
        EXPECT_TRUE(s.connected); // demo mode
        EXPECT_TRUE(s.glassSea.has_value());
        // The day's verdict, as the list's headline words it: none of these
        // needs the user today.
        EXPECT_EQ(s.verdict, std::optional<QString>(QStringLiteral("Nothing's slipping.")));
    }
    std::vector<Loop> askedTwice = replies(1);
    // The count was already 1 for a single reply; being asked twice is what changes the verdict's
    // wording.
    askedTwice[0].timesAsked = 2;
    EXPECT_EQ(shell::buildWidgetSnapshot(model, askedTwice).verdict,
              std::optional<QString>(QStringLiteral("One thing needs you today.")));
}

TEST_F(WidgetFeed, RowsCarryTheirSourcesLogo) {
    Loop own = loop("mine", Loop::Kind::reply, Loop::Source::gmail);
    // The source is still gmail, so this row shows that a connector, even an empty one, takes
    // precedence over the source's logo.
    own.connector = ConnectorRef{}; // one of the user's own connectors: no logo
    const std::vector<Loop> list = {loop("gmail:1"), loop("github:1", Loop::Kind::review, Loop::Source::github),
                                    loop("added:1", Loop::Kind::reminder, Loop::Source::added), own};
    struct Expected {
        std::optional<QString> logo;
        std::optional<bool> ink;
    };
    // The two empty entries expect no ink value at all, which differs from the false that Gmail's
    // logo carries.
    const std::vector<Expected> expected = {
        {QStringLiteral("LogoGmail"), false}, {QStringLiteral("LogoGitHub"), true}, {}, {}};
    const WidgetSnapshot s = shell::buildWidgetSnapshot(model, list);
    // Must stop the test on a mismatch, as the loop below indexes the rows by the expected count.
    ASSERT_EQ(s.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(s.items[i].id.toStdString());
        EXPECT_EQ(s.items[i].logo, expected[i].logo);
        EXPECT_EQ(s.items[i].logoInk, expected[i].ink);
    }
}

TEST_F(WidgetFeed, CardLinksKeepTheIdOneSegment) {
    // A bare slash would split the id into two path segments, so it becomes %2F; the colon may
    // stay as it is.
    EXPECT_EQ(WidgetSnapshot::link(QStringLiteral("a/b")), "brenvix://card/a%2Fb");
    EXPECT_EQ(WidgetSnapshot::link(QStringLiteral("gmail:x y")), "brenvix://card/gmail:x%20y");
    EXPECT_EQ(WidgetSnapshot::link(std::nullopt), "brenvix://open");
}

TEST_F(WidgetFeed, TheFileIsPrivateHoldsSixRowsAndUnchangedContentWaitsNineHundredSeconds) {
    const Timestamp start = coreState(model).exactNow;
    coreState(model).setLoops(replies(8));
    std::optional<WidgetSnapshot> file = written();
    ASSERT_TRUE(file);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(file->needsYou, 8);
    EXPECT_EQ(file->items.size(), 6u);
    EXPECT_EQ(file->checkedAt, start);

    struct Step {
        double at;        // seconds after the start
        bool change;      // the list changes before the publish
        double checkedAt; // what the file says afterwards, seconds after the start
    };
    // Times count from the start, not from the step before. At 900 the age is exactly 900 seconds,
    // which is enough to renew; at 950 the file is only 50 seconds old, so the changed list alone
    // accounts for the write.
    const std::vector<Step> steps = {
        {100, false, 0},   // same content, young file: not written
        {899, false, 0},   // still younger than 900 seconds
        {900, false, 900}, // renewed
        {950, true, 950},  // a change is written at once
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        test::setNow(model, start + step.at);
        if (step.change)
            coreState(model).setLoops(replies(3));
        else
            refreshPill(model);
        file = written();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->checkedAt, start + step.checkedAt);
    }
    EXPECT_EQ(file->needsYou, 3);
    // The model keeps the snapshot it last wrote, equal to the file after a round trip through
    // JSON.
    EXPECT_EQ(listState(model).lastWidgetSnapshot, file);
}

// While the program starts, the list changes write nothing; the window's
// first frame writes the file once, with the list as it stands then, and
// changes write at once again after.
TEST_F(WidgetFeed, WhileStartingTheFileWaitsForTheFirstFrame) {
    shell::holdWidgetFileWhileStarting();
    // Removing it makes the file's existence the sign of a new write.
    ASSERT_TRUE(QFile::remove(path())); // the model's own, as it was made
    // The last count is neither the first nor the largest, so finding 4 in the file later proves
    // that the latest list was written.
    for (int count : {2, 5, 4})
        coreState(model).setLoops(replies(count));
    EXPECT_FALSE(QFile::exists(path()));

    QQuickWindow window;
    window.resize(40, 40);
    // Set up before show(), so that the first frame cannot pass unnoticed.
    shell::writeWidgetFileOnceShown(model, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path()); }, 2000));
    EXPECT_EQ(written()->needsYou, 4);

    // No events run between this change and the read, so the write has to happen within setLoops
    // itself.
    coreState(model).setLoops(replies(7));
    EXPECT_EQ(written()->needsYou, 7);
}

} // namespace
} // namespace brx
