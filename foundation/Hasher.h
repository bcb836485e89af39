#pragma once

#include <QString>
#include <cstdint>
#include <cstring>

namespace brx {

// A copyable 64-bit streaming hasher. Hashes stay in memory: they are never
// stored or sent, so the function may change between versions.
class Hasher {
public:
    void feedWord(std::uint64_t w) {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    void feedByte(std::uint8_t b) { feedWord(0x100u | b); }
    void feedBool(bool b) { feedByte(b ? 1 : 0); }
    void feedInt(std::int64_t v) { feedWord(std::uint64_t(v)); }
    // Equal numbers hash alike: -0 is fed as +0.
    void feedDouble(double d) {
        if (d == 0)
            d = 0;
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        feedWord(bits);
    }
    // Text as its UTF-16 units after its length. Callers wanting hashing that
    // agrees with canonical equality feed canonicalText() (see feedText).
    void feedUtf16(const char16_t* p, qsizetype n);
    void feedUtf16(QStringView s) { feedUtf16(s.utf16(), s.size()); }
    // Latin-1 text hashed exactly as the same text in UTF-16.
    void feedLatin1(const char* p, qsizetype n);
    // Text in agreement with textEquals(): NFC form.
    void feedText(const QString& s);

    std::uint64_t finish() const {
        std::uint64_t x = h_;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ull;
        x ^= x >> 33;
        return x;
    }

private:
    std::uint64_t h_ = 0x243F6A8885A308D3ull;
};

} // namespace brx
