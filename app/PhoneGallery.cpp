// The gallery's pictures of the accounts page's "Your phone" section, off
// (signed in, Gmail connected, no Slack) and on (Slack connected, the away
// switch set by the organisation, the summary in Slack); the key sheet
// making a key, showing the steps, and after a refusal; and the Advanced
// tab's server reading rows, one with a problem holding markup.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "capture/PhoneCaptures.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixServiceAddress.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Interaction.h"
#include "model/records/SlackIdentity.h"
#include "platform/UserDefaults.h"
#include "service/ServerReadingRows.h"
#include "state/Preferences.h"
#include "windows/PhoneCaptureSection.h"
#include "windows/PhoneCaptureSheet.h"
#include "windows/ServerReadingSection.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace phonegallery {

// Builds the model for both states of the section. Mail account and service session are there
// either way; the flag adds the Slack side and the organisation's setting, so the two pictures
// differ only in that.
brx::AppModel* phoneGalleryModel(QObject& owner, bool on) {
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([on](brx::Preferences& p) {
        p.demoMode = false;
        p.phoneCaptureOn = on;
        if (on) {
            p.slackWhenAway = true;
            p.morningSummaryChoice = brx::MorningSummaryChannel::slack;
        }
    });
    std::vector<brx::GoogleAccount> accounts(1);
    accounts[0].email = QStringLiteral("dana@firm.example");
    sourcesState(*model).setGoogleAccounts(accounts);
    // The secrets are gathered first and set once at the end, since the Slack token joins them
    // only in the "on" state.
    brx::TextMap<QString> secrets{{QString(brx::Keychain::brenvixSession), QStringLiteral("session")}};
    if (on) {
        secrets[QString(brx::Keychain::slackUserToken)] = QStringLiteral("xoxp-gallery");
        sourcesState(*model).slackIdentity =
            brx::SlackIdentity{QStringLiteral("U1"), QStringLiteral("T1"), {}};
        // Answers for the one key the organisation has set. For any other key it returns no value,
        // which is different from false: false would mean the organisation had switched the
        // setting off.
        listState(*model).managed = [](const QString& key) -> std::optional<bool> {
            if (key == u"SlackWhenAway")
                return true;
            return std::nullopt;
        };
    }
    sourcesState(*model).setSecrets(secrets);
    return model;
}

// Returns a fixture and builds nothing yet. Each call of it makes a new section with its own
// model, both under owner.
std::function<QVariantMap(QObject&)> phoneSection(bool on) {
    return [on](QObject& owner) {
        auto* section = new brx::windows::PhoneCaptureSection(&owner);
        section->setModel(*phoneGalleryModel(owner, on));
        return QVariantMap{{QStringLiteral("section"), QVariant::fromValue(section)}};
    };
}

enum class SheetState { making, steps, problem };

// Brings the sheet into one of three states. Only "steps" uses a model with the phone already on.
// "making" starts a real request, while the other two are handed their outcome and need no service
// to answer.
std::function<QVariantMap(QObject&)> phoneSheet(SheetState state) {
    return [state](QObject& owner) {
        brx::AppModel* model = phoneGalleryModel(owner, state == SheetState::steps);
        if (state == SheetState::making) {
            // A service that takes the request and never answers.
            auto* silent = new QTcpServer(&owner);
            // No port is given, so the system picks a free one. The port must therefore be read
            // after listen, as the address below does.
            silent->listen(QHostAddress::LocalHost);
            sourcesState(*model).brenvixServer = brx::BrenvixServiceAddress{
                brx::Url(QStringLiteral("http://127.0.0.1:%1/brenvix").arg(silent->serverPort()))};
        } else {
            sourcesState(*model).brenvixServer =
                brx::BrenvixServiceAddress{brx::Url(QStringLiteral("https://brenvix.example"))};
        }
        auto* sheet = new brx::windows::PhoneCaptureSheet(*model, &owner);
        using Outcome = brx::capture::CaptureKeyOutcome;
        // The sheet gets its model with the service address already set, because makeKey is called
        // at once.
        if (state == SheetState::making)
            sheet->makeKey();
        else if (state == SheetState::steps)
            sheet->showOutcome(Outcome{Outcome::Made{QStringLiteral("ck_7f3a9c2e51d84b6fa0e9d3c1b7a2f4e8")}});
        else
            sheet->showOutcome(Outcome{Outcome::NotSwitchedOn{}});
        // Runs after showOutcome has handed over the key, since before that the sheet has no
        // outcome to copy from.
        if (state == SheetState::steps)
            sheet->copy(0);
        return QVariantMap{{QStringLiteral("sheet"), QVariant::fromValue(sheet)}};
    };
}

