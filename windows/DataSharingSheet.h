#pragma once

// The consent sheet: the privacy heading with the link to the full policy,
// what changed since the user's agreement, the ten lines of the disclosure,
// and the buttons of the user's state: agreed at the current version
// ("Agreed <date>", Withdraw, Done), agreed at an older version (Withdraw,
// Not now, Agree) or not agreed (Not now, Agree). Every effect is one of the
// agreement's operations (data/DataSharing.h); the sheet closes itself.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// For QML:
//   DataSharingSheetView { sheet: <DataSharingSheet> }
class DataSharingSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings")
    Q_PROPERTY(QString layout READ layout NOTIFY changed)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString policyIntro READ policyIntro CONSTANT)
    Q_PROPERTY(QString policyLink READ policyLink NOTIFY changed)
    Q_PROPERTY(QString policyHelp READ policyHelp CONSTANT)
    Q_PROPERTY(QString changesTitle READ changesTitle CONSTANT)
    Q_PROPERTY(QStringList changes READ changes NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ lines CONSTANT)
    Q_PROPERTY(QString agreedLine READ agreedLine NOTIFY changed)
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(QVariantMap look READ look CONSTANT)

  public:
    explicit DataSharingSheet(AppModel& model, QObject* parent = nullptr);

    // "agreed" (at the current version), "agreedOlder" or "notAgreed".
    QString layout() const;
    QString heading() const { return QStringLiteral("Privacy"); }
    QString policyIntro() const {
        return QStringLiteral("How Brenvix uses what it reads, in plain words. The full policy:");
    }
    // The privacy page's address without its scheme; empty without a
    // service address.
    QString policyLink() const;
    QString policyHelp() const { return QStringLiteral("Open the full policy in your browser"); }
    QString changesTitle() const { return QStringLiteral("What changed since you agreed"); }
    // What each version after the agreed one added, oldest first; none while
    // not agreed.
    QStringList changes() const;
    // Each line: symbol (a glyph), title, detail.
    QVariantList lines() const;
    // "Agreed " and the agreement's date, for the current version's layout.
    QString agreedLine() const;
    // The row's buttons, left to right: id, title, help, role ("default",
    // "cancel" or ""), prominent, and spaceBefore (a flexible space before
    // it).
    QVariantList buttons() const;
    // Width, padding, spacing, the disclosure's highest height, the symbol's
    // frame and the fonts' sizes.
    static QVariantMap look();

    // A button of `buttons` by its id: "withdraw", "done", "notNow", "agree".
    Q_INVOKABLE void press(const QString& id);
    // Return and Escape: the default and the cancel button of the layout.
    Q_INVOKABLE void pressDefault();
    Q_INVOKABLE void pressCancel();
    Q_INVOKABLE void openPolicy();

    // Opens the privacy page; the default opens it in the browser.
    std::function<void(const QString& url)> openPage;

  signals:
    void changed();
    void closed();

  private:
    AppModel& model_;
};

} // namespace brx::windows
