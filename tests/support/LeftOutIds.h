#pragma once

// The ids of left-out entries, for comparing lists of them in tests.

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

} // namespace brx::test
