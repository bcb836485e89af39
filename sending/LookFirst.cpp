// The look-first check, declared in model/LookFirst.h: it reads whom a reply
// reaches, whether it answers an introduction and whether a Slack reply goes
// to the whole channel, all of which the areas above the model work out.

#include "model/LookFirst.h"

#include "agents/CommandSafety.h"
#include "agents/RiskyCommands.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/RecentResults.h"
#include "foundation/Text.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/AddressList.h"
#include "model/records/FirstName.h"
#include "model/records/RecipientName.h"
#include "slack/BroadcastNote.h"
#include "triage/Intros.h"
#include "triage/ReplyRecipients.h"
#include "triage/SharedAddressNames.h"

#include <QChar>
#include <QList>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

// These texts are also keys: entryCheck finds reasons by comparing them exactly, or by prefix for
// kGoesTo's and kSaysBcc's sentences. Reword one only together with the places that build and look
// for it.
const QString kPayment = QStringLiteral("Asks about payment details");
const QString kElsewhere = QStringLiteral("Goes to a different address");
const QString kMailingList = QStringLiteral("Goes to a mailing list");
const QString kGoesTo = QStringLiteral("Goes to ");
const QString kAmount = QStringLiteral("Names an amount");
const QString kDate = QStringLiteral("Names a date");
const QString kSaysBcc = QStringLiteral("Says Bcc");

