#pragma once

// The day book: the user's recent days read back as the pages of a book.
// `Book` only gathers the book's types.
//
// Still missing: the book's index rows, the list of pages built from the
// activity log, day names, the entries and numbers of a day, and search.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

namespace brx {

struct Book {
    // One page of the book. `day` is the start of that day for a page of
    // kind `day` and zero for every other kind, so two pages are equal when
    // they are of the same kind and, for a day, of the same instant.
    struct Page {
        enum class Kind { morning, today, week, day, chat };

#define BRX_BOOK_PAGE_FIELDS(F) F(Book::Page::Kind, kind) F(Timestamp, day)
        BRX_FIELDS(BRX_BOOK_PAGE_FIELDS)

        static Page of(Kind kind) {
            return {kind, {}};
        }
        static Page onDay(Timestamp start) {
            return {Kind::day, start};
        }
    };
};
BRX_ENUM(Book::Page::Kind, "morning", "today", "week", "day", "chat")
BRX_RECORD(Book::Page)

} // namespace brx
