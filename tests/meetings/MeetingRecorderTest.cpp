#include "meetings/MeetingRecorder.h"

#include "foundation/LocalCipher.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <numbers>
#include <qcoro/qcorotimer.h>

namespace brx::meetingRecorderTest {
namespace {

using meetings::AudioSide;
using meetings::MeetingFiles;
using meetings::MeetingRecorder;
using meetings::SideSamples;
using meetings::SpeechFailure;
using meetings::UnfinishedRecording;
using test::q;
using C = MeetingRecorder::State::Case;
using Problem = MeetingRecorder::StartProblem;

// The microphone speaks at 0.3, the call at 0.6: the fake engine tells the
// sides apart by their loudness.
constexpr float kYouLoudness = 0.3f;
constexpr float kThemLoudness = 0.6f;
const QString kYouWords = q("you said this");
const QString kThemWords = q("they answered that");

std::vector<float> tone(double seconds, float loudness) {
    std::vector<float> out(std::size_t(seconds * 16000));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = loudness * float(std::sin(2 * std::numbers::pi * 220.0 * double(i) / 16000.0));
    return out;
}
std::vector<float> silence(double seconds) { return std::vector<float>(std::size_t(seconds * 16000), 0.0f); }
// Speech, then the pause that lets the live track take it.
std::vector<float> spoken(float loudness) {
    std::vector<float> out = tone(1, loudness);
    const std::vector<float> pause = silence(1.2);
    out.insert(out.end(), pause.begin(), pause.end());
    return out;
}

// A capture side the test feeds by hand.
struct FakeSide final : AudioSide {
    explicit FakeSide(SideSamples s, std::atomic<int>& stops) : samples(std::move(s)), stops(stops) {}
    void stop() override { ++stops; }
    SideSamples samples;
    std::atomic<int>& stops;
};

// The engine's answer to a buffer, by how the test set it.
enum class Engine { words, empty, fails, shutDown };

struct Recorder : test::TempHome {
    test::FakeClock clock;
    test::FakeSecretStore secrets;
    std::shared_ptr<MeetingFiles> files;
    std::unique_ptr<MeetingRecorder> recorder;
    std::atomic<Engine> engine{Engine::words};
    bool modelPresent = true;
    bool microphone = true;
    bool callOpens = true;
    bool micOpens = true;
    std::atomic<int> stops{0};
    FakeSide* call = nullptr;
    FakeSide* mic = nullptr;
    std::function<void()> inputsChanged;
    std::vector<MeetingRecorder::State> states;
    std::vector<MeetingRecord> finished;
    std::vector<std::pair<QString, bool>> failed;
    std::vector<bool> muted;

    void SetUp() override {
        TempHome::SetUp();
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
        files = std::make_shared<MeetingFiles>(dataHome() + q("/Brenvix/meetings"));
        launch();
    }
    void TearDown() override {
        recorder.reset();
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }

    // A new recorder, as at the program's start.
    void launch() {
        recorder = std::make_unique<MeetingRecorder>();
        meetings::RecorderEquipment kit;
        kit.files = files;
        kit.clock = &clock;
        kit.modelIsPresent = [this] { return modelPresent; };
        kit.microphoneAllowed = [this] { return microphone; };
        kit.openCall = [this](SideSamples s) -> std::expected<std::unique_ptr<AudioSide>, QString> {
            if (!callOpens)
                return std::unexpected(q("couldn't reach the sound server"));
            auto side = std::make_unique<FakeSide>(std::move(s), stops);
            call = side.get();
            return side;
        };
        kit.openMicrophone = [this](SideSamples s, std::function<void(bool)> opened) -> std::unique_ptr<AudioSide> {
            auto side = std::make_unique<FakeSide>(std::move(s), stops);
            if (micOpens)
                mic = side.get();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [opened, ok = micOpens] { opened(ok); }, Qt::QueuedConnection);
            return side;
        };
        kit.watchInputs = [this](std::function<void()> changed) {
            inputsChanged = std::move(changed);
            return [this] { inputsChanged = {}; };
        };
        kit.transcribe = [this](std::span<const float> samples) -> std::expected<QString, SpeechFailure> {
            switch (engine.load()) {
            case Engine::fails: return std::unexpected(SpeechFailure{false, q("Parakeet.Failure(status 3)")});
            case Engine::shutDown: return std::unexpected(SpeechFailure{true, q("Parakeet.ShutDown")});
            case Engine::empty: return QString();
            case Engine::words: break;
            }
            float loudest = 0;
            for (float v : samples)
                loudest = std::max(loudest, std::abs(v));
            return loudest > 0.45f ? kThemWords : kYouWords;
        };
        kit.dictationBusy = [] { return false; };
        kit.dictationWords = [] { return std::vector<DictationWord>{DictationWord{q("this"), q("THIS"), std::nullopt}}; };
        kit.applyWords = [](const std::vector<DictationWord>& words, const QString& text) {
            QString out = text;
            for (const DictationWord& w : words)
                out.replace(w.heard, w.write);
            return out;
        };
        kit.muteOwnSounds = [this](bool m) { muted.push_back(m); };
        recorder->equip(std::move(kit));
        recorder->onFinished = [this](MeetingRecord r) -> QCoro::Task<> {
            finished.push_back(std::move(r));
            co_return;
        };
        recorder->onFailed = [this](const QString& title, bool gaveUp) { failed.emplace_back(title, gaveUp); };
        QObject::connect(recorder.get(), &MeetingRecorder::stateChanged, recorder.get(),
                         [this] { states.push_back(recorder->state()); });
    }

