#include "windows/pages/MeetingsPage.h"

#include "day/EventTimes.h"
#include "meetings/MeetingStore.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "windows/pages/PageBlocks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace brx::windows::meetings_page_test {
namespace {

// Noon, in the zone the test runs in.
const Timestamp kNow = Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toSecsSinceEpoch()));

// Records read on the store's worker; counts where they were read.
class CountingSource : public meetings::MeetingRecordSource {
  public:
    explicit CountingSource(std::vector<MeetingRecord> records) : records_(std::move(records)) {}
    std::vector<MeetingRecord> readAll() override {
        ++reads;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++readsOnMain;
        return records_;
    }
    std::atomic<int> reads = 0;
    std::atomic<int> readsOnMain = 0;

  private:
    std::vector<MeetingRecord> records_;
};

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

struct MeetingsPageShown : ::testing::Test {
    AppModel model{test::modelEnv()};
    MeetingRecorder recorder;
    CountingSource* source = nullptr;
    std::unique_ptr<meetings::MeetingStore> store;
    std::unique_ptr<PageLookView> look;
    std::unique_ptr<MeetingsPageState> page;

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
    void settle() {
        for (int i = 0; i < 200 && !page->loaded(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        QCoreApplication::processEvents();
    }
};

TEST_F(MeetingsPageShown, TheSearchFieldComesWithTheNinthRecordAndNoFileIsReadOnTheMainThread) {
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

TEST_F(MeetingsPageShown, AMeetingAskedForWhileHiddenOpensWhenThePageComes) {
    model.list().setMeetingToOpen(QStringLiteral("rec-2"));
    open(3);
    EXPECT_EQ(page->openID(), QStringLiteral("rec-2"));
    EXPECT_EQ(model.list().meetingToOpen(), std::nullopt);
}

TEST_F(MeetingsPageShown, ComingUpDaysStepAndRowsOpenAsTheirKindSays) {
    const auto meetingAt = [](const char* id, double at) {
        return test::halfHourMeeting(QString::fromUtf8(id), kNow + at, {"ana@example.com"});
    };
    const Timestamp tomorrow = *startOfDayAfter(kNow, 1, Calendar::current());
    model.core().setMeetings({meetingAt("a", 3600), meetingAt("b", 7200), meetingAt("c", tomorrow - kNow + 36000)});
    open(2);
    EXPECT_TRUE(page->comingUpHeader().endsWith(QStringLiteral(" left")));
    EXPECT_FALSE(page->canStepEarlier());
    ASSERT_TRUE(page->canStepLater());
    EXPECT_EQ(page->comingUpRows().size(), 2);

    page->open(QStringLiteral("up:a"));
    EXPECT_EQ(page->upcomingID(), QStringLiteral("a"));
    EXPECT_EQ(page->openID(), QStringLiteral("rec-0"));
    EXPECT_EQ(page->picked(), QStringLiteral("up:a"));
    page->open(QStringLiteral("rec-1"));
    EXPECT_EQ(page->openID(), QStringLiteral("rec-1"));
    EXPECT_EQ(page->upcomingID(), std::nullopt);

    page->stepLater();
    EXPECT_EQ(page->comingUpHeader(), QStringLiteral("Tomorrow · 1 meeting"));
    EXPECT_FALSE(page->canStepLater());
    EXPECT_TRUE(page->canStepEarlier());
}

TEST_F(MeetingsPageShown, ARecordingThatStartsOpensTheLiveRow) {
    open(1);
    recorder.setState({MeetingRecorder::State::Case::recording, QStringLiteral("Call"), kNow});
    EXPECT_EQ(page->openID(), QStringLiteral("live"));
    EXPECT_TRUE(page->order().contains(QStringLiteral("live")));
}

} // namespace
} // namespace brx::windows::meetings_page_test
