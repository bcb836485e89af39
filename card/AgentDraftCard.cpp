/*
 * Shows a message an agent drafted on its card and carries out sending, editing, copying and
 * discarding it. The functions in list work out one line or set of buttons each from the loop and
 * its draft, and give nothing where a line should not show; AgentDraftCardView::refresh() calls
 * them and keeps the finished texts. A press comes back as a button's id or an extra's title, and
 * the loop is looked up again by its id. The edit is shared state outside the view: CoreState
 * holds which loop is edited, and CardViewState holds the typed text.
 */
#include "card/AgentDraftCard.h"

#include "agents/AgentDraftTexts.h"
#include "card/CardDetail.h"
#include "card/CardDraft.h"
#include "card/CardView.h"
#include "card/EditBar.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "list/CardExtraChoices.h"
#include "list/ReplyRow.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/GoogleAccount.h"
#include "model/records/RecipientLine.h"
#include "platform/Clipboard.h"
#include "sending/AgentDraftActions.h"
#include "triage/Answers.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace list {

namespace {

// A promise and its draft can part: discarding the draft leaves the promise on the list, while on
// other kinds the discard takes the card off. The author line and the extras depend on this.
bool isPromise(const Loop& loop) { return loop.kind == Loop::Kind::promise; }

// Points into the model's own loop, so use it at once and do not keep it over a change of the
// loops. Null when the loop is gone or has no draft.
const AgentDraft* draftOf(const AppModel& model, const QString& id) {
    const Loop* loop = findLoop(model, id);
    return loop && loop->agentDraft ? &*loop->agentDraft : nullptr;
}

// The Google account an e-mail draft goes from, for its signature: the one
// it names, else the first with an address.
const GoogleAccount* signingAccount(const std::vector<GoogleAccount>& accounts, const AgentDraft& draft) {
    // A named account that is not found does not end the search; it falls through to the first one
    // with an address.
    if (draft.account)
        if (const GoogleAccount* named = googleAccountNamed(accounts, *draft.account))
            return named;
    const auto first = std::ranges::find_if(accounts, [](const GoogleAccount& a) { return a.email.has_value(); });
    return first == accounts.end() ? nullptr : &*first;
}

} // namespace

// Names the sending account only where there is a choice: an e-mail, two or more Google accounts,
// and an account in the draft. With account A and recipients B and C it reads "From A to B, C"; in
// all other cases destinationLine decides.
QString agentDraftSenderLine(const AppModel& model, const AgentDraft& draft) {
    if (draft.via != AgentDraft::Via::email || sourcesState(model).googleAccounts().size() < 2 ||
        !draft.account)
        return agents::destinationLine(draft);
    QStringList to;
    for (const AgentDraft::Recipient& r : draft.to)
        to << agents::recipientText(r);
    return QStringLiteral("From ") + *draft.account + QStringLiteral(" to ") + to.join(QStringLiteral(", "));
}

std::optional<QString> agentDraftNewAddressWarning(const AgentDraft& draft) {
    const TextList fresh = agents::newAddresses(draft);
    // No new address means no warning. One ends in "Check it before sending.", two or more in
    // "Check them before sending."
    if (fresh.empty())
        return std::nullopt;
    return QStringLiteral("Brenvix hasn't seen ") + localeAndList(fresh) + QStringLiteral(" before. Check ") +
           (fresh.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" before sending.");
}

std::optional<QString> agentDraftChannelWarning(const AgentDraft& draft) {
    if (draft.via != AgentDraft::Via::slack || !agents::mentionsWholeChannel(draft.text))
        return std::nullopt;
    // Without a Slack place the line reads "Notifies everyone in the channel."
    return QStringLiteral("Notifies everyone in ") + (draft.slack ? draft.slack->place : QStringLiteral("the channel")) +
           u'.';
}

// The draft's own subject wins, then the thread's with a reply prefix. The prefix test ignores
// case, so "RE: Budget" stays as it is and "Budget" becomes "Re: Budget". A draft with neither has
// no subject.
std::optional<QString> agentDraftSubject(const AgentDraft& draft) {
    if (draft.subject)
        return draft.subject;
    if (!draft.thread)
        return std::nullopt;
    const QString& subject = draft.thread->subject;
    if (lowercased(subject).startsWith(QLatin1StringView("re:")))
        return subject;
    return QStringLiteral("Re: ") + subject;
}

