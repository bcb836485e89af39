#pragma once

// Small helpers the context tests share.

#include "foundation/Codec.h"

#include <QString>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

namespace brx::context_test {

inline std::vector<QString> texts(std::initializer_list<const char16_t*> list) {
    std::vector<QString> out;
    for (const char16_t* s : list)
        out.push_back(QString::fromUtf16(s));
    return out;
}

// One change of one field of a record.
template <class T> struct FieldChange {
    const char* what;
    void (*apply)(T&);
};

// Each change makes the record unequal to the base and hash otherwise; an
// unchanged copy is equal and hashes alike.
template <class T, std::size_t N> void expectEveryChangeCounts(const T& base, const FieldChange<T> (&changes)[N]) {
    for (const FieldChange<T>& c : changes) {
        SCOPED_TRACE(c.what);
        T other = base;
        c.apply(other);
        EXPECT_FALSE(other == base);
        EXPECT_NE(hashOf(other), hashOf(base));
    }
    const T copy = base;
    EXPECT_TRUE(copy == base);
    EXPECT_EQ(hashOf(copy), hashOf(base));
}

} // namespace brx::context_test
