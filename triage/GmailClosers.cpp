#include "triage/GmailClosers.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "google/MailReads.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/records/ArchivedAsk.h"

#include <algorithm>

namespace brx {

void triage::handleArchivedInGmail(AppModel& model, const QString& id) {
    const Loop* card = model.findLoop(id);
    if (!card || !card->gmail)
        return;
    if (card->snoozedUntil && *card->snoozedUntil > model.core().exactNow)
        return;
    const std::optional<bool> closes = model.core().prefs().archiveClosesCards;
    if (!closes) {
        const QString messageId = card->gmail->messageId;
        const std::vector<ArchivedAsk>& asking = model.sources().archivedAsking();
        if (std::ranges::none_of(asking, [&](const ArchivedAsk& a) { return a.id == id; }))
            model.sources().mutateArchivedAsking(
                [&](std::vector<ArchivedAsk>& all) { all.push_back(ArchivedAsk{id, messageId}); });
        return;
    }
    if (*closes)
        google::closeOnItsOwn(model, id, QStringLiteral("Archived in Gmail"), google::kDistantPast, std::nullopt);
}

QCoro::Task<std::optional<TextSet>> triage::snoozedThreadIDs(GmailClient client) {
    const QString query = QStringLiteral("is:snoozed");
    GmailClient::Result<std::vector<GmailClient::MessageRef>> refs = co_await client.listMessages(query, 500);
    if (!refs)
        co_return std::nullopt;
    TextSet threads;
    for (const GmailClient::MessageRef& ref : *refs)
        threads.insert(ref.threadId);
    co_return threads;
}

// Still missing: reading until when the writer is away from the reply's
// text. Until it exists only the reply's time is noted.
void triage::recordAutoReply(AppModel& model, const QString& id, const EmailMessage& reply) {
    const Loop* card = model.findLoop(id);
    if (!card || card->autoReplyAt == reply.date)
        return;
    const Timestamp at = reply.date;
    model.changeLoop(id, [&](Loop& l) { l.autoReplyAt = at; });
}

std::optional<QString> triage::bouncedAddress(const EmailMessage& failure) {
    static const IcuRegex address(QStringLiteral("[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}"));
    const QString& text = failure.body.isEmpty() ? failure.snippet : failure.body;
    for (const TextRange& r : address.matches(text)) {
        const QString found = lowercased(text.mid(r.start, r.end - r.start));
        if (!found.startsWith(u"mailer-daemon") && !found.startsWith(u"postmaster"))
            return found;
    }
    return std::nullopt;
}

TextSet triage::sentToAddresses(const Loop& card) {
    TextSet addresses;
    if (card.gmail)
        for (const QString& piece : card.gmail->replyTo.split(u','))
            addresses.insert(lowercased(trimmedText(piece)));
    if (card.counterpartEmail)
        addresses.insert(lowercased(*card.counterpartEmail));
    addresses.erase(QString());
    return addresses;
}

} // namespace brx