    // A start's problem, at once or once its sides answered.
    std::optional<Problem> start(const char* title = "Design review") {
        std::optional<Problem> late;
        const std::optional<Problem> now =
            recorder->start(q(title), {MeetingPerson{q("Ann Lee"), q("ann@example.com"), std::nullopt, true}},
                            clock.now(), {}, {}, [&late](Problem p) { late = p; });
        if (now)
            return now;
        EXPECT_TRUE(test::spinUntil([&] { return recorder->state().which != C::starting; }));
        return late;
    }
    QStringList folders() const {
        return QDir(files->folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Both sides speak once; the live transcript shows both.
    void bothSpeak() {
        mic->samples(spoken(kYouLoudness));
        call->samples(spoken(kThemLoudness));
        // The "you" turn settles once 3 s passed since it ended.
        clock.advance(5);
        ASSERT_TRUE(test::spinUntil([&] { return recorder->liveTurns().size() == 2; })) << recorder->liveTurns().size();
    }
    bool settledAt(C which) {
        return test::spinUntil([&] { return recorder->state().which == which; }, 8000);
    }
    std::vector<double> progress() const {
        std::vector<double> out;
        for (const MeetingRecorder::State& s : states)
            if (s.which == C::writing)
                out.push_back(s.done);
        return out;
    }
    // A recording left behind: its folder with speech on both tracks.
    QString leaveBehind(std::optional<int> attempts = std::nullopt) {
        UnfinishedRecording u{meetings::newRecordID(), q("Left behind"), clock.now() - 600, {}, attempts, std::nullopt};
        auto tracks = files->beginRecording(u);
        EXPECT_TRUE(tracks.has_value());
        tracks->you->append(spoken(kYouLoudness));
        tracks->them->append(spoken(kThemLoudness));
        tracks->you->close();
        tracks->them->close();
        return u.id;
    }
};

// Each check of a start, in its order; a refused start leaves no folder and
// the state as it was.
TEST_F(Recorder, EachStartProblemLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool model, microphone, call, mic;
        Problem problem;
    };
    const Case cases[] = {
        {"no model, whatever the microphone", false, false, true, true, Problem::noModel},
        {"no microphone with the model", true, false, true, true, Problem::noMicrophone},
        {"the call cannot be opened", true, true, false, true, Problem::couldNotStart},
        {"the microphone cannot be opened", true, true, true, false, Problem::couldNotStart},
    };
    for (const Case& c : cases) {
        modelPresent = c.model;
        microphone = c.microphone;
        callOpens = c.call;
        micOpens = c.mic;
        EXPECT_EQ(start(), c.problem) << c.name;
        EXPECT_EQ(recorder->state().which, C::idle) << c.name;
        EXPECT_TRUE(folders().isEmpty()) << c.name << ": " << folders().join(u' ').toStdString();
    }
    modelPresent = microphone = callOpens = micOpens = true;
    ASSERT_EQ(start(), std::nullopt);
    EXPECT_EQ(recorder->state().which, C::recording);
    EXPECT_EQ(start("Another"), Problem::busy);
    EXPECT_EQ(folders().size(), 1);
}

// From the live turns: writing 0, 0.9, then 1 saved, ready, and idle 10 s
// later; the sealed record reads back with both sides, the learned words
// applied and the notes trimmed, and the sound is gone.
TEST_F(Recorder, StopWritesUpTheLiveTurnsAndGoesIdleAfterTenSeconds) {
    ASSERT_EQ(start(), std::nullopt);
    EXPECT_EQ(muted, std::vector<bool>{true});
    bothSpeak();
    recorder->setNotes(q("  \n follow up on pricing \n"));
    const Timestamp end = clock.now();
    recorder->stop(end);
    recorder->stop(end); // a second stop before the write-up does nothing
    EXPECT_EQ(recorder->state().which, C::recording) << "the write-up begins from the event loop";
    EXPECT_EQ(start("Another"), Problem::busy);
    ASSERT_TRUE(settledAt(C::ready));
    EXPECT_EQ(progress(), (std::vector<double>{0, 0.9, 1}));
    EXPECT_TRUE(states[states.size() - 2].saved);
    EXPECT_EQ(muted, (std::vector<bool>{true, false}));

    ASSERT_EQ(finished.size(), 1u);
    const std::optional<MeetingRecord> saved = files->load(finished[0].id);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->end, end);
    EXPECT_EQ(saved->notes, q("follow up on pricing"));
    ASSERT_EQ(saved->turns.size(), 2u);
    EXPECT_EQ(saved->turns[0].speaker, MeetingSpeaker::you);
    EXPECT_EQ(saved->turns[0].text, q("you said THIS"));
    EXPECT_EQ(saved->turns[1].speaker, MeetingSpeaker::them);
    EXPECT_EQ(recorder->lastFinishedID(), finished[0].id);
    EXPECT_TRUE(folders().isEmpty());
    EXPECT_TRUE(failed.empty());

