/*
 * Works out what a card shows about who its mail reply goes to, and hands each press back to the
 * model. Free functions compute plain values from a card and the model; two QObject views hold the
 * latest result for QML. A press changes the model and leaves the view's own state alone; the
 * model's change signals then make the view compute again and emit changed. The views keep a card
 * id instead of a card, so they look the card up afresh and show nothing once it is gone.
 */
#include "sending/RecipientChoices.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/AddressList.h"
#include "model/records/FirstName.h"
#include "sending/RecipientLines.h"
#include "triage/Intros.h"
#include "triage/ReplyRecipients.h"
#include "ui/Symbols.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The sender's chips: one per reply-to entry (the raw value when it is not a
// list of plain addresses), named by the counterpart where the entry is
// their address and not a mailing list.
std::vector<sending::RecipientChip> senderChips(const Loop& loop, const TextSet& lists) {
    // Reads loop.gmail without a test, so a caller must check it first, as both calls in
    // recipientChipRows do.
    const QString& replyTo = loop.gmail->replyTo;
    const TextList entries = splitAddressList(replyTo).value_or(TextList{replyTo});
    std::vector<sending::RecipientChip> chips;
    for (const QString& entry : entries) {
        sending::RecipientChip chip;
        // The address is compared without regard to case, but the list set is searched with the
        // lowercased form, so its entries have to be lowercase to match.
        const bool theirs = equalsIgnoringCase(entry, loop.counterpartEmail.value_or(QString())) &&
                            !lists.contains(lowercased(entry));
        chip.text = theirs ? loop.counterpart : entry;
        chip.help = entry;
        chips.push_back(std::move(chip));
    }
    return chips;
}

// The chip of a person who can be taken off. The button offers the opposite of the present state,
// so a person already taken off gets "Put ... back".
sending::RecipientChip personChip(const EmailAddress& person, const TextSet& lists, const TextSet& takenOff) {
    const QString lower = lowercased(person.email);
    sending::RecipientChip chip;
    // The chip shows the full name while the button texts use the shorter label; a mailing list
    // shows its address in both, even when it carries a name.
    chip.text = !person.name.isEmpty() && !lists.contains(lower) ? person.name : person.email;
    chip.help = person.email;
    chip.removable = true;
    chip.takenOff = takenOff.contains(lower);
    chip.email = person.email;
    const QString name = sending::shortLabel(person.name, person.email, lists);
    if (chip.takenOff) {
        chip.symbol = QStringLiteral("arrow.uturn.backward");
        chip.buttonHelp = QStringLiteral("Put ") + name + QStringLiteral(" back on this reply");
        chip.buttonName = QStringLiteral("Put ") + name + QStringLiteral(" back");
    } else {
        chip.symbol = QStringLiteral("xmark");
        chip.buttonHelp = QStringLiteral("Take ") + name + QStringLiteral(" off this reply");
        chip.buttonName = QStringLiteral("Take ") + name + QStringLiteral(" off");
    }
    return chip;
}

// Worked out from the people left on the reply, not from a stored flag. The false leaves out those
// taken off, so taking people off one by one until nobody is left counts too.
bool goesToSenderOnly(const Loop& loop, const AppModel& model) {
    const ReplyRecipients r = replyRecipients(loop, false, model);
    return r.to.empty() && r.cc.empty();
}

} // namespace

// Asks for the recipients with those taken off included (the true), so that their chips remain and
// can be pressed to put them back.
sending::RecipientChipRows sending::recipientChipRows(const Loop& loop, const AppModel& model) {
    const bool intro = isIntroReply(loop, model);
    ReplyRecipients r = replyRecipients(loop, true, model);
    // This test leaves out the people taken off, unlike r. If an introduction has Ann on To, taken
    // off, and Bo on Cc, the To row shows Ann struck followed by Bo, and no Cc row appears.
    if (intro && replyRecipients(loop, false, model).to.empty()) {
        r.to.insert(r.to.end(), r.cc.begin(), r.cc.end());
        r.cc.clear();
    }
    // Lowercased here because personChip looks people up by their lowercased address.
    TextSet takenOff;
    for (const QString& a : loop.droppedRecipients.value_or(TextList{}))
        takenOff.insert(lowercased(a));

    RecipientChipRows out;
    out.senderOnBcc = intro;
    out.labelWidth = intro ? 26 : 18;
    RecipientChipRow to{QStringLiteral("To"), {}};
    if (!intro && loop.gmail)
        to.chips = senderChips(loop, r.lists);
    for (const EmailAddress& person : r.to)
        to.chips.push_back(personChip(person, r.lists, takenOff));
    // Added even without chips, so the result has at least one row. ReplyRecipientsView::refresh
    // relies on that to tell a filled view from an empty one.
    out.rows.push_back(std::move(to));
    if (!r.cc.empty()) {
        RecipientChipRow cc{QStringLiteral("Cc"), {}};
        for (const EmailAddress& person : r.cc)
            cc.chips.push_back(personChip(person, r.lists, takenOff));
        out.rows.push_back(std::move(cc));
    }
    if (intro && loop.gmail)
        out.rows.push_back({QStringLiteral("Bcc"), senderChips(loop, r.lists)});
    return out;
}

// Sender chips are not removable and carry no email, so pressing one does nothing. The chip's
// state as drawn goes along with the address.
void sending::pressRecipientChip(AppModel& model, const Loop& loop, const RecipientChip& chip) {
    if (chip.removable)
        flipRecipient(model, chip.email, loop.id, chip.takenOff);
}

