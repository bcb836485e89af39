// One dictation end to end on the throwaway Xvfb display: a PulseAudio of the
// test's own whose default microphone plays spoken audio, Right Ctrl held
// through XTest over a field of this program, and the words arriving in the
// field. Runs as CTest's x11-windows, where Qt draws on that display.
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "speech/Dictation.h"
#include "speech/Parakeet.h"
#include "state/Preferences.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/speech/SpeechAudio.h"
#include "tests/support/ModelEnv.h"
#include "tests/x11/AppWindowsX11.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <X11/keysym.h>
#include <optional>
#include <vector>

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
        // One sound server for the suite: the process's audio stays with the
        // server it first reached.
        if (!pulse) {
            // The sound server's session puts a bus of its own in the
            // environment: the session bus, where the accessibility bus is
            // found, is reached before that.
            (void)QDBusConnection::sessionBus();
            pulse.emplace();
            if (pulse->running()) {
                EXPECT_TRUE(pulse->pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")}));
            }
        }
        if (!pulse->running()) GTEST_SKIP() << "no private PulseAudio server could be started";
        field.emplace();
        focusField(*field);
    }
    void TearDown() override {
        stopPlaying();
        field.reset();
        AppWindowsX11::TearDown();
    }
    static void TearDownTestSuite() { pulse.reset(); }

    // Voice typing on for `model`, the key watched and the engine warm.
    speech::Dictation& turnOn(AppModel& model) {
        Preferences prefs = coreState(model).prefs();
        prefs.dictation = true;
        prefs.dictationKey = DictationHoldKey::rightControl;
        prefs.softSounds = false;
        coreState(model).setPrefs(prefs);
        speech::Dictation& dictation = speech::Dictation::shared();
        dictation.applySetting(model);
        EXPECT_TRUE(pumpUntil([&] { return dictation.isListeningForKey(); }, 3000));
        EXPECT_TRUE(pumpUntil([&] { return dictation.isWarm(); }, 20000))
            << "the speech model never warmed up";
        return dictation;
    }
    static void turnOff(AppModel& model) {
        Preferences prefs = coreState(model).prefs();
        prefs.dictation = false;
        coreState(model).setPrefs(prefs);
        speech::Dictation::shared().applySetting(model);
    }

    // The microphone plays `sentence` in real time, with quiet around it;
    // gives the number of speech samples.
    std::size_t startPlaying(const QString& sentence) {
        const std::vector<float> speech = test::spoken(sentence, 400);
        std::vector<float> audio = speech;
        audio.resize(audio.size() + 16000, 0.0f);
        stop = false;
        player = std::thread([path = pulse->tonePipe(), audio, this] {
            // Never blocks, so the stop flag is always seen: while the sound
            // server does not read its pipe, the sound waits here.
            const QByteArray name = QFile::encodeName(path);
            int fd = -1;
            while (!stop && fd < 0) {
                fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (fd < 0) return;
            std::vector<float> quiet(320, 0.0f);
            std::size_t at = 0;
            QElapsedTimer clock;
            clock.start();
            for (qint64 chunk = 0; !stop; ++chunk) {
                while (clock.elapsed() < chunk * 20) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                const bool speaking = at < audio.size();
                const float* data = speaking ? audio.data() + at : quiet.data();
                const std::size_t n = speaking ? std::min<std::size_t>(320, audio.size() - at) : 320;
                // At most a pipe's atomic size: all of it goes, or none.
                if (::write(fd, data, n * sizeof(float)) < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                at += speaking ? n : 0;
            }
            ::close(fd);
        });
        return speech.size();
    }
    void stopPlaying() {
        stop = true;
        if (player.joinable()) player.join();
    }
    // A quick tap of the hold key.
    void tap() {
        press(XK_Control_R, true);
        pumpUntil([] { return false; }, 40);
        press(XK_Control_R, false);
    }

    static inline std::optional<test::PrivatePulse> pulse;
    std::optional<QLineEdit> field;
    std::atomic<bool> stop{false};
    std::thread player;
};

TEST_F(DictationX11, HoldingRightCtrlTypesTheSpokenWordsIntoTheFocusedField) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    speech::Dictation& dictation = turnOn(model);
    const std::size_t speech =
        startPlaying(QStringLiteral("the quick brown fox jumps over the lazy dog and then it runs far into the green forest"));

    press(XK_Control_R, true);
    const int heldMs = int(speech / 16) + 600;
    // The key is held while the whole sentence plays.
    pumpUntil([] { return false; }, std::max(heldMs, 2000));
    EXPECT_TRUE(dictation.isBusy());
    press(XK_Control_R, false);
    QElapsedTimer released;
    released.start();
    const bool typed = pumpUntil([&] { return !field->text().isEmpty(); }, 10000);
    const qint64 toText = released.elapsed();
    stopPlaying();

    ASSERT_TRUE(typed) << "nothing arrived; showing kind " << int(dictation.showing().kind);
    EXPECT_EQ(field->text(), dictation.heard());
    ASSERT_FALSE(dictation.history().entries.empty());
    EXPECT_EQ(dictation.history().entries.back().text, field->text());
    RecordProperty("release_to_text_ms", int(toText));
    std::printf("key release to text: %lld ms for %.1f s of speech\n", static_cast<long long>(toText),
                double(speech) / 16000);

    turnOff(model);
    EXPECT_FALSE(dictation.isListeningForKey());
}

