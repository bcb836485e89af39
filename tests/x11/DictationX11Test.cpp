// One dictation end to end on the throwaway Xvfb display: a PulseAudio of the
// test's own whose default microphone plays spoken audio, Right Ctrl held
// through XTest over a field of this program, and the words arriving in the
// field. Runs as CTest's x11-windows, where Qt draws on that display.
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "speech/Dictation.h"
#include "speech/Parakeet.h"
#include "state/Preferences.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/speech/SpeechAudio.h"
#include "tests/support/ModelEnv.h"
#include "tests/x11/AppWindowsX11.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace brx {
namespace {

using test::pumpUntil;

class DictationX11 : public test::AppWindowsX11 {
  protected:
    void SetUp() override {
        AppWindowsX11::SetUp();
        if (IsSkipped()) return;
        if (const auto missing = test::speechAudioMissing()) GTEST_SKIP() << missing->toStdString();
        if (!speech::Parakeet::modelIsPresent()) GTEST_SKIP() << "no speech model installed";
        pulse.emplace();
        if (!pulse->running()) GTEST_SKIP() << "no private PulseAudio server could be started";
        ASSERT_TRUE(pulse->pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")}));
        field.emplace();
        focusField(*field);
    }
    void TearDown() override {
        field.reset();
        pulse.reset();
        AppWindowsX11::TearDown();
    }

    std::optional<test::PrivatePulse> pulse;
    std::optional<QLineEdit> field;
};

TEST_F(DictationX11, HoldingRightCtrlTypesTheSpokenWordsIntoTheFocusedField) {
    AppModel model{test::modelEnv()};
    Preferences prefs = model.core().prefs();
    prefs.dictation = true;
    prefs.dictationKey = DictationHoldKey::rightControl;
    prefs.softSounds = false;
    model.core().setPrefs(prefs);
    speech::Dictation& dictation = speech::Dictation::shared();
    dictation.applySetting(model);
    ASSERT_TRUE(pumpUntil([&] { return dictation.isListeningForKey(); }, 3000));
    pumpUntil([&] { return dictation.isWarm(); }, 20000);

    // The microphone plays the sentence in real time, with quiet around it.
    const std::vector<float> speech = test::spoken(QStringLiteral("the quick brown fox jumps over the lazy dog and then it runs far into the green forest"), 400);
    std::vector<float> audio = speech;
    audio.resize(audio.size() + 16000, 0.0f);
    std::atomic<bool> stop{false};
    std::thread player([path = pulse->tonePipe(), audio, &stop] {
        QFile pipe(path);
        if (!pipe.open(QIODevice::WriteOnly)) return;
        std::vector<float> quiet(320, 0.0f);
        std::size_t at = 0;
        QElapsedTimer clock;
        clock.start();
        for (qint64 chunk = 0; !stop; ++chunk) {
            while (clock.elapsed() < chunk * 20) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const bool speaking = at < audio.size();
            const float* data = speaking ? audio.data() + at : quiet.data();
            const std::size_t n = speaking ? std::min<std::size_t>(320, audio.size() - at) : 320;
            pipe.write(reinterpret_cast<const char*>(data), qint64(n * sizeof(float)));
            pipe.flush();
            at += speaking ? n : 0;
        }
    });

    press(XK_Control_R, true);
    const int heldMs = int(speech.size() / 16) + 600;
    pumpUntil([] { return false; }, std::max(heldMs, 2000));
    EXPECT_TRUE(dictation.isBusy());
    press(XK_Control_R, false);
    QElapsedTimer released;
    released.start();
    const bool typed = pumpUntil([&] { return !field->text().isEmpty(); }, 10000);
    const qint64 toText = released.elapsed();
    stop = true;
    player.join();

    ASSERT_TRUE(typed) << "nothing arrived; showing kind " << int(dictation.showing().kind);
    EXPECT_EQ(field->text(), dictation.heard());
    ASSERT_FALSE(dictation.history().entries.empty());
    EXPECT_EQ(dictation.history().entries.back().text, field->text());
    RecordProperty("release_to_text_ms", int(toText));
    std::printf("key release to text: %lld ms for %.1f s of speech\n", static_cast<long long>(toText),
                double(speech.size()) / 16000);

    prefs.dictation = false;
    model.core().setPrefs(prefs);
    dictation.applySetting(model);
    EXPECT_FALSE(dictation.isListeningForKey());
}

} // namespace
} // namespace brx
