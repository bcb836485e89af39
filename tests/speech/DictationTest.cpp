/*
 * Runs the dictation controller from key press to delivered words with the time, microphone,
 * speech engine and text inserter faked, so each test decides when words arrive and what goes
 * wrong. Rig wires the fakes into the controller's callbacks, and its dictate() plays one whole
 * press. Tests that act midway make the calls themselves, in the order open, begin, finish, and
 * advance the fake clock between them, since timers and the stream's delay end only when it moves.
 * Two tests near the end use a real download from a local HTTP server instead and wait on the
 * event loop.
 */
#include "speech/Dictation.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/HttpClient.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "model/records/TrackedUsage.h"
#include "platform/DesktopSounds.h"
#include "platform/TextInsertion.h"
#include "speech/DictationPanel.h"
#include "speech/SpeechModel.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"
#include "windows/pages/VoiceDictation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::speech {
namespace {

using Kind = DictationShowing::Kind;

// A tone loud enough to count as speech, or as quiet as asked.
std::vector<float> tone(std::size_t count, float amplitude = 0.3f) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = amplitude * float(std::sin(double(i) * 0.2));
    return samples;
}

// The recording is read through a pointer at each call, so a test can replace the samples after
// building the Rig. listen() hands all of them over at once, and stop() returns the same ones, so
// the stream and the whole-recording fallback work from the same speech.
struct FakeCapture final : DictationCapture {
    std::vector<float>* recording;
    std::vector<float> fed;
    explicit FakeCapture(std::vector<float>* r) : recording(r) {}
    void start(bool, std::function<void(double)>) override {}
    void listen(std::function<void(const std::vector<float>&)> listener) override { listener(*recording); }
    std::vector<float> stop() override { return *recording; }
};

// With takes at 0, finish() completes without suspending; otherwise it waits on the fake clock and
// reads result only after the wait. The clock pointer has no default, so it must be set before a
// stream with a delay is finished.
struct FakeStream final : DictationStream {
    Clock* clock;
    SpeechStreamResult result;
    double takes = 0; // seconds the stream's end takes
    std::size_t fed = 0;
    bool cancelled = false;
    void feed(std::vector<float> chunk) override { fed += chunk.size(); }
    void cancel() override { cancelled = true; }
    QCoro::Task<SpeechStreamResult> finish(std::vector<float>) override {
        if (takes > 0) co_await sleepFor(*clock, takes);
        co_return result;
    }
};

struct SoundLog final : SoundSink {
    QStringList played;
    bool load(const QString&) override { return true; }
    void play(const QString& name) override { played << name; }
};

// A controller on a fake clock with a fake microphone, engine and inserter.
struct Rig {
    // The clock and the panel stand before the controller because its constructor takes both, and
    // members are built in the order they are declared. The model reference needs its owner first
    // for the same reason.
    test::FakeClock clock;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    PlainDictationPanel panel;
    Dictation dictation{clock, panel};
    QStringList log;
    std::vector<float> recording = tone(32000);
    std::shared_ptr<FakeStream> stream = std::make_shared<FakeStream>();
    // What the fallback transcription returns. Left empty, it gives "from the whole", which
    // differs from the stream's "hello there", so a test can tell which path made the words.
    std::optional<std::expected<QString, QString>> whole;
    std::vector<std::size_t> wholeSizes;
    std::optional<QString> front = QStringLiteral("org.gnome.TextEditor");
    FocusKind focus = FocusKind::textBox;
    bool passwordField = false;
    InsertOutcome outcome = InsertOutcome::pasted;
    QStringList copied, inserted, announced;
    SoundLog sounds;

