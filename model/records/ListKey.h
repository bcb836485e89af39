#pragma once

// A key of the list: an answer key with its number, or one of the named keys.
// `number` is the answer's number for `answer` and zero for every other kind,
// so two keys are equal when they are of the same kind and, for an answer,
// carry the same number.
//
// The card action each key stands for is list/CardAction.h's.

#include "foundation/Codec.h"
#include "foundation/Enum.h"

#include <optional>

namespace brx {

struct ListKey {
    enum class Kind {
        answer,
        next,
        previous,
        edit,
        later,
        done,
        replyAll,
        putAway,
        linear,
        start,
        nextAgent,
        find,
        shortcuts
    };

#define BRX_LISTKEY_FIELDS(F) F(ListKey::Kind, kind) F(qint64, number)
    BRX_FIELDS(BRX_LISTKEY_FIELDS)

    static ListKey of(Kind kind) {
        return {kind, 0};
    }
    static ListKey answer(qint64 number) {
        return {Kind::answer, number};
    }
    // The key typed as `characters`: one of the letters below, compared
    // exactly (so "J" is none), else a whole decimal number from 1 to 9
    // (a leading "+" or "-" allowed) as an answer key; else none.
    static std::optional<ListKey> fromCharacters(QStringView characters);

    // The key's letter: next j, previous k, edit e, later s, done d,
    // replyAll a, putAway x, linear l, start c, nextAgent w, find "/",
    // shortcuts "?"; an answer key is its number.
    QString letter() const;
    // The line the keyboard-shortcuts sheet shows for the key; none for next,
    // previous, find and shortcuts.
    std::optional<QString> help() const;
};
BRX_ENUM(ListKey::Kind, "answer", "next", "previous", "edit", "later", "done", "replyAll", "putAway",
         "linear", "start", "nextAgent", "find", "shortcuts")
BRX_RECORD(ListKey)

} // namespace brx
