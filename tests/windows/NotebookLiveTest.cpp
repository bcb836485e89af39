// The notebook's recording and write-up panes: the time elapsed, the meta
// line, the last turns of the live transcript, the heads-up, the sound mixer
// offered only when the call is silent and the mixer is installed (started
// with no shell), and the write-up's progress.

#include "windows/pages/NotebookLive.h"
#include "windows/pages/NotebookWriting.h"

#include "foundation/Timestamp.h"
#include "meetings/MeetingRecorder.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace brx::windows::notebook_live_test {
namespace {

using R = MeetingRecorder::State::Case;

// The one fixed moment for these tests. Recording starts and meeting times are offsets from it, so
// the elapsed time comes out exact.
const Timestamp kNow{800000000};
const QString kTitle = QStringLiteral("Design review");

// A model and a recorder in the middle of a recording. Panes read from both and follow later
// changes, so the tests declare a pane after its Live, which makes the pane go first.
struct Live {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    MeetingRecorder recorder;

    // The start is put runFor seconds before the model's own now, so a pane shows exactly that
    // time: the default 754 reads as 12:34.
    explicit Live(double runFor = 754) {
        test::setNow(model, kNow);
        recorder.setState({R::recording, kTitle, kNow - runFor});
    }
    // The default is an optional that holds an empty path, which is not the same as nullopt. Only
    // nullopt, passed by the mixer test, has the pane look for the mixer on PATH.
    std::unique_ptr<NotebookLiveView> pane(std::optional<QString> mixer = QString()) {
        return std::make_unique<NotebookLiveView>(model, recorder, nullptr, mixer);
    }
};

// Hours appear from 3600 seconds on, and only then are the minutes padded: 3723 is 3600 + 2 * 60 +
// 3, so 1:02:03. Each value is checked twice, through the function and through a pane whose
// recording began that long ago.
TEST(NotebookLive, TheTimeElapsed) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"}, {59, "0:59"}, {754, "12:34"}, {3599, "59:59"}, {3600, "1:00:00"}, {3723, "1:02:03"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(elapsedText(seconds), QString::fromUtf8(text)) << seconds;
        Live live(seconds);
        EXPECT_EQ(live.pane()->elapsed(), QString::fromUtf8(text)) << seconds;
    }
}

// The people are named only when the meeting under way has the title being recorded. The frame's
// title comes from the recorder in every case, even when another meeting is on.
TEST(NotebookLive, TheMetaLineNamesThePeopleOnlyOfTheMeetingRecorded) {
    struct Case {
        const char* name;
        std::optional<const char*> meetingTitle;
        const char* meta;
    };
    const Case cases[] = {
        {"no meeting under way", std::nullopt, "Now"},
        {"the meeting recorded", "Design review", "Now \u00B7 Ana, Jonas"},
        {"another meeting", "Design sync", "Now"},
    };
    for (const Case& c : cases) {
        Live live;
        if (c.meetingTitle) {
            Meeting m;
            m.id = QStringLiteral("m");
            m.title = QString::fromUtf8(*c.meetingTitle);
            // Both meetings run from ten minutes ago to twenty minutes ahead, so the title alone
            // tells the cases apart.
            m.start = kNow - 600;
            m.end = kNow + 1200;
            m.attendees = {{QStringLiteral("Ana Lima"), QStringLiteral("ana@example.com"), std::nullopt, false},
                           {QStringLiteral("Jonas Berg"), QStringLiteral("jonas@example.com"), std::nullopt, false}};
            coreState(live.model).setMeetings({m});
        }
        const auto pane = live.pane();
        EXPECT_EQ(pane->frame()->title(), kTitle) << c.name;
        EXPECT_EQ(pane->frame()->meta(), QString::fromUtf8(c.meta)) << c.name;
    }
}

TEST(NotebookLive, TheTranscriptShowsTheLastSixtyTurns) {
    // Speakers take turns, and the text is numbered from 1, so a row's text tells which turns were
    // kept.
    const auto turns = [](int count) {
        MeetingTurns list;
        for (int i = 0; i < count; ++i)
            list.push_back(MeetingTurn{i % 2 ? MeetingSpeaker::you : MeetingSpeaker::them, double(i), i + 0.5,
                                       QStringLiteral("turn %1").arg(i + 1)});
        return list;
    };
    Live live;
    // One pane is kept for the whole test, so the later checks also show that new turns reach a
    // pane already made.
    const auto pane = live.pane();
    EXPECT_EQ(pane->transcript()->count(), 0);
    EXPECT_EQ(pane->transcriptHeight(), 60);
    live.recorder.setLiveTurns(turns(60));
    EXPECT_EQ(pane->transcript()->count(), 60);
    EXPECT_EQ(pane->transcript()->rows().front().text, QStringLiteral("turn 1"));
    EXPECT_EQ(pane->transcriptHeight(), 260);
    // One turn past the limit pushes out the oldest: the rows now run from turn 2 to turn 61.
    live.recorder.setLiveTurns(turns(61));
    ASSERT_EQ(pane->transcript()->count(), 60);
    EXPECT_EQ(pane->transcript()->rows().front().text, QStringLiteral("turn 2"));
    EXPECT_EQ(pane->transcript()->rows().back().text, QStringLiteral("turn 61"));

    // The help names what a click would do next, so it flips with each toggle.
    EXPECT_EQ(pane->transcriptHelp(), QStringLiteral("Show the transcript"));
    pane->toggleTranscript();
    EXPECT_EQ(pane->transcriptHelp(), QStringLiteral("Hide the transcript"));
}

