#pragma once

// The Advanced tab's preview of Brenvix in Gmail: the service labels what
// needs the user in Gmail and puts its reply there as a draft. The section
// shows the Gmail accounts that take part, the connect and reconnect buttons
// that let the service write there, and the two switches. It keeps no
// setting: the state is the service's, read when the section comes into
// view and each time the app becomes active again (after a grant in the
// browser).
//
// A switch shows its new position at once. Each field counts its changes,
// and only the answer to its newest change is taken; a refused change reads
// the mirror again from the service, so the switch never springs back to a
// state the service may no longer hold.

#include "model/ModelParts.h"
#include "service/GmailMirror.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class GmailMirrorSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString connectLabel READ connectLabel CONSTANT)
    Q_PROPERTY(QString connectTitle READ connectTitle CONSTANT)
    Q_PROPERTY(QString connectHelp READ connectHelp CONSTANT)
    Q_PROPERTY(QString reconnectTitle READ reconnectTitle CONSTANT)
    Q_PROPERTY(QString reconnectHelp READ reconnectHelp CONSTANT)
    // {address, line, canWrite} per account the service holds a grant for.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY changed)
    Q_PROPERTY(bool switchesShown READ switchesShown NOTIFY changed)
    Q_PROPERTY(QString labelsTitle READ labelsTitle CONSTANT)
    Q_PROPERTY(bool labels READ labels NOTIFY changed)
    Q_PROPERTY(QString draftsTitle READ draftsTitle CONSTANT)
    Q_PROPERTY(bool drafts READ drafts NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(int gap READ gap CONSTANT)

  public:
    using Loader = std::function<QCoro::Task<service::GmailMirrorResult>(AppModel&)>;
    using Changer = std::function<QCoro::Task<service::GmailMirrorResult>(AppModel&, GmailMirrorChange)>;
    using Connector = std::function<QCoro::Task<std::optional<QString>>(AppModel&)>;

    explicit GmailMirrorSection(QObject* parent = nullptr);
    ~GmailMirrorSection() override;

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model, without a settings window.
    void setModel(AppModel& model);
    // Where the mirror is read, changed and connected: the service unless
    // another is put (for tests and the gallery).
    void setService(Loader load, Changer change, Connector connect);

    // While the user default "BrenvixServerReading" is on, or the service
    // reads Gmail for this user.
    bool shown() const;
    QString header() const { return QStringLiteral("Brenvix in Gmail (preview)"); }
    QString explanation() const;
    QString connectLabel() const { return QStringLiteral("Labels and drafts in Gmail"); }
    QString connectTitle() const { return QStringLiteral("Connect Gmail\u2026"); }
    QString connectHelp() const { return QStringLiteral("Opens Google to let Brenvix label threads and put drafts in Gmail"); }
    QString reconnectTitle() const { return QStringLiteral("Reconnect\u2026"); }
    QString reconnectHelp() const { return QStringLiteral("Opens Google to add the Gmail permission for this account"); }
    QVariantList accounts() const;
    bool switchesShown() const { return mirror_.has_value(); }
    QString labelsTitle() const { return QStringLiteral("Label what needs you"); }
    bool labels() const { return mirror_ && mirror_->labels; }
    QString draftsTitle() const { return QStringLiteral("Put Brenvix's reply in Gmail as a draft"); }
    bool drafts() const { return mirror_ && mirror_->drafts; }
    QString problem() const { return problem_.value_or(QString()); }
    int gap() const { return 8; }
    const std::optional<GmailMirror>& mirror() const { return mirror_; }
    bool connecting() const { return connecting_; }

    // The section came into view: the mirror is read now and each time the
    // app becomes active again, until it goes out of view.
    Q_INVOKABLE void startWatching();
    Q_INVOKABLE void stopWatching();
    // Reads the mirror from the service.
    Q_INVOKABLE void load();
    // "Connect Gmail…" and "Reconnect…": one connect at a time.
    Q_INVOKABLE void connectGmail();
    Q_INVOKABLE void setLabels(bool on);
    Q_INVOKABLE void setDrafts(bool on);

  signals:
    void changed();

  private:
    enum Field { labelsField, draftsField };
    // `keepProblem`: after a refused change, whose sentence stays shown.
    void reload(bool keepProblem);
    QCoro::Task<> runLoad(quint64 generation, quint64 number, bool keepProblem);
    QCoro::Task<> runChange(Field field, bool on, quint64 generation, quint64 number);
    QCoro::Task<> runConnect();
    // Takes a mirror the service gave, keeping on screen the position of a
    // switch whose newer change is still on its way.
    void take(GmailMirror mirror);
    bool changePending(Field field) const { return changesAnswered_[field] < changesStarted_[field]; }

    SettingsView* view_ = nullptr;
    ModelPointer model_;
    Loader load_;
    Changer change_;
    Connector connect_;
    std::optional<GmailMirror> mirror_;
    std::optional<QString> problem_;
    bool connecting_ = false;
    // Answers of an earlier watch are dropped.
    quint64 generation_ = 0;
    quint64 loadsStarted_ = 0;
    quint64 changesStarted_[2] = {0, 0};
    quint64 changesAnswered_[2] = {0, 0};
    QMetaObject::Connection activeWatch_;
    // Hears the settings for whether the section shows.
    void followSettings();
    QMetaObject::Connection prefsWatch_;
    bool shownWas_ = false;
};

} // namespace brx::windows
