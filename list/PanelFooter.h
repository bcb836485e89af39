#pragma once

// The footer bar at the foot of the list panel: one status element (the
// toast in the bar, the coding agents at work, the first days' key hints or
// the status line with its dot), then the panel's tools and the settings
// menu.
//   PanelFooter { footer: <PanelFooterModel> }   // list/qml/PanelFooter.qml
// Still missing: the bar's contents; until they come it is empty.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;
class PanelViewState;

class PanelFooterModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")

  public:
    PanelFooterModel(AppModel& model, PanelViewState& state, QObject* parent = nullptr);

  signals:
    void changed();

  private:
    AppModel& model_;
    PanelViewState& state_;
};

} // namespace brx
