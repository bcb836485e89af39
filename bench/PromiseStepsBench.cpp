// The promise and wait steps of one 60-second cycle over a busy list of
// 5,000 cards: letting go of quiet waits, the meeting promise checks (five
// meetings that just ended, each with promises and something owed, the
// notes service answering at once), the promise plans, the sent-mail check
// of the promise cards waiting on mail (one account on a fake Gmail on its
// own thread) and the wake-up of cards set aside until their person writes
// (100 messages). What counts is the longest the main thread goes without
// returning to its event loop: at most 50 ms. The same with the cards of
// 5,000 cards with 1,000 people and 20,000 with 4,000, their open cards
// shaped as the busy list's are, the writers and the meetings' people among
// their people.
#include "google/CalendarClient.h"
#include "foundation/Keychain.h"
#include "google/GmailClient.h"
#include "google/GoogleConnect.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "ui/Notifier.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServerThread.h"
#include "connectors/GranolaNotes.h"
#include "triage/MeetingNotesScan.h"
#include "triage/PromiseChecks.h"
#include "triage/PromisePlans.h"
#include "triage/QuietDay.h"
#include "triage/TheyWrote.h"
#include "sending/WhenTheyWrite.h"
#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"

#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

// Each iteration builds a fresh model, with its mail server, calendar and notes answers all faked
// in the process, and runs five steps on it in a fixed order. BusyWorld shapes the cards and plugs
// in the fakes; the benchmark function then lets a zero-interval timer tick between pieces of work
// and keeps the longest gap between ticks. The steps share one model, so each sees the cards as
// the steps before it left them. The server has to outlive the world built on it. Counters are
// assigned, not added up, so those reported come from the last iteration.
const QString kOwner = QStringLiteral("me@firm.example");
// Unix seconds, turned into a Timestamp in BusyWorld. Card and meeting times are counted from this
// moment instead of the real clock, so every run sees cards of the same age.
constexpr qint64 kNowUnix = 1778307200;
// Used only when the benchmark runs without a user size; a sized run takes its count from
// userSizedCards.
constexpr int kCards = 5000;

struct MailServer : test::ServerThread {
    test::FakeMailbox* mailbox = nullptr;
    MailServer() : ServerThread([](test::FakeHttpServer&) {}) {
        // The mailbox is made through run, and deleted the same way, instead of directly in the
        // constructor. It holds on to the base's server, so it must go before the base does; the
        // destructor body ensures that.
        run([this] { mailbox = new test::FakeMailbox(*server, kOwner); });
    }
    ~MailServer() {
        run([this] { delete mailbox; });
    }
};

// A calendar that ignores the asked time range and returns its whole list, so the meetings' times
// must already suit the step that asks.
struct RecentMeetings : CalendarClient {
    RecentMeetings(const GoogleAccount& a, std::vector<Meeting> m) : CalendarClient(a), meetings(std::move(m)) {}
    Result<std::vector<Meeting>> meetingsEnded(Timestamp, Timestamp) const override { co_return meetings; }
    std::vector<Meeting> meetings;
};

using Answer = std::expected<std::optional<QString>, RequestError>;

// Person `p` of the busy list, or of the state of `size`.
QString writerName(int p, const std::optional<bench::UserSize>& size) {
    // Without a size this must give the same names as the cards made in BusyWorld, which use i %
    // 200. The people asked for here are 0 to 99, so each of them has cards there.
    return size ? bench::userSizedName(p) : QStringLiteral("Person %1").arg(p);
}
QString writerAddress(int p, const std::optional<bench::UserSize>& size) {
    return size ? bench::userSizedAddress(p) : QStringLiteral("person%1@acme.example").arg(p);
}

struct BusyWorld : test::ModelOfServer {
    std::shared_ptr<GoogleAuth> auth;
    std::vector<Meeting> meetings;

