#pragma once

// What the first run's page controllers share: the flow they show, and one
// `changed` signal that goes out when the flow's state, its page, the
// settings or the service account change, so that every text of the page
// follows; and the one way a page writes an answer into the settings.

#include "ui/Theme.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace brx {
class AppModel;
struct Preferences;
} // namespace brx

namespace brx::windows {

class OnboardingFlow;

Q_MOC_INCLUDE("windows/OnboardingFlow.h")

// Writes one answer into the settings through the model and saves them soon.
void answerInPrefs(AppModel& model, const std::function<void(Preferences&)>& change);

// A text size of the glass font at the run's text size, in pixels.
double glassPixels(GlassType type);

// Calls `again` (for `receiver`) on every change of what a first run's page
// of people reads: the settings, the cards, the week's meetings, the
// interactions, the reading progress and the Google accounts. Either run's
// page adds its flow's `changed` and whatever else it shows.
std::vector<QMetaObject::Connection> followPeopleSources(QObject* receiver, AppModel& model,
                                                         const std::function<void()>& again);
// Drops every connection of `connections` and empties it.
void letGoAll(std::vector<QMetaObject::Connection>& connections);

class OnboardingPageView : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brx::windows::OnboardingFlow* flow READ flow WRITE setFlow NOTIFY changed)

  public:
    explicit OnboardingPageView(QObject* parent = nullptr);
    ~OnboardingPageView() override;

    OnboardingFlow* flow() const;
    void setFlow(OnboardingFlow* flow);

  signals:
    void changed();

  protected:
    // The flow's model; none without a flow.
    AppModel* model() const;
    // Further sources of change of one page, for a page to follow with
    // `follow` when the flow is set; let go with the flow.
    virtual void followMore(OnboardingFlow& flow);
    template <class Sender, class Signal> void follow(const Sender* sender, Signal signal) {
        connections_.push_back(connect(sender, signal, this, &OnboardingPageView::changed));
    }
    // The same, answered by `answer` instead of `changed`.
    template <class Sender, class Signal, class Answer>
    void follow(const Sender* sender, Signal signal, Answer answer) {
        using Receiver = typename QtPrivate::FunctionPointer<Answer>::Object;
        connections_.push_back(connect(sender, signal, static_cast<Receiver*>(this), answer));
    }

  private:
    QPointer<OnboardingFlow> flow_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace brx::windows