    Rig() {
        stream->clock = &clock;
        stream->result = QStringLiteral("hello there");
        dictation.log = [this](const QString& line) { log << line; };
        dictation.secureInput = [] { return false; };
        dictation.microphoneExists = [] { return true; };
        dictation.modelIsPresent = [] { return true; };
        dictation.frontmostApp = [this] { return front; };
        dictation.focusedField = [this]() -> QCoro::Task<FocusedField> { co_return FocusedField{focus, passwordField}; };
        dictation.makeCapture = [this] { return std::make_unique<FakeCapture>(&recording); };
        dictation.openEngineStream = [this] { return std::shared_ptr<DictationStream>(stream); };
        dictation.transcribeWhole = [this](std::vector<float> s) -> QCoro::Task<std::expected<QString, QString>> {
            wholeSizes.push_back(s.size());
            co_return whole.value_or(QStringLiteral("from the whole"));
        };
        dictation.copyText = [this](const QString& t) { copied << t; };
        // The outcome is reported before this call returns, so the controller has to cope with
        // being called back from inside its own insertion.
        dictation.insertText = [this](const QString& t, std::shared_ptr<ClipboardSnapshot>,
                                      std::function<void(InsertOutcome)> done) {
            inserted << t;
            done(outcome);
        };
        dictation.sounds = &sounds;
        dictation.announce = [this](const QString& text) { announced << text; };
        Preferences prefs = coreState(model).prefs();
        prefs.dictation = false; // no key watch in these tests
        coreState(model).setPrefs(prefs);
        dictation.applySetting(model);
    }

    // A held dictation: press, hold for `heldFor`, release, and let the
    // tail and the words come in.
    void dictate(double heldFor = 1.0) {
        // With the default of 1.0 the clock moves 0.2 s to begin(), 0.8 s to the release, then
        // through the tail. Because heldFor counts from the press, it must be at least 0.2, or the
        // second advance would go backwards. The answer of begin() is kept but not checked here,
        // since rows that fail at the press come this way too.
        dictation.openMicrophone();
        dictation.showPillEarly();
        clock.advance(0.2);
        began = dictation.begin(false);
        clock.advance(heldFor - 0.2);
        dictation.finish();
        clock.advance(Dictation::kTailSeconds);
    }
    bool began = false;
};

