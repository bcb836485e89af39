#pragma once

// Text between a test's literals, Qt's strings and GoogleTest's messages.

#include <QString>
#include <string>

namespace brx::test {

// The text of a UTF-8 literal.
inline QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// The text of a UTF-16 literal (u"…").
inline QString q(const char16_t* utf16) { return QString::fromUtf16(utf16); }

// The UTF-8 bytes of `s`, for a failure message or a comparison that prints.
inline std::string str(const QString& s) { return s.toStdString(); }

} // namespace brx::test
