#pragma once

// What the first run's welcome, name, role, places and inbox pages share:
// the controller each page makes with the flow it belongs to, which tells
// the page to read itself again whenever the flow, the settings or the
// service account change; and the one way these pages write an answer into
// the settings.

#include "ui/Theme.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brx {
class AppModel;
struct Preferences;
} // namespace brx

namespace brx::windows {

class OnboardingFlow;

// Writes one answer into the settings through the model and saves them.
void answerInPrefs(AppModel& model, const std::function<void(Preferences&)>& change);

// A text size of the glass font at the run's text size, in pixels.
double glassPixels(GlassType type);

class OnboardingPageText : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brx::windows::OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)

  public:
    using QObject::QObject;

    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);

  signals:
    void flowChanged();
    // Anything the page shows may read differently now.
    void changed();

  protected:
    AppModel* model() const;

  private:
    QPointer<OnboardingFlow> flow_;
    QList<QMetaObject::Connection> wiring_;
};

} // namespace brx::windows