TEST(Dictation, FailureRowsShowTheirOutcomeLogTheirReasonAndEndBusy) {
    struct Row {
        const char* name;
        std::function<void(Rig&)> arrange;
        DictationShowing showing;
        QString logged;
        bool typed; // the words reached the inserter
        std::size_t historyEntries;
        QStringList announced; // what the screen reader was given to speak
    };
    // The typed column means only that the inserter was called: "password field at insertion" gets
    // that far, is refused there and leaves no history. An entry is kept when the words were
    // pasted or copied, even if the inserter was never asked, as in "no text box".
    const std::vector<Row> rows = {
        {"password prompt at the press", [](Rig& r) { r.dictation.secureInput = [] { return true; }; },
         {Kind::failed, {}}, "failed: password field", false, 0, QStringList{}},
        {"no microphone", [](Rig& r) { r.dictation.microphoneExists = [] { return false; }; },
         DictationShowing::said("No microphone"), "said: No microphone", false, 0, QStringList{"No microphone"}},
        {"no microphone, with a brief holding the panel",
         [](Rig& r) {
             // The expected values equal those of the row before, so a brief on the panel must not
             // swallow the message or its announcement.
             r.dictation.microphoneExists = [] { return false; };
             r.panel.showsBrief = true;
         },
         DictationShowing::said("No microphone"), "said: No microphone", false, 0, QStringList{"No microphone"}},
        {"speech model missing", [](Rig& r) { r.dictation.modelIsPresent = [] { return false; }; },
         DictationShowing::said("Getting ready"), "said: Getting ready", false, 0, QStringList{"Getting ready"}},
        {"silence", [](Rig& r) { r.recording.assign(32000, 0.0f); }, DictationShowing::said("No sound from mic"),
         "said: No sound from mic", false, 0, QStringList{"No sound from mic"}},
        {"too quiet", [](Rig& r) { r.recording = tone(32000, 0.001f); }, {Kind::failed, {}}, "failed: too quiet",
         false, 0, QStringList{}},
        {"engine fails",
         [](Rig& r) {
             // Both paths have to fail here, because a problem in the stream alone falls back to
             // the whole recording. The logged reason is the fallback's, not the stream's "no
             // words".
             r.stream->result = std::unexpected(SpeechStreamProblem{QStringLiteral("no words")});
             r.whole = std::unexpected(QStringLiteral("Parakeet.Failure(status 3)"));
         },
         {Kind::failed, {}}, "the model failed: Parakeet.Failure(status 3)", false, 0, QStringList{}},
        {"only fillers", [](Rig& r) { r.stream->result = QStringLiteral("um uh"); }, {Kind::failed, {}},
         "failed: nothing heard", false, 0, QStringList{}},
        {"password field at insertion", [](Rig& r) { r.outcome = InsertOutcome::secure; },
         DictationShowing::said("Password field"), "said: Password field", true, 0, QStringList{"Password field"}},
        {"password field in focus", [](Rig& r) { r.passwordField = true; }, DictationShowing::said("Password field"),
         "said: Password field", false, 0, QStringList{"Password field"}},
        {"a password prompt took the keyboard and the front since the press",
         [](Rig& r) {
             // The prompt holds the keyboard and the front once the words
             // are being made.
             r.dictation.secureInput = [&r] { return r.dictation.isFinishing(); };
             // Both answers change only once the controller is finishing, so the press itself is
             // not refused. A changed front app alone would end in the copied outcome, so
             // expecting "Password field" pins that the password check comes out ahead of the move
             // to another app.
             r.dictation.frontmostApp = [&r] {
                 return r.dictation.isFinishing() ? QStringLiteral("pinentry-gnome3") : *r.front;
             };
         },
         DictationShowing::said("Password field"), "said: Password field", false, 0, QStringList{"Password field"}},
        {"paste keys not pressed", [](Rig& r) { r.outcome = InsertOutcome::copied; }, {Kind::copied, {}},
         "copied, not typed: no Accessibility", true, 1, QStringList{"Copied"}},
        {"no text box", [](Rig& r) { r.focus = FocusKind::noTextBox; }, {Kind::copied, {}},
         "copied, not typed: no text box", false, 1, QStringList{"Copied"}},
        {"pasted into a window", [](Rig& r) { r.focus = FocusKind::window; }, {Kind::copied, {}},
         "pasted to a window: words offered", true, 1, QStringList{}},
        {"pasted", [](Rig&) {}, {Kind::done, {}}, "pasted", true, 1, QStringList{}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        // The faults go in before the press, because some of them, such as a missing microphone,
        // must already hold when it is opened.
        row.arrange(r);
        r.dictate();
        EXPECT_EQ(r.dictation.showing(), row.showing);
        EXPECT_TRUE(r.log.contains(row.logged)) << r.log.join(" | ").toStdString();
        EXPECT_FALSE(r.dictation.isBusy());
        // This is asked of the class and not of the one controller, so an outcome has to clear
        // both marks.
        EXPECT_FALSE(Dictation::sharedBusy());
        EXPECT_EQ(!r.inserted.isEmpty(), row.typed);
        EXPECT_EQ(r.dictation.history().entries.size(), row.historyEntries);
        EXPECT_EQ(r.announced, row.announced);
        // Spoken words must stay out of the log whatever the outcome, success included. The
        // default result contains "hello", so its appearance in a line gives a leak away.
        for (const QString& line : r.log) EXPECT_FALSE(line.contains(QLatin1String("hello"))) << "words logged";
    }
}

TEST(Dictation, MovingToAnotherAppCopiesTheWordsOntoTheRescueCard) {
    Rig r;
    r.dictation.openMicrophone();
    r.clock.advance(0.2);
    ASSERT_TRUE(r.dictation.begin(false));
    // The switch falls between begin() and the release, so the controller has to compare the app
    // in front at delivery with the one it noted earlier. On a mismatch the words go to the
    // clipboard and the inserter is not called.
    r.front = QStringLiteral("org.gnome.Nautilus");
    r.clock.advance(0.8);
    r.dictation.finish();
    r.clock.advance(0.2);
    EXPECT_TRUE(r.log.contains("copied, not typed: moved to another app"));
    EXPECT_EQ(r.copied, QStringList{"hello there"});
    EXPECT_TRUE(r.inserted.isEmpty());
    EXPECT_EQ(r.panel.card(), PlainDictationPanel::Card::rescue);
    EXPECT_TRUE(r.panel.onClipboard());
    EXPECT_EQ(r.dictation.showing(), (DictationShowing{Kind::copied, {}}));
}

TEST(Dictation, APressWhileTheLastIsBeingFinishedIsRefusedQuietly) {
    Rig r;
    r.stream->takes = 5; // the words take a while
    r.dictation.openMicrophone();
    r.clock.advance(0.2);
    ASSERT_TRUE(r.dictation.begin(false));
    r.clock.advance(0.8);
    r.dictation.finish();
    // By now the tail is over, but the stream still has most of its 5 s to go, so the controller
    // is busy making words and no longer recording.
    r.clock.advance(0.3);
    ASSERT_TRUE(r.dictation.isBusy());
    EXPECT_TRUE(Dictation::sharedBusy());

    // A refused press must leave the running dictation as it was: the session number and what is
    // shown stay the same, and the pending words are still typed below.
    const int session = r.dictation.session();
    r.dictation.openMicrophone();
    EXPECT_FALSE(r.dictation.begin(false));
    EXPECT_TRUE(r.log.contains("press refused: busy"));
    EXPECT_EQ(r.dictation.session(), session);
    EXPECT_EQ(r.dictation.showing(), DictationShowing{});

    r.clock.advance(5);
    EXPECT_EQ(r.dictation.showing(), (DictationShowing{Kind::done, {}}));
    EXPECT_EQ(r.inserted, QStringList{"hello there"});
}

TEST(Dictation, TheGiveUpTimerEndsASlowDictationAndItsLateWordsAreDropped) {
    for (const bool warm : {false, true}) {
        SCOPED_TRACE(warm);
        Rig r;
        // The fake engine is warm exactly when it is asked to be, so applying the changed
        // preference puts the controller, which the Rig set up with dictation off, into each state
        // in turn.
        r.dictation.warmEngine = [](bool want) -> QCoro::Task<bool> { co_return want; };
        Preferences prefs = coreState(r.model).prefs();
        prefs.dictation = warm;
        coreState(r.model).setPrefs(prefs);
        r.dictation.applySetting(r.model);
        ASSERT_EQ(r.dictation.isWarm(), warm);
        // A warm engine gets 12 s and a cold one 60 s. The stream takes 5 s more than that, so its
        // words do come, but after the timer.
        const double giveUp = warm ? 12 : 60;
        r.stream->takes = giveUp + 5;
        r.dictate();
        // These steps pin the start of the limit as well as its length. When warm, 11.7 s after
        // the tail nothing has happened, and at 11.9 s the dictation has failed. That is short of
        // 12 s, so the count must begin before the tail ends.
        r.clock.advance(giveUp - 0.3);
        EXPECT_EQ(r.dictation.showing(), DictationShowing{});
        r.clock.advance(0.2);
        EXPECT_EQ(r.dictation.showing(), (DictationShowing{Kind::failed, {}}));
        EXPECT_TRUE(r.log.contains("gave up waiting"));
        EXPECT_TRUE(r.log.contains("failed: took too long"));
        EXPECT_FALSE(r.dictation.isBusy());
        // This passes the end of the stream's delay: when warm, 11.9 + 10 = 21.9 s against 17 s.
        // The late words do arrive, and must reach neither the inserter nor the history.
        r.clock.advance(10);
        EXPECT_TRUE(r.inserted.isEmpty());
        EXPECT_TRUE(r.dictation.history().entries.empty());
    }
}

TEST(Dictation, ALateResultOfAGivenUpDictationLeavesTheNextOnesTimerRunning) {
    Rig r;
    r.stream->takes = 65; // past the cold give-up time of 60 s
    r.dictate();
    r.clock.advance(60);
    ASSERT_EQ(r.log.count("failed: took too long"), 1);

    // A new stream is made because the first dictation is still waiting inside the old one, which
    // reads its result only after the wait. Setting "second" on the old object would change what
    // the first dictation returns.
    r.stream = std::make_shared<FakeStream>();
    r.stream->clock = &r.clock;
    r.stream->takes = 200; // the second dictation's words never come in time
    r.stream->result = QStringLiteral("second");
    r.dictate();
    // Since the first tail ended, 60 s, a second press of a little over 1 s and these 10 s have
    // passed, which is beyond the first stream's 65 s.
    r.clock.advance(10); // the first dictation's words arrive meanwhile
    EXPECT_TRUE(r.dictation.isBusy());
    // The second dictation is now 65 s past its own tail and over the 60 s limit. Had the first
    // one's late result stopped the timer, there would be no second failure line and the
    // controller would stay busy until the 200 s were up.
    r.clock.advance(55);
    EXPECT_EQ(r.log.count("failed: took too long"), 2);
    EXPECT_FALSE(r.dictation.isBusy());
    EXPECT_TRUE(r.inserted.isEmpty());
}

TEST(Dictation, TheTooShortLimitCountsFromThePress) {
    struct Row {
        double heldFor;
        bool tooShort;
    };
    // Since begin() comes 0.2 s after the press, these rows last only 0.05 s and 0.15 s from
    // there. The limit lies between 0.25 s and 0.35 s when counted from the press, so moving its
    // start to begin() would reject the second row too.
    for (const Row row : {Row{0.25, true}, Row{0.35, false}}) {
        SCOPED_TRACE(row.heldFor);
        Rig r;
        r.dictate(row.heldFor);
        EXPECT_EQ(r.log.contains("too short"), row.tooShort);
        EXPECT_EQ(r.sounds.played.contains("tok-3"), !row.tooShort);
        // A press that is too short does not count as a failure: the kind stays at listening and
        // no outcome is shown.
        EXPECT_EQ(r.dictation.showing().kind, row.tooShort ? Kind::listening : Kind::done);
        EXPECT_FALSE(r.dictation.isBusy());
    }
}

TEST(Dictation, AStreamProblemFallsBackToTheWholeRecordingPadded) {
    struct Row {
        std::size_t samples;
        std::size_t padded;
    };
    // The longer recording grows by 6400 samples, 30000 to 36400. For the shorter one that would
    // give 10000 + 6400 = 16400, and the expected 24000 shows that a minimum length applies as
    // well.
    for (const Row row : {Row{10000, 24000}, Row{30000, 36400}}) {
        SCOPED_TRACE(row.samples);
        EXPECT_EQ(Dictation::padded(tone(row.samples)).size(), row.padded);
        Rig r;
        r.recording = tone(row.samples);
        r.stream->result = std::unexpected(SpeechStreamProblem{QStringLiteral("no words")});
        r.dictate();
        EXPECT_EQ(r.wholeSizes, std::vector<std::size_t>{row.padded});
        EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [](const QString& l) {
            return l.startsWith("words by offline (no words) in ");
        }));
        EXPECT_EQ(r.inserted, QStringList{"from the whole"});
    }
}

