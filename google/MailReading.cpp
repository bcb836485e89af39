/*
 * Decides what a mail pass still has to do with a message and prepares its text and reply details.
 * Handled messages and handled stars share the processedIDs set, kept apart by the key from
 * starKey. markMessageHandled writes both kinds, while starIsNew reads the star key and may record
 * it itself. needsReread uses a separate set, messagesReread, so a processed message can still
 * qualify for another reading.
 */
#include "google/MailReading.h"

#include "foundation/HtmlMailText.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "google/GoogleAccounts.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/LeftOut.h"

#include <algorithm>
#include <vector>

namespace brx {

namespace {

constexpr qsizetype kPromptTextLimit = 4000;

bool standsOnMessage(const Loop& card, const QString& id) { return card.gmail && card.gmail->messageId == id; }

// Mail text that still carries its HTML: two tags of the kinds mail bodies
// are made of, or a document or XML declaration.
bool looksLikeRawHtml(const QString& text) {
    // "<p>Hi</p>" counts as two tags and passes; "a<br>b" has one and doesn't, so a single stray
    // tag in plain text isn't enough.
    static const IcuRegex tags(
        QStringLiteral(R"(<\/?(?:p|div|br|span|table|tr|td|a|strong|em|ul|ol|li|h[1-6])\b[^>]*>)"),
        IcuRegex::CaseInsensitive);
    static const IcuRegex declaration(QStringLiteral(R"(<!doctype\b|<\?xml\b)"), IcuRegex::CaseInsensitive);
    if (tags.matches(text).size() >= 2)
        return true;
    return declaration.search(text);
}

} // namespace

QString google::starKey(const QString& id) { return QStringLiteral("star:") + id; }

void google::markMessageHandled(AppModel& model, const QString& id, const QString& account, bool starred) {
    // Ids are recorded only for an account the model has; the clean-up below runs either way.
    if (google::hasGoogleAccount(model, account)) {
        sourcesState(model).processedIDs.insert(id);
        if (starred) sourcesState(model).processedIDs.insert(google::starKey(id));
    }
    // leftOut is cleaned only for a message listed in broughtIn; other left-out entries stay.
    if (!sourcesState(model).broughtIn().contains(id)) return;
    TextMap<LeftOut> broughtIn = sourcesState(model).broughtIn();
    broughtIn.erase(id);
    sourcesState(model).setBroughtIn(std::move(broughtIn));
    std::vector<LeftOut> leftOut = sourcesState(model).leftOut();
    const auto gone = std::remove_if(leftOut.begin(), leftOut.end(), [&](const LeftOut& e) { return e.id == id; });
    // With no matching entry the list is not set again.
    if (gone == leftOut.end())
        return;
    leftOut.erase(gone, leftOut.end());
    sourcesState(model).setLeftOut(std::move(leftOut));
}

// More than a query: when a card already carries the message, it records the star key, so later
// calls return false even once that card is gone.
bool google::starIsNew(AppModel& model, const QString& id, const QString& account) {
    const QString key = google::starKey(id);
    if (sourcesState(model).processedIDs.contains(key)) return false;
    const std::vector<Loop>& loops = coreState(model).loops();
    bool carried = std::any_of(loops.begin(), loops.end(), [&](const Loop& l) { return standsOnMessage(l, id); });
    // Cards still held in deferredIncoming count as well, or a star could look new while its card
    // waits there.
    if (!carried)
        for (const auto& [cardId, held] : coreState(model).deferredIncoming())
            if (standsOnMessage(held, id)) {
                carried = true;
                break;
            }
    if (!carried)
        return true;
    if (google::hasGoogleAccount(model, account)) sourcesState(model).processedIDs.insert(key);
    return false;
}

bool google::needsReread(const AppModel& model, const Loop& card, const QString& account) {
    if (card.status != Loop::Status::open || card.isDemo || !google::isLoopOfGoogleAccount(model, card, account))
        return false;
    // A card with no message text goes on to the next check, just like one with raw HTML.
    if (card.message && !looksLikeRawHtml(*card.message))
        return false;
    // Without a Gmail reference there is nothing to read again, and an id in messagesReread stops
    // a repeat.
    return card.gmail && !sourcesState(model).messagesReread.contains(card.gmail->messageId);
}

QString google::promptText(const EmailMessage& message) {
    // A rich body of only white space counts as empty. The plain body is then escaped, so its
    // characters aren't taken as Markdown.
    const QString text =
        trimmedText(trimmedText(message.richBody).isEmpty() ? escapeMarkdown(message.body) : message.richBody);
    return cutText(text, kPromptTextLimit);
}

GmailRef google::messageReplyRef(const EmailMessage& message) {
    GmailRef ref;
    ref.threadId = message.threadId;
    ref.messageId = message.id;
    ref.rfcMessageId = message.rfcMessageId;
    ref.references = message.references;
    // The subject header is preferred; message.subject serves only when that header is absent.
    ref.subject = message.header(QStringLiteral("subject")).value_or(message.subject);
    return ref;
}

} // namespace brx