// In the classic look a subject equal to the card's title is left out, as it would stand there
// twice; the new look shows it in any case.
std::optional<QString> shownAgentDraftSubject(const Loop& loop, const AgentDraft& draft, bool newLook) {
    std::optional<QString> subject = agentDraftSubject(draft);
    if (subject && (newLook || *subject != loop.title))
        return subject;
    return std::nullopt;
}

// Works out the signature to show under the message; draft.text is not changed here. None for
// Slack, with the preference off, without a matching account, or with a blank signature.
std::optional<QString> agentDraftSignature(const AppModel& model, const AgentDraft& draft) {
    if (!coreState(model).prefs().addsSignature || draft.via != AgentDraft::Via::email) return std::nullopt;
    const GoogleAccount* account = signingAccount(sourcesState(model).googleAccounts(), draft);
    if (!account)
        return std::nullopt;
    // The conditional yields a temporary optional, a copy of the thread's writeAs or an empty one,
    // and the reference keeps it alive to the end of the function.
    const std::optional<QString>& writeAs = draft.thread ? draft.thread->writeAs : std::nullopt;
    const bool viaAlias = writeAs && std::ranges::find(account->aliases, *writeAs) != account->aliases.end();
    // An alias counts only if the account lists it; otherwise the account's own address is used.
    // The address is lowercased because it is the key of the lookup.
    const auto found = account->signatures.find(lowercased(viaAlias ? *writeAs : *account->email));
    if (found == account->signatures.end() || trimmedText(found->second).isEmpty())
        return std::nullopt;
    // The message already carries the signature, so showing it below would repeat it.
    if (trimmedText(draft.text).endsWith(found->second))
        return std::nullopt;
    return found->second;
}

QString agentDraftSendHelp(const AgentDraft& draft) {
    const QString kind =
        draft.via == AgentDraft::Via::slack ? QStringLiteral("Slack message") : QStringLiteral("email");
    // The 8 seconds are fixed words and do not follow any setting; a change of the undo time has
    // to be made here too.
    return QStringLiteral("Send this ") + kind + QStringLiteral(" to ") + recipientLine(draft) +
           QStringLiteral(", with 8 seconds to undo");
}

std::optional<QString> agentDraftAuthorLine(const Loop& loop, const AgentDraft& draft) {
    if (!isPromise(loop))
        return std::nullopt;
    return sourceDisplayName(draft.agent) + QStringLiteral(" wrote this for you to send");
}

// A promise gets Done, Copy message, Discard draft and Dismiss, in that order; any other loop gets
// Copy message and Discard. A press names its extra by the title, so titles within one list must
// differ.
std::vector<CardExtra> agentDraftExtras(AppModel& model, const Loop& loop) {
    AppModel* m = &model;
    // The actions run after this function has returned, when `loop` may be gone, so they capture
    // the id and the model's address.
    const QString id = loop.id;
    const auto entry = [](QString title, QString help, QString symbol, std::function<void()> action,
                          bool animated = true) {
        // The helper takes the help before the symbol, but CardExtra wants the symbol first. Both
        // are strings, so a mix-up would compile.
        return CardExtra{std::move(title), std::move(symbol), std::move(help), std::move(action), {}, animated};
    };
    const auto discard = [m, id] { sending::discardAgentDraft(*m, id); };
    std::vector<CardExtra> out;
    if (isPromise(loop))
        out.push_back(entry(QStringLiteral("Done"), QStringLiteral("You've kept the promise: close this card, with Undo"),
                            QStringLiteral("checkmark"), [m, id] { markDone(*m, id); }));
    out.push_back(entry(
        QStringLiteral("Copy message"), QStringLiteral("Copy the message as text, to send it another way"),
        QStringLiteral("doc.on.doc"),
        [m, id] {
            // Looked up at the press, so a draft edited since the extras were built is copied with
            // its present text. If it is gone, the clipboard is left alone.
            if (const AgentDraft* draft = draftOf(*m, id))
                copyTextToClipboard(draft->text);
        },
        /*animated=*/false));
    if (isPromise(loop)) {
        out.push_back(entry(QStringLiteral("Discard draft"),
                            QStringLiteral("Don't send it: the promise stays, without the draft, with Undo"),
                            QStringLiteral("xmark"), discard));
        out.push_back(entry(QStringLiteral("Dismiss"),
                            QStringLiteral("Not doing it after all: close the promise and its draft without counting "
                                           "it as kept, with Undo (X)"),
                            QStringLiteral("xmark"), [m, id] { dismissLoop(*m, id, 0); }));
    } else {
        out.push_back(entry(QStringLiteral("Discard"), QStringLiteral("Don't send it: take it off your list, with Undo"),
                            QStringLiteral("xmark"), discard));
    }
    return out;
}

