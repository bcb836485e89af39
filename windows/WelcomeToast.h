#pragma once

// The toast in the first run's window: the welcome window has no list to
// float it over, yet a toast that needs the user's eye (a link the desktop
// could not open, say) must reach them there too. It shows such a toast of
// the model while it is up, over the foot of the page; the quiet ones (the
// sample's "Sent") stay with the list.
//   WelcomeToast { id: notice; flow: root.flow }
//   ToastView { visible: notice.shown; text: notice.text; ... }

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::windows {

class WelcomeToast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The full look's flow or the simple look's: either names the model.
    Q_PROPERTY(QObject* flow READ flow WRITE setFlow NOTIFY flowChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // Layout numbers (pixels): above the bar, and in from the window's sides.
    Q_PROPERTY(int gap READ gap CONSTANT)
    Q_PROPERTY(int side READ side CONSTANT)

  public:
    explicit WelcomeToast(QObject* parent = nullptr);

    QObject* flow() const { return flow_; }
    void setFlow(QObject* flow);
    bool shown() const { return shown_; }
    QString text() const { return shown_ ? text_ : QString(); }
    int gap() const { return 10; }
    int side() const { return 16; }

  signals:
    void flowChanged();
    void changed();

  private:
    void refresh();

    QPointer<QObject> flow_;
    AppModel* model_ = nullptr;
    std::vector<QMetaObject::Connection> watching_;
    bool shown_ = false;
    QString text_;
};

} // namespace brx::windows
