#pragma once

// Numbers written as text by the outside world (a Slack timestamp, a header
// value) read strictly: a plain decimal, never "nan", "inf", an exponent or a
// value too large for a double.

#include <QStringView>
#include <optional>

namespace brx {

// The value of an optional "-", one or more ASCII digits and optionally "."
// followed by one or more digits; nothing else, no white space. None for any
// other text and for a value that is not finite.
std::optional<double> strictDecimal(QStringView text);

} // namespace brx
