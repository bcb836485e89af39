#include "windows/OnboardingPageView.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "windows/OnboardingFlow.h"

namespace brx::windows {

OnboardingPageView::OnboardingPageView(QObject* parent) : QObject(parent) {}

OnboardingPageView::~OnboardingPageView() = default;

void OnboardingPageView::setFlow(OnboardingFlow* flow) {
    if (flow_ == flow)
        return;
    for (const QMetaObject::Connection& c : connections_)
        disconnect(c);
    connections_.clear();
    flow_ = flow;
    if (flow) {
        follow(flow, &OnboardingFlow::changed);
        follow(&flow->model().core(), &CoreState::prefsChanged);
        followMore(*flow);
    }
    emit changed();
}

void OnboardingPageView::followMore(OnboardingFlow&) {}

} // namespace brx::windows