TEST(Dictation, ADeliveredDictationIsRecordedCountedAndTheSpeechIsLoggedInWholeSeconds) {
    Rig r;
    // At 16000 samples a second this is just under 1.5 s, which the log must give as 1 s.
    r.recording = tone(23999);
    std::vector<std::pair<QString, UsageProperties>> usage;
    // The wiring is shared beyond this test, while the lambda below refers to the local usage
    // list. The saved copy is therefore put back as soon as the words have been delivered.
    const AppWiring saved = appWiring();
    AppWiring wiring = saved;
    wiring.trackUsage = [&](AppModel&, const QString& name, UsageProperties p) { usage.emplace_back(name, p); };
    setAppWiring(wiring);
    r.dictation.openMicrophone();
    r.dictation.showPillEarly();
    r.clock.advance(0.2);
    ASSERT_TRUE(r.dictation.begin(true));
    EXPECT_TRUE(r.panel.holdsLiveCard);
    r.clock.advance(0.8);
    r.dictation.finish(); // the tap that ends a hands-free dictation
    EXPECT_FALSE(r.dictation.isHandsFree());
    r.clock.advance(0.2);
    setAppWiring(saved);

    EXPECT_EQ(r.stream->fed, 23999u); // what was heard before begin reached the stream
    EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(),
                            [](const QString& l) { return l.endsWith("for 1 s of speech, warm: false"); }));
    ASSERT_EQ(r.dictation.history().entries.size(), 1u);
    EXPECT_EQ(r.dictation.history().entries[0].text, "hello there");
    EXPECT_EQ(r.dictation.history().entries[0].app, r.front);
    EXPECT_EQ(r.dictation.heard(), "hello there");
    EXPECT_EQ(coreState(r.model).prefs().dictationsTyped, 1);
    ASSERT_EQ(usage.size(), 1u);
    EXPECT_EQ(usage[0].first, "dictated");
    EXPECT_EQ(std::get<bool>(usage[0].second.at("hands_free")), true);
    EXPECT_EQ(r.sounds.played, (QStringList{"tok-5", "tok-3"}));

    EXPECT_TRUE(r.panel.isUp());
    // Finishing lasts as long as the outcome stays on the panel. It is not the same as being busy:
    // the "pasted" row above finds isBusy() already false at this stage.
    EXPECT_TRUE(r.dictation.isFinishing());
    r.clock.advance(Dictation::kDoneSeconds);
    EXPECT_FALSE(r.panel.isUp());
}

