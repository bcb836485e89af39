#include "model/AppModel.h"

#include "foundation/Text.h"
#include "model/LookFirst.h"

#include <algorithm>

namespace brx {

AppModel::AppModel(QObject* parent) : AppModel(Env{}, parent) {}

AppModel::AppModel(Env env, QObject* parent) : AppModelFields(parent), env_(std::move(env)) {
    if (!env_.clock)
        env_.clock = &Clock::system();
    // The fields hold their first values; the pill stays as it is until the
    // model is built, so nothing is published from a half-made state.
    pillRefreshHeld = true;
    if (env_.folder) {
        stateFile.url = *env_.folder + QLatin1Char('/') + QLatin1String(StateFile::fileName);
        sendReportsURL = Url{QUrl::fromLocalFile(*env_.folder + QStringLiteral("/send-reports.json")).toString()};
    }
    installDefaultActions();
    // Send claims count on the model's continuous clock.
    sendClock = [clock = env_.clock] { return clock->continuousNow(); };
    loadHookToken();
    pillRefreshHeld = false;
}

AppModel::~AppModel() = default;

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
