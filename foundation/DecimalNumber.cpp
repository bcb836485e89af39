/*
 * Checks the whole text by hand against a plain decimal form before std::from_chars converts it,
 * so spellings that from_chars would also take, such as "nan" or "1e5", never reach it.
 */
#include "foundation/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace brx {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The number of digits from `i` on.
qsizetype digitsFrom(QStringView text, qsizetype i) {
    qsizetype n = 0;
    while (i + n < text.size() && isDigit(text[i + n]))
        ++n;
    return n;
}

} // namespace

std::optional<double> strictDecimal(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-')
        ++i;
    const qsizetype whole = digitsFrom(text, i);
    if (whole == 0)
        return std::nullopt;
    i += whole;
    if (i < text.size() && text[i] == u'.') {
        // At least one digit must follow the point: "12." ends here, while "12.5" moves i from 2
        // to 4, the end.
        const qsizetype fraction = digitsFrom(text, i + 1);
        if (fraction == 0)
            return std::nullopt;
        i += 1 + fraction;
    }
    if (i != text.size())
        return std::nullopt;
    // Only ASCII is left: the text converts to Latin-1 unchanged.
    const std::string ascii = text.toLatin1().toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A very long run of digits has the right form yet overflows a double; from_chars then reports
    // an error.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace brx
