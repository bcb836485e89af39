/*
 * Builds, from a loop and the app model, the ordered list of entries that make up a card's body.
 * detailContent is the way in: it asks one helper after another for an entry, and a helper with
 * nothing to show returns an empty optional, which adds nothing. The order of those calls is the
 * order of the result. The text functions before it pick their wording by the loop's kind and
 * source. Message text goes through cardText before it is styled, so broken characters are
 * replaced ahead of any markup.
 */
#include "card/CardDetail.h"

#include "card/CardDraft.h"
#include "card/StillWaiting.h"
#include "card/WorkSlots.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstName.h"
#include "model/records/MeetingNotes.h"
#include "model/records/Moment.h"
#include "model/records/ThreadBrief.h"
#include "sending/SendInterrupted.h"
#include "triage/LongThreads.h"
#include "ui/InlineMarkdown.h"
#include "ui/MessageQuote.h"
#include "ui/ShortDateStamp.h"
#include <optional>
#include <vector>

namespace brx::list {

// Returns a copy in which a surrogate without its partner becomes U+FFFD, then shortens it when it
// exceeds the limit. The limit counts UTF-16 units and leaves out the ellipsis, so a cut text can
// be one unit longer than the limit. A limit of zero or less means no cut.
QString cardText(const QString& text, qsizetype limit) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        // A proper pair is stepped over as a whole, so the next branch sees just the unpaired
        // halves: a high one at the end or before something else, or a low one with no high before
        // it.
        if (c.isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar(0xFFFD);
    }
    if (limit > 0 && out.size() > limit) {
        out.truncate(characterBoundaryBefore(out, limit));
        out += QChar(0x2026);
    }
    return out;
}

// The coding agent test comes first, so such a loop gets no box even when it has mail, Slack or
// snippet data.
bool showsSourceBox(const Loop& loop) {
    if (loop.isFromCodingAgent())
        return false;
    if (loop.gmail || loop.slack)
        return true;
    return loop.snippet().has_value();
}

QString whenShort(Timestamp date, Timestamp now) { return shortStamp(date, now, Calendar::current()); }

namespace {

// The pointer leads into the loop passed in, so it must not outlive that loop. An introduction
// still without an answer gives null, and callers then treat the loop as an ordinary promise.
const IntroAsk* answeredIntro(const Loop& loop) {
    if (loop.promise && loop.promise->introTo && loop.promise->introTo->answeredAt)
        return &*loop.promise->introTo;
    return nullptr;
}

const QString kDot = QStringLiteral(" \u00B7 ");

} // namespace

// The first match wins, so the order matters: a follow-up names the user as the writer whatever
// its source, and an answered introduction comes before the meeting the promise was made in. For
// Slack, a place of "#eng" gives "Ann in #eng" and a place without the "#" gives "Ann on Slack",
// each followed by the time.
QString sourceLineText(const Loop& loop, Timestamp now) {
    const QString& who = loop.counterpart;
    if (loop.kind == Loop::Kind::followUp)
        return QStringLiteral("You to ") + who + kDot + loop.sourceLabel() + kDot + whenShort(loop.receivedAt, now);
    // The name and time are those of the person who answered, not the loop's counterpart and
    // receivedAt.
    if (const IntroAsk* intro = answeredIntro(loop))
        return intro->name + QStringLiteral(" \u00B7 Gmail") + kDot + whenShort(*intro->answeredAt, now);
    if (loop.kind == Loop::Kind::promise && loop.promise && loop.promise->meeting)
        return *loop.promise->meeting + kDot + loop.sourceLabel() + kDot + whenShort(loop.receivedAt, now);
    if (loop.slack)
        return who + QLatin1Char(' ') +
               (loop.slack->place.startsWith(u'#') ? QStringLiteral("in ") + loop.slack->place : QStringLiteral("on Slack")) +
               kDot + whenShort(loop.receivedAt, now);
    return who + kDot + loop.sourceLabel() + kDot + whenShort(loop.receivedAt, now);
}

// A demo or recap loop names no app even when it has a link. A link comes before the Slack and
// Gmail data, so its source decides the name.
std::optional<QString> openInName(const Loop& loop) {
    if (loop.isDemo || loop.recap)
        return std::nullopt;
    if (loop.link)
        return sourceDisplayName(loop.source);
    if (loop.slack)
        return QStringLiteral("Slack");
    if (loop.gmail)
        return QStringLiteral("Gmail");
    return std::nullopt;
}