// Each switch describes the change it would make, not the present state, and its value is what a
// press stores.
std::optional<sending::ReplySwitches> sending::replySwitches(const Loop& loop, const AppModel& model) {
    if (!offersReplyChoices(loop, model))
        return std::nullopt;
    const bool senderOnly = goesToSenderOnly(loop, model);
    // The title needs something to call the sender, so the whole counterpart text stands in when
    // no first name can be drawn from it.
    QString name = firstName(loop.counterpart, loop.counterpartEmail.value_or(QString()));
    if (name.isEmpty())
        name = loop.counterpart;

    ReplySwitches out;
    // An unset bccSender means there is no choice to offer. When it is true the sender is on Bcc
    // now, so the button reads "Keep ... on it" and carries false; when false, it offers the move
    // and carries true.
    if (loop.bccSender && !senderOnly) {
        if (*loop.bccSender)
            out.bcc = ReplySwitch{QStringLiteral("Keep ") + name + QStringLiteral(" on it"),
                                  name + QStringLiteral(" introduced you: send it to them too, not on Bcc"), false};
        else
            out.bcc = ReplySwitch{
                QStringLiteral("Move ") + name + QStringLiteral(" to Bcc"),
                QStringLiteral("Thank ") + name + QStringLiteral(" and move them to Bcc, so they're spared the back-and-forth"),
                true};
    }
    if (senderOnly)
        out.replyAll = {QStringLiteral("Reply all"), QStringLiteral("Send this reply to everyone on the email again (A)"),
                        false};
    else
        out.replyAll = {QStringLiteral("Reply to ") + name + QStringLiteral(" only"),
                        QStringLiteral("Send this reply to ") + name +
                            QStringLiteral(" alone, without the others on the email (A)"),
                        true};
    return out;
}

// ----- The views' objects

CardRecipientsView::CardRecipientsView(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    // The cards, and the user's own addresses, which never go on a reply.
    const auto again = [this] {
        // Computes before the signal goes out, because QML reads the properties again on changed
        // and would otherwise get the old values.
        refresh();
        emit changed();
    };
    // Passing this as the context ends both connections when the view is destroyed, so the lambda
    // can't run on a dead view.
    connect(&coreState(model_), &CoreState::loopsChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, again);
}

// Null once the card has left the list, so every caller tests it. Don't keep the pointer across a
// change of the model.
const Loop* CardRecipientsView::card() const {
    return findLoop(model_, loopId_);
}

ReplyRecipientsView::ReplyRecipientsView(AppModel& model, QString loopId, QObject* parent)
    : CardRecipientsView(model, std::move(loopId), parent) {
    // Called here and not in the base constructor, where a virtual call can't reach this class's
    // override yet.
    refresh();
}

void ReplyRecipientsView::refresh() {
    const Loop* loop = card();
    sending::RecipientChipRows next = loop ? sending::recipientChipRows(*loop, model_) : sending::RecipientChipRows{};
    // Not told on the first fill, when there are no rows to fade, nor when the card is gone. It
    // must come before the assignment below, so that a directly connected handler still reads the
    // old rows.
    if (loop && !shown_.rows.empty() && next.senderOnBcc != shown_.senderOnBcc)
        emit senderWillMove();
    shown_ = std::move(next);
}

// The row and chip order here is the order press counts in, so both have to follow shown_ without
// skipping entries.
QVariantList ReplyRecipientsView::rows() const {
    QVariantList rows;
    for (const sending::RecipientChipRow& row : shown_.rows) {
        QVariantList chips;
        for (const sending::RecipientChip& chip : row.chips)
            chips.push_back(QVariantMap{{QStringLiteral("text"), chip.text},
                                        {QStringLiteral("help"), chip.help},
                                        {QStringLiteral("removable"), chip.removable},
                                        {QStringLiteral("takenOff"), chip.takenOff},
                                        {QStringLiteral("glyph"), chip.removable ? symbolGlyph(chip.symbol) : QString()},
                                        {QStringLiteral("buttonHelp"), chip.buttonHelp},
                                        {QStringLiteral("buttonName"), chip.buttonName}});
        rows.push_back(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("chips"), chips}});
    }
    return rows;
}

// Takes positions in the rows as last drawn and ignores those out of range, for example when the
// rows have shrunk since.
void ReplyRecipientsView::press(int row, int chip) {
    const Loop* loop = card();
    if (!loop || row < 0 || std::size_t(row) >= shown_.rows.size())
        return;
    const auto& chips = shown_.rows[std::size_t(row)].chips;
    if (chip < 0 || std::size_t(chip) >= chips.size())
        return;
    // Copies: the press changes the list, which redraws the chips.
    const Loop card = *loop;
    // The reference into shown_ would dangle once refresh replaces the rows in the middle of the
    // press.
    const sending::RecipientChip pressed = chips[std::size_t(chip)];
    sending::pressRecipientChip(model_, card, pressed);
}

ReplyAllSwitchView::ReplyAllSwitchView(AppModel& model, QString loopId, QObject* parent)
    : CardRecipientsView(model, std::move(loopId), parent) {
    refresh();
}

void ReplyAllSwitchView::refresh() {
    const Loop* loop = card();
    // Without a card the switches are cleared, which makes shown() and offersBcc() false.
    switches_ = loop ? sending::replySwitches(*loop, model_) : std::nullopt;
}

// offersBcc covers both optionals read here: the switches and the Bcc switch inside them.
void ReplyAllSwitchView::pressBcc() {
    if (offersBcc())
        triage::setIntroducerOnBcc(model_, loopId_, switches_->bcc->value);
}

// Stores true to leave only the sender on the reply, or false to bring everyone back, as the last
// refresh decided.
void ReplyAllSwitchView::pressReplyAll() {
    if (switches_)
        sending::setSenderOnly(model_, loopId_, switches_->replyAll.value);
}

} // namespace brx