TEST(Dictation, OutcomesStayTheirTimeUnlessANewerDictationTookThePill) {
    struct Row {
        std::function<void(Dictation&)> end;
        double stays;
    };
    // A message with words to read stays 2.4 s, a bare failure 0.6 s. Each is checked 0.05 s
    // before and 0.05 s after its time, so changing either duration means changing its row.
    const std::vector<Row> rows = {
        {[](Dictation& d) { d.say("No microphone"); }, 2.4},
        {[](Dictation& d) { d.fail("too quiet"); }, 0.6},
    };
    for (const Row& row : rows) {
        Rig r;
        r.dictation.openMicrophone();
        r.dictation.showPillEarly();
        ASSERT_TRUE(r.panel.isUp());
        row.end(r.dictation);
        r.clock.advance(row.stays - 0.05);
        EXPECT_TRUE(r.panel.isUp());
        r.clock.advance(0.1);
        EXPECT_FALSE(r.panel.isUp());

        // A new press during the outcome: the old timer leaves its pill alone.
        r.dictation.openMicrophone();
        r.dictation.showPillEarly();
        row.end(r.dictation);
        r.clock.advance(0.01);
        r.dictation.openMicrophone();
        r.dictation.showPillEarly();
        const int pill = r.panel.cardID();
        // The old outcome's timer was set 0.01 s before the new press, so it falls due during this
        // advance. The unchanged card number shows that the new pill was not taken down and put up
        // again.
        r.clock.advance(row.stays);
        EXPECT_TRUE(r.panel.isUp());
        EXPECT_EQ(r.panel.cardID(), pill);
    }
}

