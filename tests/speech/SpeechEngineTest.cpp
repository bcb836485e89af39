// The speech engine with the real English model on spoken audio, under a
// grammar so that the words are exact: whole buffers and streams, the
// words' times, stopping, keeping the model and letting it go on the fake
// clock, and shutting down.

#include "speech/Parakeet.h"
#include "speech/SpeechPieces.h"
#include "speech/SpeechStream.h"

#include "tests/speech/SpeechAudio.h"
#include "tests/support/FakeClock.h"

#include <qcoro/qcorotask.h>
#include "tests/support/Async.h"
#include <gtest/gtest.h>

#include <pocketsphinx.h>

namespace brx::speech::engine_test {

using test::FakeClock;

// The words, or what went wrong.
std::string said(const std::expected<QString, Parakeet::Problem>& text) {
    return (text ? *text : Parakeet::describe(text.error())).toStdString();
}

class SpeechEngine : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::optional<QString> missing = test::speechAudioMissing()) {
            GTEST_SKIP() << missing->toStdString();
        }
        files = test::commandGrammarModel(dir);
        engine = std::make_unique<Parakeet>(clock, [this] { return std::optional(files); });
    }

    SpeechStreamResult streamed(SpeechStream& stream, const std::vector<float>& samples) {
        engine->begin(stream);
        for (std::size_t at = 0; at < samples.size(); at += 320)
            stream.feed(std::vector<float>(samples.begin() + long(at),
                                           samples.begin() + long(std::min(samples.size(), at + 320))));
        return QCoro::waitFor(stream.finish(samples));
    }

    QTemporaryDir dir;
    SpeechModelFiles files;
    FakeClock clock;
    std::unique_ptr<Parakeet> engine;
};

TEST_F(SpeechEngine, WholeAndStreamedGiveTheExactWordsWithTimes) {
    const struct {
        const char* said;
        QStringList words;
    } rows[] = {
        {"open the window", {"open", "the", "window"}},
        {"close the window please", {"close", "the", "window", "please"}},
        {"open the door please. close the window. lock the door",
         {"open", "the", "door", "please", "close", "the", "window", "lock", "the", "door"}},
    };
    for (const auto& row : rows) {
        const std::vector<float> samples = test::spoken(QString::fromLatin1(row.said));
        ASSERT_FALSE(samples.empty()) << row.said;
        const QString expected = row.words.join(u' ');

        const std::expected<QString, Parakeet::Problem> whole = engine->transcribe(samples);
        ASSERT_TRUE(whole) << row.said;
        EXPECT_EQ(whole->toStdString(), expected.toStdString()) << row.said;

        SpeechStream stream(clock);
        const SpeechStreamResult result = streamed(stream, samples);
        ASSERT_TRUE(result) << row.said << ": " << result.error().why.toStdString() << [&] {
            std::string out;
            for (const SpeechToken& t : stream.tokens())
                out += " " + t.text.toStdString() + "@" + std::to_string(t.startMs) + "-" + std::to_string(t.endMs);
            return out;
        }();
        EXPECT_EQ(result->toStdString(), expected.toStdString()) << row.said;
        const std::vector<SpeechToken> tokens = stream.tokens();
        QStringList texts;
        for (const SpeechToken& t : tokens)
            texts << t.text;
        EXPECT_EQ(texts.join(u' ').toStdString(), expected.toStdString()) << row.said;
        // Each word lies inside what was heard, after the silence before it,
        // and the words follow one another.
        const long long heardMs = (long long)samples.size() / 16 + 400;
        long long previousStart = -1;
        for (const SpeechToken& t : tokens) {
            EXPECT_GT(t.startMs, previousStart) << t.text.toStdString();
            EXPECT_LT(t.startMs, t.endMs) << t.text.toStdString();
            EXPECT_LE(t.endMs, heardMs) << t.text.toStdString();
            previousStart = t.startMs;
        }
        ASSERT_FALSE(tokens.empty());
        EXPECT_GE(tokens.front().startMs, 200) << "the 300 ms of silence before the words";
    }
    // Every stream let its session go.
    EXPECT_TRUE(test::spinUntil([&] { return engine->openStreams() == 0; }));
}

