#pragma once

// What the main window shows in place of the list while the saved files wait
// for their key: that Brenvix waits for the keyring to unlock the user's
// data, or, once the keyring gave no key (locked, its prompt dismissed, not
// running), that nothing is saved until it is unlocked, with "Try again",
// which asks the keyring once more. A press that was refused meanwhile says
// so under it. Nothing shows once the files are read.
//   KeyringWait { wait: <KeyringWaitModel> }   // windows/qml/KeyringWait.qml

#include "model/records/DataAccess.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brx {
class AppModel;
}

namespace brx::windows {

// The words of the wait for `access` (empty for an open one).
struct KeyringWaitText {
    QString title;
    QString detail;
    bool tryAgain = false;
    friend bool operator==(const KeyringWaitText&, const KeyringWaitText&) = default;
};
KeyringWaitText keyringWaitText(DataAccess access);

class KeyringWaitModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window's state")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // The refused press's notice, while it is up; empty otherwise.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool tryAgainShown READ tryAgainShown NOTIFY changed)
    Q_PROPERTY(QString tryAgainLabel READ tryAgainLabel CONSTANT)
    Q_PROPERTY(QString tryAgainHelp READ tryAgainHelp CONSTANT)
    // width (the text's widest), spacing, noticeGap.
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit KeyringWaitModel(AppModel& model, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString title() const { return text_.title; }
    QString detail() const { return text_.detail; }
    QString notice() const { return notice_; }
    bool tryAgainShown() const { return text_.tryAgain; }
    static QString tryAgainLabel() { return QStringLiteral("Try again"); }
    static QString tryAgainHelp() { return QStringLiteral("Ask the keyring for Brenvix's key again"); }
    static QVariantMap layout();

    // Asks the keyring again for the key and the secrets it could not give.
    Q_INVOKABLE void tryAgain();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    bool shown_ = false;
    KeyringWaitText text_;
    QString notice_;
};

} // namespace brx::windows
