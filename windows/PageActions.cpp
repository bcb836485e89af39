#include "windows/PageActions.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SettingsSave.h"
#include "state/Preferences.h"
#include <optional>

namespace brx::windows {

SetupSheet setupSheetFor(ConnectControl control) {
    switch (control) {
    case ConnectControl::connectButton:
    case ConnectControl::googleRow: return SetupSheet::google;
    case ConnectControl::slackRow: return SetupSheet::slack;
    case ConnectControl::githubRow: return SetupSheet::github;
    case ConnectControl::linearRow: return SetupSheet::linear;
    }
    return SetupSheet::google;
}

std::optional<ConnectControl> connectControlNamed(const QString& name) {
    static const std::pair<const char*, ConnectControl> names[] = {
        {"connectButton", ConnectControl::connectButton}, {"googleRow", ConnectControl::googleRow},
        {"slackRow", ConnectControl::slackRow},           {"githubRow", ConnectControl::githubRow},
        {"linearRow", ConnectControl::linearRow}};
    for (const auto& [text, control] : names)
        if (name == QLatin1String(text))
            return control;
    return std::nullopt;
}

bool middayShown(const Preferences& prefs) { return prefs.middayCheckInChoice.value_or(prefs.classicLook); }

void chooseMidday(AppModel& model, bool answer) {
    coreState(model).mutatePrefs([&](Preferences& p) { p.middayCheckInChoice = answer; });
    saveSettingsSoon(model);
}

void PageActions::setFlow(OnboardingFlow* flow) {
    if (flow == flow_)
        return;
    QObject::disconnect(prefs_);
    flow_ = flow;
    if (flow_)
        prefs_ = QObject::connect(&coreState(flow_->model()), &CoreState::prefsChanged, this,
                                  &PageActions::changed);
    emit changed();
}

bool PageActions::midday() const {
    return flow_ && middayShown(coreState(flow_->model()).prefs());
}

void PageActions::openSetup(const QString& control) {
    const std::optional<ConnectControl> named = connectControlNamed(control);
    if (flow_ && named)
        flow_->setSetup(enumText(setupSheetFor(*named)));
}

void PageActions::chooseMidday(bool answer) {
    if (flow_)
        windows::chooseMidday(flow_->model(), answer);
}

} // namespace brx::windows