std::optional<QString> meetingNotesKey(const Loop& loop) {
    if (loop.isDemo)
        return std::nullopt;
    const bool kind =
        loop.kind == Loop::Kind::reply || loop.kind == Loop::Kind::followUp || loop.kind == Loop::Kind::promise;
    const bool source = loop.source == Loop::Source::gmail || loop.source == Loop::Source::slack ||
                        loop.source == Loop::Source::granola || loop.source == Loop::Source::added;
    if (!kind || !source)
        return std::nullopt;
    return QStringLiteral("person:") + lowercased(loop.counterpartEmail.value_or(loop.counterpart));
}

// For a follow-up the newer message is the user's own, so the line is built from the current loop
// alone. Otherwise full names are compared though first names are shown: two different people
// called Ann give "Ann also wrote", not "Ann wrote again". Slack quotes the title, other sources
// the preview, and without a preview the line just points to the thread.
QString newerMessageLine(const Loop& newer, const Loop& current) {
    if (current.kind == Loop::Kind::followUp)
        return QStringLiteral("You wrote to ") + firstName(current.counterpart, QString()) + QStringLiteral(" again since.");
    QString line = firstName(newer.counterpart, QString()) +
                   (newer.counterpart == current.counterpart ? QStringLiteral(" wrote again") : QStringLiteral(" also wrote"));
    if (newer.slack)
        return line + QStringLiteral(": \u201C") + newer.title + QStringLiteral("\u201D");
    if (newer.preview)
        return line + QStringLiteral(": \u201C") + *newer.preview + QStringLiteral("\u201D");
    return line + QStringLiteral(" in this thread.");
}

