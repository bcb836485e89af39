#include "model/records/ListKey.h"

#include "foundation/CodecImpl.h"
#include "model/records/SimpleAction.h"

namespace brx {

BRX_RECORD_IMPL(ListKey, BRX_LISTKEY_FIELDS)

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
    return {};
}

std::optional<QString> ListKey::help() const {
    switch (kind) {
    case Kind::edit: return QStringLiteral("Edit the draft (esc to leave it)");
    case Kind::later: return QStringLiteral("Later: choose when it comes back");
    case Kind::done: return QStringLiteral("Done: you dealt with it another way. Stop waiting, when you're waiting on them");
    case Kind::replyAll: return QStringLiteral("Reply to everyone on it, or to the sender only");
    case Kind::putAway:
        return QStringLiteral("Put it away without doing it, by the item's own button: ") +
               SimpleAction(SimpleAction::Case::notForMe).title() + QStringLiteral(", ") +
               SimpleAction(SimpleAction::Case::notMine).title() + QStringLiteral(" or ") +
               SimpleAction(SimpleAction::Case::skip).title();
    case Kind::linear: return QStringLiteral("Add a promise to Linear (with one team)");
    case Kind::start: return QStringLiteral("Start in Claude Code, on a promise, a Linear issue or a pull request");
    case Kind::nextAgent: return QStringLiteral("Go to the next coding agent waiting on you");
    case Kind::answer: return QStringLiteral("Answer a coding agent's question");
    case Kind::next:
    case Kind::previous:
    case Kind::find:
    case Kind::shortcuts: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace brx
