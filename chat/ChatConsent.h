#pragma once

// The agents' side of the chat views: the card that asks the user's
// agreement before a snapshot agent is sent anything, each agent's logo, and
// the Advanced settings' "Chat" section with the one switch that lets
// Antigravity be used in chat at all.

#include "model/ModelParts.h"
#include "model/records/ChatAgent.h"
#include "ui/SourceLogos.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::chat {

// The texts of the agreement card for `agent`, with `instead` offered as the
// other way on.
struct SnapshotConsentTexts {
    QString heading;
    QString paragraph;
    QString agreeTitle;
    QString agreeHelp;
    QString insteadTitle;
    QString insteadHelp;
    friend bool operator==(const SnapshotConsentTexts&, const SnapshotConsentTexts&) = default;
};
SnapshotConsentTexts snapshotConsentTexts(ChatAgent agent, bool readsList, ChatAgent instead);

// The agent's logo; Codex's is drawn in the ink colour.
LogoAsset chatAgentLogo(ChatAgent agent);

// The "Chat" section of the Advanced settings.
class ChatAgentsSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The app model (AppModel) whose preferences the switch writes.
    Q_PROPERTY(QObject* appModel READ appModel WRITE setAppModel NOTIFY changed)
    Q_PROPERTY(bool offersAntigravity READ offersAntigravity NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString switchTitle READ switchTitle CONSTANT)
    Q_PROPERTY(QString switchHelp READ switchHelp CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)

  public:
    explicit ChatAgentsSection(QObject* parent = nullptr);

    QObject* appModel() const;
    void setAppModel(QObject* model);

    bool offersAntigravity() const;
    // Writes the preference like any other change of the settings.
    Q_INVOKABLE void setOffersAntigravity(bool on);

    static QString header() { return QStringLiteral("Chat"); }
    static QString switchTitle() { return QStringLiteral("Offer Antigravity in chat (not verified)"); }
    static QString switchHelp() { return QStringLiteral("Off, chat in Brenvix never runs Antigravity"); }
    static QString explanation();
    static int spacing() { return 1; }

  signals:
    void changed();

  private:
    ModelPointer model_;
    QMetaObject::Connection watch_;
};

} // namespace brx::chat
