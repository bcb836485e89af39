/*
 * Builds the text keys and ids by which the sync tells facts and endings apart, and reads meeting
 * keys back out of promise ids. The functions keep no state, so equal input gives equal keys
 * wherever they are called. Finding a meeting key first checks the whole id, then cuts off the
 * last number and the prefix.
 */
#include "service/GraphKeys.h"

#include "model/records/Interaction.h"

#include <charconv>
#include <cmath>

namespace brx {

namespace {

const QString kDraftFactKind = QStringLiteral("draft");

// An optional sign, then decimal digits, fitting a signed 64-bit integer.
bool isSignedWholeNumber(QStringView part) {
    // The limit of 32 is the size of the buffer below, so the copy can't run past it.
    if (part.isEmpty() || part.size() > 32)
        return false;
    char digits[32];
    qsizetype n = 0;
    for (QChar c : part) {
        if (c.unicode() > 0x7f)
            return false;
        digits[n++] = char(c.unicode());
    }
    const char* begin = digits;
    // from_chars takes a minus sign but not a plus sign.
    if (*begin == '+') {
        // A sign alone is no number, and the minus check stops "+-5", which from_chars would read
        // as -5.
        ++begin;
        if (begin == digits + n || *begin == '-')
            return false;
    }
    qint64 value = 0;
    const std::from_chars_result r = std::from_chars(begin, digits + n, value);
    return r.ec == std::errc() && r.ptr == digits + n;
}

} // namespace

QString service::factKey(const QString& kind, const QString& id) { return kind + u'|' + id; }

QString service::endingID(const Interaction& ending) {
    const double unix = std::trunc(ending.closedAt.unixSeconds());
    return ending.loopID + u'@' + QString::number(qint64(unix));
}

std::vector<std::size_t> service::draftsLastOrder(const std::vector<GraphFact>& facts) {
    std::vector<std::size_t> order;
    order.reserve(facts.size());
    for (std::size_t i = 0; i < facts.size(); ++i)
        if (facts[i].kind != kDraftFactKind)
            order.push_back(i);
    for (std::size_t i = 0; i < facts.size(); ++i)
        if (facts[i].kind == kDraftFactKind)
            order.push_back(i);
    return order;
}

bool service::isMeetingPromiseID(const QString& id) {
    if (!id.startsWith(u"promise:") && !id.startsWith(u"owed:"))
        return false;
    for (const char* other : {"promise:wrote:", "promise:slack:", "owed:email:", "owed:slack:"})
        if (id.startsWith(QLatin1StringView(other)))
            return false;
    const QList<QStringView> parts = QStringView(id).split(u':', Qt::SkipEmptyParts);
    return !parts.isEmpty() && isSignedWholeNumber(parts.back());
}

std::optional<QString> service::meetingKeyOfPromiseID(const QString& id) {
    if (!service::isMeetingPromiseID(id))
        return std::nullopt;
    const QString before = id.left(id.lastIndexOf(u':'));
    // The longer prefix comes first: "promise:recap:m1:2" gives "m1", where "promise:" would give
    // "recap:m1".
    for (const char* prefix : {"promise:recap:", "promise:", "owed:"}) {
        const QLatin1StringView p(prefix);
        if (before.startsWith(p)) {
            const QString key = before.sliced(p.size());
            if (key.isEmpty())
                return std::nullopt;
            return key;
        }
    }
    // Reached by an id such as "promise:5": cutting off the number leaves "promise", which has no
    // colon for a prefix to match.
    return std::nullopt;
}

} // namespace brx
