/*
 * Drives the one shared Sounds object through a recording sink and checks which sound names come
 * out, in what order and how often they are loaded. Ticks climb through numbered steps as long as
 * they follow closely, and the other cues must leave that run alone. Muting, a sound that can't be
 * loaded and the timed settings example are checked against the same run. Since the object
 * outlives each test, the fixture installs a new sink before a test and removes it after.
 */
#include "ui/Sounds.h"
#include "tests/support/Async.h"

#include "tests/support/SoundRecorder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>

namespace brx {
namespace {

using Recorder = test::SoundRecorder;

struct SoundsTest : ::testing::Test {
    QStringList played, loads;
    // Borrowed: the sink itself belongs to Sounds after SetUp, so this pointer is good only until
    // TearDown replaces the sink.
    Recorder* recorder = nullptr;
    void SetUp() override {
        auto sink = std::make_unique<Recorder>(&played, &loads);
        recorder = sink.get();
        Sounds::shared().setSink(std::move(sink));
    }
    void TearDown() override { Sounds::shared().setSink(nullptr); }
};

TEST_F(SoundsTest, TicksClimbWhileFinishesFollowCloselyAndOtherCuesLeaveTheRun) {
    Sounds& sounds = Sounds::shared();
    const Timestamp start{1000};
    // 11 ticks each within ten minutes of the one before: 0..9, then 9 again;
    // sends, the all-clear and dictation in between change nothing.
    for (int i = 0; i < 11; ++i) {
        // 599 seconds is one short of the ten-minute limit, so each tick still counts as close to
        // the last.
        sounds.play(Sounds::Cue::tick, start + i * 599.0);
        sounds.play(Sounds::Cue::send, start + i * 599.0 + 1);
    }
    sounds.play(Sounds::Cue::allClear, start + 10 * 599.0 + 2);
    sounds.play(Sounds::Cue::listenStart, start + 10 * 599.0 + 3);
    sounds.play(Sounds::Cue::listenStop, start + 10 * 599.0 + 4);
    QStringList ticks;
    for (const QString& name : played)
        if (name.startsWith(QStringLiteral("tok-")))
            ticks.append(name);
    // The eleventh tick stays at tok-9, the top step. The last two names come from listenStart and
    // listenStop, which share the prefix but not the run.
    EXPECT_EQ(ticks, (QStringList{"tok-0", "tok-1", "tok-2", "tok-3", "tok-4", "tok-5", "tok-6", "tok-7", "tok-8", "tok-9",
                                  "tok-9", "tok-5", "tok-3"}));
    EXPECT_TRUE(played.contains("brenvix"));

    // A clock set back counts as close; ten minutes or more starts again.
    played.clear();
    const Timestamp last = start + 10 * 599.0;
    // Exactly 600 seconds is already too long a gap, so the run restarts at tok-0. The next tick
    // is 500 seconds earlier than this one and still climbs to tok-1.
    sounds.play(Sounds::Cue::tick, last + 600.0);
    sounds.play(Sounds::Cue::tick, last + 100.0);
    EXPECT_EQ(played, (QStringList{"tok-0", "tok-1"}));
}

// While a meeting is recorded no sound of ours plays, whatever the cue (the
// recording hears all this computer plays), and the run still climbs under
// them.
TEST_F(SoundsTest, WhileMutedNoCuePlaysAndTheRunMovesOn) {
    Sounds& sounds = Sounds::shared();
    sounds.setMuted(true);
    sounds.play(Sounds::Cue::tick, Timestamp{0});
    sounds.play(Sounds::Cue::listenStart, Timestamp{1});
    sounds.play(Sounds::Cue::send, Timestamp{2});
    sounds.play(Sounds::Cue::allClear, Timestamp{2.5});
    sounds.play(Sounds::Cue::tick, Timestamp{3});
    // Playing by id, without a cue, must be silent under mute too.
    if (const std::optional<QString> id = sounds.soundID(QStringLiteral("send")))
        sounds.play(*id);
    sounds.setMuted(false);
    sounds.play(Sounds::Cue::tick, Timestamp{4});
    // The muted ticks at 0 and 3 took steps 0 and 1, so the first audible one is step 2.
    EXPECT_EQ(played, (QStringList{"tok-2"}));
}

TEST_F(SoundsTest, ASoundThatCannotBeMadeIsSilentAndTriedAgain) {
    Sounds& sounds = Sounds::shared();
    recorder->missing.insert("send");
    EXPECT_EQ(sounds.soundID("send"), std::nullopt);
    sounds.play(Sounds::Cue::send, Timestamp{5});
    EXPECT_TRUE(played.isEmpty());
    recorder->missing.clear();
    sounds.play(Sounds::Cue::send, Timestamp{6});
    sounds.play(Sounds::Cue::send, Timestamp{7});
    EXPECT_EQ(played, (QStringList{"send", "send"}));
    // Two failed loads, one by soundID and one by play, then the one that worked; the last play
    // loads nothing.
    EXPECT_EQ(loads, (QStringList{"send", "send", "send"})); // made once it worked
}

TEST_F(SoundsTest, TheSettingsExamplePlaysItsSequenceInTimeAndLeavesTheRun) {
    Sounds& sounds = Sounds::shared();
    sounds.play(Sounds::Cue::tick, Timestamp{0});
    sounds.play(Sounds::Cue::tick, Timestamp{10}); // step 1
    played.clear();
    QElapsedTimer clock;
    clock.start();
    sounds.playExamples();
    EXPECT_TRUE(test::spinUntil([&] { return played.size() == 5; }));
    EXPECT_GE(clock.elapsed(), 1700);
    EXPECT_EQ(played, (QStringList{"send", "tok-0", "tok-1", "tok-2", "brenvix"}));
    // Two ticks left the run at step 1, and the three tok- sounds of the example did not move it.
    EXPECT_EQ(sounds.run(), 1);
}

} // namespace
} // namespace brx
