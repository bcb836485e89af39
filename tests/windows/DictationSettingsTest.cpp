// The voice typing rows of the General tab: which rows show for the
// settings and the dictation's state, the texts that name the hold key,
// switches that act on their change only, and the copy and clear row.

#include "windows/DictationSettings.h"
#include "foundation/Timestamp.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"

#include "model/CoreState.h"
#include "state/Preferences.h"
#include "tests/support/QmlWindow.h"
#include "tests/windows/ModelWithDefaults.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {
namespace {

// Joins a model on test defaults, a Dictation whose ways out to the system are replaced by
// counters, and the view under test. The view reads from two places, the preferences in the model
// and the running state in the dictation, and the helpers prefs() and fields() change one each.
struct Rows : ::testing::Test, test::ModelWithDefaults {
    // Declared before the view on purpose or not, the order matters: members are destroyed in
    // reverse, so the view goes before the dictation it was given.
    Dictation dictation;
    DictationSettingsView rows;
    int watches = 0, fetches = 0, opened = 0;
    QStringList copied;

    void SetUp() override {
        dictation.inputDeviceExists = [] { return true; };
        dictation.startKeyWatch = [this] {
            ++watches;
            return true;
        };
        dictation.stopKeyWatch = [] {};
        // Counts the request and ends at once with false, so a test can see that speech was to be
        // made ready without anything being downloaded.
        dictation.fetchSpeechModel = [this](std::function<void(double)>) -> QCoro::Task<bool> {
            ++fetches;
            co_return false;
        };
        rows.licenceFile = [] { return std::optional<QString>(QStringLiteral("/opt/brenvix/SpeechNotices.txt")); };
        // Opening a file and copying text are only recorded, which keeps the tests off the desktop
        // and its clipboard.
        rows.openFile = [this](const QString&) { ++opened; };
        rows.copyText = [this](const QString& text) { copied << text; };
        rows.setModel(model, dictation);
    }
    void prefs(const std::function<void(Preferences&)>& change) { coreState(model).mutatePrefs(change); }
    // Changes a copy of the current fields and sets it back as a whole, so fields the callback
    // does not touch keep the values of earlier calls.
    void fields(const std::function<void(DictationFields&)>& change) {
        DictationFields f = dictation.fields();
        change(f);
        dictation.setFields(f);
    }
};

// While voice typing is on, a setup note comes first and hides the buttons, even with the model
// missing and the key not watched. Without a note, a missing model or an unwatched key gives a
// button and an empty status, and with both in place the ready text shows. While it is off, there
// is neither status nor button.
TEST_F(Rows, WhatShowsFollowsTheSettingsAndTheDictation) {
    struct Row {
        const char* name;
        bool dictation;
        bool listening;
        bool model;
        std::optional<QString> note;
        QString status;
        QString button;
    };
    const QString ready = QStringLiteral("Ready. Hold Right Ctrl and speak, or double-tap it for hands-free.");
    const std::vector<Row> table = {
        {"off", false, true, true, std::nullopt, {}, {}},
        {"ready", true, true, true, std::nullopt, ready, {}},
        {"model missing", true, true, false, std::nullopt, {}, QStringLiteral("Get the speech model\u2026")},
        {"key not watched", true, false, true, std::nullopt, {}, QStringLiteral("Start watching the key\u2026")},
        {"a note stands in for all", true, false, false, QStringLiteral("Getting speech ready\u2026"),
         QStringLiteral("Getting speech ready\u2026"), {}},
        {"a note over ready", true, true, true, QStringLiteral("Couldn't get the model."),
         QStringLiteral("Couldn't get the model."), {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The view is shared by all rows of the table, so each round sets every input again; a
        // note left over from the row before would win over the state being tested.
        prefs([&](Preferences& p) {
            p.dictation = row.dictation;
            p.dictationKey = DictationHoldKey::rightControl;
        });
        fields([&](DictationFields& f) {
            f.isListeningForKey = row.listening;
            f.modelIsPresent = row.model;
            f.setupNote = row.note;
        });
        EXPECT_EQ(rows.dictationOn(), row.dictation);
        EXPECT_EQ(rows.status(), row.status);
        EXPECT_EQ(rows.statusButton(), row.button);
        EXPECT_EQ(rows.licencesShown(), row.dictation);
        EXPECT_FALSE(rows.callNotesShown()) << "call notes need the preview key";
        EXPECT_FALSE(rows.historyShown());
    }
}

TEST_F(Rows, TheTextsNameTheChosenHoldKey) {
    const struct {
        DictationHoldKey key;
        const char* label;
        const char* ready;
    } cases[] = {
        {DictationHoldKey::rightControl, "Hold Right Ctrl in any app, speak, and let go",
         "Ready. Hold Right Ctrl and speak, or double-tap it for hands-free."},
        {DictationHoldKey::rightCommand, "Hold Right Super in any app, speak, and let go",
         "Ready. Hold Right Super and speak, or double-tap it for hands-free."},
    };
    // With the key watched and the model present the status is the ready sentence, the one that
    // names the hold key, and not a button.
    fields([](DictationFields& f) {
        f.isListeningForKey = true;
        f.modelIsPresent = true;
    });
    for (const auto& c : cases) {
        prefs([&](Preferences& p) {
            p.dictation = true;
            p.dictationKey = c.key;
        });
        EXPECT_EQ(rows.texts().value(QStringLiteral("dictation")).toString(), QString::fromUtf8(c.label));
        EXPECT_EQ(rows.status(), QString::fromUtf8(c.ready));
    }
    // The last case is still in force here, so the texts checked are those for rightCommand, which
    // the rows have to call Right Super.
    for (const QVariant& text : rows.texts()) EXPECT_FALSE(text.toString().contains(QLatin1String("Mac")));
}

TEST_F(Rows, SwitchesActOnTheirChangeOnly) {
    prefs([](Preferences& p) { p.dictation = false; });
    rows.setSwitch(QStringLiteral("dictation"), false); // what it holds already
    // Setting a switch to the value it holds must start neither the key watch nor the fetch; the
    // sum covers both counters.
    EXPECT_EQ(watches + fetches, 0);

    rows.setSwitch(QStringLiteral("dictation"), true);
    // Gives work that the switch queued on the event loop a chance to run before the counters are
    // read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(coreState(model).prefs().dictation);
    EXPECT_EQ(watches, 1);
    EXPECT_EQ(fetches, 1) << "turning voice typing on gets speech ready";
    EXPECT_TRUE(dictation.fields().isListeningForKey);

    rows.setSwitch(QStringLiteral("dictation"), false);
    EXPECT_FALSE(coreState(model).prefs().dictation);
    EXPECT_FALSE(dictation.fields().isListeningForKey);
    EXPECT_EQ(fetches, 1) << "turning it off gets nothing ready";

    for (const char* key : {"avoidsBluetooth", "learnsFixes"}) {
        // The new value is the opposite of the one held, so the check does not depend on the
        // defaults. The comparison goes through std::string because comparing two char pointers
        // would compare addresses, not text.
        const bool before = key == std::string("avoidsBluetooth")
                                ? coreState(model).prefs().dictationAvoidsBluetooth
                                : coreState(model).prefs().dictationLearnsFixes;
        rows.setSwitch(QString::fromLatin1(key), !before);
        EXPECT_EQ(key == std::string("avoidsBluetooth") ? rows.avoidsBluetooth() : rows.learnsFixes(), !before) << key;
    }
}

TEST_F(Rows, CallNotesShowWithThePreviewKeyAndCarryTheNoteWhileVoiceTypingIsOff) {
    // The call notes rows depend on this key alone: they show in all three rows of the table,
    // including the one with both features off.
    defaults.set(QString::fromLatin1(kMeetingNotesPreviewKey), true);
    fields([](DictationFields& f) { f.setupNote = QStringLiteral("Getting speech ready\u2026"); });
    struct Row {
        bool dictation, meetingNotes;
        QString callNote;
    };
    // The setup note appears in one place at a time. With voice typing on it goes to the status
    // line and the call notes row stays empty; with voice typing off and call notes on it moves to
    // the call notes row; with both off it shows nowhere.
    const Row table[] = {
        {false, true, QStringLiteral("Getting speech ready\u2026")},
        {true, true, {}},
        {false, false, {}},
    };
    for (const Row& row : table) {
        prefs([&](Preferences& p) {
            p.dictation = row.dictation;
            p.meetingNotes = row.meetingNotes;
        });
        EXPECT_TRUE(rows.callNotesShown());
        EXPECT_EQ(rows.callNotesNote(), row.callNote);
        EXPECT_EQ(rows.status(), row.dictation ? QStringLiteral("Getting speech ready\u2026") : QString());
    }
    // Both go off first, so that the switch below is a real change and not a value already held.
    prefs([](Preferences& p) {
        p.dictation = false;
        p.meetingNotes = false;
    });
    rows.setSwitch(QStringLiteral("meetingNotes"), true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rows.meetingNotes());
    EXPECT_EQ(watches, 0) << "call notes watch no key";
}

TEST_F(Rows, TheLastDictationIsCopiedAndTheRecentOnesCleared) {
    EXPECT_FALSE(rows.historyShown());
    // The history runs from oldest to newest, so the entry copied is the one at the end of the
    // list.
    dictation.setHistory({{Timestamp{100}, QStringLiteral("first")}, {Timestamp{200}, QStringLiteral("last one")}});
    EXPECT_TRUE(rows.historyShown());
    rows.copyLast();
    EXPECT_EQ(copied, QStringList{QStringLiteral("last one")});
    rows.clearRecent();
    EXPECT_FALSE(rows.historyShown());
    // With the history cleared there is nothing to copy, and the clipboard must not be overwritten
    // with an empty text: the count stays at 1.
    rows.copyLast();
    EXPECT_EQ(copied.size(), 1);
    // The licence row shows only with voice typing on, so the preference is set before it is
    // opened.
    prefs([](Preferences& p) { p.dictation = true; });
    rows.openLicences();
    EXPECT_EQ(opened, 1);
}

TEST_F(Rows, TheRowsDrawWithoutAWarning) {
    // Voice typing, the preview key and one history entry together bring up the licence, call
    // notes and history rows, so they are drawn in this one window too.
    prefs([](Preferences& p) { p.dictation = true; });
    defaults.set(QString::fromLatin1(kMeetingNotesPreviewKey), true);
    dictation.setHistory({{Timestamp{100}, QStringLiteral("first")}});
    // The view is handed over as a pointer to the fixture's member. The window is local to the
    // test body and so is gone before the fixture.
    test::QmlWindow window(R"(import QtQuick
import Brenvix
Window {
    id: shown
    required property var rows
    width: 480; height: 320; visible: true
    DictationSettings { width: 460; rows: shown.rows }
})",
                           {{QStringLiteral("rows"), QVariant::fromValue(&rows)}});
    ASSERT_NE(window.window, nullptr) << window.error;
    EXPECT_TRUE(window.warnings.isEmpty()) << window.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::windows
