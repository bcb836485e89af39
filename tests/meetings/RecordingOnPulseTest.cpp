// A whole recording against a PulseAudio server of the test's own: the
// microphone is its pipe source, the call what plays into its null sink,
// both sides spoken by espeak-ng and heard by pocketsphinx with a grammar of
// the test's own, on the wall clock (some ten seconds). And a start while
// that server does not answer.

#include "meetings/MeetingRecorder.h"
#include "meetings/MeetingStore.h"
#include "shell/MeetingEquipment.h"
#include "speech/Parakeet.h"

#include "foundation/Clock.h"
#include "foundation/LocalCipher.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/speech/SpeechAudio.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"

#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QScopeGuard>
#include <QThreadPool>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace brx::recordingOnPulseTest {
namespace {

using meetings::MeetingRecorder;
using test::q;

// One server for the file: Qt's audio keeps to the first server it met.
struct RecordingOnPulse : test::TempHome {
    static void SetUpTestSuite() { pulse = new test::PrivatePulse; }
    static void TearDownTestSuite() {
        delete pulse;
        pulse = nullptr;
    }
    void SetUp() override {
        TempHome::SetUp();
        if (!pulse->running()) {
            GTEST_SKIP() << "no pulseaudio to run a private server";
        }
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
    }
    void TearDown() override {
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }
    static test::PrivatePulse* pulse;
    test::FakeSecretStore secrets;
    QTemporaryDir grammarDir;
};
test::PrivatePulse* RecordingOnPulse::pulse = nullptr;

TEST_F(RecordingOnPulse, BothSidesSpokenEndAsASealedRecordWithTheirTurns) {
    if (const std::optional<QString> missing = test::speechAudioMissing()) {
        GTEST_SKIP() << missing->toStdString();
    }
    ASSERT_TRUE(pulse->pactl({q("set-default-source"), q("tone")}));
    ASSERT_TRUE(test::spinUntil([] {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        return std::ranges::any_of(inputs, [](const QAudioDevice& d) { return d.id() == "tone"; });
    }));
    const std::vector<float> you = test::spoken(q("open the door"), 500);
    const std::vector<float> them = test::spoken(q("close the window"), 500);
    ASSERT_FALSE(you.empty());
    ASSERT_FALSE(them.empty());
    const QString themFile = grammarDir.filePath(q("them.f32"));
    test::put(themFile, QByteArray(reinterpret_cast<const char*>(them.data()), qsizetype(them.size() * 4)));

    const speech::SpeechModelFiles model = test::commandGrammarModel(grammarDir);
    speech::Parakeet engine(Clock::system(), [model] { return model; });
    // The engine's warm-ups run on the thread pool (the recorder lets go of
    // it as the write-up ends): they are over before the engine goes.
    const auto drained = qScopeGuard([] { QThreadPool::globalInstance()->waitForDone(); });
    auto files = std::make_shared<meetings::MeetingFiles>(dataHome() + q("/Brenvix/meetings"));
    MeetingRecorder recorder;
    meetings::RecorderEquipment kit = shell::recorderEquipment(engine, {});
    kit.files = files;
    kit.modelIsPresent = [] { return true; };
    kit.dictationBusy = {};
    kit.muteOwnSounds = {};
    recorder.equip(std::move(kit));
    std::vector<MeetingRecord> finished;
    recorder.onFinished = [&finished](MeetingRecord r) -> QCoro::Task<> {
        finished.push_back(std::move(r));
        co_return;
    };

    ASSERT_EQ(recorder.start(q("Door review"), {}, Timestamp::now()), std::nullopt);
    // The microphone's words, then the call's, a second apart.
    std::thread writer([path = pulse->tonePipe(), you] {
        QFile pipe(path);
        if (!pipe.open(QIODevice::WriteOnly))
            return;
        std::vector<float> padded = you;
        padded.resize(padded.size() + 16000 * 2, 0.0f);
        pipe.write(reinterpret_cast<const char*>(padded.data()), qint64(padded.size() * sizeof(float)));
    });
    QTest::qWait(1000);
    QProcess pacat;
    pacat.start(q("pacat"), {q("--playback"), q("--device=out"), q("--format=float32le"), q("--rate=16000"),
                             q("--channels=1"), q("--raw"), themFile});
    ASSERT_TRUE(test::spinUntil([&] { return pacat.state() == QProcess::NotRunning; }, 20000));
    writer.join();
    // The call's last words reach the track (short live pieces may come back
    // empty from the engine: the write-up then hears the tracks again).
    QTest::qWait(1500);
    recorder.stop(Timestamp::now());
    ASSERT_TRUE(test::spinUntil([&] { return recorder.state().which == MeetingRecorder::State::Case::ready; }, 30000));

    ASSERT_EQ(finished.size(), 1u);
    QStringList said;
    for (const MeetingTurn& t : finished[0].turns)
        said << (t.speaker == MeetingSpeaker::you ? q("you: ") : q("them: ")) + t.text;
    EXPECT_TRUE(said.contains(q("you: open the door"))) << said.join(u'|').toStdString();
    EXPECT_TRUE(said.contains(q("them: close the window"))) << said.join(u'|').toStdString();
    EXPECT_TRUE(QDir(files->folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "the sound is gone";
    auto store = meetings::MeetingStore::overFiles(files);
    const std::vector<MeetingRecord> listed = test::finish(store->allRecords());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].title, q("Door review"));
}

// The call's side and the microphone are opened off this thread: the start
// returns at once while the sound server does not answer ("starting"), and
// the recording begins once it answers.
TEST_F(RecordingOnPulse, StartingARecordingNeverWaitsForTheSoundServer) {
    ASSERT_TRUE(pulse->pactl({q("set-default-source"), q("tone")}));
    ASSERT_TRUE(test::spinUntil([] {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        return std::ranges::any_of(inputs, [](const QAudioDevice& d) { return d.id() == "tone"; });
    }));
    speech::Parakeet engine(Clock::system(), [] { return speech::SpeechModelFiles{}; });
    MeetingRecorder recorder;
    meetings::RecorderEquipment kit = shell::recorderEquipment(engine, {});
    kit.files = std::make_shared<meetings::MeetingFiles>(dataHome() + q("/Brenvix/meetings"));
    kit.modelIsPresent = [] { return true; };
    kit.transcribe = [](std::span<const float>) -> std::expected<QString, meetings::SpeechFailure> { return QString(); };
    kit.holdEngine = {};
    kit.dictationBusy = {};
    kit.muteOwnSounds = {};
    recorder.equip(std::move(kit));

    const pid_t server = pid_t(pulse->serverPid());
    ASSERT_GT(server, 0);
    bool began = false;
    std::optional<MeetingRecorder::StartProblem> late;
    ::kill(server, SIGSTOP);
    QElapsedTimer took;
    took.start();
    const std::optional<MeetingRecorder::StartProblem> problem = recorder.start(
        q("Stand-up"), {}, Timestamp::now(), [&] { began = true; }, {},
        [&](MeetingRecorder::StartProblem p) { late = p; });
    const qint64 startMs = took.elapsed();
    const MeetingRecorder::State::Case meanwhile = recorder.state().which;
    ::kill(server, SIGCONT);
    EXPECT_EQ(problem, std::nullopt);
    EXPECT_LT(startMs, 200);
    EXPECT_EQ(meanwhile, MeetingRecorder::State::Case::starting);

    ASSERT_TRUE(test::spinUntil([&] { return began || late; }, 10000));
    EXPECT_EQ(late, std::nullopt);
    EXPECT_EQ(recorder.state().which, MeetingRecorder::State::Case::recording);
    EXPECT_TRUE(test::spinUntil(test::recordsFromHere, 3000)) << "the microphone records";
}

} // namespace
} // namespace brx::recordingOnPulseTest
