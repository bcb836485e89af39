#include "slack/SlackAppManifest.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(SlackAppManifestTest, TheManifestIsCompactSortedJson) {
    const QByteArray expected =
        R"({"display_information":{"description":"Shows the Slack messages that need you on your computer, )"
        R"(with a reply ready.","name":"Brenvix"},"oauth_config":{"scopes":{"user":["im:history","im:read",)"
        R"("im:write","mpim:history","channels:history","groups:history","channels:read","groups:read",)"
        R"("users:read","users:read.email","chat:write","search:read"]}},"settings":{"event_subscriptions":)"
        R"({"user_events":["message.im","message.mpim","message.channels","message.groups"]},)"
        R"("org_deploy_enabled":false,"socket_mode_enabled":true,"token_rotation_enabled":false}})";
    EXPECT_EQ(slackAppManifest(), expected);
}

TEST(SlackAppManifestTest, TheLinkCarriesTheManifestPercentEncoded) {
    const QString& link = slackManifestURL();
    EXPECT_EQ(&link, &slackManifestURL());
    const QString prefix = QStringLiteral("https://api.slack.com/apps?new_app=1&manifest_json=");
    ASSERT_TRUE(link.startsWith(prefix));
    const QString encoded = link.mid(prefix.size());
    EXPECT_TRUE(encoded.startsWith(QStringLiteral("%7B%22display_information%22%3A%7B%22description%22%3A%22Shows%20")));
    EXPECT_TRUE(encoded.contains(QStringLiteral("on%20your%20computer%2C%20with")));
    EXPECT_TRUE(encoded.contains(QStringLiteral("users%3Aread.email")));
    EXPECT_TRUE(encoded.contains(QStringLiteral("token_rotation_enabled")));
    for (const QChar c : encoded)
        EXPECT_TRUE(c.isLetterOrNumber() || QStringLiteral("-._~%").contains(c)) << int(c.unicode());
    EXPECT_EQ(QByteArray::fromPercentEncoding(encoded.toLatin1()), slackAppManifest());
}

} // namespace
} // namespace brx
