// Ask anywhere on the local speech engine: spoken audio (espeak-ng through
// sox) from a microphone of the test's own reaches the answer.

#include "capture/AskAnywhere.h"

#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "speech/Parakeet.h"
#include "tests/speech/SpeechAudio.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

// Hands the recording over in the microphone's 20 ms chunks, on the main
// thread, as fast as the event loop goes.
class SpokenAudio final : public AskAudio {
  public:
    explicit SpokenAudio(std::vector<float> samples, bool& allGiven) : samples_(std::move(samples)), allGiven_(allGiven) {}
    // The second callback is left unnamed and is not called, so this audio reports neither that it
    // opened nor a problem. Listening has to work from the chunks alone.
    void start(Microphone::OnAudio onAudio, Microphone::OnOpened) override {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, onAudio = std::move(onAudio)] {
            // The last chunk is whatever is left: 1000 samples go out as 320, 320, 320 and 40.
            // Taking 320 each time would read past the end of the vector.
            const std::size_t n = std::min<std::size_t>(320, samples_.size() - at_);
            onAudio(Microphone::Chunk{std::vector<float>(samples_.begin() + qsizetype(at_),
                                                         samples_.begin() + qsizetype(at_ + n)),
                                      0});
            at_ += n;
            if (at_ >= samples_.size()) {
                timer_.stop();
                // Set only after the last chunk went through onAudio, so a test that sees it knows
                // the recogniser's side was handed everything.
                allGiven_ = true;
            }
        });
        timer_.start();
    }
    void stop() override { timer_.stop(); }

  private:
    std::vector<float> samples_;
    bool& allGiven_;
    std::size_t at_ = 0;
    QTimer timer_;
};

TEST(AskAnywhereSpeech, TheAnswerComesFromTheSpokenWords) {
    // A machine without the speech tools or the model skips the test instead of failing it.
    if (const auto missing = test::speechAudioMissing()) GTEST_SKIP() << missing->toStdString();
    if (!speech::Parakeet::modelIsPresent()) GTEST_SKIP() << "no speech model installed";
    test::ScopedLocale english;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    const QString sentence = QStringLiteral("the weather is very nice today");
    std::vector<float> audio = test::spoken(sentence, 400);
    ASSERT_FALSE(audio.empty());
    // Half a second of silence after the words, at the 16,000 samples a second that 320 samples in
    // 20 ms make.
    audio.resize(audio.size() + 8000, 0.0f);

    AskAnywhere ask; // the recogniser is the engine's
    bool allGiven = false;
    ask.makeAudio = [&] { return std::make_unique<SpokenAudio>(audio, allGiven); };
    ask.keyDown(model);
    // The key stays down until the recording is used up, since a release stops the audio and would
    // cut the sentence short.
    ASSERT_TRUE(test::spinUntil([&] { return allGiven; }, 10000)) << "said: " << ask.said().toStdString();
    ask.keyUp();
    ASSERT_TRUE(test::spinUntil([&] { return ask.showing().which != AskAnywhere::Showing::Case::listening; }, 30000));

    EXPECT_FALSE(ask.heard().trimmed().isEmpty());
    // Only the opening is compared, because the rest of the sentence depends on what was
    // recognised.
    EXPECT_TRUE(ask.said().startsWith(QStringLiteral("Heard \u201C") + ask.heard())) << ask.said().toStdString();
    // Open English is rough; some of the words come through.
    const QStringList spokenWords = sentence.split(u' ');
    // Lower case on both sides. Punctuation stays on a word, so "today." would not match "today",
    // but one matching word is enough.
    const QStringList heardWords = ask.heard().toLower().split(u' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(std::ranges::any_of(heardWords, [&](const QString& w) { return spokenWords.contains(w); }))
        << ask.heard().toStdString();
}

} // namespace
} // namespace brx
