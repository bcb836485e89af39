#include "ui/Notifier.h"

#include "platform/NotificationPermission.h"

#include "foundation/Text.h"
#include "platform/DesktopNotifications.h"
#include "ui/NotificationDelegate.h"

#include <QVariant>
#include <algorithm>

namespace brx {

namespace {

// The hints that set how loudly a notification asks: the default sound and
// normal urgency when the user is needed; low urgency and no sound for news
// (passive); no sound and the server's own urgency for a repeat.
QVariantMap hintsFor(Notifier::Weight weight) {
    QVariantMap hints;
    switch (weight) {
    case Notifier::Weight::needsYou:
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
        break;
    case Notifier::Weight::news:
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(0)));
        hints.insert(QStringLiteral("suppress-sound"), true);
        break;
    case Notifier::Weight::again:
        hints.insert(QStringLiteral("suppress-sound"), true);
        break;
    }
    return hints;
}

// The key servers give a reply field (the user's text comes back in its own
// signal).
const QString kInlineReply = QStringLiteral("inline-reply");

// The actions of `category` as the server takes them: pairs of key and label,
// the click on the notification itself first; the hints of a reply field.
void addActions(DesktopNotifications::Request& request, const Notifier::Category* category) {
    // "default" is the click on the notification itself.
    request.actions = {QString::fromLatin1(NotificationDelegate::kOpen), QStringLiteral("Open")};
    if (!category) return;
    for (const Notifier::Action& action : category->actions) {
        if (!action.typed) {
            request.actions << action.identifier << action.title;
            continue;
        }
        request.actions << kInlineReply << action.title;
        request.hints.insert(QStringLiteral("x-kde-reply-placeholder-text"),
                             QStringLiteral("Your next prompt"));
        request.hints.insert(QStringLiteral("x-kde-reply-submit-button-text"), QStringLiteral("Send"));
    }
}

// A hash of `text` that is the same for the same text (FNV-1a, 64 bits).
qint64 choicesHash(const QString& text) {
    quint64 h = 14695981039346656037ull;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return qint64(h);
}

} // namespace

const std::vector<Notifier::Category>& Notifier::fixedCategories() {
    static const std::vector<Category> categories = [] {
        using D = NotificationDelegate;
        const auto key = [](const char* k) { return QString::fromLatin1(k); };
        const Action deny{key(D::kDeny), QStringLiteral("Don't allow")};
        const Action reply{key(D::kNextPrompt), QStringLiteral("Reply"), true};
        return std::vector<Category>{
            {QStringLiteral("agent-approval"), {{key(D::kAllow), QStringLiteral("Allow once")}, deny}},
            {QStringLiteral("agent-approval-risky"),
             {{key(D::kOpenInApp), QStringLiteral("Open in Brenvix")}, deny}},
            {QStringLiteral("agent-next-prompt"), {reply}},
            {QStringLiteral("agent-next-prompt-ask"),
             {{key(D::kGoAhead), QStringLiteral("Yes, go ahead")}, reply}},
        };
    }();
    return categories;
}

QString Notifier::registerQuestion(const std::vector<QString>& choices) {
    Category category;
    QStringList joined;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        category.actions.push_back({QString::fromLatin1(NotificationDelegate::kChoicePrefix) + QString::number(i),
                                    cutText(choices[i], kChoiceTitleCharacters)});
        joined << choices[i];
    }
    category.identifier =
        QStringLiteral("agent-question-") + QString::number(choicesHash(joined.join(QChar(0x1F))), 36);
    std::erase_if(questionCategories, [&](const Category& c) { return c.identifier == category.identifier; });
    questionCategories.push_back(std::move(category));
    if (questionCategories.size() > kMaxQuestionCategories)
        questionCategories.erase(questionCategories.begin());
    return questionCategories.back().identifier;
}

const Notifier::Category* Notifier::category(const QString& identifier) const {
    for (const auto* list : {&fixedCategories(), &questionCategories})
        for (const Category& c : *list)
            if (c.identifier == identifier) return &c;
    return nullptr;
}

// What went to the notification server. The server numbers each notification
// and keeps no user info, so the identifier (and link) of each number is kept
// here and in the answers.
struct Notifier::Desktop {
    struct Sending {
        DesktopNotifications::Request request;
        std::optional<Url> link;
    };
    // The notification of one identifier.
    struct Delivery {
        quint32 number = 0; // the server's number; 0 until it answers
        std::optional<Url> link;
        bool waiting = false;          // a post is out and its number not known yet
        bool closeWhenAnswered = false; // removed while waiting
        std::optional<Sending> next;   // a newer post, sent once the one out is numbered
    };

