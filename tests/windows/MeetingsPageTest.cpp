/*
 * Drives the Meetings page's state object, and in some tests its QML drawing, from records held in
 * memory and recorder states set by hand. A MeetingStore reads the records away from the main
 * thread, so a page must be shown and the event loop turned before its list can be checked. After
 * that, picks, searches, calendar changes and recorder states each move the selection, and the
 * selection together with the recorder decides which detail pane and header control appear. The
 * tests in a window also require that QML gives no warnings.
 */
#include "windows/pages/MeetingsPage.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"

#include "google/EventTimes.h"
#include "meetings/MeetingStore.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/windows/ModelWithDefaults.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/MeetingRows.h"
#include "windows/pages/NotebookBrief.h"
#include "windows/pages/NotebookFrame.h"
#include "windows/pages/PageBlocks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {
// The Meetings page drawn in a window of its own, over `page`.
const char* const kMeetingsPageWindow = R"(import QtQuick
import Brenvix
Window {
    id: root
    property var page
    width: 800; height: 560; visible: true
    MeetingsPage { anchors.fill: parent; page: root.page }
})";
} // namespace brx::windows

namespace brx::windows::meetings_page_test {
namespace {

// Noon, in the zone the test runs in.
const Timestamp kNow = Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toSecsSinceEpoch()));

// Records read on the store's worker; counts where they were read.
class CountingSource : public meetings::MeetingRecordSource {
  public:
    explicit CountingSource(std::vector<MeetingRecord> records) : records_(std::move(records)) {}
    std::vector<MeetingRecord> readAll() override {
        // The counters are atomic because the store's worker raises them while the test's thread
        // reads them.
        ++reads;
        // The application object lives on the main thread, so a match means the records were read
        // there.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++readsOnMain;
        return records_;
    }
    std::atomic<int> reads = 0;
    std::atomic<int> readsOnMain = 0;

  private:
    std::vector<MeetingRecord> records_;
};

// rec-i starts i + 1 days before kNow, so rec-0, from yesterday, is the newest and none falls on
// today. Each record has a day to itself, so n records show as n headings and n rows.
std::vector<MeetingRecord> records(int n) {
    std::vector<MeetingRecord> all;
    for (int i = 0; i < n; ++i) {
        MeetingRecord r;
        r.id = QStringLiteral("rec-%1").arg(i);
        r.title = QStringLiteral("Meeting %1").arg(i);
        r.start = kNow - 86400 * (i + 1);
        r.end = r.start + 1800;
        all.push_back(r);
    }
    return all;
}

