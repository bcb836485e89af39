/*
 * Supplies the page record's codec and builds the text ids of list rows from their own fields.
 */
#include "model/records/Book.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

#include <charconv>

namespace brx {

BRX_RECORD_IMPL(Book::Page, BRX_BOOK_PAGE_FIELDS)

QString Book::Seeing::id() const {
    return (tomorrow ? QStringLiteral("tomorrow:") : QStringLiteral("today:")) +
           lowercased(email.isEmpty() ? name : email);
}

QString Book::Gathering::id() const {
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, start.seconds, std::chars_format::fixed);
    QString seconds = written.ec == std::errc{} ? QString::fromLatin1(buffer, written.ptr - buffer) : QString();
    // The shortest fixed form has no point for whole seconds: 772000000 becomes 772000000.0, while
    // 772000000.5 stays as it is.
    if (!seconds.contains(u'.'))
        seconds += QStringLiteral(".0");
    return seconds + u'|' + title;
}

} // namespace brx
