/*
 * Puts into words where a reply, a recap or a held-back promise goes, reading the loop and the
 * model without changing them. The three functions are independent of each other and return
 * finished text, with names and address lists passed through cardText under a length limit. The
 * buttons they describe only carry data; acting on a press is left to the caller.
 */
#include "card/RecipientNotes.h"

#include "card/CardDetail.h"
#include "model/AccountTag.h"
#include "model/CardNames.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "sending/RecipientLines.h"
#include "triage/ReplyRecipients.h"
#include <optional>
#include <vector>

namespace brx::list {

ReplyRecipientsNote replyRecipientsNote(const Loop& loop, const AppModel& model, const QString& replyTo) {
    const QString recipients = sending::replyRecipientsLine(loop, model).value_or(replyTo);
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    ReplyRecipientsNote note;
    // accountTag alone decides whether the sender is named; the account lookup after it just
    // supplies the address.
    if (accountTag(accounts, loop)) {
        const GoogleAccount* account = googleAccountOf(accounts, loop);
        const QString from = account && account->email ? *account->email : QString();
        note.line = QStringLiteral("From ") + from + QStringLiteral(" to ") + recipients;
    } else {
        note.line = QStringLiteral("To ") + recipients;
    }
    // Applied after the prefix is joined on, so the limit covers the whole line and not just the
    // recipients.
    note.line = cardText(note.line, 2000);
    const std::optional<QString> full = sending::replyRecipientsHelp(loop, model);
    note.help = cardText(full.value_or(QString()), 4000);
    // Either reason is enough for several lines: there is a full address list to show, or
    // replyToBeyondSender holds for the loop.
    note.wraps = full || replyToBeyondSender(loop);
    if (loop.replyGoesElsewhere())
        note.warning = QStringLiteral("Replies go to a different address than ") + cardText(cardFirstName(loop, model), 200) +
                       QStringLiteral("'s. Check before sending.");
    return note;
}

std::optional<RecapRecipientsNote> recapRecipientsNote(const Loop& loop, const AppModel& model) {
    if (!loop.recap)
        return std::nullopt;
    const RecapRef& recap = *loop.recap;
    RecapRecipientsNote note;
    if (!recap.to.empty() && recap.emailSent != true) {
        // With no account or one the line starts with "To"; from two accounts on it names the one
        // the recap goes from.
        const QString lead = sourcesState(model).googleAccounts().size() < 2
                                 ? QStringLiteral("To")
                                 : QStringLiteral("From ") + recap.account + QStringLiteral(" to");
        QStringList emails;
        for (const RecapRef::Recipient& r : recap.to)
            emails << r.email;
        note.line = cardText(lead + u' ' + emails.join(QStringLiteral(", ")), 4000);
    }
    for (const RecapRef::Recipient& r : recap.leftOff.value_or(RecapRef::RecipientList{})) {
        // Falls back to the address when no first name can be made, so the button says whom it
        // adds.
        QString name = firstName(r.name, r.email);
        if (name.isEmpty())
            name = r.email;
        name = cardText(name, 200);
        // The address is passed on uncut, unlike the name, because the button acts on it and a
        // shortened one would match nobody.
        note.adds.push_back({QStringLiteral("Add ") + name,
                             name + QStringLiteral(" declined or didn't answer, so the recap leaves them off unless "
                                                   "you add them"),
                             r.email});
    }
    if (!note.line && note.adds.empty())
        return std::nullopt;
    return note;
}

HeldOffNote heldOffNote(const Loop& loop, const AppModel& model, const QString& address) {
    const QString name = cardText(cardFirstName(loop, model), 200);
    // The button's own address stays empty, since it acts on the card alone; the address given
    // here appears only in its help.
    return {name + QStringLiteral(" declined or didn't answer, so this isn't addressed to them."),
            {QStringLiteral("Add ") + name,
             QStringLiteral("Address this to ") + cardText(address, 500) + QStringLiteral(". Nothing is sent until you do."),
             {}}};
}

} // namespace brx::list
