// The gallery's pictures of the settings window's account section: signed
// out (it shows nothing), and signed in with two identities, two devices and
// a connection another computer keeps, with the terms agreed and not.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "service/BrenvixAccountDetails.h"
#include <functional>
#include <vector>

namespace accountgallery {

brx::BrenvixAccount::Device device(const char* id, const char* name, double seen, bool current) {
    brx::BrenvixAccount::Device d;
    d.id = QString::fromLatin1(id);
    d.name = QString::fromUtf8(name);
    d.platform = QStringLiteral("mac");
    d.appVersion = QStringLiteral("2.4");
    d.lastSeenAt = brx::ServiceDate{brx::Timestamp{seen}};
    d.signedIn = true;
    d.current = current;
    return d;
}

// A model signed in to an account of two identities and two computers; the terms
// agreed at `version`.
std::function<QVariantMap(QObject&)> signedIn(qint64 version) {
    return [version](QObject& owner) {
        auto* model = brx::newModel(&owner);
        const brx::Timestamp now{800000000};
        coreState(*model).exactNow = now;
        coreState(*model).mutatePrefs([&](brx::Preferences& p) {
            p.dataSharingAgreedAt = brx::Timestamp{1};
            p.dataSharingVersion = version;
            p.keepsConnections = true;
        });
        brx::BrenvixAccount account;
        account.id = QStringLiteral("acc");
        account.email = QStringLiteral("ana@example.com");
        account.signIns = std::vector<brx::BrenvixAccount::SignIn>{
            {QStringLiteral("google"), QStringLiteral("ana@example.com")},
            {QStringLiteral("google"), QStringLiteral("ana.lima@gmail.com")}};
        account.devices = std::vector<brx::BrenvixAccount::Device>{
            device("B", "Ana's laptop", now.seconds - 3 * 3600, false),
            device("A", "Ana's desktop", now.seconds - 30, true)};
        account.connections = std::vector<brx::BrenvixAccount::Connection>{
            {QStringLiteral("slack"), QStringLiteral("T1:U1"), QStringLiteral("acme"), QStringLiteral("B")},
            {QStringLiteral("notion"), QStringLiteral("n1"), QStringLiteral("Team notes"), QStringLiteral("B")}};
        sourcesState(*model).setBrenvixAccount(account);
        sourcesState(*model).setBrenvixSignInNote(
            QStringLiteral("ana.lima@gmail.com signs in to your Brenvix account now."));
        auto* details = new brx::BrenvixAccountDetails(*model, {}, {}, &owner);
        return QVariantMap{{QStringLiteral("details"), QVariant::fromValue(details)}};
    };
}

std::vector<ComponentCase> accountGalleryCases() {
    const QString section = QStringLiteral("AccountSection");
    const QSize size(560, 440);
    return {
        {QStringLiteral("AccountSection"),
         QStringLiteral("signedOut"),
         section,
         [](QObject& owner) {
             auto* model = brx::newModel(&owner);
             auto* details = new brx::BrenvixAccountDetails(*model, {}, {}, &owner);
             return QVariantMap{{QStringLiteral("details"), QVariant::fromValue(details)}};
         },
         size,
         {},
         {},
         QStringLiteral("signed out, the section is not shown")},
        {QStringLiteral("AccountSection"), QStringLiteral("signedIn"), section, signedIn(3), size},
        {QStringLiteral("AccountSection"), QStringLiteral("termsToReview"), section, signedIn(2), size},
    };
}

const GalleryCases accountCases{accountGalleryCases};

} // namespace accountgallery
