#include "model/AppModel.h"

#include "foundation/Text.h"
#include "model/LookFirst.h"

#include <algorithm>

namespace brx {

AppModel::AppModel(QObject* parent) : QObject(parent) {}

AppModel::~AppModel() = default;

void AppModel::setPrefs(const Preferences& value) {
    const bool changed = !(prefs == value);
    prefs = value;
    if (changed) emit prefsChanged();
    applyManagedSettings();
    // Still missing: the menu-bar pill is refreshed and the context index's
    // gate applied again here once they exist.
}

void AppModel::setLookFirstPressed(std::optional<LookFirstPress> value) {
    const bool changed = !(lookFirstPressed == value);
    lookFirstPressed = std::move(value);
    if (changed) emit lookFirstPressedChanged();
}

void AppModel::setLookFirstAsked(std::optional<LookFirstAsk> value) {
    const bool changed = !(lookFirstAsked == value);
    lookFirstAsked = std::move(value);
    if (changed) emit lookFirstAskedChanged();
}

void AppModel::setToast(std::optional<Toast> value) {
    const bool changed = !(toast == value);
    toast = std::move(value);
    if (changed) emit toastChanged();
}

void AppModel::setEditingLoopID(std::optional<QString> value) {
    const bool changed = editingLoopID.has_value() != value.has_value() ||
                         (value && !textEquals(*editingLoopID, *value));
    editingLoopID = std::move(value);
    if (changed) emit editingLoopIDChanged();
}

void AppModel::actOnFocused(bool confirmed, std::optional<Loop> loop, QString title) {
    // Still missing: the focused entry of the list; without an entry given
    // there is nothing to act on yet.
    if (!loop) return;
    if (!confirmed) {
        if (!prefs.classicLook) {
            if (loop->status == Loop::Status::open && !LookFirst::reasons(*loop, std::nullopt, *this).empty()) {
                LookFirst::toast(*loop, title, std::nullopt, *this);
                return;
            }
        } else if (loop->draft && !trimmedText(*loop->draft).isEmpty() &&
                   !LookFirst::recipientReasons(*loop, *this).empty()) {
            setEditingLoopID(loop->id);
            return;
        }
    }
    // Still missing: the actions themselves come with the app model's
    // start-up; until then they are asked for by this signal.
    emit mainActionRequested(loop->id, title);
}

TextList AppModel::ownAddresses() const {
    TextList out;
    out.reserve(connectedAddresses.size());
    for (const QString& address : connectedAddresses) {
        QString lower = lowercased(address);
        if (lower.isEmpty() || std::find(out.begin(), out.end(), lower) != out.end()) continue;
        out.push_back(std::move(lower));
    }
    return out;
}

TextMap<QString> AppModel::displayNamesByAddress() const {
    TextMap<QString> out;
    for (const auto& [address, name] : knownDisplayNames)
        out.try_emplace(lowercased(address), name);
    return out;
}

} // namespace brx