TEST(Dictation, CancellingAHeldDictationTypesNothing) {
    Rig r;
    r.dictation.openMicrophone();
    r.dictation.showPillEarly();
    r.clock.advance(0.2);
    ASSERT_TRUE(r.dictation.begin(false));
    r.dictation.cancel();
    EXPECT_TRUE(r.stream->cancelled);
    EXPECT_FALSE(r.dictation.isBusy());
    EXPECT_FALSE(r.panel.isUp());
    // The key's release can still follow a cancel, so finish() has to do nothing when no dictation
    // is running. The 20 s give any leftover timer or stream time to show itself.
    r.dictation.finish();
    r.clock.advance(20);
    EXPECT_TRUE(r.inserted.isEmpty());
    EXPECT_EQ(r.dictation.showing(), DictationShowing{});
}

TEST(Dictation, BeginEndsTheLastFixesWatchAndFinishOrCancelEndsTheReleasePoll) {
    for (const bool cancelled : {false, true}) {
        Rig r;
        int polls = 0, fixesEnded = 0;
        // The comma expression counts the call and still answers true, so the key never reads as
        // released and the poll has no reason to stop by itself.
        r.dictation.keyIsHeld = [&] { return ++polls, true; };
        r.dictation.endFixesWatch = [&] { ++fixesEnded; };
        r.dictation.openMicrophone();
        r.clock.advance(0.2);
        ASSERT_TRUE(r.dictation.begin(false));
        EXPECT_EQ(fixesEnded, 1);
        r.clock.advance(1.0);
        EXPECT_EQ(polls, 2) << "the poll runs while the key is held";
        if (cancelled)
            r.dictation.cancel();
        else
            r.dictation.finish();
        // The fake key still reads as held, so a poll left running would keep counting through
        // these 5 s.
        r.clock.advance(5);
        EXPECT_EQ(polls, 2) << (cancelled ? "cancelled" : "finished");
    }
}

