#include "foundation/Clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <coroutine>
#include <ctime>
#include <map>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

namespace brx {

Clock::~Clock() = default;

namespace {

// Nanoseconds on CLOCK_BOOTTIME: unlike Qt's timers (on the monotonic clock)
// it counts the time the machine slept.
qint64 bootNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Every wait of one thread on one boot-time timer: the waits are kept in the
// order they fall due and the timer is set for the first, so that a wait
// costs no file descriptor of its own. A wait is dropped as soon as its
// context goes, with what its callback holds.
class BootTimers final : public QObject {
public:
    // This thread's, made on first use; gone with the application (on its
    // thread) or with its thread. Those made before there was an application
    // had no event loop to watch their timer: they are left for new ones.
    static BootTimers& here() {
        thread_local QPointer<BootTimers> timers;
        thread_local bool beforeApplication = false;
        QCoreApplication* app = QCoreApplication::instance();
        if (!timers || (beforeApplication && app)) {
            timers = new BootTimers;
            beforeApplication = !app;
            QThread* thread = QThread::currentThread();
            if (app && app->thread() == thread)
                timers->setParent(app);
            else if (app)
                connect(thread, &QThread::finished, timers.data(), &QObject::deleteLater, Qt::DirectConnection);
        }
        return *timers;
    }

    ~BootTimers() override {
        delete notifier_;
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Calls `done` at `due` (bootNanoseconds) unless `context` is gone by
    // then. False, with `done` left as it was, when no boot-time timer can
    // be had.
    bool add(qint64 due, QObject* context, std::function<void()>& done) {
        if (!ensureTimer())
            return false;
        const Key key{due, nextOrder_++};
        Wait& wait = waits_[key];
        wait.context = context;
        wait.done = std::move(done);
        wait.gone = connect(context, &QObject::destroyed, this, [this, key] { waits_.erase(key); });
        if (waits_.begin()->first == key)
            arm();
        return true;
    }

private:
    using Key = std::pair<qint64, quint64>; // due, then the order made
    struct Wait {
        QPointer<QObject> context;
        std::function<void()> done;
        QMetaObject::Connection gone;
    };

    bool ensureTimer() {
        if (fd_ >= 0)
            return true;
        fd_ = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0)
            return false;
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { fire(); });
        return true;
    }

    // Sets the timer for the first wait, or stops it when none is left.
    void arm() {
        itimerspec spec{};
        if (!waits_.empty()) {
            // Absolute time: a due time of 0 (which would stop the timer)
            // never comes, the clock started long before.
            const qint64 due = std::max<qint64>(1, waits_.begin()->first.first);
            spec.it_value.tv_sec = time_t(due / 1'000'000'000);
            spec.it_value.tv_nsec = long(due % 1'000'000'000);
        }
        ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
    }

    void fire() {
        quint64 expirations = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
        // The waits due now end in the order they fall due; a wait that one
        // of them makes is set on the timer for later, and a context that
        // one of them deletes drops its own wait.
        const qint64 now = bootNanoseconds();
        std::vector<Wait> due;
        while (!waits_.empty() && waits_.begin()->first.first <= now) {
            auto first = waits_.begin();
            disconnect(first->second.gone);
            due.push_back(std::move(first->second));
            waits_.erase(first);
        }
        arm();
        for (Wait& wait : due)
            if (wait.context && wait.done)
                wait.done();
    }

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    quint64 nextOrder_ = 0;
    std::map<Key, Wait> waits_;
};

class SystemClock final : public Clock {
public:
    Timestamp now() const override { return Timestamp::now(); }

    double continuousNow() const override { return double(bootNanoseconds()) / 1e9; }

    void callAfter(double seconds, QObject* context, std::function<void()> done) override {
        if (!context)
            return;
        const double wait = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : 1e9;
        const qint64 due = bootNanoseconds() + qint64(std::llround(wait * 1e9));
        if (BootTimers::here().add(due, context, done))
            return;
        // No boot-time timer: Qt's, which pauses while the machine sleeps.
        QTimer::singleShot(int(std::lround(std::min(wait, 2e6) * 1000)), context, std::move(done));
    }
};

} // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

// ---- CancelToken

struct CancelToken::State {
    bool cancelled = false;
    quint64 nextId = 1;
    std::map<quint64, std::function<void()>> waiters;
};

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::cancel() {
    if (state_->cancelled)
        return;
    state_->cancelled = true;
    std::map<quint64, std::function<void()>> waiters = std::move(state_->waiters);
    state_->waiters.clear();
    QObject* app = QCoreApplication::instance();
    for (auto& [id, f] : waiters) {
        if (app)
            QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
        else
            f();
    }
}

bool CancelToken::isCancelled() const { return state_->cancelled; }

quint64 CancelToken::onCancel(std::function<void()> f) const {
    const quint64 id = state_->nextId++;
    state_->waiters.emplace(id, std::move(f));
    return id;
}

void CancelToken::forget(quint64 id) const { state_->waiters.erase(id); }

// ---- sleeping

namespace {

struct SleepState {
    std::coroutine_handle<> waiting;
    bool ended = false;
    bool elapsed = false;
    // The wait's context on the clock: gone with a cancel, which ends the
    // clock's wait (and frees its timer) at once.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
};

struct SleepAwaiter {
    Clock& clock;
    double seconds;
    CancelToken token;
    std::shared_ptr<SleepState> state = std::make_shared<SleepState>();

    bool await_ready() const noexcept { return token.isCancelled(); }
    void await_suspend(std::coroutine_handle<> h) {
        state->waiting = h;
        const quint64 id = token.onCancel([s = state] {
            if (s->ended)
                return;
            s->ended = true;
            s->context.reset();
            s->waiting.resume();
        });
        clock.callAfter(seconds, state->context.get(), [s = state, token = token, id] {
            if (s->ended)
                return;
            s->ended = true;
            s->elapsed = true;
            token.forget(id);
            s->waiting.resume();
        });
    }
    bool await_resume() const noexcept { return state->elapsed; }
};

} // namespace

QCoro::Task<bool> sleepFor(Clock& clock, double seconds, CancelToken token) {
    // A named awaiter: GCC 12 can destroy a temporary awaiter of a co_await
    // twice, which would release the shared state once too often.
    SleepAwaiter awaiter{clock, seconds, std::move(token)};
    const bool elapsed = co_await awaiter;
    co_return elapsed;
}

} // namespace brx
