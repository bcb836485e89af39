#pragma once

// The account section of the settings window, shown under its "Brenvix
// account" row while an account is held: which Google accounts sign in to
// the account, whether the account keeps the connections, the account's
// devices with signing out the other computers, and the connections other
// computers keep that this one can connect too. This object holds every row, text and
// choice; the view (AccountSection.qml) only draws them and calls back.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/records/BrenvixAccount.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

namespace service {

// No entries: ""; one: itself; more: all but the last joined with ", ",
// then " and " and the last.
QString joinedWithAnd(const TextList& texts);
// "Gmail and Calendar", "Slack", "GitHub", "Linear", "Granola"; any other
// provider as it is.
QString providerDisplayName(const QString& provider);
// This computer first, then the computers signed in, then the others; each group from
// the latest seen; the account's order among equals.
std::vector<BrenvixAccount::Device> sortedDevices(std::vector<BrenvixAccount::Device> devices);
// "This computer", "Signed out", or "Last seen " and how long ago (under two
// minutes "just now"), with " · Brenvix " and the version when known.
QString deviceSubtitle(const BrenvixAccount::Device& device, Timestamp now);

} // namespace service

class BrenvixAccountDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings window")

    // Layout: the icon column, the gaps between icon, text and what follows,
    // and the gap between lines.
    Q_PROPERTY(int iconColumn READ iconColumn CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int lineGap READ lineGap CONSTANT)

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // 1. Sign-in identities.
    Q_PROPERTY(bool identitiesShown READ identitiesShown NOTIFY changed)
    Q_PROPERTY(QString identitiesIcon READ identitiesIcon CONSTANT)
    Q_PROPERTY(QString identitiesTitle READ identitiesTitle CONSTANT)
    Q_PROPERTY(QString identitiesLine READ identitiesLine NOTIFY changed)
    Q_PROPERTY(QString signInNote READ signInNote NOTIFY changed)
    Q_PROPERTY(bool changeShown READ changeShown NOTIFY changed)
    Q_PROPERTY(QString changeTitle READ changeTitle CONSTANT)
    Q_PROPERTY(QString changeHelp READ changeHelp CONSTANT)
    Q_PROPERTY(QString addHeading READ addHeading CONSTANT)
    Q_PROPERTY(QStringList addable READ addable NOTIFY changed)
    Q_PROPERTY(QString removeHeading READ removeHeading CONSTANT)
    Q_PROPERTY(QStringList removable READ removable NOTIFY changed)
    // 2. Keeping the connections in the account.
    Q_PROPERTY(bool keepShown READ keepShown NOTIFY changed)
    Q_PROPERTY(QString keepIcon READ keepIcon CONSTANT)
    Q_PROPERTY(QString keepTitle READ keepTitle CONSTANT)
    Q_PROPERTY(bool keepOn READ keepOn NOTIFY changed)
    Q_PROPERTY(bool keepEnabled READ keepEnabled NOTIFY changed)
    Q_PROPERTY(QString keepCaption READ keepCaption NOTIFY changed)
    Q_PROPERTY(QString keepPending READ keepPending NOTIFY changed)
    Q_PROPERTY(bool reviewShown READ reviewShown NOTIFY changed)
    Q_PROPERTY(QString reviewTitle READ reviewTitle CONSTANT)
    Q_PROPERTY(QString reviewHelp READ reviewHelp CONSTANT)
    // 3. Devices: maps of id, name, subtitle and icon. Icons are symbol
    // names (Kit.glyph draws them).
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)
    Q_PROPERTY(bool signOutShown READ signOutShown NOTIFY changed)
    Q_PROPERTY(QString signOutTitle READ signOutTitle NOTIFY changed)
    Q_PROPERTY(bool signOutEnabled READ signOutEnabled NOTIFY changed)
    Q_PROPERTY(QString signOutHelp READ signOutHelp CONSTANT)
    Q_PROPERTY(QString signOutPending READ signOutPending NOTIFY changed)
    // 4. Connections to connect here: maps of key, label, caption, help and
    // connectable (a kind this computer can connect; another kind is shown
    // without the button).
    Q_PROPERTY(QVariantList connections READ connections NOTIFY changed)
    Q_PROPERTY(QString connectIcon READ connectIcon CONSTANT)
    Q_PROPERTY(QString connectTitle READ connectTitle CONSTANT)

  public:
    using Connect = std::function<void(const BrenvixAccount::Connection&)>;
    using Agree = std::function<void()>;

    // `onConnect` starts connecting a connection here; `onAgree` opens the
    // data-sharing agreement.
    BrenvixAccountDetails(AppModel& model, Connect onConnect, Agree onAgree, QObject* parent = nullptr);

    int iconColumn() const { return 28; }
    int spacing() const { return 12; }
    int lineGap() const { return 1; }

    bool shown() const;
    bool identitiesShown() const;
    QString identitiesIcon() const;
    QString identitiesTitle() const { return QStringLiteral("Signs in with"); }
    QString identitiesLine() const;
    QString signInNote() const;
    bool changeShown() const;
    QString changeTitle() const { return QStringLiteral("Change"); }
    QString changeHelp() const;
    QString addHeading() const {
        return QStringLiteral("Also sign in with (only an account that's yours alone)");
    }
    QStringList addable() const;
    QString removeHeading() const { return QStringLiteral("Stop signing in with"); }
    QStringList removable() const;

    bool keepShown() const;
    QString keepIcon() const;
    QString keepTitle() const { return QStringLiteral("Keep connections in your account"); }
    bool keepOn() const;
    bool keepEnabled() const;
    QString keepCaption() const;
    QString keepPending() const;
    bool reviewShown() const { return !policyAgreed(); }
    QString reviewTitle() const { return QStringLiteral("Review…"); }
    QString reviewHelp() const {
        return QStringLiteral("Read what changed in the Privacy Policy, and agree to it");
    }

    QVariantList devices() const;
    bool signOutShown() const;
    QString signOutTitle() const;
    bool signOutEnabled() const { return !signingOutOthers_; }
    QString signOutHelp() const;
    QString signOutPending() const;

    QVariantList connections() const;
    QString connectIcon() const;
    QString connectTitle() const { return QStringLiteral("Connect here"); }

    // The agreement counts from version 3 of the terms.
    bool policyAgreed() const;

    Q_INVOKABLE void addIdentity(const QString& address);
    Q_INVOKABLE void removeIdentity(const QString& address);
    Q_INVOKABLE void setKeeps(bool on);
    Q_INVOKABLE void review();
    // Starts one sign-out of the other computers; a press while one runs does
    // nothing.
    Q_INVOKABLE void signOutOthers();
    // Connects the connection of row `index` here; nothing for a kind this
    // computer cannot connect.
    Q_INVOKABLE void connectHere(int index);

  signals:
    void changed();

  private:
    const std::optional<BrenvixAccount>& account() const;
    bool managedKeep() const;
    std::vector<BrenvixAccount::Connection> toConnect() const;

    ModelPointer model_;
    Connect connect_;
    Agree agree_;
    bool signingOutOthers_ = false;
};

} // namespace brx
