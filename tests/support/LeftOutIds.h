#pragma once

// The ids of left-out entries, for comparing lists of them in tests, and
// one left-out bulk mail.

#include "foundation/Timestamp.h"
#include "model/records/LeftOut.h"

#include <QStringList>
#include <vector>

namespace brx::test {

inline QStringList leftOutIds(const std::vector<LeftOut>& entries) {
    QStringList out;
    for (const LeftOut& e : entries)
        out << e.id;
    return out;
}

// A newsletter of me@example.com kept off the list as bulk mail at `at`.
inline LeftOut leftOutMail(Timestamp at) {
    LeftOut e;
    e.id = QStringLiteral("m1");
    e.threadId = QStringLiteral("t1");
    e.account = QStringLiteral("me@example.com");
    e.from = QStringLiteral("The Weekly Roundup");
    e.subject = QStringLiteral("Ten things to read");
    e.at = at;
    e.reason = LeftOut::Reason::bulk;
    return e;
}

} // namespace brx::test