// Runs where AT-SPI answers (x11-accessibility): the field says it is a
// password field.
TEST_F(DictationX11, APasswordFieldGetsNothingAndPasswordFieldShows) {
    if (qEnvironmentVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != QLatin1String("1")) {
        GTEST_SKIP() << "runs as x11-accessibility, with Qt's accessibility on";
    }
    field->setEchoMode(QLineEdit::Password);
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    speech::Dictation& dictation = turnOn(model);
    const std::size_t before = dictation.history().entries.size();
    const std::size_t speech = startPlaying(QStringLiteral("my secret is open sesame"));

    press(XK_Control_R, true);
    // The key is held while the whole sentence plays.
    pumpUntil([] { return false; }, std::max(int(speech / 16) + 600, 2000));
    press(XK_Control_R, false);
    const bool said = pumpUntil([&] { return dictation.showing() == speech::DictationShowing::said("Password field"); },
                                10000);
    stopPlaying();
    EXPECT_TRUE(said) << "showing kind " << int(dictation.showing().kind);
    pumpUntil([] { return false; }, 300); // a paste would have landed by now
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(dictation.history().entries.size(), before) << "the words stay out of the history";
    turnOff(model);
}

TEST_F(DictationX11, ADoubleTapDictatesUntilTheThirdTap) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    speech::Dictation& dictation = turnOn(model);
    tap();
    // The pause between the two taps.
    pumpUntil([] { return false; }, 60);
    tap();
    ASSERT_TRUE(pumpUntil([&] { return dictation.isHandsFree(); }, 3000)) << "no hands-free dictation";
    const std::size_t speech = startPlaying(QStringLiteral("hands free words are written down here"));
    // The sentence plays out while dictation runs hands-free.
    pumpUntil([] { return false; }, std::max(int(speech / 16) + 600, 2000));
    EXPECT_TRUE(dictation.isHandsFree()) << "ended before the third tap";
    EXPECT_TRUE(field->text().isEmpty());
    tap();
    const bool typed = pumpUntil([&] { return !field->text().isEmpty(); }, 10000);
    stopPlaying();
    ASSERT_TRUE(typed) << "nothing arrived; showing kind " << int(dictation.showing().kind);
    EXPECT_FALSE(dictation.isHandsFree());
    EXPECT_EQ(field->text(), dictation.heard());
    turnOff(model);
}

// Counts the Escape presses a widget is given.
class EscapeCounter : public QObject {
  public:
    int escapes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++escapes;
        return false;
    }
};

TEST_F(DictationX11, EscapeDuringAHandsFreeDictationReachesBrenvixNotTheApp) {
    EscapeCounter counter;
    field->installEventFilter(&counter);
    // Escape reaches the field while nothing dictates.
    press(XK_Escape, true);
    press(XK_Escape, false);
    ASSERT_TRUE(pumpUntil([&] { return counter.escapes == 1; }, 3000)) << "the field never got Escape";

    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    speech::Dictation& dictation = turnOn(model);
    startPlaying(QStringLiteral("this will be cancelled"));
    tap();
    // The pause between the two taps.
    pumpUntil([] { return false; }, 60);
    tap();
    ASSERT_TRUE(pumpUntil([&] { return dictation.isHandsFree(); }, 3000)) << "no hands-free dictation";
    pumpUntil([] { return false; }, 500); // the Escape grab is taken on the watcher's thread
    press(XK_Escape, true);
    press(XK_Escape, false);
    EXPECT_TRUE(pumpUntil([&] { return !dictation.isHandsFree() && !dictation.isBusy(); }, 5000));
    // A late paste would land by now.
    pumpUntil([] { return false; }, 300);
    stopPlaying();
    EXPECT_EQ(counter.escapes, 1) << "the app got the dictation's Escape";
    EXPECT_TRUE(field->text().isEmpty());
    field->removeEventFilter(&counter);
    turnOff(model);
}

} // namespace
} // namespace brx
