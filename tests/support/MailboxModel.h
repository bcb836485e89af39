#pragma once

// A served model with one connected Google account whose mailbox is a fake
// on the model's fake server, at a fixed moment; AI drafting and sorting
// allowed under an own OpenAI key (nothing answers it unless a test serves
// it).

#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/GmailClient.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "service/GoogleAuth.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

namespace brx::test {

struct MailboxModel : ServedModelWithSecrets {
    // The moment the tests run at, in seconds since 1970.
    static constexpr qint64 kNowUnix = 1778307200;

    explicit MailboxModel(QString address = QStringLiteral("me@firm.example"))
        : owner(std::move(address)), mailbox(server, owner) {
        agree(true);
        coreState(*model).mutatePrefs([&](Preferences& p) {
            p.demoMode = false;
            p.dataSharingVersion = 4;
            p.firstName = QStringLiteral("Mo");
            p.googleAccounts = {owner};
        });
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        setNow(*model, Timestamp::fromUnixSeconds(double(kNowUnix)));
        connect(owner);
    }

    // Connects one more account (on the same fake server, its requests
    // signed with the access token "access:" + address); gives its
    // authorisation.
    std::shared_ptr<GoogleAuth> connect(const QString& address) {
        GoogleAccount account = signedInGoogleAccount(*model, address);
        account.aliasesReadAt = coreState(*model).exactNow;
        std::vector<GoogleAccount> all = sourcesState(*model).googleAccounts();
        all.push_back(account);
        sourcesState(*model).setGoogleAccounts(all);
        return account.auth;
    }

    // The client of the account `address` (the owner's by default).
    GmailClient gmail(const QString& address = {}) const {
        const QString wanted = address.isEmpty() ? owner : address;
        for (const GoogleAccount& a : sourcesState(*model).googleAccounts())
            if (a.email == wanted) return GmailClient(a.auth, envOf(*model).endpoints.gmail);
        return GmailClient(nullptr, envOf(*model).endpoints.gmail);
    }

    // `seconds` go by.
    void later(double seconds) { setNow(*model, coreState(*model).exactNow + seconds); }

    // Seconds since 1970 of a moment `hours` before the start.
    static qint64 hoursAgo(double hours) { return kNowUnix - qint64(hours * 3600); }

    // The decoded query and the size ("q|maxResults") of every search of
    // the mailbox, in order.
    QStringList listings() const {
        QStringList out;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == QStringLiteral("/gmail/v1/users/me/messages"))
                out.push_back(r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded) + u'|' +
                              r.query.queryItemValue(QStringLiteral("maxResults")));
        return out;
    }

    QString owner;
    FakeMailbox mailbox;
};

} // namespace brx::test
