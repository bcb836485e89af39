#pragma once

// Change tracking for observed fields. A reader runs inside a tracking scope;
// every observed field it reads is recorded, and the first will-change notice
// of any of them fires the reader's change handler once, before the new value
// is stored. Did-change notices (the Qt NOTIFY signals) are held until the
// outermost change ends, so nobody sees a half-made change.
//
// Everything here runs on the main thread.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace brx {

class ObservationRegistrar;

// A one-shot change handler armed on the fields a tracked read recorded.
class ChangeHandler {
public:
    explicit ChangeHandler(std::function<void()> fire) : fire_(std::move(fire)) {}
    // Runs the handler unless it already ran; forgets every field it was on.
    void fire();
    bool fired() const { return fired_; }

private:
    friend class ObservationRegistrar;
    std::function<void()> fire_;
    bool fired_ = false;
};

// One owner's fields (an int key each) and the handlers armed on them.
class ObservationRegistrar {
public:
    ObservationRegistrar();
    ~ObservationRegistrar();
    ObservationRegistrar(const ObservationRegistrar&) = delete;
    ObservationRegistrar& operator=(const ObservationRegistrar&) = delete;

    // Called for the did-change notice of a field, once the outermost change
    // has ended (the owner emits its Qt signal here).
    void setDidChange(std::function<void(int field)> notify) { didChange_ = std::move(notify); }

    // A read of `field`: recorded in the innermost tracking scope, if any.
    void access(int field);
    // Fires (once) every handler armed on `field`, before the value changes.
    void willSet(int field);
    // Queues the did-change notice of `field`.
    void didSet(int field);

    // Arms a handler on a field (used by tracking scopes).
    void arm(int field, const std::shared_ptr<ChangeHandler>& handler);

private:
    friend class ChangeScope;
    std::unordered_map<int, std::vector<std::weak_ptr<ChangeHandler>>> armed_;
    std::function<void(int)> didChange_;
    std::shared_ptr<bool> alive_;
};

// Groups changes: did-change notices queued inside it go out when the
// outermost scope ends. Setters open one around each change.
class ChangeScope {
public:
    ChangeScope();
    ~ChangeScope();
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

    static void queue(ObservationRegistrar* registrar, int field);
};

// The equality an observed field's setter uses: the type's own, with text
// compared by canonical equivalence (as records compare their text).
template <class T> bool observedEqual(const T& a, const T& b) { return a == b; }
bool observedEqual(const QString& a, const QString& b);
template <class T> bool observedEqual(const std::optional<T>& a, const std::optional<T>& b) {
    return a.has_value() == b.has_value() && (!a || observedEqual(*a, *b));
}

// Assignment of an observed field: an equal value is stored silently; a
// different one is announced before (will-change) and after (did-change) it
// is stored. The after-change work runs on both paths, after the store.
template <class T, class After>
void assignObserved(ObservationRegistrar& registrar, int field, T& slot, T value, After&& after) {
    ChangeScope scope;
    if (observedEqual(slot, value)) {
        slot = std::move(value);
        after();
        return;
    }
    registrar.willSet(field);
    slot = std::move(value);
    after();
    registrar.didSet(field);
}

// A change made in place (one element of a list, one member of a record):
// always announced, whether or not it changed anything.
template <class T, class Change, class After>
void mutateObserved(ObservationRegistrar& registrar, int field, T& slot, Change&& change, After&& after) {
    ChangeScope scope;
    registrar.access(field);
    registrar.willSet(field);
    change(slot);
    after();
    registrar.didSet(field);
}

// Runs `read` while recording the observed fields it reads; then arms
// `onChange` (one-shot) on all of them. Gives the handler, which stays armed as
// long as the caller keeps it (or the registrar fires it).
std::shared_ptr<ChangeHandler> withTracking(const std::function<void()>& read, std::function<void()> onChange);

// Makes the calling thread's bookkeeping of reads and notices now. Its first
// use registers its clean-up for the thread's end, and that waits for any
// library being loaded on another thread: a program calls this before it
// starts such a load.
void readyObservation();

} // namespace brx
