#include "foundation/Observation.h"

#include "foundation/Text.h"

#include <algorithm>
#include <utility>

namespace brx {

namespace {

struct Read {
    ObservationRegistrar* registrar;
    int field;
    bool operator==(const Read&) const = default;
};

// Innermost tracking scope last.
std::vector<std::vector<Read>*>& trackers() {
    static thread_local std::vector<std::vector<Read>*> stack;
    return stack;
}

struct Pending {
    ObservationRegistrar* registrar;
    std::weak_ptr<bool> alive;
    int field;
};

int& scopeDepth() {
    static thread_local int depth = 0;
    return depth;
}

std::vector<Pending>& pendingNotices() {
    static thread_local std::vector<Pending> pending;
    return pending;
}

// How many of the pending notices have gone out (or are going out) in the
// current flush; a change made by a slot is compared only with the rest.
std::size_t& sentNotices() {
    static thread_local std::size_t sent = 0;
    return sent;
}

} // namespace

bool observedEqual(const QString& a, const QString& b) { return textEquals(a, b); }

void readyObservation() {
    trackers();
    pendingNotices();
}

void ChangeHandler::fire() {
    if (fired_)
        return;
    fired_ = true;
    auto f = std::move(fire_);
    fire_ = nullptr;
    if (f)
        f();
}

ObservationRegistrar::ObservationRegistrar() : alive_(std::make_shared<bool>(true)) {}

ObservationRegistrar::~ObservationRegistrar() = default;

void ObservationRegistrar::access(int field) {
    auto& stack = trackers();
    if (stack.empty())
        return;
    std::vector<Read>& reads = *stack.back();
    const Read r{this, field};
    if (std::find(reads.begin(), reads.end(), r) == reads.end())
        reads.push_back(r);
}

void ObservationRegistrar::arm(int field, const std::shared_ptr<ChangeHandler>& handler) {
    auto& list = armed_[field];
    // Drop handlers that have fired or are gone while we are here.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::weak_ptr<ChangeHandler>& w) {
                                  auto h = w.lock();
                                  return !h || h->fired();
                              }),
               list.end());
    list.push_back(handler);
}

void ObservationRegistrar::willSet(int field) {
    auto it = armed_.find(field);
    if (it == armed_.end() || it->second.empty())
        return;
    // Handlers may arm new handlers on this field (a reader reading again);
    // only those armed before this notice fire now.
    std::vector<std::weak_ptr<ChangeHandler>> handlers;
    handlers.swap(it->second);
    for (const auto& w : handlers)
        if (auto h = w.lock())
            h->fire();
}

void ObservationRegistrar::didSet(int field) {
    ChangeScope scope; // a lone change is its own outermost scope
    ChangeScope::queue(this, field);
}

ChangeScope::ChangeScope() { ++scopeDepth(); }

ChangeScope::~ChangeScope() {
    if (--scopeDepth() > 0)
        return;
    // The outermost change ended: send the did-change notices, each field
    // once, in the order of their first change. Notices may cause new
    // changes, whose notices are sent in this same loop; a field changed again
    // after its notice went out is announced again.
    auto& pending = pendingNotices();
    ++scopeDepth();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Pending p = pending[i];
        sentNotices() = i + 1;
        if (p.alive.expired())
            continue;
        if (p.registrar->didChange_)
            p.registrar->didChange_(p.field);
    }
    pending.clear();
    sentNotices() = 0;
    --scopeDepth();
}

void ChangeScope::queue(ObservationRegistrar* registrar, int field) {
    auto& pending = pendingNotices();
    for (std::size_t i = sentNotices(); i < pending.size(); ++i) {
        const Pending& p = pending[i];
        if (p.registrar == registrar && p.field == field && !p.alive.expired())
            return;
    }
    pending.push_back({registrar, registrar->alive_, field});
}

std::shared_ptr<ChangeHandler> withTracking(const std::function<void()>& read, std::function<void()> onChange) {
    std::vector<Read> reads;
    trackers().push_back(&reads);
    struct Pop {
        ~Pop() { trackers().pop_back(); }
    } pop;
    read();
    // An enclosing tracked read depends on whatever this one read.
    auto& stack = trackers();
    if (stack.size() > 1) {
        std::vector<Read>& outer = *stack[stack.size() - 2];
        for (const Read& r : reads)
            if (std::find(outer.begin(), outer.end(), r) == outer.end())
                outer.push_back(r);
    }
    auto handler = std::make_shared<ChangeHandler>(std::move(onChange));
    for (const Read& r : reads)
        r.registrar->arm(r.field, handler);
    return handler;
}

} // namespace brx
