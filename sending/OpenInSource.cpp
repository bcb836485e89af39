/*
 * Opens the original behind a card, and names the place it would open in. Both functions prefer
 * the card's link over its Slack or Gmail reference, and that order must stay the same in both, or
 * the name would not match what opens.
 */
#include "sending/OpenInSource.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"

#include "foundation/Text.h"
#include "platform/LinkOpener.h"

#include <QLoggingCategory>
#include <QUrl>
#include <optional>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcOpen, "brenvix.links")

} // namespace

void sending::openInSource(AppModel& model, const QString& id) {
    const Loop* found = findLoop(model, id);
    if (!found)
        return;
    // A copy, so changes to the model's list during the calls below cannot leave it dangling.
    const Loop item = *found;
    if (item.isDemo) {
        coreState(model).setToast(Toast::plain(QStringLiteral("Sample only. There's nothing real to open."),
                                               coreState(model).exactNow));
        return;
    }
    if (!item.link) {
        const std::optional<SlackRef> slack = item.slack ? std::optional<SlackRef>(*item.slack) : std::nullopt;
        const std::optional<QString> threadId = item.gmail ? std::optional(item.gmail->threadId) : std::nullopt;
        // The account may be unknown; the original is then opened without an address.
        const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), item);
        sending::openOriginal(model, slack, threadId, account ? account->email : std::nullopt);
        return;
    }
    // The item's link may come from outside (a message, a tracker): only the
    // link opener's schemes are handed to the desktop.
    const QUrl url(item.link->text, QUrl::StrictMode);
    if (!isOpenableOutsideLink(url)) {
        // Only the scheme, cut to 32 characters, is logged, which keeps the link's content out of
        // the log.
        qCWarning(lcOpen) << "refused to open a link with scheme" << url.scheme().left(32);
        return;
    }
    (void)openWebLink(model)(url);
}

} // namespace brx

namespace brx::list {

// A connector's own name comes before the source's; coding agents and recaps give none, even with
// a link.
std::optional<QString> openInPlace(const Loop& card) {
    if (isCodingAgent(card.source))
        return std::nullopt;
    if (card.recap)
        return std::nullopt;
    if (card.connector && card.link)
        return card.connector->name;
    if (card.link)
        return card.source == Loop::Source::github ? QStringLiteral("GitHub") : sourceDisplayName(card.source);
    if (card.slack)
        return QStringLiteral("Slack");
    if (card.gmail)
        return QStringLiteral("Gmail");
    return std::nullopt;
}

} // namespace brx::list