TEST_F(SpeechEngine, OneDecoderServesBothPathsAndAWholeRunDuringAStreamGetsASecond) {
    const std::vector<float> samples = test::spoken(QStringLiteral("open the window"));
    ASSERT_FALSE(samples.empty());
    ASSERT_TRUE(engine->warm(true, Parakeet::Holder::dictation));
    EXPECT_EQ(engine->decoders(), 1);
    ASSERT_EQ(said(engine->transcribe(samples)), "open the window");
    EXPECT_EQ(engine->decoders(), 1);

    // A stream holds the decoder with its utterance open: whole runs go to
    // a second one, kept while the stream is open, and the stream's words
    // are its own.
    SpeechStream stream(clock);
    engine->begin(stream);
    const std::size_t half = samples.size() / 2;
    stream.feed(std::vector<float>(samples.begin(), samples.begin() + long(half)));
    const std::vector<float> other = test::spoken(QStringLiteral("close the window please"));
    EXPECT_EQ(said(engine->transcribe(other)), "close the window please");
    EXPECT_EQ(engine->decoders(), 2);
    stream.feed(std::vector<float>(samples.begin() + long(half), samples.end()));
    EXPECT_EQ(said(engine->transcribe(other)), "close the window please");
    EXPECT_EQ(engine->decoders(), 2);
    EXPECT_EQ(QCoro::waitFor(stream.finish(samples)), QStringLiteral("open the window"));
    EXPECT_TRUE(test::spinUntil([&] { return engine->openStreams() == 0; }));
    EXPECT_EQ(engine->decoders(), 1);
    EXPECT_EQ(said(engine->transcribe(samples)), "open the window");
    EXPECT_EQ(engine->decoders(), 1);
}

TEST_F(SpeechEngine, TheSecondDecoderHearsWithTheFirstOnesLanguageModelAsAFreshOneWould) {
    // The package's language model: the second decoder loads only the
    // acoustic model and the dictionary, and its words are those of a
    // fresh decoder of its own.
    const std::vector<float> samples =
        test::spoken(QStringLiteral("please send the quarterly report to the finance team before friday"));
    ASSERT_FALSE(samples.empty());
    const SpeechModelFiles package = packageModel();
    Parakeet fresh(clock, [&] { return std::optional(package); });
    const std::expected<QString, Parakeet::Problem> alone = fresh.transcribe(samples);
    ASSERT_TRUE(alone);
    ASSERT_FALSE(alone->isEmpty());
    fresh.shutDownNow();

    Parakeet sharing(clock, [&] { return std::optional(package); });
    SpeechStream stream(clock);
    sharing.begin(stream);
    const std::expected<QString, Parakeet::Problem> shared = sharing.transcribe(samples);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->toStdString(), alone->toStdString());
    EXPECT_EQ(sharing.decoders(), 2);
    stream.cancel();
    EXPECT_TRUE(test::spinUntil([&] { return sharing.openStreams() == 0; }));
    EXPECT_EQ(sharing.decoders(), 1);
}

TEST_F(SpeechEngine, AStopFlagEndsAWholeRunWithinOnePiece) {
    // 20 s of speech: many pieces. The stop test comes before each piece,
    // and nothing is fed after it said stop.
    std::vector<float> samples = test::spoken(QStringLiteral("open the door"));
    ASSERT_FALSE(samples.empty());
    while (samples.size() < 20 * 16000)
        samples.insert(samples.end(), samples.begin(), samples.begin() + long(std::min<std::size_t>(samples.size(), 16000)));
    ASSERT_TRUE(engine->transcribe({})); // loads the model

    // Through the engine: a flag raised before the run stops it at once.
    StopFlag raised;
    raised.raise();
    const std::expected<QString, Parakeet::Problem> stopped = engine->transcribe(samples, &raised);
    ASSERT_FALSE(stopped);
    ASSERT_TRUE(std::holds_alternative<Parakeet::Failure>(stopped.error()));
    EXPECT_EQ(std::get<Parakeet::Failure>(stopped.error()).status, kStoppedStatus);

    // The piece loop itself on a real decoder: the flag rises while the
    // third piece is fed; the fourth test stops the run, no fifth piece.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", QFile::encodeName(files.acoustic).constData(),
                                   "-jsgf", QFile::encodeName(files.grammar).constData(), "-dict",
                                   QFile::encodeName(files.dictionary).constData(), "-samprate", "16000", "-logfn",
                                   "/dev/null", nullptr);
    ASSERT_NE(config, nullptr);
    ps_decoder_t* own = ps_init(config);
    cmd_ln_free_r(config);
    ASSERT_NE(own, nullptr);
    ASSERT_GE(ps_start_utt(own), 0);
    int tests = 0;
    const int status = feedInPieces(own, samples, [&] { return ++tests > 3; });
    ps_end_utt(own);
    ps_free(own);
    EXPECT_EQ(status, kStoppedStatus);
    EXPECT_EQ(tests, 4);
    EXPECT_GT(samples.size(), std::size_t(5 * kLibraryPieceSamples));
}

