/*
 * Translates between typed characters and list keys, and words the help line of each key. Reading
 * asks letter() for the text of each named key, so a letter is defined in one place and changing
 * it there changes what is recognised. Text that matches no named key is then tried as an answer
 * number. A new kind needs an entry in the named table as well as a case in letter() and help().
 */
#include "model/records/ListKey.h"

#include "foundation/CodecImpl.h"
#include "model/records/SimpleAction.h"

#include <algorithm>

namespace brx {

BRX_RECORD_IMPL(ListKey, BRX_LISTKEY_FIELDS)

std::optional<ListKey> ListKey::fromCharacters(QStringView characters) {
    // Kind::answer is left out on purpose: of(Kind::answer) has the number 0 and so the letter
    // "0", and typing 0 would then give an answer key.
    static constexpr Kind named[] = {Kind::next,     Kind::previous, Kind::edit,   Kind::later,
                                     Kind::done,     Kind::replyAll, Kind::putAway, Kind::linear,
                                     Kind::start,    Kind::nextAgent, Kind::find,  Kind::shortcuts};
    for (const Kind kind : named)
        if (characters == of(kind).letter())
            return of(kind);
    // The sign is set aside first and judged last: "+07" loses its plus, then its zero, and gives
    // answer 7, while "-3" passes the digit test and is refused below.
    QStringView digits = characters;
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    // Only the digits 0 to 9 count, not those of other scripts. Empty input and a lone sign both
    // stop here.
    if (digits.isEmpty() || !std::ranges::all_of(digits, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // The last digit always stays, so "000" becomes "0" for the test below to refuse and front()
    // is never called on an empty view.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    // A whole number from 1 to 9 is one digit, not zero, without a minus.
    if (negative || digits.size() != 1 || digits.front() == u'0')
        return std::nullopt;
    return answer(digits.front().unicode() - u'0');
}

// Also the table that fromCharacters compares against, so no two named kinds may share a letter:
// the earlier one in its list would win.
QString ListKey::letter() const {
    switch (kind) {
    case Kind::answer: return QString::number(number);
    case Kind::next: return QStringLiteral("j");
    case Kind::previous: return QStringLiteral("k");
    case Kind::edit: return QStringLiteral("e");
    case Kind::later: return QStringLiteral("s");
    case Kind::done: return QStringLiteral("d");
    case Kind::replyAll: return QStringLiteral("a");
    case Kind::putAway: return QStringLiteral("x");
    case Kind::linear: return QStringLiteral("l");
    case Kind::start: return QStringLiteral("c");
    case Kind::nextAgent: return QStringLiteral("w");
    case Kind::find: return QStringLiteral("/");
    case Kind::shortcuts: return QStringLiteral("?");
    }
    // Reached only by a value outside the enum.
    return {};
}

std::optional<QString> ListKey::help() const {
    switch (kind) {
    case Kind::edit: return QStringLiteral("Edit the draft (esc to leave it)");
    case Kind::later: return QStringLiteral("Later: choose when it comes back");
    case Kind::done: return QStringLiteral("Done: you dealt with it another way. Stop waiting, when you're waiting on them");
    case Kind::replyAll: return QStringLiteral("Reply to everyone on it, or to the sender only");
    case Kind::putAway:
        // The titles come from SimpleAction, so this line follows any change in their wording.
        return QStringLiteral("Put it away without doing it, by the item's own button: ") +
               SimpleAction(SimpleAction::Case::notForMe).title() + QStringLiteral(", ") +
               SimpleAction(SimpleAction::Case::notMine).title() + QStringLiteral(" or ") +
               SimpleAction(SimpleAction::Case::skip).title();
    case Kind::linear: return QStringLiteral("Add a promise to Linear (with one team)");
    case Kind::start: return QStringLiteral("Start in Claude Code, on a promise, a Linear issue or a pull request");
    case Kind::nextAgent: return QStringLiteral("Go to the next coding agent waiting on you");
    case Kind::answer: return QStringLiteral("Answer a coding agent's question");
    // Named one by one rather than under a default, so that a compiler which checks switches can
    // point out a kind added later.
    case Kind::next:
    case Kind::previous:
    case Kind::find:
    case Kind::shortcuts: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace brx