namespace {

// The quote of a message: styled from inline Markdown for mail, escaped as
// it stands for every other source.
QString quoteStyled(const Loop& loop, const QString& text) {
    // This has to come before the styling: a cut or a replacement in finished markup could land
    // inside a tag or an entity.
    const QString safe = cardText(text);
    return loop.source == Loop::Source::gmail ? inlineMarkdown(safe) : styledPlainText(safe);
}

// A promise from meeting notes whose introduction was answered falls through to the email title,
// matching the Gmail source line that sourceLineText gives it.
QString unfoldTitle(const Loop& loop) {
    if (loop.source == Loop::Source::slack)
        return QStringLiteral("Show the whole message");
    if (loop.source == Loop::Source::granola && !answeredIntro(loop))
        return QStringLiteral("Show all the notes");
    return QStringLiteral("Show the whole email");
}

DetailEntry slotEntry(DetailSlot slot) {
    DetailEntry entry;
    entry.slot = slot;
    return entry;
}

// The boxed form belongs to the new look. A loop that showsSourceBox turns down there, such as a
// coding agent's, still gets the plain quote further down if it has a snippet.
std::optional<DetailEntry> messageSlot(const Loop& loop, const AppModel& model, CardLayout layout) {
    const std::optional<QString> snippet = loop.snippet();
    const bool classic = coreState(model).prefs().classicLook;
    if (!classic && showsSourceBox(loop)) {
        SourceBox box;
        box.symbol = answeredIntro(loop) ? QStringLiteral("envelope") : loop.sourceSymbol();
        box.line = cardText(sourceLineText(loop, coreState(model).exactNow), 500);
        if (layout == CardLayout::detail && loop.source == Loop::Source::gmail && loop.gmail &&
            !loop.gmail->subject.isEmpty())
            box.subject = cardText(loop.gmail->subject, 1000);
        box.openIn = openInName(loop);
        // A Slack message without a snippet is quoted by its title. With no text at all the box is
        // still returned, with its source line and app name but no quote.
        std::optional<QString> text = snippet;
        if (!text && loop.source == Loop::Source::slack && !loop.title.isEmpty())
            text = loop.title;
        if (text) {
            // Both texts lose the greeting, but box.quote is styled while box.folded is left
            // unescaped, so the two can't be drawn in the same text format.
            const QString quoted = strippingGreeting(*text);
            box.quote = quoteStyled(loop, quoted);
            box.folded = cardText(quoted);
        }
        box.unfoldTitle = unfoldTitle(loop);
        box.foldedLines = layout == CardLayout::detail ? 8 : 4;
        DetailEntry entry = slotEntry(DetailSlot::message);
        entry.box = std::move(box);
        return entry;
    }
    if (!snippet)
        return std::nullopt;
    const QString quoted = strippingGreeting(*snippet);
    DetailEntry entry = slotEntry(DetailSlot::message);
    // Here both texts are styled, unlike the box's. The folded one goes through droppingBlankLines
    // first, so that its few lines are spent on words.
    entry.styled = true;
    entry.text = quoteStyled(loop, quoted);
    entry.folded = quoteStyled(loop, droppingBlankLines(quoted));
    if (loop.kind == Loop::Kind::followUp)
        entry.label = QStringLiteral("You wrote");
    else if (loop.kind == Loop::Kind::promise && loop.source == Loop::Source::granola)
        entry.label = QStringLiteral("In your notes");
    entry.lines = 4;
    return entry;
}

std::optional<DetailEntry> briefSlot(const Loop& loop, const AppModel& model) {
    const std::optional<ThreadBrief> shown = triage::threadBrief(model, loop);
    if (!shown)
        return std::nullopt;
    // The brief itself is drawn from the card's brief view; the slot only
    // says where, when there are facts or files.
    const bool hasFacts = shown->facts && !shown->facts->empty();
    // An empty list of facts counts as none, but a brief with files alone still gets its place.
    if (!hasFacts && shown->files.empty())
        return std::nullopt;
    return slotEntry(DetailSlot::threadBrief);
}

// The result is empty when the loop has no key, when the map has no entry for it, and when the
// entry is neither being read nor found with text. While reading, the entry carries the line
// without a label.
std::optional<DetailEntry> notesSlot(const Loop& loop, const AppModel& model) {
    const std::optional<QString> key = meetingNotesKey(loop);
    if (!key)
        return std::nullopt;
    const auto& allNotes = dayState(model).meetingNotes();
    const auto it = allNotes.find(*key);
    if (it == allNotes.end())
        return std::nullopt;
    // The notes' view shows a line while they are read and the notes once
    // found; nothing otherwise.
    const MeetingNotes& notes = it->second;
    DetailEntry entry = slotEntry(DetailSlot::meetingNotes);
    entry.styled = true;
    if (notes.kind == MeetingNotes::Kind::reading) {
        entry.text = styledPlainText(QStringLiteral("Checking your meeting notes\u2026"));
    } else if (notes.kind == MeetingNotes::Kind::found && notes.text) {
        entry.text = inlineMarkdown(cardText(*notes.text));
        entry.label = QStringLiteral("From your meeting notes");
        entry.lines = 4;
    } else {
        return std::nullopt;
    }
    return entry;
}

// Builds the unstyled entries. A note held to one line passes 1 for lines, and a recipients note
// that wraps passes 0.
DetailEntry textEntry(DetailSlot slot, QString text, QString symbol = {}, int lines = 0) {
    DetailEntry entry = slotEntry(slot);
    entry.text = std::move(text);
    entry.symbol = std::move(symbol);
    entry.lines = lines;
    return entry;
}

// The tests run from most to least specific. A reply with a blank target stops at the first, so it
// doesn't reach the recipients block with no address to describe. The no-reply test holds for any
// kind of loop, while the block is for replies and follow-ups.
std::optional<DetailEntry> classicReplyNote(const Loop& loop, const AppModel& model, bool classic) {
    if (!classic || !loop.gmail)
        return std::nullopt;
    const QString replyTo = loop.gmail->replyTo;
    if (loop.kind == Loop::Kind::reply && trimmedText(replyTo).isEmpty())
        return textEntry(DetailSlot::replyTargetNote, QStringLiteral("A reply would only go to you, so nothing is sent."));
    if (loop.repliesToNoReply())
        return textEntry(DetailSlot::replyTargetNote,
                         QStringLiteral("Replies to ") + cardText(replyTo, 500) + QStringLiteral(" go nowhere"), {}, 1);
    if (loop.kind == Loop::Kind::reply || loop.kind == Loop::Kind::followUp) {
        // The recipients block: where the reply goes, the reply-all switch
        // (drawn by its own view) and the different-address warning.
        const ReplyRecipientsNote note = replyRecipientsNote(loop, model, replyTo);
        DetailEntry entry = textEntry(DetailSlot::replyTargetNote, note.line, {}, note.wraps ? 0 : 1);
        // The two notes above share this slot but set no label, so the label is what tells the
        // recipients block apart.
        entry.label = QStringLiteral("recipients");
        entry.help = note.help;
        entry.warning = note.warning;
        if (note.warning)
            entry.symbol = QStringLiteral("exclamationmark.triangle");
        return entry;
    }
    return std::nullopt;
}

std::optional<DetailEntry> recapSlot(const Loop& loop, const AppModel& model) {
    const std::optional<RecapRecipientsNote> note = recapRecipientsNote(loop, model);
    if (!note)
        return std::nullopt;
    // A note may have people to add but no line, in which case the text is empty and the entry is
    // kept for its buttons.
    DetailEntry entry = textEntry(DetailSlot::recapRecipients, note->line.value_or(QString()));
    entry.buttons = note->adds;
    return entry;
}

} // namespace

// The held loop is the newer one and goes first to newerMessageLine; swapped, the line would quote
// the message already on the card.
std::optional<DetailEntry> newerMessageNote(const Loop& loop, const AppModel& model) {
    const std::optional<Loop> held = list::deferredLoop(model, loop.id);
    if (!held)
        return std::nullopt;
    DetailEntry entry = textEntry(DetailSlot::newerCopy, cardText(newerMessageLine(*held, loop)),
                                  QStringLiteral("arrow.turn.down.right"));
    entry.detail = QStringLiteral("It comes up next, once this one is sent or done.");
    return entry;
}

