#pragma once

// The list panel's the card that says a newer version is ready, with its Update button.
//   UpdateNotice { notice: <UpdateNoticeModel> }   // list/qml/UpdateNotice.qml
// Still missing: its words and actions; until they come it shows nothing.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;

class UpdateNoticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's list")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

  public:
    explicit UpdateNoticeModel(AppModel& model, QObject* parent = nullptr);

    bool shown() const { return false; }

  signals:
    void changed();

  private:
    AppModel& model_;
};

} // namespace brx
