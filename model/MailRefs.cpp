#include "model/MailRefs.h"

#include "foundation/CodecImpl.h"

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

namespace {

// Space separators and tab; line breaks stay.
bool isLineSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimLineSpace(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isLineSpace(s[b]))
        ++b;
    while (e > b && isLineSpace(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

} // namespace

bool GmailRef::repliesOnlyToNoReply() const {
    bool any = false;
    for (QStringView part : QStringView(replyTo).tokenize(u',', Qt::SkipEmptyParts)) {
        const QStringView address = trimLineSpace(part);
        if (address.isEmpty()) continue;
        if (!isNoReplyAddress(address)) return false;
        any = true;
    }
    return any;
}

} // namespace brx
