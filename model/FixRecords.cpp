#include "model/FixRecords.h"

#include "foundation/CodecImpl.h"

#include <QTextBoundaryFinder>
#include <limits>

namespace brx {

BRX_RECORD_IMPL(LinearIssueRef, BRX_LINEARISSUEREF_FIELDS)
BRX_RECORD_IMPL(FiledIssue, BRX_FILEDISSUE_FIELDS)
BRX_RECORD_IMPL(CloudRun, BRX_CLOUDRUN_FIELDS)
BRX_RECORD_IMPL(FixThread, BRX_FIXTHREAD_FIELDS)
BRX_RECORD_IMPL(FixReporter, BRX_FIXREPORTER_FIELDS)
BRX_RECORD_IMPL(TurnWork, BRX_TURNWORK_FIELDS)

namespace {

// A decimal integer of ASCII digits with an optional leading "+" or "-",
// nothing else, that fits in 64 bits.
std::optional<qint64> parseDecimal(QStringView s) {
    qsizetype i = 0;
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        ++i;
    }
    if (i == s.size()) return std::nullopt;
    // Accumulate downwards so that the most negative value fits.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c - u'0';
        if (value < (lowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative) return value;
    if (value == lowest) return std::nullopt;
    return -value;
}

} // namespace

std::optional<qint64> FiledIssue::number() const {
    if (tracker != Tracker::github || identifier.isEmpty()) return std::nullopt;
    // The first character is a whole user-perceived character.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, identifier);
    const qsizetype first = graphemes.toNextBoundary();
    if (first <= 0) return std::nullopt;
    return parseDecimal(QStringView(identifier).sliced(first));
}

} // namespace brx
