/*
 * Ties a page's texts to a flow: setFlow forwards the flow's, preferences' and account's signals
 * as the page's own changed, and answerInPrefs writes an answer and schedules its save.
 */
#include "windows/OnboardingPageText.h"

#include "model/SettingsSave.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "windows/OnboardingFlow.h"

namespace brx::windows {

void answerInPrefs(AppModel& model, const std::function<void(Preferences&)>& change) {
    model.core().mutatePrefs(change);
    saveSettingsSoon(model);
}

double glassPixels(GlassType type) { return glassSize(type, appearanceTypeSize()); }

void OnboardingPageText::setFlow(OnboardingFlow* flow) {
    // Setting the same flow again must not connect twice.
    if (flow_ == flow)
        return;
    // The old flow's connections go first, or it would still refresh this page.
    for (const QMetaObject::Connection& c : std::as_const(wiring_))
        disconnect(c);
    wiring_.clear();
    flow_ = flow;
    if (flow) {
        wiring_ << connect(flow, &OnboardingFlow::changed, this, &OnboardingPageText::changed)
                << connect(flow, &OnboardingFlow::stepChanged, this, &OnboardingPageText::changed)
                << connect(&flow->model().core(), &CoreState::prefsChanged, this, &OnboardingPageText::changed)
                << connect(&flow->model().sources(), &SourcesState::brenvixAccountChanged, this,
                           &OnboardingPageText::changed);
    }
    // Sent for a null flow too, so bindings drop the old flow's values.
    emit flowChanged();
    emit changed();
}

AppModel* OnboardingPageText::model() const { return flow_ ? &flow_->model() : nullptr; }

} // namespace brx::windows