// The page is built on the model, store, recorder and look, so it is declared last: members are
// destroyed in reverse order, and the page goes before what it refers to.
struct MeetingsPageShown : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    MeetingRecorder recorder;
    CountingSource* source = nullptr;
    std::unique_ptr<meetings::MeetingStore> store;
    std::unique_ptr<PageLookView> look;
    std::unique_ptr<MeetingsPageState> page;

    // The clock is set before the page is made, because the page sorts meetings into days by it.
    // The source's address is taken before ownership moves into the store, and stays usable as
    // long as that store lives.
    void open(int recordCount) {
        test::setNow(model, kNow);
        auto counting = std::make_unique<CountingSource>(records(recordCount));
        source = counting.get();
        store = std::make_unique<meetings::MeetingStore>(std::move(counting));
        look = std::make_unique<PageLookView>(model);
        page = std::make_unique<MeetingsPageState>(model, *store, recorder, look.get());
        page->shown();
        settle();
    }
    // Waits until the page has its records, giving up after 200 rounds of at most 5 ms of events
    // and 1 ms of sleep. It reports nothing itself, so a test that needs the records asserts
    // loaded() afterwards. The last turn delivers what the loading queued.
    void settle() {
        for (int i = 0; i < 200 && !page->loaded(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        QCoreApplication::processEvents();
    }
};

TEST_F(MeetingsPageShown, TheSearchFieldComesWithTheNinthRecordAndNoFileIsReadOnTheMainThread) {
    // Eight and nine are the two sides of the limit: the search field is hidden at eight records
    // and shown at nine.
    for (int n : {8, 9}) {
        open(n);
        ASSERT_TRUE(page->loaded());
        EXPECT_EQ(page->records().size(), std::size_t(n));
        EXPECT_EQ(page->searchShown(), n >= 9) << n;
        EXPECT_EQ(source->readsOnMain, 0);
        // The newest record opens.
        EXPECT_EQ(page->openID(), QStringLiteral("rec-0"));
        EXPECT_EQ(page->picked(), QStringLiteral("rec-0"));
    }
}

// The store keeps a record's search text made of the whole record, notes and
// transcript too, which the list it hands out leaves out.
TEST_F(MeetingsPageShown, TheSearchFindsWordsOfTheNotesAndTranscriptThroughTheStore) {
    test::setNow(model, kNow);
    // The word "budget" is put in the notes of rec-1 and in the transcript of rec-2, never in a
    // title, so a search limited to titles would find neither.
    std::vector<MeetingRecord> all = records(3);
    all[1].notes = QStringLiteral("The budget for Q3");
    all[2].turns = {MeetingTurn{.speaker = MeetingSpeaker::them, .start = 0, .end = 1, .text = QStringLiteral("Budget talk")}};
    store = std::make_unique<meetings::MeetingStore>(std::make_unique<CountingSource>(all));
    look = std::make_unique<PageLookView>(model);
    page = std::make_unique<MeetingsPageState>(model, *store, recorder, look.get());
    page->shown();
    settle();
    ASSERT_TRUE(page->loaded());
    // Collects the ids from the page's day groups and sorts them, so the comparison is about which
    // records match and not about their order.
    const auto shownIDs = [&] {
        QStringList ids;
        for (const auto& [day, list] : page->rows().before)
            for (const MeetingListRecord& r : list) ids << r.id;
        ids.sort();
        return ids;
    };
    const std::pair<const char*, QStringList> searches[] = {
        {"budget", {QStringLiteral("rec-1"), QStringLiteral("rec-2")}},
        {"BUDGET q3", {QStringLiteral("rec-1")}},
        {"meeting 0", {QStringLiteral("rec-0")}},
        {"nowhere", {}},
    };
    for (const auto& [search, want] : searches) {
        page->setSearch(QString::fromUtf8(search));
        // The answer to a search may come a few turns of the event loop later, so this polls until
        // the expected ids appear. If they never do, the check below fails with the ids last
        // shown.
        for (int i = 0; i < 200 && shownIDs() != want; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        EXPECT_EQ(shownIDs(), want) << search;
    }
}

TEST_F(MeetingsPageShown, AMeetingAskedForWhileHiddenOpensWhenThePageComes) {
    // The request is left in the model before any page exists. The page takes it when shown, in
    // place of opening the newest record, and clears it so that it is used only once.
    listState(model).setMeetingToOpen(QStringLiteral("rec-2"));
    open(3);
    EXPECT_EQ(page->openID(), QStringLiteral("rec-2"));
    EXPECT_EQ(listState(model).meetingToOpen(), std::nullopt);
}

TEST_F(MeetingsPageShown, ComingUpDaysStepAndRowsOpenAsTheirKindSays) {
    const auto meetingAt = [](const char* id, double at) {
        return test::halfHourMeeting(QString::fromUtf8(id), kNow + at, {"ana@example.com"});
    };
    // The start of tomorrow comes from the calendar, not from adding 86400 s, so it holds in a
    // zone whose clocks change. Meeting c is then 36000 s, or ten hours, into that day.
    const Timestamp tomorrow = *startOfDayAfter(kNow, 1, Calendar::current());
    coreState(model).setMeetings(
        {meetingAt("a", 3600), meetingAt("b", 7200), meetingAt("c", tomorrow - kNow + 36000)});
    open(2);
    EXPECT_TRUE(page->comingUpHeader().endsWith(QStringLiteral(" left")));
    EXPECT_FALSE(page->canStepEarlier());
    ASSERT_TRUE(page->canStepLater());
    EXPECT_EQ(page->comingUpRows().size(), 2);

    // A coming-up meeting is picked beside the open record, not instead of it: the pick moves to
    // "up:a" while openID stays rec-0. Opening a record is what clears the coming-up choice again.
    page->open(QStringLiteral("up:a"));
    EXPECT_EQ(page->upcomingID(), QStringLiteral("a"));
    EXPECT_EQ(page->openID(), QStringLiteral("rec-0"));
    EXPECT_EQ(page->picked(), QStringLiteral("up:a"));
    page->open(QStringLiteral("rec-1"));
    EXPECT_EQ(page->openID(), QStringLiteral("rec-1"));
    EXPECT_EQ(page->upcomingID(), std::nullopt);

    // The meetings cover two days only, so one step reaches the last of them and the buttons swap:
    // earlier is possible now, later is not.
    page->stepLater();
    EXPECT_EQ(page->comingUpHeader(), QStringLiteral("Tomorrow · 1 meeting"));
    EXPECT_FALSE(page->canStepLater());
    EXPECT_TRUE(page->canStepEarlier());
}

TEST_F(MeetingsPageShown, ARecordingThatStartsOpensTheLiveRow) {
    open(1);
    // The page follows the recorder at once; the checks come straight after, without a turn of the
    // event loop.
    recorder.setState({MeetingRecorder::State::Case::recording, QStringLiteral("Call"), kNow});
    EXPECT_EQ(page->openID(), QStringLiteral("live"));
    EXPECT_TRUE(page->order().contains(QStringLiteral("live")));
}

// A write-up shown on the page that becomes ready opens its record; one of
// another recording, while a record is open, leaves the page as it is.
TEST_F(MeetingsPageShown, AReadyWriteUpOpensItsRecord) {
    using C = MeetingRecorder::State::Case;
    open(2);
    const QString id = QStringLiteral("rec-1");
    // The recording takes the page to the live row, and the page stays with it through the
    // write-up. When that is ready, the id in the state says which record to open in its place.
    recorder.setState({C::recording, QStringLiteral("Call"), kNow});
    recorder.setState({C::writing, QStringLiteral("Call"), kNow, id, 1, true});
    recorder.setState({C::ready, QStringLiteral("Call"), kNow, id});
    EXPECT_EQ(page->openID(), id);

    // With a record picked, the page no longer follows the recorder's write-up, so rec-x becoming
    // ready must not pull the reader away from rec-0.
    page->open(QStringLiteral("rec-0"));
    recorder.setState({C::idle});
    recorder.setState({C::writing, QStringLiteral("Call"), kNow, QStringLiteral("rec-x"), 1, true});
    recorder.setState({C::ready, QStringLiteral("Call"), kNow, QStringLiteral("rec-x")});
    EXPECT_EQ(page->openID(), QStringLiteral("rec-0"));
}

// Drawn in a window: each record a row under its day's heading; a pick, the
// clock moving on and a search keep the view's rows rather than remaking
// them all.
TEST_F(MeetingsPageShown, TheListKeepsItsRowsWhileTheRecordsStay) {
    open(30);
    test::QmlWindow shown(kMeetingsPageWindow,
                           {{QStringLiteral("page"), QVariant::fromValue(page.get())}});
    ASSERT_TRUE(shown.window) << shown.error;
    MeetingSectionList& list = *page->sections();
    // Thirty records on thirty different days make thirty headings and thirty rows.
    ASSERT_EQ(list.rowCount(), 60);
    // Finds a row by its id and gives -1 when the list does not hold it, as for a record the
    // search has hidden.
    const auto rowOf = [&list](const QString& id) {
        for (int i = 0; i < list.rowCount(); ++i)
            if (list.data(list.index(i), MeetingSectionList::rowIdRole) == id)
                return i;
        return -1;
    };
    const auto selected = [&](const char* id) {
        return list.data(list.index(rowOf(QString::fromUtf8(id))), MeetingSectionList::selectedRole).toBool();
    };
    EXPECT_TRUE(selected("rec-0"));
    // Made after the first fill, so the count at the end covers only the pick, the clock and the
    // search.
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);

    page->open(QStringLiteral("rec-3"));
    EXPECT_TRUE(selected("rec-3"));
    EXPECT_FALSE(selected("rec-0"));
    // More than a minute passes, enough for any text that counts in minutes to change while the
    // rows must stay.
    test::setNow(model, kNow + 61);
    settle();
    page->setSearch(QStringLiteral("meeting 2"));
    // 2, 12 and 20 to 29, each under its day.
    EXPECT_EQ(list.rowCount(), 24);
    EXPECT_EQ(rowOf(QStringLiteral("rec-3")), -1);
    EXPECT_EQ(resets.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
}

// The live row's timer counts with the tick, not with the list's rebuilds.
TEST_F(MeetingsPageShown, TheLiveRowsTimerCountsWithTheTick) {
    open(1);
    recorder.setState({MeetingRecorder::State::Case::recording, QStringLiteral("Call"), kNow});
    MeetingSectionList& list = *page->sections();
    const auto timer = [&list] { return list.trailingText(list.rowOf(QStringLiteral("live"))); };
    ASSERT_EQ(timer(), QStringLiteral("0:00"));
    // Made once the live row stands, so it counts only redraws caused by the clock.
    QSignalSpy redrawn(&list, &QAbstractItemModel::dataChanged);
    // The steps cover the first seconds, the last one before a full minute and a time past the
    // hour, where the text gains its third part.
    for (const int seconds : {1, 2, 59, 3601}) {
        test::setNow(model, kNow + seconds);
        QCoreApplication::processEvents();
        EXPECT_EQ(timer(), notesTimerText(seconds)) << seconds;
    }
    // Each of the four steps has to redraw the timer. The number is a lower bound, as other data
    // changes may be signalled too.
    EXPECT_GE(redrawn.count(), 4);
}

// In a window, Down walks a long list and the picked row scrolls into view;
// Up walks it back to the top.
TEST_F(MeetingsPageShown, ArrowingScrollsThePickedRowIntoView) {
    open(30);
    test::QmlWindow shown(kMeetingsPageWindow, {{QStringLiteral("page"), QVariant::fromValue(page.get())}});
    ASSERT_TRUE(shown.window) << shown.error;
    auto* list = shown.window->findChild<QQuickItem*>(QStringLiteral("meetingsList"));
    ASSERT_TRUE(list);
    // Looks among the drawn rows for the one with the picked id and checks that it lies wholly
    // inside the visible part, give or take half a pixel. Row positions and contentY are both
    // measured in the list's content, so they compare directly. A picked row that is not drawn yet
    // gives false, which keeps the wait below going.
    const auto pickedInView = [&] {
        auto* content = list->property("contentItem").value<QQuickItem*>();
        const double top = list->property("contentY").toDouble();
        for (QQuickItem* item : content->childItems())
            if (item->property("rowId").toString() == page->picked() && item->isVisible())
                return item->y() >= top - 0.5 && item->y() + item->height() <= top + list->height() + 0.5;
        return false;
    };
    const auto press = [&](Qt::Key key, int times) {
        for (int i = 0; i < times; ++i)
            QTest::sendKeyEvent(QTest::Click, shown.window, key, QString(), Qt::NoModifier);
    };
    // Each press moves one record on and passes over the headings, so 20 presses lead from rec-0
    // to rec-20, though about twice as many rows lie between.
    press(Qt::Key_Down, 20);
    EXPECT_EQ(page->picked(), QStringLiteral("rec-20"));
    // The pick changes at once, but the view may need more turns of the event loop to scroll, so
    // the position is awaited for up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor(pickedInView, 2000));
    press(Qt::Key_Up, 20);
    EXPECT_EQ(page->picked(), QStringLiteral("rec-0"));
    EXPECT_TRUE(QTest::qWaitFor(pickedInView, 2000));
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::windows::meetings_page_test

namespace brx::windows::meetings_detail_test {
namespace {

using R = MeetingRecorder::State::Case;
using D = MeetingsPageState::Detail::Case;

const Timestamp kNoon = Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toSecsSinceEpoch()));

// Ids in full UUID form, because the store removes a record only under such an id; "rec-0" would
// be refused. The number fills the last two digits, so uuidOf(7) ends in 07 and the argument has
// to stay below 100.
QString uuidOf(int i) { return QStringLiteral("3f0c9a52-0000-4000-8000-0000000000%1").arg(i, 2, 10, QLatin1Char('0')); }

// Records kept in memory that can be removed, as the meeting files would be.
class RemovableSource : public meetings::MeetingRecordSource {
  public:
    explicit RemovableSource(int n) {
        for (int i = 0; i < n; ++i) {
            MeetingRecord r;
            r.id = uuidOf(i);
            r.title = QStringLiteral("Recorded %1").arg(i);
            r.start = kNoon - 86400 * (i + 1);
            r.end = r.start + 1800;
            records_.push_back(r);
        }
    }
    // Copies the list under the lock, since a read can happen on the store's worker while a
    // removal changes the records.
    std::vector<MeetingRecord> readAll() override {
        std::lock_guard lock(mutex_);
        return records_;
    }
    // Notes each id that arrives before erasing, and answers true even when no record has it, so
    // the list of removed ids shows exactly what the store let through.
    bool remove(const QString& id) override {
        std::lock_guard lock(mutex_);
        removed.push_back(id);
        std::erase_if(records_, [&](const MeetingRecord& r) { return r.id == id; });
        return true;
    }
    std::vector<QString> removed;

  private:
    std::mutex mutex_;
    std::vector<MeetingRecord> records_;
};

// The model comes with its defaults and a clock the tests move, and the recorder's capture answers
// 0.2 s after it was asked. The helpers change one thing each (notes switches, look, calendar) and
// can be called while a page is open, which is how the tests check that it follows along.
struct MeetingDetailPane : ::testing::Test, test::ModelWithDefaults {
    MeetingRecorder recorder;
    Dictation dictation;
    RemovableSource* source = nullptr;
    std::unique_ptr<meetings::MeetingStore> store;
    std::unique_ptr<PageLookView> look;
    std::unique_ptr<MeetingsPageState> page;
    int captures = 0;

    void SetUp() override {
        test::setNow(model, kNoon);
        // The dictation starts out with a microphone and a speech model, so setup hints appear
        // only in a test that takes these away.
        DictationFields ready;
        ready.hasMicrophone = true;
        ready.modelIsPresent = true;
        dictation.setFields(ready);
        recorder.capture = [this](const QString&, const MeetingPeople&, Timestamp, std::function<void(bool)> done) {
            ++captures;
            world.clock.callAfter(0.2, &recorder, [done] { done(true); });
        };
    }
    // Two separate switches: the preview is kept in the user defaults, the setting in the model's
    // preferences. Without the preview the page shows no notes controls, whatever the setting
    // says.
    void notes(bool preview, bool on) {
        defaults.set(QString::fromLatin1(kMeetingNotesPreviewKey), preview);
        coreState(model).mutatePrefs([on](Preferences& p) { p.meetingNotes = on; });
    }
    void oneList(bool on) {
        coreState(model).mutatePrefs([on](Preferences& p) {
            p.glassSea = on;
            p.oneList = on;
        });
        // The look follows the settings once per turn of the event loop.
        QCoreApplication::processEvents();
    }
    void open(int recordCount) {
        auto removable = std::make_unique<RemovableSource>(recordCount);
        source = removable.get();
        store = std::make_unique<meetings::MeetingStore>(std::move(removable));
        look = std::make_unique<PageLookView>(model);
        page = std::make_unique<MeetingsPageState>(model, *store, recorder, look.get(), nullptr, &dictation);
        page->shown();
        settle();
    }
    // Runs a fixed number of rounds instead of stopping when the page has loaded, because it is
    // also used after a deletion, when the page is loaded already.
    void settle() {
        for (int i = 0; i < 100; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }
    // The first meeting starts in 200 s and the second in two hours, so only the first counts as
    // about to begin. Without people it is a meeting nobody was invited to.
    void meetingsSoon(bool withPeople) {
        coreState(model).setMeetings(
            {test::halfHourMeeting(QStringLiteral("Design review"), kNoon + 200,
                                   withPeople ? TextList{"ana@example.com"} : TextList{}),
             test::halfHourMeeting(QStringLiteral("Planning"), kNoon + 7200, {"bo@example.com"})});
    }
};

// The header's notes controls in both looks, for the notes preview, the
// setting and the recorder's state.
TEST_F(MeetingDetailPane, NotesControlsFollowThePreviewTheSettingAndTheRecorder) {
    struct Case {
        bool preview, on, oneList;
        MeetingRecorder::State state;
        const char* control;
        const char* line;
    };
    const MeetingRecorder::State idle;
    const MeetingRecorder::State recording{R::recording, QStringLiteral("Design review"), kNoon - 60};
    // The progress is cut to whole percent, not rounded: 0.426 reads 42%.
    const MeetingRecorder::State writing{R::writing, QStringLiteral("Design review"), kNoon - 60, uuidOf(9), 0.426, false};
    // The same write-up with its record saved. The recorder is then free for another call, so the
    // header offers "start" again.
    MeetingRecorder::State saved = writing;
    saved.saved = true;
    const MeetingRecorder::State starting{R::starting, QStringLiteral("Call"), kNoon};
    // With the preview off, both control and line are empty, even during a recording. The one-list
    // look leaves recording and writing out of the header but keeps "turnOn" and "start".
    const Case cases[] = {
        {false, true, false, idle, "", ""},
        {false, true, false, recording, "", ""},
        {true, false, false, idle, "turnOn", ""},
        {true, false, true, idle, "turnOn", ""},
        {true, true, false, idle, "start", ""},
        {true, true, false, recording, "recording", "Taking notes on Design review"},
        {true, true, true, recording, "", ""},
        {true, true, false, writing, "writing", "Writing up Design review\u2026 42%"},
        {true, true, true, writing, "", ""},
        {true, true, false, saved, "start", ""},
        {true, true, true, saved, "start", ""},
        {true, true, false, starting, "start", ""},
    };
    // One page goes through all the cases, so each row also checks the change from the row before
    // it.
    open(0);
    for (const Case& c : cases) {
        notes(c.preview, c.on);
        oneList(c.oneList);
        recorder.setState(c.state);
        EXPECT_EQ(page->notesControl(), QString::fromUtf8(c.control)) << c.control << int(c.state.which) << c.oneList;
        EXPECT_EQ(page->notesLine(), QString::fromUtf8(c.line)) << c.control;
    }
    // While the recorder starts, "Start notes" is there but cannot be pressed.
    EXPECT_FALSE(page->startNotesEnabled());
    // No preview: no speech-setup hint either, whatever the setting says.
    recorder.setState(idle);
    oneList(false);
    DictationFields noMicrophone;
    // Without a microphone or speech model there is something to set up, so only the preview can
    // be what keeps the hint away in the next check.
    dictation.setFields(noMicrophone);
    notes(false, true);
    EXPECT_FALSE(page->introShowsSetup());
    notes(true, true);
    EXPECT_EQ(page->detail().which, D::intro);
    EXPECT_TRUE(page->introShowsSetup());
}

TEST_F(MeetingDetailPane, TurnOnNotesThenStartNotesOnTheMeetingAboutToBegin) {
    notes(true, false);
    open(0);
    int devicesRead = 0;
    // Answers that no input device exists, so the dictation has been asked to prepare but has no
    // reason to fetch a speech model.
    dictation.inputDeviceExists = [&] {
        ++devicesRead;
        return false;
    };
    page->turnOnNotes();
    EXPECT_TRUE(coreState(model).prefs().meetingNotes);
    EXPECT_EQ(devicesRead, 1) << "the dictation prepares";
    EXPECT_EQ(page->notesControl(), QStringLiteral("start"));
    // The newest usage entry must be the one for turning notes on, which means nothing else was
    // tracked after it.
    EXPECT_EQ(usageTracked(model).back().name, QStringLiteral("product_turned_on"));
    EXPECT_EQ(std::get<QString>(usageTracked(model).back().properties.at(QStringLiteral("product"))),
              QStringLiteral("meetings"));

    EXPECT_EQ(page->startNotesHelp(), QStringLiteral("Notes on whatever call you're in"));
    meetingsSoon(false); // nobody invited: not a meeting for notes
    EXPECT_EQ(page->startNotesHelp(), QStringLiteral("Notes on whatever call you're in"));
    meetingsSoon(true);
    EXPECT_EQ(page->startNotesHelp(), QStringLiteral("Notes on Design review"));

    // Two presses while the recorder starts (it answers after 200 ms): one capture.
    page->startNotes();
    // The button is disabled as soon as the start is asked for, before the capture has answered.
    EXPECT_FALSE(page->startNotesEnabled());
    world.clock.advance(0.1);
    page->startNotes();
    world.clock.advance(0.2);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(recorder.state().which, R::recording);
    // The recording takes its title from the meeting 200 s away, the same one the help text named,
    // and not from the later "Planning".
    EXPECT_EQ(recorder.state().title, QStringLiteral("Design review"));
    EXPECT_EQ(page->notesControl(), QStringLiteral("recording"));
}

// Which pane the selection and the recorder choose.
TEST_F(MeetingDetailPane, TheDetailFollowsTheSelectionAndTheRecorder) {
    notes(true, true);
    meetingsSoon(true);
    open(2);
    const QString upcoming = coreState(model).meetings().front().id;
    // With records present the page opens on the newest of them, although a meeting is about to
    // begin.
    ASSERT_EQ(page->openID(), uuidOf(0));
    EXPECT_EQ(page->detail(), (MeetingsPageState::Detail{D::notes, uuidOf(0)}));
    // The chat is tied to what the pane shows: a record's id here, a meeting's id for a brief, and
    // nothing while the live pane is open.
    EXPECT_EQ(page->chatScope(), uuidOf(0));
    ASSERT_TRUE(page->notesPane());
    EXPECT_EQ(page->notesPane()->recordID(), uuidOf(0));

    recorder.setState({R::recording, QStringLiteral("Design review"), kNoon - 60});
    EXPECT_EQ(page->openID(), QStringLiteral("live"));
    EXPECT_EQ(page->detail().which, D::live);
    EXPECT_TRUE(page->showsLive());
    EXPECT_EQ(page->chatScope(), std::nullopt);
    ASSERT_TRUE(page->livePane());
    EXPECT_EQ(page->livePane()->elapsed(), QStringLiteral("1:00"));

    // A coming-up meeting while recording: its brief, and the chat comes back.
    page->open(QStringLiteral("up:") + upcoming);
    EXPECT_EQ(page->detail(), (MeetingsPageState::Detail{D::brief, upcoming}));
    EXPECT_FALSE(page->showsLive());
    EXPECT_EQ(page->chatScope(), upcoming);
    page->open(QStringLiteral("live"));
    EXPECT_TRUE(page->showsLive());

    // The write-up shows for "live" and for its own id; a record stays a record.
    recorder.setState({R::writing, QStringLiteral("Design review"), kNoon - 60, uuidOf(7), 0.5, false});
    EXPECT_EQ(page->detail().which, D::writing);
    ASSERT_TRUE(page->writingPane());
    EXPECT_EQ(page->writingPane()->frame()->progressText(), QStringLiteral("Writing up, 50 percent"));
    // This id belongs to the write-up alone, as only records 0 and 1 exist. It still has a pane
    // because the recorder's state carries the same id.
    page->open(uuidOf(7));
    EXPECT_EQ(page->detail().which, D::writing);
    page->open(uuidOf(1));
    EXPECT_EQ(page->detail(), (MeetingsPageState::Detail{D::notes, uuidOf(1)}));

    // "live" with the recorder idle: the empty detail, the introduction in
    // the plain look, the first coming-up brief in the one-list look, or
    // "Nothing coming up" without one.
    recorder.setState({});
    // The recorder is idle, so "live" names nothing that can be shown. The page does not go back
    // to a record, though two exist.
    page->open(QStringLiteral("live"));
    EXPECT_EQ(page->detail().which, D::intro);
    EXPECT_EQ(page->detailTop(), 56);
    oneList(true);
    EXPECT_EQ(page->detail(), (MeetingsPageState::Detail{D::brief, upcoming}));
    EXPECT_EQ(page->detailTop(), 18);
    // Takes away the meeting whose brief filled the empty detail. The page picks up the change on
    // the next turn of the event loop.
    coreState(model).setMeetings({});
    QCoreApplication::processEvents();
    EXPECT_EQ(page->detail().which, D::nothing);
    EXPECT_EQ(page->detailTitle(), QStringLiteral("Nothing coming up"));
}

// The brief shown follows its meeting as the calendar changes it (renamed,
// moved, a call link added) and its bar follows the notes setting.
TEST_F(MeetingDetailPane, TheBriefFollowsItsMeetingAndTheNotesSetting) {
    notes(true, false);
    meetingsSoon(true);
    open(0);
    Meeting meeting = coreState(model).meetings().front();
    page->open(QStringLiteral("up:") + meeting.id);
    // A guarded pointer, which becomes null if the page destroys the pane, so the later comparison
    // proves that the pane was kept and not made anew.
    QPointer<MeetingBriefPane> brief = page->briefPane();
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->frame()->title(), QStringLiteral("Design review"));
    EXPECT_EQ(brief->bar(), QString());
    QSignalSpy changed(brief.data(), &MeetingBriefPane::changed);
    notes(true, true);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(brief->bar(), QStringLiteral("start"));

    // Edits a copy that keeps its id, then puts it back in a full list, since setMeetings replaces
    // all the meetings. The id is how the page knows it is still the same one.
    meeting.title = QStringLiteral("Design review, moved");
    meeting.start = meeting.start + 1800;
    meeting.end = meeting.end + 1800;
    meeting.joinURL = Url(QStringLiteral("https://meet.example.com/abc"));
    std::vector<Meeting> meetings = coreState(model).meetings();
    meetings.front() = meeting;
    coreState(model).setMeetings(meetings);
    QCoreApplication::processEvents();
    ASSERT_EQ(page->briefPane(), brief.data()) << "the same meeting keeps its pane";
    EXPECT_EQ(brief->frame()->title(), QStringLiteral("Design review, moved"));
    EXPECT_TRUE(brief->frame()->meta().startsWith(meetingTimeLine(meeting.start, meeting.end, kNoon)));
    // The meeting now starts 2000 s from noon, yet the bar offers both starting and joining. The
    // brief's bar is not bound to the 300 s limit that the coming-up rows keep.
    EXPECT_EQ(brief->bar(), QStringLiteral("startAndJoin"));
}

TEST_F(MeetingDetailPane, DeletingTheOpenedRecordOpensTheNewestRemaining) {
    open(2);
    // Opens the older of the two, so that deleting it has to move the page to a record it was not
    // showing.
    page->open(uuidOf(1));
    // The notes pane's Delete, confirmed.
    const auto deleteShown = [&] {
        // A failed ASSERT inside a lambda leaves only the lambda, so the test would go on with the
        // checks after the call.
        ASSERT_TRUE(page->notesPane());
        page->notesPane()->confirmDelete();
        settle();
    };
    deleteShown();
    EXPECT_EQ(source->removed, (std::vector<QString>{uuidOf(1)}));
    EXPECT_EQ(page->records().size(), 1u);
    EXPECT_EQ(page->openID(), uuidOf(0));
    // Deleting the last record leaves nothing to open: the open id is cleared, the notes pane goes
    // and the introduction takes its place.
    deleteShown();
    EXPECT_TRUE(page->records().empty());
    EXPECT_EQ(page->openID(), std::nullopt);
    EXPECT_EQ(page->detail().which, D::intro);
    EXPECT_EQ(page->notesPane(), nullptr);
}

TEST(MeetingRecordIDs, OnlyAUuidNamesAFileToRemove) {
    auto removable = std::make_unique<RemovableSource>(1);
    RemovableSource* source = removable.get();
    meetings::MeetingStore store(std::move(removable));
    // Only the plain dashed form is an id. Path parts before or after, an empty text, a missing
    // pair of dashes or the braces that QUuid::toString() adds by default all make it something
    // else.
    const char* refused[] = {"../secrets", "rec-0", "", "{3f0c9a52-0000-4000-8000-000000000000}",
                             "3f0c9a52-0000-4000-8000-000000000000/../x", "3f0c9a52000040008000000000000000"};
    for (const char* id : refused) {
        EXPECT_FALSE(meetings::isRecordID(QString::fromUtf8(id))) << id;
        // Waits for the removal to finish, so the empty list checked afterwards means the id was
        // turned away and not merely still on its way.
        QCoro::waitFor(store.remove(QString::fromUtf8(id)));
    }
    EXPECT_TRUE(source->removed.empty());
    EXPECT_TRUE(meetings::isRecordID(uuidOf(0)));
    // Ids made for new records must pass the same check, or those records could never be removed.
    EXPECT_TRUE(meetings::isRecordID(meetings::newRecordID()));
    // A proper id does reach the source, which shows that the refusals above came from the check
    // and not from a removal that never works.
    QCoro::waitFor(store.remove(uuidOf(0)));
    EXPECT_EQ(source->removed, (std::vector<QString>{uuidOf(0)}));
}

} // namespace
} // namespace brx::windows::meetings_detail_test

namespace brx::windows::meetings_detail_view_test {
namespace {

// The page in a window, offscreen, through each pane and header control: no
// QML warning on the way.
TEST(MeetingsPageView, EachPaneAndControlDrawsWithoutAWarning) {
    test::ModelWithDefaults env;
    env.defaults.set(QString::fromLatin1(kMeetingNotesPreviewKey), true);
    coreState(env.model).mutatePrefs([](Preferences& p) { p.meetingNotes = true; });
    const Timestamp now = Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toSecsSinceEpoch()));
    test::setNow(env.model, now);
    coreState(env.model).setMeetings(
        {test::halfHourMeeting(QStringLiteral("Design review"), now + 200, {"ana@example.com"})});
    MeetingRecorder recorder;
    // Does nothing and never answers, because the recorder's states are set by hand here.
    recorder.capture = [](const QString&, const MeetingPeople&, Timestamp, std::function<void(bool)>) {};
    Dictation dictation;
    // A store without files has no records, so the coming-up meeting is what the page can open
    // first.
    std::unique_ptr<meetings::MeetingStore> store = meetings::MeetingStore::withoutFiles();
    PageLookView look(env.model);
    MeetingsPageState page(env.model, *store, recorder, &look, nullptr, &dictation);
    page.shown();

    test::QmlWindow shown(kMeetingsPageWindow,
                           {{QStringLiteral("page"), QVariant::fromValue(&page)}});
    ASSERT_TRUE(shown.window) << shown.error;
    // Gives QML some rounds to load the pane and settle its bindings. Widths and warnings are read
    // only after this.
    const auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    };
    settle();
    // Without records the first coming-up meeting opens.
    EXPECT_EQ(page.detailKind(), QStringLiteral("brief"));
    recorder.setState({MeetingRecorder::State::Case::recording, QStringLiteral("Design review"), now - 60});
    settle();
    EXPECT_EQ(page.detailKind(), QStringLiteral("live"));
    EXPECT_EQ(page.notesControl(), QStringLiteral("recording"));
    // The chat corner keeps clear of the bar of the pane shown.
    EXPECT_GT(page.chatCorner()->property("barWidth").toDouble(), 100);
    recorder.setState({MeetingRecorder::State::Case::writing, QStringLiteral("Design review"), now - 60,
                       QStringLiteral("3f0c9a52-0000-4000-8000-000000000001"), 0.3, false});
    settle();
    EXPECT_EQ(page.notesControl(), QStringLiteral("writing"));
    // Picking the meeting moves the page off the write-up while the recorder goes on writing, so
    // the brief is drawn with a busy recorder.
    page.open(QStringLiteral("up:") + coreState(env.model).meetings().front().id);
    settle();
    EXPECT_EQ(page.detailKind(), QStringLiteral("brief"));
    // A write-up running: nothing to start, so the brief has no bar.
    EXPECT_EQ(page.chatCorner()->property("barWidth").toDouble(), 0);
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::windows::meetings_detail_view_test
