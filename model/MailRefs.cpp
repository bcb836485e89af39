/*
 * Runs the record macro over the field lists from the header and answers whether a reply would
 * reach only no-reply addresses.
 */
#include "model/MailRefs.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

namespace brx {

BRX_RECORD_IMPL(GmailRef, BRX_GMAILREF_FIELDS)
BRX_RECORD_IMPL(SlackRef, BRX_SLACKREF_FIELDS)
BRX_RECORD_IMPL(HoldRef, BRX_HOLDREF_FIELDS)
BRX_RECORD_IMPL(RecapPost, BRX_RECAPPOST_FIELDS)
BRX_RECORD_IMPL(RecapRef::Recipient, BRX_RECAPREF_RECIPIENT_FIELDS)
BRX_RECORD_IMPL(RecapRef, BRX_RECAPREF_FIELDS)
BRX_RECORD_IMPL(ReminderRef, BRX_REMINDERREF_FIELDS)
BRX_RECORD_IMPL(PrepRef, BRX_PREPREF_FIELDS)
BRX_RECORD_IMPL(UpdateRef, BRX_UPDATEREF_FIELDS)
BRX_RECORD_IMPL(IntroAsk, BRX_INTROASK_FIELDS)


bool GmailRef::repliesOnlyToNoReply() const {
    bool any = false;
    for (QStringView part : QStringView(replyTo).tokenize(u',', Qt::SkipEmptyParts)) {
        const QStringView address = trimSpacesAndTabs(part);
        if (address.isEmpty()) continue;
        if (!isNoReplyAddress(address)) return false;
        any = true;
    }
    // False when no address was found, so an empty `replyTo` is not taken for a no-reply one.
    return any;
}

} // namespace brx
