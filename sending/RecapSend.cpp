// Sending a meeting's recap card: the e-mail of its next steps to the people
// who were there, then the Slack post of them. What went is kept on the card
// (the e-mail's `emailSent`), so that a second Send does only what is left.
//
// Exactly once: the e-mail goes through the guarded send, whose record of a
// send that may have gone is written before the message leaves and cleared
// only once the state file says the e-mail went; a quit in between finds the
// message in Sent before anything is sent again. A post whose answer never
// came is looked for in the channel, and so is one an earlier Send may have
// made, before anything is posted again.

#include "sending/PerformSend.h"

#include "ai/WritingMemoryActions.h"
#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "google/MIME.h"
#include "meetings/RecapRecipients.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/EmailAddress.h"
#include "model/records/MayHaveGone.h"
#include "sending/GmailReply.h"
#include "sending/RecapClose.h"
#include "sending/SendOutcome.h"
#include "sending/SendReports.h"
#include "sending/SentCheck.h"
#include "sending/SlackPostOnce.h"
#include "sending/UnsureSend.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// The record of a post that may have gone, beside the e-mail's.
const QString kPostRecord = QStringLiteral("recap-post");

QString didntSendRecap(const RecapRef& recap) {
    const QString names = meetings::recapRecipientNames(recap.to);
    return names.isEmpty() ? QStringLiteral("Didn't send the recap.")
                           : QStringLiteral("Didn't send the recap to ") + names + u'.';
}

QString postPlace(const RecapPost& post) {
    return post.place && !post.place->isEmpty() ? *post.place : QStringLiteral("Slack");
}

std::optional<GoogleAccount> recapAccount(const AppModel& model, const RecapRef& recap) {
    for (const GoogleAccount& a : sourcesState(model).googleAccounts())
        if (a.email && *a.email == recap.account)
            return a;
    return std::nullopt;
}

// Whom the earlier mail found in Sent went to: its record's recipients, or
// for a record that kept none, the addresses of its send key ("recap:" and
// the addresses), each named as the card names it among its recipients or
// the people it left off (else by the address).
RecapRef::RecipientList earlierRecipients(const MayHaveGone& earlier, const RecapRef& recap) {
    RecapRef::RecipientList went;
    if (earlier.to) {
        for (const EmailAddress& a : *earlier.to)
            went.push_back({a.name, a.email});
        return went;
    }
    const QString key = earlier.what.value_or(QString());
    for (const QString& address : key.mid(key.indexOf(u':') + 1).split(u',', Qt::SkipEmptyParts)) {
        RecapRef::Recipient one{QString(), address};
        const auto nameFrom = [&](const RecapRef::RecipientList& known) {
            for (const RecapRef::Recipient& r : known)
                if (lowercased(r.email) == address)
                    one = r;
        };
        if (recap.leftOff)
            nameFrom(*recap.leftOff);
        nameFrom(recap.to);
        went.push_back(std::move(one));
    }
    return went;
}

// The card's recipients that `went` does not hold.
RecapRef::RecipientList recipientsLeft(const RecapRef& recap, const RecapRef::RecipientList& went) {
    RecapRef::RecipientList left;
    for (const RecapRef::Recipient& r : recap.to)
        if (std::ranges::none_of(went, [&](const RecapRef::Recipient& w) {
                return lowercased(w.email) == lowercased(r.email);
            }))
            left.push_back(r);
    return left;
}

// A failure of this send, told unless the card went meanwhile.
void recapFailed(AppModel& model, const QString& id, const QString& headline, const std::optional<QString>& detail) {
    releaseLoopState(model, id);
    if (hasLoop(model, id)) sending::sendFailed(model, id, tryAgainMessage(headline, detail));
}

