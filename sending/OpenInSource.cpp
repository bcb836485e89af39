#include "sending/OpenInSource.h"

#include "model/AppModel.h"
#include "model/LoopProperties.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"

#include "foundation/Text.h"
#include "platform/LinkOpener.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcOpen, "brenvix.links")

} // namespace

void sending::openInSource(AppModel& model, const QString& id) {
    const Loop* found = model.findLoop(id);
    if (!found)
        return;
    const Loop item = *found;
    if (item.isDemo) {
        model.core().setToast(Toast::plain(QStringLiteral("Sample only. There's nothing real to open."),
                                           model.core().exactNow));
        return;
    }
    if (!item.link) {
        const std::optional<SlackRef> slack = item.slack ? std::optional<SlackRef>(*item.slack) : std::nullopt;
        const std::optional<QString> threadId = item.gmail ? std::optional(item.gmail->threadId) : std::nullopt;
        const GoogleAccount* account = googleAccountOf(model.sources().googleAccounts(), item);
        sending::openOriginal(model, slack, threadId, account ? account->email : std::nullopt);
        return;
    }
    // The item's link may come from outside (a message, a tracker): only the
    // link opener's schemes are handed to the desktop.
    const QUrl url(item.link->text, QUrl::StrictMode);
    if (!isOpenableOutsideLink(url)) {
        qCWarning(lcOpen) << "refused to open a link with scheme" << url.scheme().left(32);
        return;
    }
    (void)model.openWebLink(url);
}

} // namespace brx

namespace brx::list {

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
