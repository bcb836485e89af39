/*
 * Queues work while the start is held and runs it in order when the start ends, through one shared
 * state without a lock.
 */
#include "platform/AfterStart.h"

#include <QPointer>
#include <utility>
#include <vector>

namespace brx {
namespace {

struct Held {
    bool holding = false;
    // The QPointer turns null when its object is destroyed, which drops the work.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> work;
};

Held& held() {
    static Held h;
    return h;
}

} // namespace

void holdWhileStarting() { held().holding = true; }

void afterStart(QObject* context, std::function<void()> work) {
    Held& h = held();
    if (!h.holding) {
        if (context)
            work();
        return;
    }
    h.work.emplace_back(context, std::move(work));
}

void startIsOver() {
    Held& h = held();
    if (!h.holding)
        return;
    h.holding = false;
    // Work handed while this runs runs at once: the start is over.
    auto kept = std::exchange(h.work, {});
    // Walks the list moved out above, since work may hold the start again and queue more.
    for (auto& [context, work] : kept)
        if (context)
            work();
}

} // namespace brx
