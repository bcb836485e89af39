#pragma once

// The samples of a raw track file's bytes: little-endian 32-bit floats, a
// trailing part of a sample left out.

#include <QByteArray>
#include <cstring>
#include <vector>

namespace brx::test {

inline std::vector<float> trackSamples(const QByteArray& bytes) {
    std::vector<float> out(std::size_t(bytes.size() / 4));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = [&](std::size_t k) { return quint32(quint8(bytes[qsizetype(4 * i + k)])); };
        const quint32 bits = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        std::memcpy(&out[i], &bits, 4);
    }
    return out;
}

} // namespace brx::test
