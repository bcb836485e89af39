/*
 * Keeps the set of keys whose work is still running, as a named child object of the model. enter
 * puts a key in and returns the Entry that owns it; destroying or overwriting that Entry takes the
 * key out through leave. A result of enter that is not kept therefore frees its key at once.
 */
#include "model/ActionsInFlight.h"

#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"

#include <optional>
#include <utility>

namespace brx {

namespace {

const QString kObjectName = QStringLiteral("actionsInFlight");

} // namespace

ActionsInFlight::Entry::Entry(ActionsInFlight* set, QString key) : set_(set), key_(std::move(key)) {}

ActionsInFlight::Entry::Entry(Entry&& other) noexcept
    : set_(std::exchange(other.set_, nullptr)), key_(std::move(other.key_)) {}

ActionsInFlight::Entry& ActionsInFlight::Entry::operator=(Entry&& other) noexcept {
    if (this != &other) {
        // The key held so far must leave first, or nothing would ever take it out of the set.
        release();
        set_ = std::exchange(other.set_, nullptr);
        key_ = std::move(other.key_);
    }
    return *this;
}

ActionsInFlight::Entry::~Entry() { release(); }

void ActionsInFlight::Entry::release() {
    // The pointer is null once the set is gone with its model, so an Entry that outlives both does
    // nothing here.
    if (ActionsInFlight* set = set_.data())
        set->leave(key_);
    set_ = nullptr;
}

ActionsInFlight::ActionsInFlight(AppModel& model) : QObject(modelObject(model)) {
    setObjectName(kObjectName);
}

ActionsInFlight& ActionsInFlight::of(AppModel& model) {
    if (auto* set = modelObject(model)->findChild<ActionsInFlight*>(kObjectName, Qt::FindDirectChildrenOnly))
        return *set;
    return *new ActionsInFlight(model);
}

bool ActionsInFlight::holds(const AppModel& model, const QString& key) {
    const auto* set =
        modelObject(model)->findChild<ActionsInFlight*>(kObjectName, Qt::FindDirectChildrenOnly);
    return set && set->contains(key);
}

std::optional<ActionsInFlight::Entry> ActionsInFlight::enter(const QString& key) {
    if (keys_.contains(key))
        return std::nullopt;
    // Inserted before the signal, so a slot that asks for the key finds it held.
    keys_.insert(key);
    emit changed();
    return Entry(this, key);
}

void ActionsInFlight::leave(const QString& key) {
    if (keys_.remove(key))
        emit changed();
}

} // namespace brx
