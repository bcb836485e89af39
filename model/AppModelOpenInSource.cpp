#include "model/AppModel.h"

#include "foundation/Text.h"
#include "platform/LinkOpener.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcOpen, "brenvix.links")

// The address of the connected account the item belongs to: none without a
// Gmail reference; the first account when the reference names none; else
// the account with the address it names.
//
// Still missing: the Google connection's own lookup of an item's account;
// this follows the same rule until it exists.
std::optional<QString> accountAddressOf(const std::vector<GoogleAccount>& accounts, const Loop& item) {
    if (!item.gmail)
        return std::nullopt;
    if (!item.gmail->account)
        return accounts.empty() ? std::nullopt : accounts.front().email;
    for (const GoogleAccount& account : accounts)
        if (account.email && textEquals(*account.email, *item.gmail->account))
            return account.email;
    return std::nullopt;
}

} // namespace

void AppModel::openInSource(const QString& id) {
    const Loop* found = findLoop(id);
    if (!found)
        return;
    const Loop item = *found;
    if (item.isDemo) {
        setToast(Toast::plain(QStringLiteral("Sample only. There's nothing real to open."), exactNow));
        return;
    }
    if (!item.link) {
        const std::optional<SlackRef> slack = item.slack ? std::optional<SlackRef>(*item.slack) : std::nullopt;
        const std::optional<QString> threadId = item.gmail ? std::optional(item.gmail->threadId) : std::nullopt;
        openOriginal(slack, threadId, accountAddressOf(googleAccounts(), item));
        return;
    }
    // The item's link may come from outside (a message, a tracker): only the
    // link opener's schemes are handed to the desktop.
    const QUrl url(item.link->text, QUrl::StrictMode);
    if (!isOpenableLink(url)) {
        qCWarning(lcOpen) << "refused to open a link with scheme" << url.scheme().left(32);
        return;
    }
    (void)openWebLink(url);
}

} // namespace brx
