/*
 * Builds the JSON describing the Slack app and packs it, percent-encoded, into a link that is made
 * once on first use.
 */
#include "slack/SlackAppManifest.h"

#include "BuildConfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brx {

QByteArray slackAppManifest() {
    // These are asked for under "user", so the token acts as the user and not as a bot. Each event
    // below relies on the history scope of its conversation kind: message.im on im:history,
    // message.mpim on mpim:history, message.channels on channels:history and message.groups on
    // groups:history.
    const QJsonArray scopes{"im:history",     "im:read",       "im:write",   "mpim:history",
                            "channels:history", "groups:history", "channels:read", "groups:read",
                            "users:read",     "users:read.email", "chat:write", "search:read"};
    const QJsonArray events{"message.im", "message.mpim", "message.channels", "message.groups"};
    const QJsonObject manifest{
        {"display_information",
         QJsonObject{{"name", "Brenvix"},
                     {"description",
                      "Shows the Slack messages that need you on your computer, with a reply ready."}}},
        {"oauth_config", QJsonObject{{"scopes", QJsonObject{{"user", scopes}}}}},
        {"settings", QJsonObject{{"event_subscriptions", QJsonObject{{"user_events", events}}},
                                 {"socket_mode_enabled", true},
                                 {"org_deploy_enabled", false},
                                 {"token_rotation_enabled", false}}},
    };
    // Qt writes an object's keys sorted and leaves "/" as it is.
    return QJsonDocument(manifest).toJson(QJsonDocument::Compact);
}

const QString& slackManifestURL() {
    static const QString url = [] {
        // Everything but letters, digits and "-._~" is percent-encoded.
        const QByteArray encoded = QString::fromUtf8(slackAppManifest()).toUtf8().toPercentEncoding();
        // Percent-encoding leaves plain ASCII, so reading it as Latin-1 loses nothing.
        return QStringLiteral(BRENVIX_SLACK_APPS_PAGE "?new_app=1&manifest_json=") + QString::fromLatin1(encoded);
    }();
    return url;
}

} // namespace brx