    clock.advance(9.9);
    EXPECT_EQ(recorder->state().which, C::ready);
    clock.advance(0.2);
    EXPECT_EQ(recorder->state().which, C::idle);
}

// The write-up turns to the saved tracks, you 0 to 0.5 and them 0.5 to 1,
// when the live result failed, or (with an engine that heard nothing live)
// when the live turns are empty over tracks with speech. Tracks whose speech
// still gives no words keep the folder and say so.
TEST_F(Recorder, TheSavedTracksStandInForALiveResultThatFailedOrHeardNothing) {
    struct Case {
        const char* name;
        Engine live, writeUp;
        std::vector<double> progress;
        bool saved;
        bool callSpeaks = true;
        std::size_t turns = 2;
    };
    const Case cases[] = {
        {"a live piece failed", Engine::fails, Engine::words, {0, 0.5, 1, 1}, true},
        {"live heard nothing over speech", Engine::empty, Engine::words, {0, 0.9, 0.5, 1, 1}, true},
        {"the tracks still give nothing", Engine::empty, Engine::empty, {0, 0.9, 0.5, 1}, false},
        {"only your side over a silent call", Engine::words, Engine::words, {0, 0.9, 1}, true, false, 1},
    };
    for (const Case& c : cases) {
        states.clear();
        finished.clear();
        failed.clear();
        recorder->discardLeftBehind(); // the sound an earlier case kept
        engine = c.live;
        ASSERT_EQ(start(), std::nullopt) << c.name;
        mic->samples(spoken(kYouLoudness));
        call->samples(c.callSpeaks ? spoken(kThemLoudness) : silence(2.2));
        clock.advance(5);
        // Two passes of the live loop, so that it met the speech.
        QTest::qWait(800);
        engine = c.writeUp;
        recorder->stop(clock.now());
        ASSERT_TRUE(settledAt(c.saved ? C::ready : C::idle)) << c.name;
        EXPECT_EQ(progress(), c.progress) << c.name;
        if (c.saved) {
            ASSERT_EQ(finished.size(), 1u) << c.name;
            EXPECT_EQ(finished[0].turns.size(), c.turns) << c.name;
            EXPECT_TRUE(folders().isEmpty()) << c.name;
            recorder->dismissReady();
        } else {
            EXPECT_TRUE(finished.empty()) << c.name;
            EXPECT_EQ(failed, (std::vector<std::pair<QString, bool>>{{q("Design review"), false}})) << c.name;
            EXPECT_EQ(folders().size(), 1) << c.name << ": the sound is kept";
        }
        EXPECT_EQ(recorder->state().which, C::idle) << c.name;
    }
}

// A recording left behind that keeps failing is tried at three launches and
// given up at the fourth; an attempt that quitting cut short is given back.
TEST_F(Recorder, LeftBehindRecordingsAreTriedThreeTimesAndQuittingGivesAnAttemptBack) {
    const QString id = leaveBehind();
    const auto attempts = [&] {
        for (const UnfinishedRecording& u : files->unfinished())
            if (u.id == id)
                return u.attempts;
        return std::optional<int>(-1);
    };
    const auto failingLaunch = [&](int expected) {
        engine = Engine::fails;
        launch();
        recorder->writeUpLeftBehind();
        ASSERT_TRUE(test::spinUntil([&] { return !failed.empty(); })) << expected;
        EXPECT_EQ(failed.back(), std::make_pair(q("Left behind"), false)) << expected;
        failed.clear();
        EXPECT_EQ(attempts(), expected);
        recorder->writeUpLeftBehind(); // once per run
        QTest::qWait(50);
        EXPECT_TRUE(failed.empty()) << expected;
    };
    failingLaunch(1);
    failingLaunch(2);
    // Quitting during the write-up: the count stays, nothing is told.
    engine = Engine::shutDown;
    launch();
    recorder->writeUpLeftBehind();
    ASSERT_TRUE(settledAt(C::writing));
    ASSERT_TRUE(settledAt(C::idle));
    QTest::qWait(50);
    EXPECT_EQ(attempts(), 2);
    EXPECT_TRUE(failed.empty());
    failingLaunch(3);

    engine = Engine::words;
    launch();
    recorder->writeUpLeftBehind();
    ASSERT_TRUE(test::spinUntil([&] { return !failed.empty(); }));
    EXPECT_EQ(failed, (std::vector<std::pair<QString, bool>>{{q("Left behind"), true}}));
    EXPECT_TRUE(folders().isEmpty());
    EXPECT_TRUE(finished.empty()) << "not transcribed again";
}

// A left-behind recording that does write up ends at its start plus its last
// turn's end.
TEST_F(Recorder, ALeftBehindRecordingEndsWithItsLastTurn) {
    leaveBehind(1);
    recorder->writeUpLeftBehind();
    ASSERT_TRUE(settledAt(C::ready));
    ASSERT_EQ(finished.size(), 1u);
    const MeetingRecord& r = finished[0];
    ASSERT_FALSE(r.turns.empty());
    EXPECT_EQ(r.end, r.start + r.turns.back().end);
    EXPECT_TRUE(folders().isEmpty());
}

// A start whose key comes late: a recording whose record waits for the key
// is neither written up as an untitled call nor removed; once the keyring
// answers it is written up under its own title. Discarding waits alike.
TEST_F(Recorder, ARecordingWhoseRecordWaitsForTheKeyIsWrittenUpOnceItComes) {
    const struct {
        const char* name;
        bool writeUp;
    } rows[] = {{"written up", true}, {"discarded", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        finished.clear();
        failed.clear();
        const QString id = leaveBehind();
        LocalCipher::resetKeyCacheForTesting(); // a new run, with the keyring locked
        secrets.setUnavailable(true);
        launch();
        if (row.writeUp)
            recorder->writeUpLeftBehind();
        else
            recorder->discardLeftBehind();
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder->state().which, C::idle);
        EXPECT_TRUE(finished.empty());
        EXPECT_TRUE(failed.empty());
        EXPECT_EQ(folders(), QStringList{q("recording-") + id});

        secrets.setUnavailable(false);
        LocalCipher::askAgain();
        if (row.writeUp) {
            ASSERT_TRUE(test::spinUntil([&] { return finished.size() == 1; }));
            EXPECT_EQ(finished[0].id, id);
            EXPECT_EQ(finished[0].title, q("Left behind"));
            ASSERT_TRUE(settledAt(C::ready));
            recorder->dismissReady();
        } else {
            QCoreApplication::processEvents();
            EXPECT_TRUE(finished.empty());
        }
        EXPECT_TRUE(folders().isEmpty()) << folders().join(u' ').toStdString();
        EXPECT_TRUE(failed.empty());
    }
}

// Discarding removes every recording folder, one whose record does not read
// too.
TEST_F(Recorder, DiscardingRemovesEveryRecordingFolderEvenWithADamagedRecord) {
    leaveBehind();
    const QString damaged = files->folder() + q("/recording-") + meetings::newRecordID();
    ASSERT_TRUE(QDir().mkpath(damaged));
    test::put(damaged + q("/meeting.json"), "{ not a record");
    test::put(damaged + q("/you.pcm"), QByteArray(64, '\1'));
    ASSERT_EQ(folders().size(), 2);
    recorder->discardLeftBehind();
    EXPECT_TRUE(folders().isEmpty()) << folders().join(u' ').toStdString();
}

// A "you" turn ahead of what the call side was cut to waits until more
// than 3 s passed since it ended.
TEST_F(Recorder, AMicrophoneTurnSettlesThreeSecondsAfterItsEnd) {
    ASSERT_EQ(start(), std::nullopt);
    mic->samples(spoken(kYouLoudness)); // speech ends 1.1 s in
    clock.advance(4);
    QTest::qWait(900);
    EXPECT_TRUE(recorder->liveTurns().empty());
    clock.advance(0.2);
    ASSERT_TRUE(test::spinUntil([&] { return recorder->liveTurns().size() == 1; }));
    EXPECT_EQ(recorder->liveTurns()[0].speaker, MeetingSpeaker::you);
}

// The call side silent for more than 45 s with a live transcript sets the
// flag at the next change of the transcript; a call sample clears it.
TEST_F(Recorder, ACallSilentForMoreThan45SecondsIsFlagged) {
    ASSERT_EQ(start(), std::nullopt);
    mic->samples(spoken(kYouLoudness));
    clock.advance(5);
    ASSERT_TRUE(test::spinUntil([&] { return recorder->liveTurns().size() == 1; }));
    EXPECT_FALSE(recorder->callIsSilent()) << "5 s";
    clock.advance(41);
    mic->samples(spoken(kYouLoudness));
    clock.advance(5);
    ASSERT_TRUE(test::spinUntil([&] { return recorder->liveTurns().size() == 2; }));
    EXPECT_TRUE(recorder->callIsSilent());
    call->samples(tone(0.1, kThemLoudness));
    ASSERT_TRUE(test::spinUntil([&] { return !recorder->callIsSilent(); }));
    EXPECT_GT(recorder->level(), 0);
}

// A change of the inputs pads "you.pcm" to the time that passed and opens
// the new default; when none opens the microphone counts as lost while the
// call goes on.
TEST_F(Recorder, AnInputChangePadsTheMicrophoneTrackAndReopens) {
    ASSERT_EQ(start(), std::nullopt);
    const QString you = files->trackPath(QFileInfo(files->folder() + u'/' + folders().at(0)).fileName().mid(10),
                                         MeetingSpeaker::you);
    mic->samples(tone(1, kYouLoudness));
    clock.advance(7.5);
    ASSERT_TRUE(inputsChanged);
    inputsChanged();
    EXPECT_EQ(stops, 1) << "the old microphone stopped";
    QCoreApplication::processEvents();
    EXPECT_FALSE(recorder->lostMicrophone());
    ASSERT_TRUE(test::spinUntil([&] { return QFileInfo(you).size() == qint64(7.5 * 16000) * 4; }))
        << QFileInfo(you).size();
    micOpens = false;
    inputsChanged();
    EXPECT_TRUE(test::spinUntil([&] { return recorder->lostMicrophone(); }));
    EXPECT_EQ(recorder->state().which, C::recording);
    micOpens = true;
    inputsChanged();
    EXPECT_TRUE(test::spinUntil([&] { return !recorder->lostMicrophone(); }));
}

// Three hours after its start the recorder stops itself, then.
TEST_F(Recorder, ARecordingStopsItselfAfterThreeHours) {
    ASSERT_EQ(start(), std::nullopt);
    const Timestamp since = clock.now();
    mic->samples(spoken(kYouLoudness));
    clock.advance(10799);
    EXPECT_EQ(recorder->state().which, C::recording);
    clock.advance(1);
    ASSERT_TRUE(settledAt(C::ready));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].end, since + 10800.0);
}

// A new recording begun while taking notes still reads the last one keeps
// its state: the finishing write-up neither readies nor idles it.
TEST_F(Recorder, ARecordingStartedDuringTheLastOnesFinishKeepsRecording) {
    bool release = false;
    recorder->onFinished = [&](MeetingRecord r) -> QCoro::Task<> {
        finished.push_back(std::move(r));
        while (!release)
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    };
    ASSERT_EQ(start(), std::nullopt);
    bothSpeak();
    recorder->stop(clock.now());
    ASSERT_TRUE(test::spinUntil([&] { return !finished.empty(); }, 8000));
    EXPECT_TRUE(recorder->state().saved);
    ASSERT_EQ(start("Next"), std::nullopt);
    release = true;
    QTest::qWait(100);
    EXPECT_EQ(recorder->state().which, C::recording);
    EXPECT_EQ(recorder->state().title, q("Next"));
    EXPECT_EQ(recorder->lastFinishedID(), finished[0].id);
}

} // namespace
} // namespace brx::meetingRecorderTest