TEST(Dictation, TheVoicePagesShowTheControllersDictationsAndClearThem) {
    Rig r;
    windows::Dictation page;
    page.follow(r.dictation);
    r.dictate();
    ASSERT_EQ(page.history().size(), 1u);
    EXPECT_EQ(page.history()[0].text, "hello there");
    EXPECT_EQ(page.history()[0].app, r.front);
    // The page has no separate list to clear: the call goes through to the controller it follows,
    // and both must come out empty.
    page.clearHistory();
    EXPECT_TRUE(r.dictation.history().entries.empty());
    EXPECT_TRUE(page.history().empty());
}

TEST(Dictation, ProgressNoteShowsTheTruncatedPercentage) {
    struct Row {
        double fraction;
        const char* note;
    };
    // Fractions outside 0 to 1 are held to that range, so 1.7 shows 100% and -0.2 shows 0%.
    for (const Row row : {Row{0.424, "Getting speech ready on this computer… 42%"},
                          Row{1.7, "Getting speech ready on this computer… 100%"},
                          Row{-0.2, "Getting speech ready on this computer… 0%"}}) {
        EXPECT_EQ(Dictation::progressNote(row.fraction), QString::fromUtf8(row.note));
    }
}

// The build's model fetched by `client` into `folder`, as the process's
// controller fetches it.
QCoro::Task<std::expected<void, QString>> fetchInto(HttpClient* client, QString folder, ModelDownload download,
                                                    std::function<void(double)> progress, CancelToken cancel) {
    // The folder, the download and the callbacks are taken by value, so they live in the coroutine
    // and last across this wait. The client is a bare pointer and must outlive the task. Of a
    // failure, only the description is passed on.
    const auto done = co_await downloadModel(*client, folder, download, std::move(progress), std::move(cancel));
    if (!done) co_return std::unexpected(done.error().description);
    co_return {};
}

// A model of 200 kB served from 127.0.0.1, to fetch into a fresh folder.
struct ModelServer {
    // The order of these members matters: the download at the end takes its size and checksum from
    // these bytes and its address from the server, so both must exist first.
    QByteArray right = QByteArray(200000, 'm');
    test::FakeHttpServer server;
    QTemporaryDir app;
    QString folder = app.filePath(QStringLiteral("models"));
    HttpClient client;
    ModelDownload download{server.url(QStringLiteral("/pinned/model.lm.bin")), right.size(),
                           QString::fromLatin1(QCryptographicHash::hash(right, QCryptographicHash::Sha256).toHex())};

    // Replaces the Rig's fixed answers with real ones: the presence check looks in the folder, and
    // the fetch goes over HTTP to the local server.
    void give(Dictation& dictation) {
        dictation.modelIsPresent = [this] { return downloadedModelIsPresent(folder, download); };
        dictation.fetchModel = [this](std::function<void(double)> progress, CancelToken cancel) {
            return fetchInto(&client, folder, download, std::move(progress), std::move(cancel));
        };
    }
    // Nothing but the model and its marker, if anything, is in the folder.
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
};

