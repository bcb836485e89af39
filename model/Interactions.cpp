/*
 * Edits the interactions list by copying it out of the list state, changing the copy and handing
 * the whole list back. Every change ends in replaceInteractions, which sets the list and then
 * saves it. Adding a learned reply goes through storeInteractions, which trims against the current
 * time first; the two forget functions skip the trimming, so they remove nothing beyond what was
 * asked.
 */
#include "model/Interactions.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SaveJSONFile.h"
#include "model/Toast.h"
#include "model/records/EmailMessage.h"
#include "model/records/Interaction.h"
#include "model/records/InteractionsFile.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

void list::storeInteractions(AppModel& model, std::vector<Interaction> entries) {
    replaceInteractions(model, Interaction::trimmed(std::move(entries), coreState(model).exactNow));
}

void list::replaceInteractions(AppModel& model, std::vector<Interaction> entries) {
    listState(model).setInteractions(std::move(entries));
    // Without a folder the change stays in memory. The saved list is read back from the state, so
    // it has to be set before this.
    if (envOf(model).folder)
        saveJSONFile(listState(model).interactions(), InteractionsFile::location(*envOf(model).folder),
                     QStringLiteral("interactions"));
}

void list::forgetInteractions(AppModel& model, const TextList& ids, Timestamp since) {
    std::vector<Interaction> entries = listState(model).interactions();
    const auto forgotten = [&](const Interaction& i) {
        // An interaction closed exactly at `since` is removed too.
        return i.closedAt >= since && std::find(ids.begin(), ids.end(), i.loopID) != ids.end();
    };
    if (std::erase_if(entries, forgotten) == 0)
        return;
    replaceInteractions(model, std::move(entries));
}

void list::forgetAccountInteractions(AppModel& model, const QString& account) {
    std::vector<Interaction> entries = listState(model).interactions();
    const auto through = [&](const Interaction& i) {
        // Entries that carry no account are kept.
        return i.account && i.account->compare(account, Qt::CaseInsensitive) == 0;
    };
    if (std::erase_if(entries, through) == 0)
        return;
    replaceInteractions(model, std::move(entries));
}

void list::learnReplyFromThread(AppModel& model, const EmailMessage& mail, const std::vector<EmailMessage>& thread,
                               const std::optional<QString>& account, const TextSet& own) {
    // Addresses are stored as written; every comparison here is lowercased.
    TextSet ownLower;
    for (const QString& address : own)
        ownLower.insert(lowercased(address));
    const QString sender = lowercased(mail.from.email);
    if (ownLower.contains(sender))
        return;
    // Takes the first match in the order of `thread`, which is the earliest reply when the thread
    // runs from oldest to newest.
    const auto reply = std::find_if(thread.begin(), thread.end(), [&](const EmailMessage& m) {
        return m.date > mail.date && ownLower.contains(lowercased(m.from.email));
    });
    if (reply == thread.end())
        return;
    // With a mail at 9:00, another from the sender at 10:00 and the reply at 11:00, nothing is
    // learned, as the reply may answer the later mail. Both comparisons are strict, so the mail
    // itself doesn't count.
    const bool wroteAgain = std::any_of(thread.begin(), thread.end(), [&](const EmailMessage& m) {
        return m.date > mail.date && m.date < reply->date && lowercased(m.from.email) == sender;
    });
    if (wroteAgain)
        return;
    std::vector<Interaction> entries = listState(model).interactions();
    // Reading the same mail again finds the entry added earlier and stops here. `person` is
    // compared directly because it is stored lowercased below.
    const bool known = std::any_of(entries.begin(), entries.end(), [&](const Interaction& i) {
        return i.person == sender && i.receivedAt == mail.date && i.outcome == Interaction::Outcome::answered;
    });
    if (known)
        return;
    // The name falls back to the address as written, while the person is the lowercased address
    // that the check above looks for.
    entries.push_back(Interaction{QStringLiteral("gmail:") + mail.threadId, sender,
                                  mail.from.name.isEmpty() ? mail.from.email : mail.from.name, LoopSource::gmail,
                                  LoopKind::reply, Interaction::Outcome::answered, mail.date, reply->date, account});
    storeInteractions(model, std::move(entries));
}

} // namespace brx
