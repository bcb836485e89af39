#include "model/AppModel.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "model/LookFirst.h"

#include <algorithm>

namespace brx {

AppModel::AppModel(QObject* parent) : AppModel(Env{}, parent) {}

AppModel::AppModel(Env env, QObject* parent) : AppModelFields(parent), env_(std::move(env)) {
    if (!env_.clock)
        env_.clock = &Clock::system();
    if (!env_.http)
        env_.http = &HttpClient::shared();
    construct();
}

AppModel::~AppModel() {
    // The tasks end at their next wait, and every agent still waiting gets
    // no answer rather than waiting for good.
    stopTasks();
    giveUpAgentWaits();
}

void AppModel::afterPrefsChange() {
    applyManagedSettings();
    refreshPill();
    applyContextIndexGate();
}

void AppModel::afterLoopsChange() { refreshPill(); }

void AppModel::afterMeetingsChange() { refreshPill(); }

void AppModel::afterEditingLoopIDChange(const std::optional<QString>& old) {
    const std::optional<QString>& now = editingLoopID();
    if (!old && now) {
        // Editing begins: the day's plan counts as started.
        if (isPlanDue())
            markPlanStarted();
        return;
    }
    if (!old || (now && textEquals(*now, *old)))
        return;
    // Editing of `old` ended or moved on: a copy that came meanwhile is
    // merged now.
    std::optional<Loop> held = takeHeldCopy(*old);
    if (held)
        takeIncomingLoop(std::move(*held));
}

void AppModel::actOnFocused(bool confirmed, std::optional<Loop> loop, QString title) {
    // Still missing: the focused entry of the list; without an entry given
    // there is nothing to act on yet.
    if (!loop)
        return;
    if (!confirmed) {
        if (!prefs().classicLook) {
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
        if (lower.isEmpty() || std::find(out.begin(), out.end(), lower) != out.end())
            continue;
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