TEST(Dictation, GettingSpeechReadyDownloadsTheBuildsModelOnceShowingItsProgress) {
    // One byte differs and the length is the same, so a size check would let this body through and
    // only the checksum can refuse it.
    QByteArray wrong = QByteArray(200000, 'm');
    wrong[5] = 'x';
    const struct Row {
        const char* name;
        int status;
        const QByteArray* body; // none: the right file
        bool inPlace;
    } rows[] = {
        {"the right file", 200, nullptr, true},
        {"a wrong checksum", 200, &wrong, false},
        {"404", 404, nullptr, false},
    };
    for (const Row& row : rows) {
        Rig r;
        ModelServer m;
        m.give(r.dictation);
        // A row without a body sends the right bytes, even with the 404. That row therefore fails
        // for its status alone, not for its content.
        m.server.on("GET", QStringLiteral("/pinned/model.lm.bin"),
                    test::FakeHttpServer::Reply{row.status, row.body ? *row.body : m.right, {}});
        std::vector<double> fractions;
        // The list starts with an empty note, which also stands for "no note", so the first real
        // one is at index 1. Repeats are skipped because the signal also fires for other changes.
        QStringList notes{QString()};
        QObject::connect(&r.dictation, &Dictation::changed, [&] {
            if (r.dictation.downloadProgress()) fractions.push_back(*r.dictation.downloadProgress());
            const QString note = r.dictation.setupNote().value_or(QString());
            if (notes.back() != note) notes << note;
        });
        // A QCoro task starts running when it is called, not when it is awaited, so the download
        // is already under way when the second ask comes.
        QCoro::Task<> first = r.dictation.getSpeechReady();
        // A second ask while the first runs starts nothing.
        test::finish(r.dictation.getSpeechReady());
        test::finish(std::move(first));
        QCoreApplication::processEvents(); // a late report changes nothing
        EXPECT_EQ(m.server.count(QStringLiteral("/pinned/model.lm.bin")), 1) << row.name;
        EXPECT_EQ(r.dictation.downloadProgress(), std::nullopt) << row.name;
        ASSERT_GE(notes.size(), 3) << row.name;
        EXPECT_EQ(notes[1], Dictation::kDownloadingNote) << row.name;
        EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end())) << row.name;
        EXPECT_EQ(r.dictation.modelIsPresent(), row.inPlace) << row.name;
        if (row.inPlace) {
            EXPECT_EQ(r.dictation.setupNote(), std::nullopt) << row.name;
            EXPECT_TRUE(notes.contains(QStringLiteral("Getting speech ready on this computer\u2026 100%"))) << row.name;
            EXPECT_EQ(fractions.back(), 1.0) << row.name;
            // The marker appears only beside a file that passed its checks. In the failing rows
            // the folder ends up empty, with no partial download left behind.
            EXPECT_EQ(m.files(), (QStringList{"model.lm.bin", "model.lm.bin.sha256"})) << row.name;
        } else {
            EXPECT_EQ(r.dictation.setupNote(), Dictation::kDownloadFailedNote) << row.name;
            EXPECT_EQ(m.files(), QStringList()) << row.name;
        }
    }
}

TEST(Dictation, AControllerGoingAwayStopsItsDownloadAndLeavesNothing) {
    test::FakeClock clock;
    PlainDictationPanel panel;
    ModelServer m;
    m.server.on("GET", QStringLiteral("/pinned/model.lm.bin"), test::FakeHttpServer::Reply::hang());
    // Held by pointer so that the test can destroy the controller while its download is still
    // waiting.
    auto dictation = std::make_unique<Dictation>(clock, panel);
    m.give(*dictation);
    QCoro::Task<> getting = dictation->getSpeechReady();
    // The wait makes sure the request has reached the server, which then never answers. Without it
    // the controller could go away before there was a download to stop.
    ASSERT_TRUE(test::spinUntil([&] { return m.server.count(QStringLiteral("/pinned/model.lm.bin")) == 1; }));
    EXPECT_EQ(m.files(), QStringList{"model.lm.bin.part"});
    dictation.reset();
    // The task outlives its controller and must still run to its end without it. The folder is
    // checked only after that, when the partial file has to be gone.
    test::finish(std::move(getting));
    EXPECT_EQ(m.files(), QStringList());
}

TEST(Dictation, OnlyWordsPastedIntoATextBoxAreHandedToTheFixes) {
    struct Row {
        const char* name;
        FocusKind focus;
        InsertOutcome outcome;
        bool handed;
    } rows[] = {
        {"pasted into a text box", FocusKind::textBox, InsertOutcome::pasted, true},
        {"pasted into an unreadable place", FocusKind::unreadable, InsertOutcome::pasted, true},
        {"pasted into a window: offered on the card", FocusKind::window, InsertOutcome::pasted, false},
        {"copied instead", FocusKind::textBox, InsertOutcome::copied, false},
        {"a password field", FocusKind::textBox, InsertOutcome::secure, false},
    };
    // The fixes get the words only after a paste that counts as typed. An unreadable place is
    // treated like a text box, while a window is left out although the paste was reported as done,
    // because there the words are offered on the card.
    for (const Row& row : rows) {
        Rig r;
        QStringList handed;
        r.dictation.typedIntoField = [&](const QString& typed) { handed << typed; };
        r.focus = row.focus;
        r.outcome = row.outcome;
        r.dictate();
        EXPECT_EQ(handed, row.handed ? QStringList{"hello there"} : QStringList{}) << row.name;
    }
}

} // namespace
} // namespace brx::speech
