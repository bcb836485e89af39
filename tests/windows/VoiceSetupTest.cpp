/*
 * Tests setting up dictation: the steps and their buttons, the download percentage, the readiness
 * line and the choice of key. The first tests fill DictationFields by hand and compare what plain
 * functions return, without a model. The later ones build a VoiceSetupView on a model and a
 * Dictation, press steps by index through act, and run the event loop where the answer comes
 * later. Lambdas set on the Dictation take the place of the download and the microphone lookup.
 */
#include "windows/pages/VoiceSetup.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "foundation/Clock.h"
#include "model/CoreState.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows::voice_setup_test {
namespace {

TEST(VoicePercent, NotFiniteIsNoneAndTheFractionIsClampedAndCutDown) {
    // The percentage is cut down and not rounded, so 0.999 gives 99 and 100 appears only from 1.0
    // up. Infinity gives 0 and not 100, so the test for a finite value has to come before the
    // clamp.
    const struct {
        double fraction;
        int percent;
    } rows[] = {{0.427, 42}, {0.5, 50}, {0.999, 99}, {1.0, 100}, {1.5, 100}, {-0.1, 0},
                {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& row : rows)
        EXPECT_EQ(wholePercent(row.fraction), row.percent) << row.fraction;
}

// What each step shows: {title, done, button} per row, in order.
TEST(VoiceSetupSteps, EachStepShowsItsStateAndItsButton) {
    using Rows = std::vector<std::tuple<QString, bool, QString>>;
    DictationFields none;
    DictationFields micOnly;
    micOnly.hasMicrophone = true;
    micOnly.modelIsPresent = true;
    // This case and otherNote differ only in the text of the note. The failure note turns "Get"
    // into "Try again"; the other one leaves the button alone.
    DictationFields failed;
    failed.setupNote = QStringLiteral("Couldn't get the speech model.");
    DictationFields otherNote;
    otherNote.setupNote = QStringLiteral("Getting speech ready on this computer…");
    DictationFields wayland;
    wayland.onWayland = true;
    // The typing flag decides whether the Accessibility step is listed, between the other two.
    // That makes the speech model index 1 without it and index 2 with it, but last either way. On
    // Wayland the step stays undone and offers no button, only a note.
    const struct {
        const char* name;
        DictationFields fields;
        bool typing;
        Rows rows;
    } cases[] = {
        {"without typing", none, false,
         Rows{{"Microphone", false, "Check again"}, {"Speech model", false, "Get"}}},
        {"microphone and model", micOnly, true,
         Rows{{"Microphone", true, ""}, {"Accessibility", false, "Allow"}, {"Speech model", true, ""}}},
        {"failed", failed, false, Rows{{"Microphone", false, "Check again"}, {"Speech model", false, "Try again"}}},
        {"another note", otherNote, false, Rows{{"Microphone", false, "Check again"}, {"Speech model", false, "Get"}}},
        {"wayland", wayland, true,
         Rows{{"Microphone", false, "Check again"}, {"Accessibility", false, ""}, {"Speech model", false, "Get"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows got;
        for (const VoiceSetupStep& s : voiceSetupSteps(c.fields, c.typing))
            got.emplace_back(s.title, s.done, s.button);
        EXPECT_EQ(got, c.rows);
    }
    // The accessible name says in words that the step is still to be done.
    EXPECT_EQ(voiceSetupSteps(none, false)[0].accessibleName, QStringLiteral("Microphone, needed"));
    EXPECT_FALSE(voiceSetupSteps(wayland, true)[1].note.isEmpty());
}

TEST(VoiceSetupSteps, ARunningDownloadShowsItsBarAndPercentInPlaceOfTheButton) {
    DictationFields fields;
    // Having any progress value is what marks a download as running; without one the step would
    // offer "Get".
    fields.downloadProgress = 0.5;
    const VoiceSetupStep model = voiceSetupSteps(fields, true).back();
    EXPECT_EQ(model.title, QStringLiteral("Downloading the speech model"));
    EXPECT_TRUE(model.downloading);
    EXPECT_EQ(model.progress, 0.5);
    EXPECT_EQ(model.percent, QStringLiteral("50%"));
    EXPECT_TRUE(model.button.isEmpty());
}

TEST(VoiceReadinessLine, ShowsOnlyOnceSetUpAndOnlyForTheFirstDictations) {
    DictationFields ready;
    ready.hasMicrophone = ready.isListeningForKey = ready.modelIsPresent = ready.isWarm = true;
    DictationFields cold = ready;
    cold.isWarm = false;
    DictationFields downloading = cold;
    downloading.downloadProgress = 0.2;
    DictationFields noKey = ready;
    noKey.isListeningForKey = false;
    // The limit on dictations applies to the ready line alone: it shows at 2 and is gone at 3,
    // while warming still shows at 5. A running download hides the line even though the model is
    // cold, and so does a key that is not listened for, whatever the count.
    const struct {
        DictationFields fields;
        qint64 typed;
        VoiceReadiness line;
    } rows[] = {{ready, 2, VoiceReadiness::ready},    {ready, 3, VoiceReadiness::none},
                {cold, 5, VoiceReadiness::warming},   {downloading, 0, VoiceReadiness::none},
                {noKey, 0, VoiceReadiness::none}};
    for (const auto& row : rows)
        EXPECT_EQ(voiceReadiness(row.fields, row.typed), row.line) << row.typed;
}

TEST(VoiceSetupViews, ChoosingAKeyRenamesTheCapAndTheHelpAndIsSaved) {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    // Right Ctrl is the default; start from another key.
    EXPECT_EQ(coreState(model).prefs().dictationKey, DictationHoldKey::rightControl);
    coreState(model).mutatePrefs([](Preferences& p) { p.dictationKey = DictationHoldKey::rightOption; });
    Dictation dictation;
    VoiceSetupView view(model, dictation, true);
    EXPECT_EQ(view.keyCapLabel(), QStringLiteral("right Alt"));
    EXPECT_TRUE(view.handsFreeHelp().startsWith(QStringLiteral("Double-tap right Alt to talk without holding it")));
    // The argument is a position in keyLabels and not an enum value: 1 is "Right Super", stored as
    // rightCommand.
    view.chooseKey(1);
    EXPECT_EQ(coreState(model).prefs().dictationKey, DictationHoldKey::rightCommand);
    EXPECT_EQ(view.keyCapLabel(), QStringLiteral("right Super"));
    EXPECT_TRUE(view.handsFreeHelp().startsWith(QStringLiteral("Double-tap right Super ")));
    EXPECT_EQ(view.keyLabels(), (QStringList{"Right Alt", "Right Super", "Right Ctrl"}));
}

// "Get" pressed twice while the first press's download has not answered yet
// makes one request at the download's seam.
TEST(VoiceSetupViews, GetPressedTwiceStartsOneDownload) {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    Dictation dictation;
    int requests = 0;
    // Reports 0.427 at once, then stays unfinished until the test moves the clock by 5 s. The
    // captures live in the lambda and not in the coroutine, so the lambda held by dictation has to
    // last until the task ends.
    dictation.fetchSpeechModel = [&](std::function<void(double)> progress) -> QCoro::Task<bool> {
        ++requests;
        progress(0.427);
        co_await sleepFor(world.clock, 5);
        co_return true;
    };
    VoiceSetupView view(model, dictation, false);
    // Without the Accessibility step, index 1 is the speech model. Both presses come before the
    // event loop runs.
    view.act(1);
    view.act(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(view.stepList().back().percent, QStringLiteral("42%"));
    // Moving the clock ends the wait. The event loop runs twice so that work queued by the first
    // turn is handled too.
    world.clock.advance(5);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dictation.fields().modelIsPresent);
    EXPECT_FALSE(dictation.fields().downloadProgress);
    EXPECT_TRUE(view.stepList().back().done);
    // The step is done, so a press on it must not fetch the model again.
    view.act(1);
    EXPECT_EQ(requests, 1);
}

TEST(VoiceSetupViews, AFailedDownloadOffersTryAgainAndAMicrophoneShowsOnceFound) {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    Dictation dictation;
    bool device = false;
    // Captured by reference, so the test can plug in a microphone later by changing device.
    dictation.inputDeviceExists = [&] { return device; };
    VoiceSetupView view(model, dictation, false);
    view.act(1); // no download to fetch from
    QCoreApplication::processEvents();
    // With no fetch function set, the press ends like a failed download and can be tried again.
    EXPECT_EQ(view.stepList().back().button, QStringLiteral("Try again"));
    // Looks for a microphone again and still finds none, so the step stays undone.
    view.act(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.stepList().front().done);
    device = true;
    view.refreshMicrophone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.stepList().front().done);
}

} // namespace
} // namespace brx::windows::voice_setup_test