TEST_F(SpeechEngine, TheModelStaysWhileWantedAndGoes600SecondsAfterItsLastUse) {
    EXPECT_FALSE(engine->modelIsLoaded());
    ASSERT_TRUE(engine->transcribe(std::vector<float>(1600, 0.0f)));
    EXPECT_TRUE(engine->modelIsLoaded());
    clock.advance(599);
    EXPECT_TRUE(engine->modelIsLoaded());
    // A use at 599 s starts the 600 s again.
    ASSERT_TRUE(engine->transcribe(std::vector<float>(1600, 0.0f)));
    clock.advance(599);
    EXPECT_TRUE(engine->modelIsLoaded());
    clock.advance(2);
    EXPECT_FALSE(engine->modelIsLoaded());

    // Held warm by two holders: it stays until the last lets go.
    EXPECT_TRUE(engine->warm(true, Parakeet::Holder::dictation));
    EXPECT_TRUE(engine->warm(true, Parakeet::Holder::dictation)); // at once, already warm
    EXPECT_TRUE(engine->warm(true, Parakeet::Holder::meeting));
    clock.advance(3600);
    EXPECT_TRUE(engine->modelIsLoaded());
    EXPECT_FALSE(engine->warm(false, Parakeet::Holder::meeting));
    EXPECT_TRUE(engine->isWarmed());
    clock.advance(601);
    EXPECT_TRUE(engine->modelIsLoaded());
    EXPECT_FALSE(engine->warm(false, Parakeet::Holder::dictation));
    EXPECT_FALSE(engine->isWarmed());
    clock.advance(599);
    EXPECT_TRUE(engine->modelIsLoaded());
    clock.advance(2);
    EXPECT_FALSE(engine->modelIsLoaded());

    // An open stream keeps it too.
    SpeechStream stream(clock);
    engine->begin(stream);
    EXPECT_EQ(engine->openStreams(), 1);
    clock.advance(3600);
    EXPECT_TRUE(engine->modelIsLoaded());
    stream.cancel();
    EXPECT_TRUE(test::spinUntil([&] { return engine->openStreams() == 0; }));
    clock.advance(601);
    EXPECT_FALSE(engine->modelIsLoaded());
}

TEST_F(SpeechEngine, StreamsThatCannotGoOnSayWhy) {
    const std::vector<float> samples = test::spoken(QStringLiteral("close the door"));
    ASSERT_FALSE(samples.empty());
    // One stream decodes at a time.
    SpeechStream first(clock);
    engine->begin(first);
    SpeechStream second(clock);
    EXPECT_EQ(streamed(second, samples),
              std::unexpected(SpeechStreamProblem{QStringLiteral("it couldn't begin: Parakeet.Failure(status 1)")}));
    // Cancelled, then finished: the session had gone.
    first.cancel();
    EXPECT_EQ(QCoro::waitFor(first.finish(samples)),
              std::unexpected(SpeechStreamProblem{QStringLiteral("it never began")}));
    // Finished before the engine began it, and the beginning came after the
    // 1.5 s deadline: the feeds are refused and the reason names the deadline.
    SpeechStream late(clock);
    late.feed(samples);
    QCoro::Task<SpeechStreamResult> finishing = late.finish(samples);
    clock.advance(1.5);
    engine->begin(late);
    EXPECT_EQ(QCoro::waitFor(std::move(finishing)),
              std::unexpected(SpeechStreamProblem{QStringLiteral("stopped at the 1500 ms deadline")}));
    // Only quiet, longer than 2.5 s: a pause, not words.
    SpeechStream quiet(clock);
    EXPECT_EQ(streamed(quiet, std::vector<float>(16 * 3000, 0.0f)),
              std::unexpected(SpeechStreamProblem{QStringLiteral("the stream heard only quiet and 500 ms was cut as a pause")}));
}

TEST_F(SpeechEngine, WithoutTheModelNothingLoadsAndAfterShutDownNothingRuns) {
    Parakeet absent(clock, [] { return std::optional<SpeechModelFiles>(); });
    EXPECT_FALSE(absent.warm(true, Parakeet::Holder::dictation));
    EXPECT_FALSE(absent.modelIsLoaded());
    const std::expected<QString, Parakeet::Problem> failed = absent.transcribe(std::vector<float>(160, 0.0f));
    ASSERT_FALSE(failed);
    EXPECT_EQ(Parakeet::describe(failed.error()), QStringLiteral("Parakeet.Failure(status 2)"));

    const std::vector<float> samples = test::spoken(QStringLiteral("open the door"));
    ASSERT_TRUE(engine->warm(true, Parakeet::Holder::dictation));
    SpeechStream open(clock);
    engine->begin(open);
    EXPECT_EQ(engine->openStreams(), 1);
    QCoro::waitFor(engine->shutDown());
    EXPECT_FALSE(engine->modelIsLoaded());
    EXPECT_EQ(engine->openStreams(), 0);
    // Its session went with the engine.
    EXPECT_EQ(QCoro::waitFor(open.finish(samples)),
              std::unexpected(SpeechStreamProblem{QStringLiteral("it never began")}));

    EXPECT_FALSE(engine->warm(true, Parakeet::Holder::dictation));
    const std::expected<QString, Parakeet::Problem> after = engine->transcribe(samples);
    ASSERT_FALSE(after);
    EXPECT_TRUE(std::holds_alternative<Parakeet::ShutDown>(after.error()));
    SpeechStream later(clock);
    EXPECT_EQ(streamed(later, samples),
              std::unexpected(SpeechStreamProblem{QStringLiteral("it couldn't begin: Parakeet.ShutDown")}));
    EXPECT_FALSE(engine->modelIsLoaded());
}

} // namespace brx::speech::engine_test