// Two sets that never mix: Save and Cancel during an edit, Send and Edit otherwise. The ids are
// the ones pressAgentDraftButton compares with.
std::vector<RowButton> agentDraftButtons(const AgentDraft& draft, bool editing, bool newLook) {
    using namespace SendButton;
    if (editing)
        return {{QString::fromLatin1(save), QStringLiteral("Save"), QStringLiteral("Keep your changes to the message"),
                 QString(), true, true},
                quietRowButton(cancel, QStringLiteral("Cancel"), QStringLiteral("Leave the message as it was (esc)"))};
    return {{QString::fromLatin1(send), agents::sendLabel(draft, newLook), agentDraftSendHelp(draft), QString(), true,
             true},
            quietRowButton(edit, QStringLiteral("Edit"), QStringLiteral("Read and change it before sending (Return)"))};
}

// An id that is none of the four does nothing.
void pressAgentDraftButton(AppModel& model, const QString& id, QStringView button) {
    if (button == QLatin1StringView(SendButton::send)) {
        sending::sendAgentDraft(model, id);
    } else if (button == QLatin1StringView(SendButton::edit)) {
        // Without this check the edit could be set to a loop that is no longer there.
        if (findLoop(model, id)) coreState(model).setEditingLoopID(id);
    } else if (button == QLatin1StringView(SendButton::save)) {
        // The typed text is read before cancelEdit ends the edit. With no typed text nothing is
        // saved, and the draft stays as it was.
        if (const CardViewState* state = CardViewStates::of(model).find(id); state && state->editText)
            sending::saveAgentDraftEdit(model, id, *state->editText);
        // The typed text is spent either way; the card ends its edit.
        cancelEdit(model, id);
    } else if (button == QLatin1StringView(SendButton::cancel)) {
        cancelEdit(model, id);
    }
}

} // namespace list

AgentDraftCardView::AgentDraftCardView(QObject* parent) : CardRowObject(parent) {}

QString AgentDraftCardView::signatureHelp() { return list::signatureHelp(); }

QString AgentDraftCardView::escHint() { return list::editBarHint(); }

// Fixed measures, the same for every card, read by their keys: renaming a key breaks whoever asks
// for the old one.
QVariantMap AgentDraftCardView::look() {
    return {
        // The stack of lines and the message.
        {QStringLiteral("spacing"), 6},
        {QStringLiteral("labelGap"), 4},
        {QStringLiteral("captionSize"), 11.5},
        {QStringLiteral("subjectSize"), 13.5},
        {QStringLiteral("bodySize"), 13.5},
        {QStringLiteral("lineGap"), 2},
        {QStringLiteral("blockSpacing"), 4},
        // The boxed look's message box.
        {QStringLiteral("boxPadX"), 11},
        {QStringLiteral("boxPadY"), 9},
        {QStringLiteral("boxRadius"), 10},
        // The editor.
        {QStringLiteral("editorPad"), 6},
        {QStringLiteral("editorBorderOpacity"), 0.5},
        // The new look's bubble at the trailing edge (the small corner marks
        // an outgoing message).
        {QStringLiteral("bubbleLead"), 24},
        {QStringLiteral("bubblePadX"), 13},
        {QStringLiteral("bubblePadY"), 10},
        {QStringLiteral("bubbleRadius"), 16},
        {QStringLiteral("bubbleTailRadius"), 5},
        {QStringLiteral("signatureOpacity"), 0.75},
        // The row.
        {QStringLiteral("rowSpacing"), 4},
        {QStringLiteral("minSpacer"), 4},
    };
}

