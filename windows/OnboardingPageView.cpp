/*
 * Keeps a first-run page bound to the flow it shows. Setting a flow wires the flow, the settings
 * and the service account to one changed signal, and a derived page adds its own sources through
 * followMore. The connection handles are kept in a list, so that a change of flow cuts exactly
 * what the previous one wired. The free functions serve pages that hold such a list themselves.
 */
#include "windows/OnboardingPageView.h"

#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SettingsSave.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "windows/OnboardingFlow.h"
#include <functional>
#include <vector>

namespace brx::windows {

void answerInPrefs(AppModel& model, const std::function<void(Preferences&)>& change) {
    // The change is applied first and the save asked for after it, so that the save covers the new
    // answer.
    coreState(model).mutatePrefs(change);
    saveSettingsSoon(model);
}

double glassPixels(GlassType type) { return glassSize(type, appearanceTypeSize()); }

std::vector<QMetaObject::Connection> followPeopleSources(QObject* receiver, AppModel& model,
                                                         const std::function<void()>& again) {
    return {
        QObject::connect(&coreState(model), &CoreState::prefsChanged, receiver, again),
        QObject::connect(&coreState(model), &CoreState::loopsChanged, receiver, again),
        QObject::connect(&dayState(model), &DayState::weekMeetingsChanged, receiver, again),
        QObject::connect(&listState(model), &ListState::interactionsChanged, receiver, again),
        QObject::connect(&listState(model), &ListState::readingProgressChanged, receiver, again),
        QObject::connect(&sourcesState(model), &SourcesState::googleAccountsChanged, receiver, again),
    };
}

void letGoAll(std::vector<QMetaObject::Connection>& connections) {
    for (const QMetaObject::Connection& c : connections)
        QObject::disconnect(c);
    connections.clear();
}

OnboardingPageView::OnboardingPageView(QObject* parent) : QObject(parent) {}

OnboardingPageView::~OnboardingPageView() = default;

OnboardingFlow* OnboardingPageView::flow() const { return flow_; }

void OnboardingPageView::setFlow(OnboardingFlow* flow) {
    if (flow_ == flow)
        return;
    // Has to come before the new wiring: the same list takes the new handles, and emptying it
    // later would cut those too.
    letGoAll(connections_);
    flow_ = flow;
    if (flow) {
        follow(flow, &OnboardingFlow::changed);
        follow(flow, &OnboardingFlow::stepChanged);
        follow(&coreState(flow->model()), &CoreState::prefsChanged);
        follow(&sourcesState(flow->model()), &SourcesState::brenvixAccountChanged);
        followMore(*flow);
    }
    // Goes out for a null flow too, since changed is also the notifier of the flow property.
    emit changed();
}

void OnboardingPageView::followMore(OnboardingFlow&) {}

AppModel* OnboardingPageView::model() const { return flow_ ? &flow_->model() : nullptr; }

} // namespace brx::windows
