#pragma once

// A fixed sequence of fractions for decorative scenes that must look the same
// on every frame and every run (the stars of a sky): a 64-bit linear
// congruential generator with Knuth's MMIX constants, started from a 32-bit
// number spelt by four ASCII letters, most significant first ("BRNV").

#include <QtGlobal>

namespace brx {

class SeededDraws {
  public:
    explicit constexpr SeededDraws(quint64 seed) : state_(seed) {}
    // The seed whose bytes are the four letters of `word`.
    static constexpr SeededDraws fromLetters(const char (&word)[5]) {
        quint64 seed = 0;
        for (int i = 0; i < 4; ++i)
            seed = (seed << 8) | quint64(quint8(word[i]));
        return SeededDraws(seed);
    }

    // Advances once: a fraction in 0 to 0.9999, in steps of 1/10000.
    constexpr double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double((state_ >> 33) % 10000) / 10000.0;
    }

  private:
    quint64 state_;
};

} // namespace brx