// Makes one inbox as the service would report it. The age is in seconds, so 300 means read five
// minutes before now. An absent age leaves the inbox without a last reading, and a null problem
// leaves it without one; both differ from a zero or an empty text.
brx::BrenvixServer::ServerInbox galleryInbox(const char* address, const char* mode, std::optional<double> readAgo,
                                             std::optional<brx::BrenvixServer::ServerInbox::Agreement> agreement,
                                             const char* problem, brx::Timestamp now) {
    brx::BrenvixServer::ServerInbox inbox;
    inbox.address = QString::fromUtf8(address);
    inbox.mode = QString::fromUtf8(mode);
    if (readAgo)
        inbox.lastReadAt = brx::ServiceDate{brx::Timestamp{now.seconds - *readAgo}};
    inbox.agreement = agreement;
    if (problem)
        inbox.problem = QString::fromUtf8(problem);
    return inbox;
}

QVariantMap serverReadingFixture(QObject& owner) {
    // Both statics last until the program ends, because the model's environment keeps a bare
    // pointer to the defaults. The folder is declared first since the file lies in it, and so it
    // is also removed last. Repeated calls share the same file.
    static QTemporaryDir home;
    static brx::UserDefaults defaults(home.filePath(QStringLiteral("defaults.json")));
    // Set before the model is made, so the model finds the setting in place from the start.
    defaults.set(QStringLiteral("BrenvixServerReading"), true);
    brx::AppModelEnv env;
    env.defaults = &defaults;
    auto* model = brx::newModel(env, &owner);
    auto* section = new brx::windows::ServerReadingSection(&owner);
    section->setModel(*model);
    // The ages of the readings are counted from the model's own clock and not from a fixed moment
    // as in other pictures.
    const brx::Timestamp now = envOf(*model).clock->now();
    using A = brx::BrenvixServer::ServerInbox::Agreement;
    // One inbox read without trouble, one in compare mode that was never read, and one with a
    // problem and an agreement of zeros. The problem's text holds an image tag, so the picture
    // shows whether markup is drawn as plain text.
    std::vector<brx::BrenvixServer::ServerInbox> inboxes{
        galleryInbox("dana@firm.example", "reading", 300, A{40, 1, 1}, nullptr, now),
        galleryInbox("dana.w@home.example", "compare", std::nullopt, std::nullopt, nullptr, now),
        galleryInbox("team+ops@firm.example", "reading", 3600, A{0, 0, 0},
                     "Gmail refused the service's grant <img src=\"http://127.0.0.1:9/x.png\">. Connect again.", now),
    };
    // Replaces the section's way of getting its inboxes. The list is captured by copy, so it
    // outlives this function, and the coroutine returns it without waiting on anything.
    section->setFetcher([inboxes](brx::AppModel&)
                            -> QCoro::Task<std::optional<std::vector<brx::BrenvixServer::ServerInbox>>> {
        co_return inboxes;
    });
    return QVariantMap{{QStringLiteral("section"), QVariant::fromValue(section)}};
}

// The phone and reading cases bring their own QML to fix a width and leave the size empty. The
// sheet cases stop after the fixture, so size and QML keep their defaults.
std::vector<ComponentCase> phoneGalleryCases() {
    const QString phone = galleryQml("YourPhone { width: 560 }");
    const QString reading = galleryQml("ServerReadingGroup { width: 520 }");
    return {
        {QStringLiteral("YourPhone"), QStringLiteral("off"), QStringLiteral("YourPhone"), phoneSection(false), {}, phone},
        {QStringLiteral("YourPhone"), QStringLiteral("on"), QStringLiteral("YourPhone"), phoneSection(true), {}, phone},
        {QStringLiteral("PhoneCaptureSheet"), QStringLiteral("making"), QStringLiteral("PhoneCaptureSheetView"),
         phoneSheet(SheetState::making)},
        {QStringLiteral("PhoneCaptureSheet"), QStringLiteral("steps"), QStringLiteral("PhoneCaptureSheetView"),
         phoneSheet(SheetState::steps)},
        {QStringLiteral("PhoneCaptureSheet"), QStringLiteral("problem"), QStringLiteral("PhoneCaptureSheetView"),
         phoneSheet(SheetState::problem)},
        {QStringLiteral("ServerReading"), QStringLiteral("inboxes"), QStringLiteral("ServerReadingGroup"),
         serverReadingFixture, {}, reading},
    };
}

const GalleryCases phoneCases{phoneGalleryCases};

} // namespace phonegallery
