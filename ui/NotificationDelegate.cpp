/*
 * Remembers the posted notifications by number and turns a reported action into a call of one of
 * three callbacks, or into opening a link. Nothing is taken until the service's bus name is set
 * and the notification has been noted. An action does not remove the entry; that is left to
 * noteClosed(), so a notification can answer more than once while it is out.
 */
#include "ui/NotificationDelegate.h"

#include "foundation/Text.h"
#include "platform/LinkOpener.h"

#include <QUrl>
#include <algorithm>

namespace brx {

void NotificationDelegate::notePosted(quint32 number, const QString& identifier, std::optional<Url> link) {
    if (number == 0 || identifier.isEmpty()) return;
    // A text that does not make an absolute URL counts as no link.
    if (link) {
        // "example.com/a" has no scheme and is therefore relative: the link is dropped, and a
        // click opens the card.
        const QUrl parsed(link->text, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.isRelative()) link.reset();
    }
    posted_.insert_or_assign(number, Posted{identifier, std::move(link)});
}

void NotificationDelegate::noteClosed(quint32 number) {
    posted_.erase(number);
}

QString NotificationDelegate::identifierOf(quint32 number) const {
    const auto it = posted_.find(number);
    return it == posted_.end() ? QString() : it->second.identifier;
}

bool NotificationDelegate::actionInvoked(const QString& sender, quint32 number, const QString& actionKey,
                                         const std::optional<QString>& typed) {
    if (server_.isEmpty() || sender != server_) return false;
    const auto posted = posted_.find(number);
    if (posted == posted_.end()) return false;
    // Copies: a callback may post or close notifications.
    const QString id = posted->second.identifier;
    const std::optional<Url> link = posted->second.link;
    // Returns true even when no callback is set, because the result tells that the action was
    // ours, not that something happened.
    const auto open = [&] {
        if (link)
            openOutsideLink(*link);
        else if (onOpenLoop)
            onOpenLoop(id);
        return true;
    };
    if (actionKey == QLatin1String(kOpen) || actionKey == QLatin1String(kOpenInApp)) return open();
    const auto decide = [&](AgentDecision decision) {
        if (onAgentDecision) onAgentDecision(id, decision);
        return true;
    };
    if (actionKey == QLatin1String(kAllow)) return decide(AgentDecision::allow());
    if (actionKey == QLatin1String(kAllowAlways)) return decide(AgentDecision::allowAlways());
    if (actionKey == QLatin1String(kDeny)) return decide(AgentDecision::deny());
    if (actionKey == QLatin1String(kGoAhead))
        return decide(AgentDecision::next(QStringLiteral("Yes, go ahead.")));
    if (actionKey == QLatin1String(kNextPrompt)) {
        const QString prompt = typed.value_or(QString()).trimmed();
        // The reply is trimmed first, so "  run it " is sent as "run it", and one of spaces alone
        // opens the notification.
        return prompt.isEmpty() ? open() : decide(AgentDecision::next(prompt));
    }
    if (actionKey.startsWith(QLatin1String(kChoicePrefix))) {
        const QStringView digits = QStringView(actionKey).mid(qsizetype(qstrlen(kChoicePrefix)));
        // Only plain decimal digits: no sign, no spaces, nothing after.
        if (digits.isEmpty() || digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), isAsciiDigit))
            return open();
        // "choose-2" gives index 2. Four digits at most keep the number within 9999, so the
        // conversion cannot overflow, but the index is not compared with the number of options
        // here.
        if (onAgentChoice) onAgentChoice(id, qsizetype(digits.toUInt()));
        return true;
    }
    // Any other action of our notification opens it.
    return open();
}

} // namespace brx
