#pragma once

// The fixed choices behind the first run's buttons: which setup sheet a
// connect button opens, which midday answer a midday button stores, and the
// midday answer shown, which falls back to the classic look until the user
// answered.
//   PageActions { id: actions; flow: root.flow }
//   ... onClicked: actions.openSetup("slackRow")
//   ChoiceTile { selected: actions.midday; onChosen: actions.chooseMidday(true) }

#include "model/records/SetupSheet.h"
#include "windows/OnboardingFlow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {
class AppModel;
struct Preferences;
} // namespace brx

namespace brx::windows {

// The connect page's controls that open a setup sheet.
enum class ConnectControl { connectButton, googleRow, slackRow, githubRow, linearRow };

// The sheet a connect control opens.
SetupSheet setupSheetFor(ConnectControl control);
// The control of a view's name ("connectButton", "googleRow", ...).
std::optional<ConnectControl> connectControlNamed(const QString& name);

// The midday answer shown: the stored answer, else whether the classic look
// is on.
bool middayShown(const Preferences& prefs);
// Stores the midday answer (never the classic look) and saves the settings.
void chooseMidday(AppModel& model, bool answer);

class PageActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY changed)
    Q_PROPERTY(bool midday READ midday WRITE chooseMidday NOTIFY changed)

  public:
    using QObject::QObject;

    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);
    bool midday() const;

    // Opens the setup sheet of a connect control, by its name.
    Q_INVOKABLE void openSetup(const QString& control);
    Q_INVOKABLE void chooseMidday(bool answer);

  signals:
    void changed();

  private:
    QPointer<OnboardingFlow> flow_;
    QMetaObject::Connection prefs_;
};

} // namespace brx::windows
