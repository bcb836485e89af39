/*
 * Feeds text to the running hash as its length, then 64-bit words of four UTF-16 units, the first
 * unit in the lowest bits.
 */
#include "foundation/Hasher.h"

#include "foundation/Text.h"

namespace brx {

void Hasher::feedUtf16(const char16_t* p, qsizetype n) {
    feedWord(std::uint64_t(n));
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4)
        feedWord(std::uint64_t(p[i]) | std::uint64_t(p[i + 1]) << 16 | std::uint64_t(p[i + 2]) << 32 |
                 std::uint64_t(p[i + 3]) << 48);
    // The last word holds the zero to three units left over and is fed even when empty; both
    // feeders must do this alike.
    std::uint64_t last = 0;
    for (int k = 0; i < n; ++i, ++k)
        last |= std::uint64_t(p[i]) << (16 * k);
    feedWord(last);
}

void Hasher::feedLatin1(const char* p, qsizetype n) {
    feedWord(std::uint64_t(n));
    // Without the cast, a signed char of 0xE9 would sign-extend and no longer match U+00E9.
    auto u = [&](qsizetype k) { return std::uint64_t(static_cast<unsigned char>(p[k])); };
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4)
        feedWord(u(i) | u(i + 1) << 16 | u(i + 2) << 32 | u(i + 3) << 48);
    std::uint64_t last = 0;
    for (int k = 0; i < n; ++i, ++k)
        last |= u(i) << (16 * k);
    feedWord(last);
}

void Hasher::feedText(const QString& s) {
    if (isAscii(s)) {
        feedUtf16(QStringView(s));
        return;
    }
    const QString c = canonicalText(s);
    feedUtf16(QStringView(c));
}

} // namespace brx
