/*
 * Mirrors the model's current toast as a flag and a text, showing it only if it needs attention
 * and is still visible by the core state's clock. setFlow finds the model through either kind of
 * flow and subscribes to its core state; refresh then reads the toast anew on each signal and
 * emits only when something differs.
 */
#include "windows/WelcomeToast.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPageView.h"
#include "windows/SimpleOnboarding.h"
#include <optional>

namespace brx::windows {

WelcomeToast::WelcomeToast(QObject* parent) : QObject(parent) {}

void WelcomeToast::setFlow(QObject* flow) {
    if (flow == flow_)
        return;
    letGoAll(watching_);
    flow_ = flow;
    model_ = nullptr;
    if (auto* full = qobject_cast<OnboardingFlow*>(flow))
        model_ = &full->model();
    else if (auto* simple = qobject_cast<SimpleOnboardingFlow*>(flow))
        model_ = &simple->model();
    // Null or another type of object leaves no model, and refresh then hides the notice.
    if (model_) {
        CoreState& core = coreState(*model_);
        // The toast goes as the clock passes its lifetime.
        watching_ = {connect(&core, &CoreState::toastChanged, this, &WelcomeToast::refresh),
                     connect(&core, &CoreState::shownNowChanged, this, &WelcomeToast::refresh)};
    }
    refresh();
    emit flowChanged();
}

void WelcomeToast::refresh() {
    const std::optional<Toast> toast = model_ ? coreState(*model_).toast() : std::nullopt;
    const bool shown = toast && toast->needsAttention && toastVisible(*toast, coreState(*model_).exactNow);
    const QString text = toast ? toast->text : QString();
    if (shown == shown_ && text == text_)
        return;
    shown_ = shown;
    text_ = text;
    emit changed();
}

} // namespace brx::windows
