// The gallery's pictures of the source problem lines: two Google accounts of
// which one fails, with a failing Linear, so the line lists both and offers
// the oldest failure's fix; and the phone sync line with a reason too long
// for its width. The account rows in each kind of state, with an ink logo,
// a logo in its own colours, a symbol, and a problem long enough to wrap.

#include "app/KitGallery.h"

#include "foundation/Keychain.h"
#include "list/SourceHealthLine.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/SyncProblem.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

brx::Timestamp accountsGalleryAt(int h, int mi) {
    const QDateTime at(QDate(2026, 3, 5), QTime(h, mi), QTimeZone::systemTimeZone());
    return brx::Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
}

brx::AppModel* accountsGalleryModel(QObject& owner) {
    auto* model = new brx::AppModel(&owner);
    const brx::Timestamp now = accountsGalleryAt(10, 0);
    model->core().exactNow = now;
    model->core().setShownNow(now);
    model->core().mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    return model;
}

brx::list::SourceHealthLineModel* failingLine(QObject& owner) {
    brx::AppModel* model = accountsGalleryModel(owner);
    std::vector<brx::GoogleAccount> accounts(2);
    accounts[0].email = QStringLiteral("dana@firm.example");
    accounts[0].syncedAt = accountsGalleryAt(9, 41);
    accounts[1].email = QStringLiteral("dana.w@home.example");
    model->sources().setGoogleAccounts(accounts);
    model->sources().setSecrets({{QString(brx::Keychain::linearApiKey), QStringLiteral("lin_key")}});
    const auto failSince = [model](const brx::ErrorSource& source, brx::Timestamp since, const QString& reason) {
        model->core().exactNow = since;
        model->recordFailure(source, reason);
    };
    failSince({brx::ErrorSource::Kind::linear, {}}, accountsGalleryAt(8, 45),
              QStringLiteral("Linear rejected the API key. Reconnect in Settings → Accounts."));
    failSince(brx::ErrorSource::google(QStringLiteral("dana.w@home.example")), accountsGalleryAt(9, 12),
              QStringLiteral("Google sign-in needs renewing."));
    model->core().exactNow = accountsGalleryAt(10, 0);
    return new brx::list::SourceHealthLineModel(*model, &owner);
}

brx::list::SyncProblemLineModel* syncLine(QObject& owner) {
    brx::AppModel* model = accountsGalleryModel(owner);
    model->sync().setSyncProblem(brx::SyncProblem{
        accountsGalleryAt(7, 30),
        QStringLiteral("The service answered 503 <b>Service Unavailable</b> while the list was sent")});
    return new brx::list::SyncProblemLineModel(*model, &owner);
}

QVariantMap accountRowFixture(const char* symbol, const char* logo, bool ink, int kind, const char* title,
                              const char* detail, const char* button) {
    return {{QStringLiteral("symbol"), QString::fromUtf8(symbol)},   {QStringLiteral("logo"), QString::fromUtf8(logo)},
            {QStringLiteral("ink"), ink},                             {QStringLiteral("kind"), kind},
            {QStringLiteral("title"), QString::fromUtf8(title)},     {QStringLiteral("detail"), QString::fromUtf8(detail)},
            {QStringLiteral("button"), QString::fromUtf8(button)}};
}

const QString kAccountRowsSource = QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property var rows
    width: 520
    height: column.implicitHeight + 24
    Column {
        id: column
        x: 12; y: 12
        width: root.width - 24
        spacing: 14
        Repeater {
            model: root.rows
            delegate: AccountRow {
                required property var modelData
                width: column.width
                symbol: modelData.symbol
                logoAsset: modelData.logo
                logoInk: modelData.ink
                kind: modelData.kind
                title: modelData.title
                detail: modelData.detail
                fullDetail: modelData.detail
                LinkButton {
                    visible: text !== ""
                    text: modelData.button
                }
            }
        }
    }
}
)");

QVariantList accountRowKinds() {
    return {
        accountRowFixture("", "LogoGitHub", true, 0, "GitHub", "Connected · 4 reviews waiting", "Disconnect"),
        accountRowFixture("", "LogoSlack", false, 1, "Slack",
                          "Slack stopped answering for the workspace Northwind. The token was revoked or the app was "
                          "removed from the workspace, so new messages are not read. Connect again to give Brenvix a "
                          "new token; nothing you wrote is lost. <b>Markup</b> stays as it was written.",
                          "Reconnect"),
        accountRowFixture("calendar", "", false, 2, "Calendar", "Waiting for Google to answer…", ""),
        accountRowFixture("", "LogoLinear", false, 3, "Linear", "Not connected", "Connect"),
    };
}

// One line in a frame of its width.
QString lineSource(const char* type, int width, int height) {
    return QStringLiteral("import QtQuick\nimport Brenvix\nItem {\n    id: root\n    property var line\n"
                          "    width: %2\n    height: %3\n    %1 { x: 12; y: 12; width: root.width - 24; line: root.line }\n}\n")
        .arg(QString::fromLatin1(type))
        .arg(width)
        .arg(height);
}

const GalleryCases accountsCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("AccountRow"), QStringLiteral("kinds"), QStringLiteral("AccountRow"),
         [](QObject&) { return QVariantMap{{QStringLiteral("rows"), accountRowKinds()}}; }, QSize(520, 300),
         kAccountRowsSource},
        {QStringLiteral("SourceHealthLine"), QStringLiteral("failing"), QStringLiteral("SourceHealthLine"),
         [](QObject& owner) {
             return QVariantMap{{QStringLiteral("line"), QVariant::fromValue(failingLine(owner))}};
         },
         QSize(560, 70), lineSource("SourceHealthLine", 560, 70)},
        {QStringLiteral("SyncProblemLine"), QStringLiteral("failing"), QStringLiteral("SyncProblemLine"),
         [](QObject& owner) { return QVariantMap{{QStringLiteral("line"), QVariant::fromValue(syncLine(owner))}}; },
         QSize(300, 44), lineSource("SyncProblemLine", 300, 44)},
    };
}};

} // namespace
