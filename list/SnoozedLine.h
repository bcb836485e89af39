#pragma once

// The list panel's the quiet line of the cards set aside for later, with the menu that brings each back.
//   SnoozedLine { line: <SnoozedLineModel> }   // list/qml/SnoozedLine.qml
// Still missing: its words and actions; until they come it shows nothing.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;

class SnoozedLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's list")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

  public:
    explicit SnoozedLineModel(AppModel& model, QObject* parent = nullptr);

    bool shown() const { return false; }

  signals:
    void changed();

  private:
    AppModel& model_;
};

} // namespace brx
