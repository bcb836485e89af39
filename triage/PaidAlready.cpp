#include "triage/PaidAlready.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GmailQuery.h"
#include "google/GoogleAccounts.h"
#include "google/MessageDecoding.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/GoogleAccount.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr std::size_t kCardsPerPass = 10;
constexpr qint64 kMessagesPerSearch = 5;
// A card is searched again only after more than this.
constexpr double kSearchedAgainAfter = Timestamp::kDaySeconds;
// The search starts this long before the card began.
constexpr qint64 kSearchLead = 60;

const IcuRegex& paymentWords() {
    static const IcuRegex pattern(
        QStringLiteral("\\b(invoice|payment|unpaid|overdue|outstanding balance|remittance)\\b"));
    return pattern;
}
const IcuRegex& unpaidWords() {
    static const IcuRegex pattern(QStringLiteral("\\b(not|unpaid|un-paid|failed|declined|overdue|reminder)\\b"));
    return pattern;
}
const IcuRegex& receiptWords() {
    static const IcuRegex pattern(
        QStringLiteral("\\b(receipt|payment (received|sent|confirmed|successful|complete)|remittance advice|"
                       "you sent|transfer (sent|complete)|has been paid|paid in full)\\b"));
    return pattern;
}

// Free personal mail services: their domain says nothing of who writes.
const TextSet& personalMailDomains() {
    static const TextSet domains{
        QStringLiteral("gmail.com"),   QStringLiteral("googlemail.com"), QStringLiteral("outlook.com"),
        QStringLiteral("hotmail.com"), QStringLiteral("live.com"),       QStringLiteral("msn.com"),
        QStringLiteral("yahoo.com"),   QStringLiteral("icloud.com"),     QStringLiteral("me.com"),
        QStringLiteral("aol.com"),     QStringLiteral("proton.me")};
    return domains;
}
// Large companies and billing platforms whose mail comes from many unrelated
// senders or on behalf of many merchants.
const TextSet& sharedSenderDomains() {
    static const TextSet domains{
        QStringLiteral("google.com"), QStringLiteral("apple.com"),    QStringLiteral("microsoft.com"),
        QStringLiteral("amazon.com"), QStringLiteral("paypal.com"),   QStringLiteral("stripe.com"),
        QStringLiteral("squareup.com"), QStringLiteral("intuit.com"), QStringLiteral("shopify.com"),
        QStringLiteral("bill.com")};
    return domains;
}

// The headers read of each mail found: the sent-mail read's six, and who
// sent it with what Gmail's checks say of that.
const TextList& receiptHeaders() {
    static const TextList names{QStringLiteral("Subject"),    QStringLiteral("To"),
                                QStringLiteral("Cc"),         QStringLiteral("Bcc"),
                                QStringLiteral("Message-ID"), QStringLiteral("References"),
                                QStringLiteral("From"),       QStringLiteral("Authentication-Results")};
    return names;
}

bool talksOfPayment(const Loop& card) {
    return paymentWords().search(lowercased(card.title + u' ' + card.message.value_or(QString())));
}

bool mayBePaid(const AppModel& model, const Loop& card, const QString& address) {
    if (card.kind != Loop::Kind::followUp || !card.counterpartEmail || !talksOfPayment(card) ||
        card.status != Loop::Status::open || (card.paidHint && !card.paidHint->isEmpty()) || card.isDemo)
        return false;
    const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), card);
    if (!account || account->email != address)
        return false;
    return !card.paidCheckedAt || coreState(model).exactNow - *card.paidCheckedAt > kSearchedAgainAfter;
}

// What to search the person's mail by: their whole address when their domain
// says nothing of their organisation (a personal mail service, a shared
// sender, the user's own domain), else the domain. None when that cannot
// stand in a search as one term.
std::optional<QString> senderTerm(const QString& email, const QString& domain, const TextList& own) {
    const QString lower = lowercased(domain);
    const QString atDomain = u'@' + lower;
    const bool whole = personalMailDomains().contains(lower) || sharedSenderDomains().contains(lower) ||
                       std::ranges::any_of(own, [&](const QString& a) { return lowercased(a).endsWith(atDomain); });
    if (whole)
        return google::isPlainAddress(email) ? std::optional<QString>(email) : std::nullopt;
    // A domain takes the same character rule as an address.
    return google::isPlainAddress(QStringLiteral("x@") + domain) ? std::optional<QString>(domain) : std::nullopt;
}

// Gmail's checks vouch for the sender, and the sender writes from the
// person's domain or one below it.
bool fromTheirDomain(const EmailMessage& message, const QString& domain) {
    if (!isSenderAuthenticated(message.from.email, message.authenticationResults))
        return false;
    const QString from = lowercased(message.from.email.section(u'@', -1));
    const QString theirs = lowercased(domain);
    return from == theirs || from.endsWith(u'.' + theirs);
}

} // namespace

bool triage::subjectShowsPaid(QStringView subject) {
    const QString text = lowercased(subject);
    if (text.contains(u'?'))
        return false;
    if (unpaidWords().search(text))
        return false;
    return receiptWords().search(text);
}

QCoro::Task<void> triage::checkPaidAlready(AppModel& model, GmailClient client, QString address) {
    if (coreState(model).prefs().demoMode) co_return;
    std::vector<Loop> cards;
    for (const Loop& card : coreState(model).loops()) {
        if (cards.size() >= kCardsPerPass)
            break;
        if (mayBePaid(model, card, address))
            cards.push_back(card);
    }
    const ModelPointer alive(&model);
    const TextList own = allOwnAddresses(model);
    for (const Loop& card : cards) {
        list::markPaidChecked(model, card.id);
        const QStringList parts = card.counterpartEmail->split(u'@', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        const QString domain = parts.back();
        const std::optional<QString> sender = senderTerm(*card.counterpartEmail, domain, own);
        if (!sender)
            continue;
        const qint64 since = qint64(std::trunc(card.receivedAt.unixSeconds())) - kSearchLead;
        const QString query = QStringLiteral("from:") + *sender + QStringLiteral(" after:") + QString::number(since);
        const GmailClient::Result<std::vector<GmailClient::MessageRef>> found =
            co_await client.listMessages(query, kMessagesPerSearch);
        if (!alive || !google::hasGoogleAccount(model, address))
            co_return;
        if (!found)
            continue;
        for (const GmailClient::MessageRef& ref : *found) {
            if (card.gmail && ref.threadId == card.gmail->threadId)
                continue;
            const GmailClient::Result<EmailMessage> message = co_await client.messageHeaders(ref.id, receiptHeaders());
            if (!alive || !google::hasGoogleAccount(model, address))
                co_return;
            if (!message || !subjectShowsPaid(message->subject) || !fromTheirDomain(*message, domain))
                continue;
            const Loop* now = findLoop(model, card.id);
            if (now && now->status == Loop::Status::open && (!now->paidHint || now->paidHint->isEmpty())) {
                const QString hint = message->subject;
                changeLoop(model, card.id, [&](Loop& l) { l.paidHint = hint; });
            }
            break;
        }
    }
}

} // namespace brx