// Both signals of the card lead to the same full refresh, and their connections are collected in
// wiring_.
void AgentDraftCardView::wire(LoopCardView& card) {
    const auto again = [this] { refresh(); };
    wiring_ << connect(&card, &LoopCardView::readAgain, this, again)
            << connect(&card, &LoopCardView::changed, this, again);
}

void AgentDraftCardView::refresh() {
    AppModel* m = model();
    const Loop* found = m ? findLoop(*m, card_->loopId()) : nullptr;
    // Everything is emptied first, so a card whose loop or draft has gone keeps nothing of the
    // earlier message.
    draft_.reset();
    authorLine_.clear();
    senderLine_.clear();
    newAddressWarning_.clear();
    channelWarning_.clear();
    subject_.clear();
    text_.clear();
    signature_.clear();
    buttons_.clear();
    extras_.clear();
    editing_ = editable_ = tall_ = false;
    newLook_ = card_ && !card_->classicLook();
    if (found && found->agentDraft) {
        // A copy, so that `draft` stays valid whatever the calls below do to the model's loops.
        const Loop loop = *found;
        const AgentDraft& draft = *loop.agentDraft;
        draft_ = draft;
        editing_ = coreState(*m).editingLoopID() == loop.id;
        // Only an open loop can be edited; startEditing() tests the same again.
        editable_ = loop.status == Loop::Status::open;
        tall_ = card_->layout() == LoopCardView::Detail;
        authorLine_ = list::agentDraftAuthorLine(loop, draft).value_or(QString());
        senderLine_ = list::cardText(list::agentDraftSenderLine(*m, draft), 2000);
        newAddressWarning_ = list::cardText(list::agentDraftNewAddressWarning(draft).value_or(QString()), 2000);
        channelWarning_ = list::agentDraftChannelWarning(draft).value_or(QString());
        subject_ = list::cardText(list::shownAgentDraftSubject(loop, draft, newLook_).value_or(QString()), 500);
        text_ = list::cardText(draft.text);
        // The line of two dashes and a space is the usual mark before an e-mail signature, and the
        // trailing space belongs to it.
        if (const std::optional<QString> signature = list::agentDraftSignature(*m, draft))
            signature_ = QStringLiteral("-- \n") + list::cardText(*signature, 4000);
        buttons_ = list::rowButtonsForView(list::agentDraftButtons(draft, editing_, newLook_));
        extras_ = list::extrasForView(list::agentDraftExtras(*m, loop));
    }
    // Both card signals can arrive with nothing new to show, so changed is sent only when
    // differsFromTold() finds a difference.
    if (differsFromTold())
        emit changed();
}

void AgentDraftCardView::startEditing() {
    AppModel* m = model();
    const Loop* found = m ? findLoop(*m, card_->loopId()) : nullptr;
    // Checked at the call and not by editable_, which only tells how things stood at the last
    // refresh.
    if (found && found->agentDraft && found->status == Loop::Status::open)
        coreState(*m).setEditingLoopID(found->id);
}

void AgentDraftCardView::press(const QString& id) {
    AppModel* m = model();
    if (!m)
        return;
    // Must come before the press, which can take the card away or redraw it. Edit and Cancel
    // choose no motion.
    if (id == QLatin1StringView(list::SendButton::send) || id == QLatin1StringView(list::SendButton::save))
        card_->chooseMotion();
    list::pressAgentDraftButton(*m, card_->loopId(), id);
}

void AgentDraftCardView::runExtra(const QString& title, const QString& choice) {
    AppModel* m = model();
    const Loop* found = m ? findLoop(*m, card_->loopId()) : nullptr;
    if (!found || !found->agentDraft)
        return;
    // The extra's action can remove the loop from the model while it runs, so the list is built
    // from a copy.
    const Loop loop = *found;
    LoopCardView* card = card_;
    // The extras are built anew at the press, so the title is sought among what the loop offers
    // now: "Done" finds nothing once the loop is not a promise.
    list::runExtra(list::agentDraftExtras(*m, loop), title, choice, [card] {
        if (card)
            card->chooseMotion();
    });
}

} // namespace brx