// Moving an add call moves the entry on the card. Several entries depend on the loop being open,
// while the message, the brief and the payment warning appear whatever its status.
std::vector<DetailEntry> detailContent(const Loop& loop, const AppModel& model, CardLayout layout, bool isFocused) {
    std::vector<DetailEntry> out;
    const Preferences& prefs = coreState(model).prefs();
    const Timestamp now = coreState(model).exactNow;
    const bool open = loop.status == Loop::Status::open;
    // Takes the optional by value, so helpers' results and plain entries both go through it and
    // the entry can be moved out.
    auto add = [&](std::optional<DetailEntry> entry) {
        if (entry)
            out.push_back(std::move(*entry));
    };

    if (const std::optional<StillWaitingPrompt> prompt = stillWaitingPrompt(loop, now)) {
        DetailEntry entry = textEntry(DetailSlot::stillWaiting, prompt->text, QStringLiteral("hourglass"));
        entry.buttons = {prompt->keep, prompt->letGo};
        add(std::move(entry));
    }
    add(messageSlot(loop, model, layout));
    add(briefSlot(loop, model));
    add(notesSlot(loop, model));
    add(planSlot(loop, model));
    if ((loop.kind == Loop::Kind::reply || loop.kind == Loop::Kind::followUp) && loop.asksAboutPayment())
        add(textEntry(DetailSlot::paymentWarning,
                      QStringLiteral("Asks to change payment details. Confirm by phone, on a number you already have, "
                                     "before paying."),
                      QStringLiteral("exclamationmark.shield")));
    add(classicReplyNote(loop, model, prefs.classicLook));
    add(recapSlot(loop, model));
    // This note and the one about an interrupted send use the same slot and can both be added, so
    // a slot value doesn't identify a single entry in the list.
    if (open)
        if (const std::optional<QString> note = sendAccountNote(model, loop))
            add(textEntry(DetailSlot::sendAccountNote, *note));
    // A send whose outcome is open (cut off by the app's end, or not
    // confirmed): look before sending again.
    if (open && loop.sendInterrupted.value_or(false))
        add(textEntry(DetailSlot::sendAccountNote, sending::mayHaveGoneMessage(loop, bool(loop.slack), false)));
    // Applies to a promise that still lacks an address: once counterpartEmail is set, the note and
    // its button go away. The promise is tested before heldOff is read, as a loop may have none.
    if (open && !loop.counterpartEmail && loop.promise && loop.promise->heldOff) {
        const HeldOffNote note = heldOffNote(loop, model, *loop.promise->heldOff);
        DetailEntry entry = textEntry(DetailSlot::heldOff, note.text);
        entry.buttons = {note.add};
        add(std::move(entry));
    }
    // With a place of "#eng" and Ann as counterpart this reads "Goes in the thread in #eng,
    // mentioning @Ann".
    if (loop.slack && loop.slack->mention)
        add(textEntry(DetailSlot::slackThread,
                      cardText(QStringLiteral("Goes in the thread in ") + loop.slack->place + QStringLiteral(", mentioning @") +
                                   loop.counterpart,
                               1000),
                      {}, 1));
    add(newerMessageNote(loop, model));
    // The hint is shortened before the quotation marks go round it, so a long one still ends with
    // its closing mark.
    if (loop.kind == Loop::Kind::followUp && open && loop.paidHint)
        add(textEntry(DetailSlot::paidHint,
                      QStringLiteral("They may have paid: \u201C") + cardText(*loop.paidHint, 1000) + QStringLiteral("\u201D"),
                      QStringLiteral("checkmark.seal"), 1));
    // The offered, proposed and booked times.
    if (loop.offeredEarlier || loop.proposedFree || loop.booked)
        add(slotEntry(DetailSlot::pickedTimes));
    // The agent's entry goes ahead of the draft, and the work slots follow it. The draft and work
    // helpers return lists, so they bypass add and their entries are moved over in the order
    // given.
    add(agentDetailSlot(loop, isFocused));
    for (DetailEntry& entry : draftSlots(loop, model, layout))
        out.push_back(std::move(entry));
    for (DetailEntry& entry : workSlotsAfterDraft(loop, model))
        out.push_back(std::move(entry));
    // The score line comes last, and needs both the preference and a judgment on the loop.
    if (prefs.showReasoning && loop.judgment)
        add(textEntry(DetailSlot::reasoning, cardText(loop.judgment->scoreLine(), 1000)));
    return out;
}

} // namespace brx::list