// The e-mail: whom it went to once it went (or was found in Sent), none
// when the press ends here: the send ended with the failure told, or an
// earlier mail found in Sent reached only some of the recipients the card
// has now, and the others are left for the next press.
QCoro::Task<std::optional<RecapRef::RecipientList>> sendRecapMail(AppModel& model, Loop card, RecapRef recap) {
    const ModelPointer self(&model);
    const std::optional<GoogleAccount> account = recapAccount(model, recap);
    if (!account) {
        releaseLoopState(model, card.id);
        if (hasLoop(model, card.id))
            sending::sendFailed(model, card.id,
                                tryAgainMessage(didntSendRecap(recap), recap.account +
                                                                           QStringLiteral(" isn't connected on this "
                                                                                          "computer. Connect it in "
                                                                                          "Settings → Accounts, or "
                                                                                          "send this from a device "
                                                                                          "that has it.")));
        co_return std::nullopt;
    }
    const QString from = *account->email;
    const QString draft = card.draft.value_or(QString());
    const QString body = sending::signedBody(model, *account, from, draft);
    TextList to;
    std::vector<EmailAddress> addressed;
    for (const RecapRef::Recipient& r : recap.to) {
        to.push_back(r.email);
        addressed.push_back({r.name, r.email});
    }
    const QString rfcMessageId = MIME::messageID(from);
    // A title's line breaks and runs of white space never reach a header.
    const QString subject = QStringLiteral("Recap: ") + recap.meeting.simplified();
    const MIME::Checked<QString> raw = MIME::newMessage(from, to, subject, rfcMessageId, body);
    if (!raw) {
        recapFailed(model, card.id, didntSendRecap(recap), raw.error().description());
        co_return std::nullopt;
    }
    // A meeting's recap goes once, whoever it goes to: an earlier attempt
    // that may have gone, to the recipients as they were then (its record
    // keeps them), is looked for in Sent before this one leaves, so changing
    // the recipients after "may have gone" sends no second mail.
    const QString what = sending::mayHaveGoneKeyOfKind(model, card.id, QStringLiteral("recap:"))
                             .value_or(unsureSendKey(QStringLiteral("recap"), QStringList(to.begin(), to.end())));
    const auto sent = co_await sending::sendCheckingSent(model, card, *raw, std::nullopt, rfcMessageId, *account, what,
                                                         true, addressed);
    if (!self)
        co_return std::nullopt;
    if (!sent) {
        const sending::SendCheckError& error = sent.error();
        if (std::holds_alternative<sending::SendUnderWay>(error))
            co_return std::nullopt;
        // Only a send that surely did not go is told as not sent.
        if (!sending::isUnsureSendError(error)) {
            recapFailed(model, card.id, didntSendRecap(recap), describeGoogleError(std::get<RequestError>(error)));
            co_return std::nullopt;
        }
        sending::sendFailureMessage(model, card.id, meetings::recapRecipientNames(recap.to), error);
        co_return std::nullopt;
    }

    // An earlier mail found in Sent went to whom it went to then; those
    // added since have had nothing, and the recap stays due to them alone.
    const RecapRef::RecipientList went = sent->earlier ? earlierRecipients(*sent->earlier, recap) : recap.to;
    const RecapRef::RecipientList left = recipientsLeft(recap, went);
    // Saved that it went before the record of a send that may have gone is
    // let go: a quit in between looks in Sent, and sends nothing again.
    syncState(model).sentByBrenvix.insert(sent->id);
    changeLoop(model, card.id, [&](Loop& l) {
        if (!l.recap)
            return;
        if (left.empty())
            l.recap->emailSent = true;
        else
            l.recap->to = left;
        l.title = meetings::recapTitle(*l.recap);
    });
    scheduleSave(model);
    saveIfScheduled(model);
    sending::clearGuardedMayHaveGone(model, card.id, what);
    card.draft = draft;
    (void)ai::rememberDraftEdit(model, card);
    (void)data::recordActivity(model, Activity::Kind::recapped, card, draft);
    if (left.empty())
        co_return went;
    releaseLoopState(model, card.id);
    sending::markSendingHealthy(model);
    coreState(model).setToast(Toast::plain(QStringLiteral("Sent to ") + meetings::recapRecipientNames(went) +
                                               QStringLiteral(". Press Send to send it to ") +
                                               meetings::recapRecipientNames(left) + QStringLiteral(" too."),
                                           coreState(model).exactNow));
    co_return std::nullopt;
}

} // namespace

QCoro::Task<> sending::sendRecap(AppModel& model, Loop card) {
    const ModelPointer self(&model);
    if (!card.recap) {
        releaseLoopState(model, card.id);
        co_return;
    }
    const RecapRef recap = *card.recap;
    QStringList done;
    bool mailed = false;
    if (meetings::recapMailDue(card)) {
        const std::optional<RecapRef::RecipientList> went = co_await sendRecapMail(model, card, recap);
        if (!self || !went)
            co_return;
        mailed = true;
        done << QStringLiteral("Sent to ") + meetings::recapRecipientNames(*went);
    }

    const bool postDue = recap.slack && recap.slack->text && !trimmedText(*recap.slack->text).isEmpty() &&
                         recap.slack->channel;
    if (!postDue) {
        if (done.isEmpty()) {
            releaseLoopState(model, card.id);
            co_return;
        }
    } else {
        const RecapPost post = *recap.slack;
        const QString place = postPlace(post);
        const auto postFailed = [&](const QString& why) {
            releaseLoopState(model, card.id);
            if (!hasLoop(model, card.id)) return;
            if (mailed) scheduleSave(model);
            const QString detail = mailed ? QStringLiteral("The recap email went. ") + why : why;
            sendFailed(model, card.id,
                       tryAgainMessage(QStringLiteral("Didn't post in ") + place + u'.', detail));
        };
        const std::optional<QString> token = secret(model, Keychain::slackUserToken);
        if (!token || token->isEmpty()) {
            postFailed(QStringLiteral("Slack isn't connected on this computer"));
            co_return;
        }
        // Made before the wait: GCC destroys a temporary inside a co_await
        // twice.
        const SlackPost once{card.id, kPostRecord, *token, *post.channel, std::nullopt, *post.text};
        const SlackPostOutcome answer = co_await postToSlackOnce(model, once);
        if (!self)
            co_return;
        switch (answer.kind) {
        case SlackPostOutcome::Kind::posted:
            break;
        case SlackPostOutcome::Kind::refused:
            postFailed(describeGoogleError(*answer.error).value_or(QString()));
            co_return;
        case SlackPostOutcome::Kind::cantCheck:
            postFailed(QStringLiteral("It may have posted already, and ") + place +
                       QStringLiteral(" couldn't be read to check."));
            co_return;
        case SlackPostOutcome::Kind::unsure:
            // The record stays: the next Send looks for this post before
            // posting again.
            postFailed(QStringLiteral("It may have posted already. Check ") + place +
                       QStringLiteral(", then press Send again."));
            co_return;
        }
        // A post an earlier Send made may be in the channel chosen then: it
        // is named by the place the card names only when it is there.
        const QString wentTo = answer.channel == *post.channel ? place : QStringLiteral("Slack");
        const std::optional<QString>& ts = answer.ts;
        if (mailed) {
            done << QStringLiteral("posted in ") + wentTo;
        } else {
            done << QStringLiteral("Posted in ") + wentTo;
            ActivityDetails details;
            details.slack = SlackRef{answer.channel, ts.value_or(QString()), std::nullopt, wentTo};
            (void)data::recordActivity(model, Activity::Kind::recapped, card, answer.text, details);
        }
    }
    closeLoop(model, card.id, done.join(QStringLiteral(", ")), false, true);
    markSendingHealthy(model);
}

} // namespace brx
