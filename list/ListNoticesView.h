#pragma once

// The notices between the list and the panel's bottom bars, for QML: which
// show, in their order, with their texts, looks and answers (the choices
// themselves are list/ListNotices.h's).
//   ListNotices { notices: <ListNoticesModel> }   // list/qml/ListNotices.qml
// Still missing: the notices; until they come none shows.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;
class PanelViewState;

class ListNoticesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")

  public:
    ListNoticesModel(AppModel& model, PanelViewState& state, QObject* parent = nullptr);

  signals:
    void changed();

  private:
    AppModel& model_;
    PanelViewState& state_;
};

} // namespace brx
