#pragma once

// The list panel's card that says a newer version is ready, with its
// Update button. It shows while the app's updater has a version ready
// (never with the null updater of this platform); Update hands over to the
// updater's own check and install.
//   UpdateNotice { notice: <UpdateNoticeModel> }   // panel/qml/UpdateNotice.qml

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;
class AppUpdater;

namespace list {

// The card's words for the ready `version`, shown as it stands.
struct UpdateNoticeWords {
    QString title;
    QString detail;
    QString button;
    QString help;
    friend bool operator==(const UpdateNoticeWords&, const UpdateNoticeWords&) = default;
};
UpdateNoticeWords updateNoticeWords(const QString& version);

} // namespace list

class UpdateNoticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's list")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(QString buttonHelp READ buttonHelp NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    // The card's measures: "padding", "radius", "spacing", "textSpacing",
    // "gap" (the least gap before the button), "fillOpacity", "border",
    // "borderOpacity", and the fixed fonts "titleFont" and "detailFont".
    Q_PROPERTY(QVariantMap look READ look CONSTANT)

  public:
    // With the app's one updater.
    explicit UpdateNoticeModel(AppModel& model, QObject* parent = nullptr);
    UpdateNoticeModel(AppModel& model, AppUpdater& updater, QObject* parent = nullptr);

    bool shown() const;
    QString title() const { return words().title; }
    QString detail() const { return words().detail; }
    QString buttonTitle() const { return words().button; }
    QString buttonHelp() const { return words().help; }
    QString symbol() const { return QStringLiteral("arrow.down.circle"); }
    QVariantMap look() const;

    // The Update button: the updater's check, which installs the version.
    Q_INVOKABLE void update();

  signals:
    void changed();

  private:
    list::UpdateNoticeWords words() const;

    AppModel& model_;
    AppUpdater& updater_;
};

} // namespace brx
