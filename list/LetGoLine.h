#pragma once

// The list panel's the quiet line of the follow-ups the app stopped waiting on by itself, with the menu that waits on each again.
//   LetGoLine { line: <LetGoLineModel> }   // list/qml/LetGoLine.qml
// Still missing: its words and actions; until they come it shows nothing.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;

class LetGoLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's list")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)

  public:
    explicit LetGoLineModel(AppModel& model, QObject* parent = nullptr);

    bool shown() const { return false; }

  signals:
    void changed();

  private:
    AppModel& model_;
};

} // namespace brx