    BusyWorld(const MailServer& served, const std::optional<bench::UserSize>& size) : ModelOfServer(served) {
        const Timestamp now = Timestamp::fromUnixSeconds(double(kNowUnix));
        // The account named here, the one given to the sources and the first attendee of each
        // meeting are all kOwner, so they stand for the same user.
        model->core().mutatePrefs([](Preferences& p) {
            p.googleAccounts = {kOwner};
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
        });
        model->core().exactNow = now;
        // Notifications end here, so the wake step shows nothing on the desktop.
        model->list().notifier->deliver = [](const Notifier::Notification&) {};
        auth = google::makeGoogleAuth(*model);
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"), now + 3600});
        GoogleAccount account;
        account.auth = auth;
        account.email = kOwner;
        account.aliasesReadAt = now;
        model->sources().setGoogleAccounts({account});

        std::vector<Loop> cards = size ? bench::userSizedCards(*size, now) : std::vector<Loop>(kCards);
        for (int i = 0; i < int(cards.size()); ++i) {
            Loop& l = cards[std::size_t(i)];
            if (size) {
                // Cards that aren't open stay as they were made. They still use up an index, so
                // the shares of the shapes below are exact only without a size.
                if (l.status != Loop::Status::open)
                    continue;
                l.kind = Loop::Kind::reply;
                // Clears what the sized card came with, since cards that fall to the default case
                // below get no further change.
                l.snoozedUntil.reset();
            } else {
                l = test::loop(QStringLiteral("c%1").arg(i));
                l.counterpart = QStringLiteral("Person %1").arg(i % 200);
                l.counterpartEmail = QStringLiteral("person%1@acme.example").arg(i % 200);
                // Each card is a second older than the one before: card 0 is a day old, card 4,999
                // is 91,399 seconds old.
                l.receivedAt = now - 86400 - i;
            }
            // Without a size, 5,000 cards give 1,000 of each remainder. As 200 is a multiple of 5,
            // all 25 cards of one person get the same shape: Person 6 has only set-aside cards,
            // Person 5 only promises.
            switch (i % 5) {
            case 0: // a promise the user started writing
                l.kind = Loop::Kind::promise;
                l.promise = PromiseRef{};
                // One promise card in five, 200 of the 1,000 without a size.
                if (i % 25 == 0)
                    l.promise->writingSince = now - 3600;
                break;
            case 1: // set aside until they write
                l.kind = Loop::Kind::followUp;
                l.snoozedUntil = now + 3 * 86400;
                l.setAsideForThem = now - 7200;
                break;
            case 2: // owed to the user
                l.kind = Loop::Kind::followUp;
                l.promise = PromiseRef{};
                l.snoozedUntil = now + 86400;
                break;
            default:
                break;
            }
        }
        model->core().setLoops(std::move(cards));

        for (int m = 0; m < 5; ++m) {
            // Starting 1,870 seconds before now, a half-hour meeting ended 70 seconds ago; each
            // next one ended a minute earlier, the fifth 310 seconds ago.
            Meeting meeting = test::halfHourMeeting(QStringLiteral("Meeting %1").arg(m), now - 70 - 1800 - m * 60,
                                                    {kOwner, writerAddress(m, size)});
            meeting.uid = QStringLiteral("uid-%1").arg(m);
            meetings.push_back(meeting);
        }
        // The maker is set globally and keeps a pointer to this world, so the destructor must
        // clear it. Each client gets its own copy of the meetings.
        setCalendarClientMaker(
            [this](const GoogleAccount& a) { return std::make_shared<RecentMeetings>(a, meetings); });
        model->day().setGranolaConnected(true);
        model->day().granola = std::make_shared<GranolaNotes>([](QString q) -> QCoro::Task<Answer> {
            // The question is told apart by the answer format it contains, and the promise format
            // is tested first. The answer is the same for every meeting.
            if (q.contains(QStringLiteral("PROMISE |")))
                co_return std::optional<QString>(
                    QStringLiteral("PROMISE | Person 1 | send the deck | Friday | I'll send it\n"
                                   "PROMISE | Person 2 | share the notes | tomorrow | I'll share them"));
            if (q.contains(QStringLiteral("OWED |")))
                co_return std::optional<QString>(QStringLiteral("OWED | Person 3 | send the numbers | Monday"));
            // Any other question gets a successful reply with no text, not a request error.
            co_return std::optional<QString>{};
        });
    }
    // Without this, a client asked for after the world is gone would read its destroyed meetings.
    ~BusyWorld() { setCalendarClientMaker({}); }
};