    Desktop(Notifier& n, std::unique_ptr<DesktopNotifications> s) : notifier(n), server(std::move(s)) {}

    Notifier& notifier;
    std::unique_ptr<DesktopNotifications> server;
    std::map<QString, Delivery> byIdentifier;
    std::map<quint32, QString> byNumber;
    QString owner;

    // Sends a post; a later post under the same identifier replaces the
    // earlier notification, so it waits for that one's number.
    void send(const QString& identifier, Sending sending) {
        Delivery& delivery = byIdentifier[identifier];
        delivery.closeWhenAnswered = false;
        if (delivery.waiting) {
            delivery.next = std::move(sending);
            return;
        }
        delivery.waiting = true;
        sending.request.replacesId = delivery.number;
        server->notify(sending.request, [this, identifier, link = std::move(sending.link)](quint32 number) {
            answered(identifier, number, link);
        });
    }

    void answered(const QString& identifier, quint32 number, const std::optional<Url>& link) {
        const auto it = byIdentifier.find(identifier);
        if (it == byIdentifier.end()) return;
        Delivery& delivery = it->second;
        delivery.waiting = false;
        if (number != 0) {
            if (delivery.number != 0 && delivery.number != number) forget(delivery.number);
            delivery.number = number;
            delivery.link = link;
            byNumber.insert_or_assign(number, identifier);
            if (notifier.answers_) notifier.answers_->notePosted(number, identifier, link);
        }
        if (delivery.closeWhenAnswered) {
            close(identifier);
            return;
        }
        if (delivery.next) {
            Sending next = std::move(*delivery.next);
            delivery.next.reset();
            send(identifier, std::move(next));
            return;
        }
        if (delivery.number == 0) byIdentifier.erase(it);
    }

    void close(const QString& identifier) {
        const auto it = byIdentifier.find(identifier);
        if (it == byIdentifier.end()) return;
        Delivery& delivery = it->second;
        if (delivery.waiting) {
            delivery.closeWhenAnswered = true;
            delivery.next.reset();
            return;
        }
        if (delivery.number != 0) {
            server->close(delivery.number);
            forget(delivery.number);
        }
        byIdentifier.erase(it);
    }

    // The notification `number` is no longer ours to act on.
    void forget(quint32 number) {
        byNumber.erase(number);
        if (notifier.answers_) notifier.answers_->noteClosed(number);
    }

    // The server closed `number` (expired, dismissed, or on our request).
    void closed(quint32 number) {
        const auto it = byNumber.find(number);
        if (it == byNumber.end()) return;
        const QString identifier = it->second;
        forget(number);
        const auto delivery = byIdentifier.find(identifier);
        if (delivery == byIdentifier.end() || delivery->second.number != number) return;
        delivery->second.number = 0;
        delivery->second.link.reset();
        if (!delivery->second.waiting) byIdentifier.erase(delivery);
    }

    void forgetAll() {
        for (const auto& [number, identifier] : byNumber)
            if (notifier.answers_) notifier.answers_->noteClosed(number);
        byNumber.clear();
        for (auto it = byIdentifier.begin(); it != byIdentifier.end();) {
            it->second.number = 0;
            it->second.link.reset();
            it = it->second.waiting ? std::next(it) : byIdentifier.erase(it);
        }
    }

    void serverChanged(const QString& newOwner) {
        // The notifications of a server that went away went with it; a new
        // server numbers its own, which must not be taken for ours.
        if (!owner.isEmpty() && newOwner != owner) forgetAll();
        owner = newOwner;
        if (notifier.answers_) notifier.answers_->setServerName(newOwner);
    }
};

Notifier::Notifier() = default;
Notifier::~Notifier() = default;

void Notifier::setAnswers(std::shared_ptr<NotificationDelegate> answers) {
    answers_ = std::move(answers);
    if (!answers_ || !desktop_) return;
    answers_->setServerName(desktop_->owner);
    for (const auto& [identifier, delivery] : desktop_->byIdentifier)
        if (delivery.number != 0) answers_->notePosted(delivery.number, identifier, delivery.link);
}

