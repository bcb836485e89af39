#pragma once

// Comparing a built text with its golden text line by line, so that a
// failure names the first line that differs.

#include "tests/support/Text.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace brx::test {

inline void expectLines(const QString& built, const QString& golden) {
    const QStringList a = built.split(u'\n');
    const QStringList b = golden.split(u'\n');
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(str(a[i]), str(b[i])) << "line " << i + 1;
    ASSERT_EQ(a.size(), b.size()) << "line count";
}

// The golden text given as its lines.
inline void expectLines(const QString& built, const QStringList& golden) {
    expectLines(built, golden.join(u'\n'));
}

} // namespace brx::test
