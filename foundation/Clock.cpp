#include "foundation/Clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cmath>
#include <coroutine>
#include <ctime>
#include <map>
#include <sys/timerfd.h>
#include <unistd.h>

namespace brx {

Clock::~Clock() = default;

namespace {

// One wait on CLOCK_BOOTTIME: unlike Qt's timers (on the monotonic clock) it
// counts the time the machine slept.
class BootTimer final : public QObject {
public:
    BootTimer(int fd, QObject* context, std::function<void()> done)
        : fd_(fd), context_(context), done_(std::move(done)), notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { fire(); });
        connect(context, &QObject::destroyed, this, [this] { finish(); });
    }
    ~BootTimer() override { ::close(fd_); }

private:
    void fire() {
        quint64 expirations = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd_, &expirations, sizeof expirations);
        std::function<void()> done = std::move(done_);
        const bool alive = !context_.isNull();
        finish();
        if (alive && done)
            done();
    }
    void finish() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    QPointer<QObject> context_;
    std::function<void()> done_;
    QSocketNotifier notifier_;
};

class SystemClock final : public Clock {
public:
    Timestamp now() const override { return Timestamp::now(); }

    double continuousNow() const override {
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    }

    void callAfter(double seconds, QObject* context, std::function<void()> done) override {
        if (!context)
            return;
        const double wait = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : 1e9;
        const int fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0) {
            // No boot-time timer: Qt's, which pauses while the machine sleeps.
            QTimer::singleShot(int(std::lround(std::min(wait, 2e6) * 1000)), context, std::move(done));
            return;
        }
        itimerspec spec{};
        const double whole = std::floor(wait);
        spec.it_value.tv_sec = time_t(whole);
        spec.it_value.tv_nsec = long((wait - whole) * 1e9);
        if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0)
            spec.it_value.tv_nsec = 1; // zero would disarm it
        ::timerfd_settime(fd, 0, &spec, nullptr);
        // Deletes itself once it fired or its context went (main thread only).
        new BootTimer(fd, context, std::move(done));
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