QString pattern(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An amount of money or a price; letter case counts (k and K are both listed).
const IcuRegex& amountRegex() {
    // The trailing word boundary keeps "10kg" from counting as an amount, while "10k" and "10 USD"
    // do. The static is built once, at the first call.
    static const IcuRegex re(pattern(
        R"([$€£¥₹]\s?\d|\b\d[\d,.]*\s?(k|K|USD|EUR|GBP|dollars|euros|pounds)\b|\bper (seat|user|month|year)\b)"));
    return re;
}

// Wider than the reason's pattern: the whole number, its decimals and a k or
// m suffix, so that the mark covers all of it.
const IcuRegex& amountMarkRegex() {
    // In "$1,250.50k" the reason's pattern stops after "$1"; this one covers the whole of it.
    static const IcuRegex re(pattern(
        R"([$€£¥₹]\s?\d[\d,]*(\.\d+)?(\s?[kKmM]\b)?|\b\d[\d,.]*\s?(k|K|USD|EUR|GBP|dollars|euros|pounds)\b|\bper (seat|user|month|year)\b)"));
    return re;
}

// Both amount patterns need a digit or "per " (what "per seat" begins with):
// a text with neither is not read, and builds neither.
bool mayNameAmount(QStringView text) {
    // A new alternative in either pattern that needs neither a digit nor "per " would be missed
    // unless this screen is widened too.
    return text.contains(QLatin1String("per ")) || IcuRegex::holdsDigit(text);
}

// Days.
const IcuRegex& dayRegex() {
    static const IcuRegex re(
        pattern(
            R"(\b(mon|tues|wednes|thurs|fri|satur|sun)day\b|\b(today|tonight|tomorrow|next week|end of (the )?(day|week|month))\b)"),
        IcuRegex::CaseInsensitive);
    return re;
}

// Dates, then clock times: both need a digit, so a text without one is not
// read by them, and builds neither.
const std::array<IcuRegex, 2>& numberedDateRegexes() {
    // The clock pattern ends in a lookahead, not a word boundary, because "3 p.m." ends in a full
    // stop, and a boundary there would need a letter or digit right after it.
    static const std::array<IcuRegex, 2> res{
        IcuRegex(
            pattern(
                R"(\b(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\.?\s+\d{1,2}\b|\b\d{1,2}/\d{1,2}\b)"),
            IcuRegex::CaseInsensitive),
        IcuRegex(pattern(R"(\b\d{1,2}(:\d{2})?\s?(am|pm|a\.m\.|p\.m\.)(?![a-z]))"),
                 IcuRegex::CaseInsensitive),
    };
    return res;
}

// Day words come first because they need no digit; "tomorrow" must count before the digit screen
// returns.
bool namesDate(QStringView text) {
    if (dayRegex().search(text)) return true;
    if (!IcuRegex::holdsDigit(text)) return false;
    const auto& dates = numberedDateRegexes();
    return std::any_of(dates.begin(), dates.end(), [&](const IcuRegex& re) { return re.search(text); });
}

const IcuRegex& bccRegex() {
    static const IcuRegex re(pattern(R"(\bbcc\b)"), IcuRegex::CaseInsensitive);
    return re;
}

// What may stand between two marks that light up as one.
const IcuRegex& joinRegex() {
    static const IcuRegex re(pattern(R"(^,?\s+(at\s+)?$)"));
    return re;
}

bool contains(const TextList& list, const QString& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

void append(TextList& to, TextList&& from) {
    for (QString& s : from)
        to.push_back(std::move(s));
}

bool isReplyOrFollowUp(const Loop& loop) {
    return loop.kind == Loop::Kind::reply || loop.kind == Loop::Kind::followUp;
}

// The first piece of a text split at "@", empty pieces dropped.
std::optional<QStringView> firstAtPiece(QStringView s) {
    // The piece is a view into the caller's text, which must outlive it.
    for (QStringView piece : s.split(QLatin1Char('@'), Qt::SkipEmptyParts))
        return piece;
    return std::nullopt;
}

TextList replyToEntries(const QString& replyTo) {
    // When the address splitter gives no list, a plain split at commas still yields entries to
    // count and name.
    if (auto list = splitAddressList(replyTo)) return std::move(*list);
    TextList out;
    for (QStringView piece : QStringView(replyTo).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(trimSpacesAndTabs(piece).toString());
    return out;
}

// Stable, so ranges with equal starts keep the order in which they were added.
void sortByStart(std::vector<TextRange>& ranges) {
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
}

} // namespace

// Joins with commas and a final "and": A, B and C give "A, B and C", two items give "A and B", and
// none gives an empty text.
QString listPhrase(const TextList& items) {
    if (items.empty()) return {};
    if (items.size() == 1) return items.front();
    QString out;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (i > 0) out += QStringLiteral(", ");
        out += items[i];
    }
    return out + QStringLiteral(" and ") + items.back();
}

namespace LookFirst {

// Only an absent `text` falls back to the draft; an empty one is read as an empty reply.
TextList reasons(const Loop& loop, const std::optional<QString>& text, const AppModel& model) {
    return reasons(entryReasons(loop, model), text ? text : loop.draft);
}

// Collects the reasons that don't depend on the text being edited, so they can be worked out once
// and used again as it changes. They are split into `before` and `after` because the amount and
// date reasons belong between them. `readsText` stays false for an approval, so a command is not
// searched for amounts or dates.
EntryReasons entryReasons(const Loop& loop, const AppModel& model) {
    EntryReasons out;
    if (isReplyOrFollowUp(loop)) {
        out.readsText = true;
        if (loop.asksAboutPayment()) out.before.push_back(kPayment);
        if (loop.replyGoesElsewhere()) out.before.push_back(kElsewhere);
        append(out.before, goesToReasons(recipients(loop, model)));
    } else if (loop.kind == Loop::Kind::approval && loop.agent &&
               loop.agent->tool == QStringLiteral("Bash") && loop.agent->detail) {
        if (auto reason = commandReason(*loop.agent->detail)) out.before.push_back(std::move(*reason));
    }
    // This reads the loop's own draft, not a text later handed to reasons().
    append(out.after, bccReasons(loop, model));
    if (auto note = broadcastNote(loop)) out.after.push_back(std::move(*note));
    return out;
}

TextList reasons(const EntryReasons& entry, const std::optional<QString>& text) {
    TextList out = entry.before;
    if (entry.readsText && text) {
        if (mayNameAmount(*text) && amountRegex().search(*text)) out.push_back(kAmount);
        if (namesDate(*text)) out.push_back(kDate);
    }
    out.insert(out.end(), entry.after.begin(), entry.after.end());
    return out;
}

Recipients recipients(const Loop& loop, const AppModel& model) {
    Recipients out;
    if (!loop.gmail || loop.repliesToNoReply()) {
        // One recipient with no name listed: the count and the lists differ, so recipientPhrase
        // gives nothing, and a count of 1 brings no reason.
        out.count = 1;
        return out;
    }
    const ReplyRecipients reply = replyRecipients(loop, false, model);
    const TextList entries = replyToEntries(loop.gmail->replyTo);
    const QString counterpartEmail = loop.counterpartEmail.value_or(QString());

    std::vector<EmailAddress> all;
    all.reserve(entries.size() + reply.to.size() + reply.cc.size());
    // Only the entry equal to the counterpart's address gets the counterpart's name; other
    // reply-to entries are left to the name table.
    for (const QString& entry : entries)
        all.push_back({equalsIgnoringCase(entry, counterpartEmail) ? loop.counterpart : QString(), entry});
    all.insert(all.end(), reply.to.begin(), reply.to.end());
    all.insert(all.end(), reply.cc.begin(), reply.cc.end());

    // `names` refers into the table, so this pointer must be held until the loop ends.
    const std::shared_ptr<const TextMap<QString>> namesHeld = displayNamesByAddressTable(model);
    const TextMap<QString>& names = *namesHeld;
    const std::set<QString> noneSkipped;
    for (const EmailAddress& r : all) {
        const QString lower = lowercased(r.email);
        const auto local = firstAtPiece(lower);
        // Mailing lists and addresses with a shared local part are shown by address, as no one
        // person stands behind them.
        if (reply.lists.contains(lower) || (local && sharedAddressNames().contains(local->toString()))) {
            out.sharedAddresses.push_back(r.email);
            continue;
        }
        out.people.push_back(recipientName(r.name, r.email, noneSkipped, names).value_or(r.email));
    }
    // Each entry went into exactly one of the two lists, so their sizes add up to this count.
    // recipientPhrase relies on that.
    out.count = qint64(all.size());
    out.toMailingList = !reply.lists.empty();
    return out;
}

// Works in three bands. Up to four recipients give a reason only for a mailing list, five or six
// are named, and from seven on the number is given, after the mailing list reason if there is one.
// Seven with a list give "Goes to a mailing list" and "Goes to 7 people".
TextList goesToReasons(const Recipients& r) {
    TextList out;
    const QString many = kGoesTo + QString::number(r.count) + QStringLiteral(" people");
    if (r.count < 5) {
        if (r.toMailingList) out.push_back(kMailingList);
    } else if (r.count <= 6) {
        // A summary made by recipients() always names everyone; one that does
        // not still warns, by number.
        const auto phrase = recipientPhrase(r);
        out.push_back(phrase ? kGoesTo + *phrase : many);
    } else {
        if (r.toMailingList) out.push_back(kMailingList);
        out.push_back(many);
    }
    return out;
}

TextList recipientReasons(const Loop& loop, const AppModel& model) {
    if (!isReplyOrFollowUp(loop)) return {};
    TextList out = goesToReasons(recipients(loop, model));
    append(out, bccReasons(loop, model));
    return out;
}

// Speaks up only when the draft mentions Bcc, `bccSender` is set and the reply does not answer an
// introduction.
TextList bccReasons(const Loop& loop, const AppModel& model) {
    if (!loop.bccSender || !loop.draft || !bccRegex().search(*loop.draft) || isIntroReply(loop, model))
        return {};
    QString name = firstName(loop.counterpart, loop.counterpartEmail.value_or(QString()));
    if (name.isEmpty()) name = loop.counterpart;
    return {QStringLiteral("Says Bcc, but ") + name + QStringLiteral(" is on To")};
}

// `text` decides only where the marks fall. The note, the address and whether amounts or dates are
// marked at all come from the loop's draft.
Check check(const Loop& loop, const std::optional<QString>& text, const AppModel& model) {
    EntryCheck entry = entryCheck(loop, model);
    entry.check.marks = marks(entry, text ? *text : loop.draft.value_or(QString()));
    return std::move(entry.check);
}

// Amounts and dates are merged apart, so "$500 Friday" keeps two marks; the final sort puts them
// in text order.
std::vector<TextRange> marks(const EntryCheck& entry, QStringView text) {
    std::vector<TextRange> out;
    if (entry.marksAmounts && mayNameAmount(text)) out = mergeRanges(regexRanges(amountMarkRegex(), text), text);
    if (entry.marksDates) {
        const auto dates = mergeRanges(dateRanges(text), text);
        out.insert(out.end(), dates.begin(), dates.end());
    }
    sortByStart(out);
    return out;
}

EntryCheck entryCheck(const Loop& loop, const AppModel& model) {
    if (!isReplyOrFollowUp(loop) || loop.agentDraft) return {};
    // The overload repeats the guard because it can be called directly with reasons already made;
    // here the guard also saves working them out.
    return entryCheck(loop, model, entryReasons(loop, model));
}

EntryCheck entryCheck(const Loop& loop, const AppModel& model, const EntryReasons& reasonsOfEntry) {
    EntryCheck entry;
    if (!isReplyOrFollowUp(loop) || loop.agentDraft) return entry;
    const TextList found = reasons(reasonsOfEntry, loop.draft);
    if (found.empty()) return entry;
    Check& out = entry.check;

    const Recipients r = recipients(loop, model);
    const QString replyTo = loop.gmail ? loop.gmail->replyTo : QString();
    const std::set<QString> listSet = replyRecipients(loop, false, model).lists; // already ascending
    const TextList lists(listSet.begin(), listSet.end());

    // Fixed by the draft's reasons: a date that appears only in a later text is not marked until
    // the entry is made again.
    entry.marksAmounts = contains(found, kAmount);
    entry.marksDates = contains(found, kDate);

    if (contains(found, kElsewhere) && !replyTo.isEmpty()) out.goesTo = replyTo;

    TextList notes;
    // Under five recipients a phrase exists but goesToReasons did not use it, so this lookup fails
    // and no names are noted.
    if (const auto phrase = recipientPhrase(r); phrase && contains(found, kGoesTo + *phrase))
        notes.push_back(QStringLiteral("To ") + *phrase);
    const QString count = QString::number(r.count);
    // Must build the same sentence as goesToReasons, or the count drops out of the note.
    const bool many = contains(found, kGoesTo + count + QStringLiteral(" people"));
    // Eight recipients with one list whose address begins "team@" give "To 8 people and the team
    // list"; with three recipients the note is just "To the team list".
    if (contains(found, kMailingList)) {
        if (many)
            notes.push_back(QStringLiteral("To ") + count + QStringLiteral(" people and ") +
                            mailingListLabel(lists));
        else
            notes.push_back(QStringLiteral("To ") + mailingListLabel(lists));
    } else if (many) {
        notes.push_back(QStringLiteral("To ") + count + QStringLiteral(" people"));
    }
    // Amounts and dates show as marks and a different address as `goesTo`, so those reasons are
    // not repeated in the note.
    for (const QString& reason : found)
        if (reason == kPayment || reason.startsWith(kSaysBcc)) notes.push_back(reason);

    if (!notes.empty()) {
        QString joined;
        for (const QString& n : notes) {
            if (!joined.isEmpty()) joined += QStringLiteral(" \u00B7 ");
            joined += n;
        }
        out.note = joined;
    }
    return entry;
}

// Refuses more than six recipients, and a summary whose lists don't account for the whole count.
// Two people and one shared address read "A and B, and the shared address C".
std::optional<QString> recipientPhrase(const Recipients& r) {
    if (r.count > 6 || r.count != qint64(r.people.size() + r.sharedAddresses.size())) return std::nullopt;
    if (r.sharedAddresses.empty()) return listPhrase(r.people);
    const QString shared = QStringLiteral("the shared address") +
                           (r.sharedAddresses.size() > 1 ? QStringLiteral("es") : QString()) +
                           QLatin1Char(' ') + listPhrase(r.sharedAddresses);
    if (r.people.empty()) return shared;
    return listPhrase(r.people) + QStringLiteral(", and ") + shared;
}

QString mailingListLabel(const TextList& sortedLists) {
    if (sortedLists.empty()) return QStringLiteral("a mailing list");
    if (sortedLists.size() == 1) {
        // An entry made only of "@" signs has no piece to name, so it falls through to the general
        // label.
        if (const auto name = firstAtPiece(sortedLists.front()))
            return QStringLiteral("the ") + name->toString() + QStringLiteral(" list");
        return QStringLiteral("a mailing list");
    }
    return QString::number(sortedLists.size()) + QStringLiteral(" mailing lists");
}

// Builds the pattern at each call; for a pattern used often, pass a kept IcuRegex to the other
// overload.
std::vector<TextRange> regexRanges(const QString& pattern, QStringView text, bool caseInsensitive) {
    const IcuRegex re(pattern, caseInsensitive ? IcuRegex::CaseInsensitive : IcuRegex::None);
    return regexRanges(re, text);
}

std::vector<TextRange> regexRanges(const IcuRegex& regex, QStringView text) {
    // A pattern that did not compile finds nothing.
    if (!regex.isValid()) return {};
    return regex.matches(text);
}

// Joins ranges that overlap, touch or are parted only by what joinRegex allows. In "Friday, at 3
// pm" the ranges 0 to 6 and 11 to 15 have ", at " between them and become 0 to 15. Sorting comes
// first because each range is compared only with the last merged one.
std::vector<TextRange> mergeRanges(std::vector<TextRange> ranges, QStringView text) {
    sortByStart(ranges);
    std::vector<TextRange> merged;
    for (const TextRange& r : ranges) {
        if (!merged.empty()) {
            TextRange& last = merged.back();
            if (r.start <= last.end) {
                last.end = std::max(last.end, r.end);
                continue;
            }
            // Checked before slicing, because sliced() must not be given positions outside the
            // text.
            const bool gapInText = last.end >= 0 && r.start <= text.size();
            if (gapInText && joinRegex().search(text.sliced(last.end, r.start - last.end))) {
                last.end = std::max(last.end, r.end);
                continue;
            }
        }
        merged.push_back(r);
    }
    return merged;
}

// The result is grouped by pattern, not sorted by position, and may overlap; mergeRanges puts it
// in order.
std::vector<TextRange> dateRanges(QStringView text) {
    std::vector<TextRange> out = regexRanges(dayRegex(), text);
    if (!IcuRegex::holdsDigit(text)) return out;
    for (const IcuRegex& re : numberedDateRegexes()) {
        const auto found = regexRanges(re, text);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

namespace {

std::optional<QString> judgedCommandReason(QStringView command) {
    // Sending a message takes precedence: such a command gets this reason even if it also matches
    // a risk pattern.
    if (ClaudeHooks::sendsMessage(command)) return QStringLiteral("Sends a message as you");
    // The first of the risk patterns the command matches, as the hook's
    // notification judges it.
    TextList labels = riskyCommandLabels(command);
    if (!labels.empty()) return std::move(labels.front());
    return std::nullopt;
}

// An agent's card reads its command's reason for its look-first line, its
// send key and its allow row, and again each time it is read: the answers
// for the last commands judged on this thread are kept, by the command's
// text, so a changed command is judged afresh. Longer lines are judged each
// time rather than kept.
constexpr qsizetype kLongestKeptCommand = 8 * 1024;

} // namespace

// A command of 8192 characters is still kept, one of 8193 is judged at each call. The store is per
// thread, so it needs no lock.
std::optional<QString> commandReason(QStringView command) {
    if (command.size() > kLongestKeptCommand)
        return judgedCommandReason(command);
    thread_local RecentResults<QString, std::optional<QString>, 16> recent;
    // The key owns its text, since the view may not outlive this call.
    const QString text = command.toString();
    return recent.get(text, [&] { return judgedCommandReason(command); });
}

} // namespace LookFirst
} // namespace brx