void BM_PromiseAndWaitSteps(benchmark::State& state) {
    const std::optional<bench::UserSize> size = bench::userSizeOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the world, so it is destroyed after it.
        MailServer served;
        BusyWorld app(served, size);
        AppModel& model = *app.model;
        QElapsedTimer sinceTurn;
        qint64 longestMs = 0;
        QTimer turns;
        turns.setInterval(0);
        // restart returns the time since the last tick and begins the next gap at once. The gap is
        // recorded only when the timer fires, which takes a pass of the event loop.
        QObject::connect(&turns, &QTimer::timeout, [&] { longestMs = std::max(longestMs, sinceTurn.restart()); });
        QElapsedTimer all;
        state.ResumeTiming();

        all.start();
        sinceTurn.start();
        turns.start();
        // The longest stretch of each step, then of them all.
        const auto step = [&](const char* name, auto work) {
            const qint64 before = longestMs;
            // Zeroed so that the counter holds this step alone, then merged with the earlier
            // maximum. With 12 ms before and 7 ms in this step, the counter says 7 and longestMs
            // goes back to 12.
            longestMs = 0;
            sinceTurn.restart();
            work();
            state.counters[std::string(name) + "_ms"] = double(longestMs);
            longestMs = std::max(before, longestMs);
        };
        step("quiet", [&] { triage::letGoQuietWaits(model); });
        step("meetings", [&] { test::finish(triage::findPromisesInMeetings(model)); });
        step("plans", [&] { test::finish(triage::planPromises(model)); });
        step("sent", [&] {
            test::finish(triage::checkPromisesByMail(model, GmailClient(app.auth, model.env().endpoints.gmail), kOwner));
        });
        qint64 wakeMax = 0, notifyMax = 0, eventsMax = 0, firstWake = 0, firstNotify = 0;
        step("wake", [&] {
            // Without a size, only writers 1, 6, 11 and so on up to 96 have set-aside cards: 20 of
            // the 100, with 25 cards each. The other messages measure a writer nobody waits for.
            for (int i = 0; i < 100; ++i) {
                const Person writer{writerName(i, size), writerAddress(i, size), std::nullopt};
                QElapsedTimer t;
                t.start();
                auto notes = triage::wakeWhenTheyWrite(model, writer, model.core().exactNow);
                const qint64 w = t.restart();
                // The first message is kept out of the maximum and reported on its own, so a
                // one-time cost in it doesn't hide the usual one. Times are whole milliseconds, so
                // anything shorter counts as 0.
                if (i > 0) wakeMax = std::max(wakeMax, w); else firstWake = w;
                triage::notifyTheyWrote(model, notes);
                const qint64 n = t.restart();
                if (i > 0) notifyMax = std::max(notifyMax, n); else firstNotify = n;
                // Gives the timer its chance to fire after each message; otherwise all 100 would
                // count as one stretch.
                QCoreApplication::processEvents();
                eventsMax = std::max(eventsMax, t.restart());
            }
        });
        turns.stop();
        state.counters["wake_one_ms"] = double(wakeMax);
        state.counters["notify_one_ms"] = double(notifyMax);
        state.counters["events_ms"] = double(eventsMax);
        state.counters["first_wake_ms"] = double(firstWake);
        state.counters["first_notify_ms"] = double(firstNotify);
        const qint64 totalMs = all.elapsed();

        state.PauseTiming();
        state.counters["longest_stretch_ms"] = double(longestMs);
        state.counters["steps_ms"] = double(totalMs);
        state.counters["cards"] = double(model.core().loops().size());
        state.counters["gmail_requests"] = served.requests();
        state.ResumeTiming();
    }
}
// The count is fixed because each iteration builds a whole world; left open, the library would
// choose it from the measured time.
BENCHMARK(BM_PromiseAndWaitSteps)->Apply(bench::atUserSizes)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

// The timer and processEvents need an application object, which this main makes before any
// benchmark runs.
BRX_QT_BENCHMARK_MAIN()
