#pragma once

// Mail for the sorting's tests: messages of one thread at given minutes.

#include "model/records/EmailMessage.h"

#include <QString>
#include <initializer_list>

namespace brx::triagetest {

inline const QString kMe = QStringLiteral("me@firm.example");
// 2026-12-16 09:00 UTC.
inline constexpr double kMorning = 819104400;

inline EmailAddresses addresses(std::initializer_list<const char*> list) {
    EmailAddresses out;
    for (const char* a : list)
        out.push_back(EmailAddress{{}, QString::fromUtf8(a)});
    return out;
}

// A message of thread "t1" from `from` to the user, `minute` minutes after
// 09:00, saying `body`.
inline EmailMessage mailAt(const char* id, const char* from, double minute, const char* body = "Hello.") {
    EmailMessage m;
    m.id = QString::fromUtf8(id);
    m.threadId = QStringLiteral("t1");
    m.from = EmailAddress{{}, QString::fromUtf8(from)};
    m.to = {EmailAddress{{}, kMe}};
    m.date = Timestamp{kMorning + minute * 60};
    m.subject = QStringLiteral("Plans");
    m.body = QString::fromUtf8(body);
    return m;
}

} // namespace brx::triagetest
