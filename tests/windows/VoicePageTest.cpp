/*
 * Checks the Voice typing page from its pure text rules up to the live page and its demo picture.
 * Table rows feed field values or loop times to free functions and compare the result. The fixture
 * tests build a real model, dictation and page, with the platform hooks replaced by lambdas.
 * There, work moves on only when the test advances the fake clock and then runs the Qt event loop,
 * so a check made before both sees the earlier state.
 */
#include "windows/pages/VoicePage.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "platform/DesktopAppearance.h"
#include "tests/support/ModelEnv.h"
#include "ui/Appearance.h"
#include "windows/pages/VoiceDemo.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/VoiceSetup.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::windows::voice_page_test {
namespace {

// The baseline in which nothing is missing. Download progress and setup note keep their defaults,
// so a row sees them only if it sets them.
DictationFields ready() {
    DictationFields f;
    f.hasMicrophone = f.isListeningForKey = f.modelIsPresent = f.isWarm = true;
    return f;
}

// The header status and the try-it hint, first rule that holds.
TEST(VoicePageTexts, TheFirstMissingThingSpeaksInTheStatusAndTheHint) {
    // Each row starts from a fresh ready() and differs only by its own change, so the text it
    // expects can be traced to that change.
    const auto with = [](auto change) {
        DictationFields f = ready();
        change(f);
        return f;
    };
    // Order of precedence shows where a row breaks two things: without a microphone and at 0.4
    // progress, the microphone speaks. Percentages are cut, not rounded, so 0.427 reads 42% and
    // 0.999 reads 99%, never 100% before the model is present. A cold model changes the status but
    // not the hint.
    const struct {
        const char* name;
        DictationFields fields;
        DictationHoldKey key;
        const char* status;
        bool on;
        const char* hint;
    } rows[] = {
        {"ready", ready(), DictationHoldKey::rightOption, "Ready", true, "Hold right Alt and say anything"},
        {"other key", ready(), DictationHoldKey::rightControl, "Ready", true, "Hold right Ctrl and say anything"},
        {"no mic while downloading", with([](auto& f) { f.hasMicrophone = false; f.downloadProgress = 0.4; }),
         DictationHoldKey::rightOption, "Needs the microphone", false, "Allow the microphone above to try it"},
        {"no key", with([](auto& f) { f.isListeningForKey = false; }), DictationHoldKey::rightOption,
         "Needs Accessibility", false, "Allow Accessibility above to try it"},
        {"downloading", with([](auto& f) { f.modelIsPresent = false; f.downloadProgress = 0.427; }),
         DictationHoldKey::rightOption, "Getting speech · 42%", false, "Try it once the speech model is here"},
        {"almost done", with([](auto& f) { f.modelIsPresent = false; f.downloadProgress = 0.999; }),
         DictationHoldKey::rightOption, "Getting speech · 99%", false, "Try it once the speech model is here"},
        {"unknown size", with([](auto& f) {
             f.modelIsPresent = false;
             // Progress that is not a number must still give a readable figure, here 0%.
             f.downloadProgress = std::numeric_limits<double>::quiet_NaN();
         }),
         DictationHoldKey::rightOption, "Getting speech · 0%", false, "Try it once the speech model is here"},
        {"failed", with([](auto& f) { f.modelIsPresent = false; f.setupNote = QStringLiteral("Couldn't get it."); }),
         DictationHoldKey::rightOption, "Download failed", false, "Get the speech model above to try it"},
        {"no model", with([](auto& f) { f.modelIsPresent = false; }), DictationHoldKey::rightOption, "Needs speech",
         false, "Get the speech model above to try it"},
        {"cold", with([](auto& f) { f.isWarm = false; }), DictationHoldKey::rightOption, "Warming up", false,
         "Hold right Alt and say anything"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DoorStatus status = voiceHeaderStatus(row.fields);
        // The expected texts hold a middle dot, which is more than one byte in UTF-8, so they are
        // decoded as such before comparing.
        EXPECT_EQ(status.text, QString::fromUtf8(row.status));
        EXPECT_EQ(status.on, row.on);
        EXPECT_EQ(voiceTryHint(row.fields, row.key), QString::fromUtf8(row.hint));
    }
}

// Member order matters: the model is built from the world's environment, and the page from the
// model and dictation. Destruction runs the other way, so the page goes first.
struct VoicePageTyping : testing::Test {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    Dictation dictation;
    std::unique_ptr<VoicePageView> page;
    QStringList copies;
    std::optional<QString> licences;
    void SetUp() override {
        // The hooks are set before the page is built, so it finds a key watch that starts and an
        // input device whatever machine runs the tests.
        dictation.startKeyWatch = [] { return true; };
        dictation.stopKeyWatch = [] {};
        dictation.inputDeviceExists = [] { return true; };
        page = std::make_unique<VoicePageView>(model, dictation);
        page->copyText = [this](const QString& t) { copies.push_back(t); };
        // Reads the member at each call, so a test can set a licence file after SetUp. While it is
        // empty the menu leaves out the licences entry.
        page->licenceFile = [this] { return licences; };
    }
    QStringList menu() const {
        QStringList out;
        // A separator becomes a dash and keeps its place, so positions in this list are the
        // indexes chooseMenu takes.
        for (const QVariant& item : page->menuItems())
            out.push_back(item.toMap().value(QStringLiteral("separator")).toBool()
                              ? QStringLiteral("—")
                              : item.toMap().value(QStringLiteral("title")).toString());
        return out;
    }
};

// Turning on with "Get" pressed at once: one download at the seam, the
// event reported, the key watched.
TEST_F(VoicePageTyping, TurningOnGetsSpeechReadyOnceAndTurningOffReturnsToTheIntroduction) {
    int requests = 0;
    // Reports zero progress, counts the request, then waits on the fake clock, which holds the
    // page in its downloading state until the test advances three seconds.
    dictation.fetchSpeechModel = [&](std::function<void(double)> progress) -> QCoro::Task<bool> {
        progress(0);
        ++requests;
        co_await sleepFor(world.clock, 3);
        co_return true;
    };
    EXPECT_FALSE(page->on());
    page->turnOn();
    // Pressed before the event loop has run since turnOn, so two askers could each start a fetch;
    // the count below must still be one.
    page->setup()->act(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->on());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(page->statusText(), QStringLiteral("Getting speech · 0%"));
    EXPECT_TRUE(page->showsSetup());
    // Stops the test here if nothing was tracked, since back() on an empty container is undefined.
    ASSERT_FALSE(usageTracked(model).empty());
    EXPECT_EQ(usageTracked(model).back().name, QStringLiteral("product_turned_on"));
    EXPECT_EQ(std::get<QString>(usageTracked(model).back().properties.at(QStringLiteral("product"))),
              QStringLiteral("voice"));
    // Ends the fetch's wait. The setup then disappears although the model is not yet warm, which
    // the status still says.
    world.clock.advance(3);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->showsSetup());
    EXPECT_EQ(page->statusText(), QStringLiteral("Warming up"));

    // Counted just before turning off, to show that turning off reports no event of its own.
    const std::size_t events = usageTracked(model).size();
    page->chooseMenu(int(menu().size()) - 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->on());
    EXPECT_FALSE(dictation.fields().isListeningForKey);
    EXPECT_EQ(usageTracked(model).size(), events);
}

TEST_F(VoicePageTyping, TheMenuOffersWhatTheHistoryAndTheInstallAllow) {
    EXPECT_EQ(menu(), (QStringList{"—", "Turn off Voice typing"}));
    licences = QStringLiteral("notices.txt");
    dictation.setHistory({DictationEntry{Timestamp{1}, QStringLiteral("first")},
                          DictationEntry{Timestamp{2}, QStringLiteral("second")}});
    // The menu is read only after pending events have run, following the change of history.
    QCoreApplication::processEvents();
    EXPECT_EQ(menu(), (QStringList{"Copy what you last said", "Clear recent…", "Speech model licenses", "—",
                                   "Turn off Voice typing"}));
    page->chooseMenu(0);
    EXPECT_EQ(copies, QStringList{"second"});
    // Choosing the entry only raises the question; the history is emptied by clearRecent, which
    // also closes the question.
    page->chooseMenu(1);
    EXPECT_TRUE(page->askingClear());
    page->clearRecent();
    EXPECT_FALSE(page->askingClear());
    EXPECT_TRUE(dictation.history().empty());
}

TEST_F(VoicePageTyping, TheHintShowsOnlyWhileTheTryItFieldIsEmptyAndEscapeGoesToToday) {
    page->setTryIt(QStringLiteral("a"));
    EXPECT_FALSE(page->showsHint());
    page->setTryIt({});
    EXPECT_TRUE(page->showsHint());
    // Starts away from today, so the check after back() cannot pass on a value that was already
    // there.
    listState(model).setProductHome(ProductHome::voice);
    page->back();
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
}

TEST(VoiceDemoLoop, ThePhasesFollowTheLoopAndTheLevelStaysInItsBand) {
    using Phase = VoiceDemoFrame::Phase;
    // Times sit on both sides of the phase edges: 3.49 is still writing, 3.5 is already done. A
    // body of one space means nothing is written yet.
    const struct {
        double t;
        Phase phase;
        double width;
        bool written;
    } rows[] = {{0, Phase::listening, 196, false}, {3.49, Phase::writing, 160, false},
                {3.5, Phase::done, 196, true},    {3.6, Phase::noPill, 196, true},
                {6.79, Phase::noPill, 196, true}};
    for (const auto& row : rows) {
        const VoiceDemoFrame f = voiceDemoAt(row.t);
        EXPECT_EQ(f.phase, row.phase) << row.t;
        EXPECT_EQ(f.pillWidth, row.width) << row.t;
        EXPECT_EQ(f.body != QStringLiteral(" "), row.written) << row.t;
    }
    EXPECT_EQ(voiceDemoAt(3.49).bars, 26);
    // Reduced motion pins the time at 5.0 whatever the clock says, a moment with the text written
    // and no pill.
    EXPECT_EQ(voiceDemoTime(1000.0, true), 5.0);
    // The loop lasts 6.8 seconds, so a hundred loops plus 1.25 comes back to 1.25, within
    // rounding.
    EXPECT_NEAR(voiceDemoTime(6.8 * 100 + 1.25, false), 1.25, 1e-9);
    double low = 1, high = 0;
    for (int i = 0; i < 10000; ++i) {
        // Samples about 173 seconds, some 25 loops, from a very large start time, where a double
        // has fewer digits left for fractions.
        const double level = voiceDemoLevel(800000000 + i * 0.0173);
        low = std::min(low, level);
        high = std::max(high, level);
    }
    EXPECT_GE(low, 0.1);
    EXPECT_LE(high, 0.9);
}

// The desktop's reduce motion, turned on while the picture shows, stills it
// at once.
TEST(VoiceDemoLoop, UnderReducedMotionThePictureStaysStill) {
    test::FakeClock clock;
    VoiceDemoView demo;
    demo.setClock(clock);
    // Set after the view exists, so the view has to follow a change and not just read the setting
    // when built.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.reduceMotion = true}));
    EXPECT_TRUE(demo.reduceMotion());
    const VoiceDemoFrame first = demo.frame();
    clock.advance(1.3);
    demo.tick();
    EXPECT_EQ(demo.frame(), first);
    EXPECT_FALSE(demo.showsPill());
    EXPECT_NE(first.body, QStringLiteral(" "));
    // The appearance is shared by the whole process, so it is put back for later tests. The checks
    // above are EXPECTs, which do not return early and skip this.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
}

} // namespace
} // namespace brx::windows::voice_page_test