void Notifier::setDesktop(std::unique_ptr<DesktopNotifications> server) {
    if (desktop_) desktop_->forgetAll();
    desktop_.reset();
    if (!server) return;
    desktop_ = std::make_unique<Desktop>(*this, std::move(server));
    Desktop* d = desktop_.get();
    // The server's reports end with it: these never run once it is gone.
    d->server->onActionInvoked = [this](const QString& sender, quint32 number, const QString& actionKey) {
        // The answers check the sender and the number themselves.
        const std::shared_ptr<NotificationDelegate> answers = answers_;
        if (!answers) return;
        // A reply field the server shows as a button opens the card.
        if (actionKey == kInlineReply)
            answers->actionInvoked(sender, number, QString::fromLatin1(NotificationDelegate::kNextPrompt),
                                   QString());
        else
            answers->actionInvoked(sender, number, actionKey);
    };
    d->server->onReplied = [this](const QString& sender, quint32 number, const QString& text) {
        const std::shared_ptr<NotificationDelegate> answers = answers_;
        if (answers)
            answers->actionInvoked(sender, number, QString::fromLatin1(NotificationDelegate::kNextPrompt),
                                   text);
    };
    d->server->onClosed = [d](quint32 number, quint32) { d->closed(number); };
    d->server->onServerChanged = [d](const QString& owner) { d->serverChanged(owner); };
    d->serverChanged(d->server->serverName());
}

Notifier::Desktop& Notifier::desktop() {
    if (!desktop_) setDesktop(std::make_unique<DesktopNotifications>());
    return *desktop_;
}

void Notifier::post(const QString& identifier, const std::vector<QString>& group, const QString& title,
                    const QString& body, Weight weight, std::optional<NotifierKind> kind,
                    std::optional<Url> link, std::optional<QString> categoryID) {
    if (kind && muted && muted().contains(*kind))
        return;
    for (const QString& other : group)
        if (other != identifier) closeDelivered(other);
    if (!group.empty()) groups.insert_or_assign(identifier, group);
    if (weight != Weight::news && inMeeting && inMeeting()) {
        const bool fixed = categoryID && std::ranges::any_of(fixedCategories(), [&](const Category& c) {
                               return c.identifier == *categoryID;
                           });
        const bool aboutNow = fixed || identifier.startsWith(QLatin1String("agent:")) ||
                              identifier.startsWith(QLatin1String("meeting:"));
        weight = aboutNow ? Weight::needsYou : Weight::news;
    }
    if (deliver) {
        deliver(Notification{identifier, group, title, body, weight, kind, std::move(link),
                             std::move(categoryID)});
        return;
    }
    Desktop& d = desktop();
    Desktop::Sending sending;
    sending.request.summary = title;
    // Servers read markup in the body; the text is ours to show as it is.
    sending.request.body = d.server->mayReadMarkup() ? body.toHtmlEscaped() : body;
    sending.request.hints = hintsFor(weight);
    addActions(sending.request, categoryID ? category(*categoryID) : nullptr);
    sending.link = std::move(link);
    d.send(identifier, std::move(sending));
}

void Notifier::removeDelivered(const QString& identifier) {
    closeDelivered(identifier);
    std::vector<QString> emptied;
    for (auto it = groups.begin(); it != groups.end();) {
        if (std::erase(it->second, identifier) > 0 && it->second.empty()) {
            emptied.push_back(it->first);
            it = groups.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString& group : emptied)
        closeDelivered(group);
}

void Notifier::removeAll() {
    groups.clear();
    if (!desktop_) return;
    std::vector<QString> identifiers;
    for (const auto& [identifier, delivery] : desktop_->byIdentifier)
        identifiers.push_back(identifier);
    for (const QString& identifier : identifiers)
        desktop_->close(identifier);
}

void Notifier::closeDelivered(const QString& identifier) {
    // Nothing was posted to a server that was never asked.
    if (desktop_) desktop_->close(identifier);
}

QCoro::Task<Notifier::Authorization> Notifier::notificationSettings() {
    if (authorization) co_return authorization();
    // Posts go to the test's recorder, which takes them all.
    if (deliver) co_return Authorization::authorized;
    // A freedesktop notification server asks the user no permission (there
    // is no prompt on this desktop): notifications are allowed whenever a
    // server is there to show them and GNOME's switch for the app is not
    // off. So the answer is authorized or denied, never notDetermined,
    // provisional or ephemeral.
    auto answers = desktop().server->serverAnswers();
    bool serverAnswers = co_await answers;
    co_return serverAnswers && gnomeAppNotificationsEnabled().value_or(true) ? Authorization::authorized
                                                                              : Authorization::denied;
}

} // namespace brx