TEST(NotebookLive, TheHeadsUpGoesOnTheClipboardAsPlainTextEachTime) {
    Live live;
    const auto pane = live.pane();
    EXPECT_EQ(pane->headsUpWord(), QStringLiteral("Copy a heads-up for the chat"));
    for (int i = 0; i < 2; ++i) {
        // Overwriting the clipboard each round makes the second copy count: the word already says
        // "Copied" by then, but the text must be put there again.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        pane->copyHeadsUp();
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QStringLiteral("Heads up: I'm using Brenvix to take notes on this call."));
        EXPECT_EQ(pane->headsUpWord(), QStringLiteral("Copied the heads-up"));
    }
}

// The mixer is found on PATH; a folder whose name a shell would read as two
// commands still starts the one program, with no arguments.
TEST(NotebookLive, TheSoundMixerIsOfferedOnlyWhileSilentAndInstalled) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString bin = home.filePath(QStringLiteral("bin; touch hacked"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString ran = home.filePath(QStringLiteral("ran"));
    {
        QFile mixer(bin + QStringLiteral("/pavucontrol"));
        ASSERT_TRUE(mixer.open(QIODevice::WriteOnly));
        mixer.write("#!/bin/sh\necho \"$#\" > \"$RAN\"\n");
        mixer.close();
        mixer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The path goes through the environment, which the started program inherits, because the mixer
    // is expected to get no arguments.
    const test::ScopedEnv ranAt("RAN", ran.toUtf8());
    struct Case {
        const char* name;
        bool onPath;
        bool silent;
        bool shown;
    };
    const Case cases[] = {
        {"silent, installed", true, true, true},
        {"silent, not installed", false, true, false},
        {"heard, installed", true, false, false},
    };
    for (const Case& c : cases) {
        // PATH is replaced, not extended, so a mixer really installed on the machine can't make
        // the "not installed" case fail. It must be set before the pane is made and looks for the
        // mixer.
        const test::ScopedEnv path("PATH", c.onPath ? bin.toUtf8() : home.filePath(QStringLiteral("none")).toUtf8());
        Live live;
        live.recorder.setHeard(0.3, c.silent);
        const auto pane = live.pane(std::nullopt);
        EXPECT_EQ(pane->showsAllowAudio(), c.shown) << c.name;
        EXPECT_EQ(pane->hearingHelp(),
                  c.silent ? QStringLiteral("Only your side is being heard") : QStringLiteral("Listening"))
            << c.name;
        // Called in every round, also when the offer isn't shown: the call itself must then start
        // nothing.
        pane->allowCallAudio();
        if (c.shown) {
            // The mixer runs as its own process, so the test has to wait. The shell creates the
            // file empty before echo fills it, hence the check on the size as well.
            EXPECT_TRUE(test::spinUntil([&] { return QFile::exists(ran) && QFile(ran).size() > 0; })) << c.name;
            QFile said(ran);
            ASSERT_TRUE(said.open(QIODevice::ReadOnly));
            EXPECT_EQ(said.readAll().trimmed(), QByteArray("0"));
            // A file left behind would make the next rounds, which expect no run, fail.
            QFile::remove(ran);
        } else {
            EXPECT_FALSE(QFile::exists(ran)) << c.name;
        }
    }
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("hacked"))));
}

// The pane is made once at progress 0 with no notes, and the recorder then moves on. The checks
// after that hold only if the pane follows both the state and the notes; 0.426 is cut down to 42
// percent.
TEST(NotebookWriting, TheFrameFollowsTheWriteUp) {
    MeetingRecorder recorder;
    recorder.setState({R::writing, kTitle, kNow, QStringLiteral("id"), 0, false});
    NotebookWritingView pane(recorder);
    EXPECT_EQ(pane.frame()->title(), kTitle);
    EXPECT_EQ(pane.frame()->progressText(), QStringLiteral("Writing up, 0 percent"));
    EXPECT_TRUE(pane.notes().isEmpty());
    recorder.setState({R::writing, kTitle, kNow, QStringLiteral("id"), 0.426, false});
    recorder.setNotesBeingWritten(QStringLiteral("The team agreed"));
    EXPECT_EQ(pane.frame()->progressText(), QStringLiteral("Writing up, 42 percent"));
    EXPECT_EQ(pane.notes(), QStringLiteral("The team agreed"));
}

} // namespace
} // namespace brx::windows::notebook_live_test
