#pragma once

// How the engine and its streams hand samples to pocketsphinx: 16-bit
// samples (clamped), in pieces of at most 2,560 with a stop test before each.

#include <functional>
#include <span>
#include <vector>

struct ps_decoder_s;

namespace brx::speech {

// The status of a call that did not run because its stop flag was raised.
inline constexpr int kStoppedStatus = 13;

std::vector<short> speechPieceToInt16(std::span<const float> samples);

// Feeds `samples` to the decoder's open utterance. 0, the library's
// (negative) status, or kStoppedStatus when `stopped` said so before a piece.
int feedInPieces(ps_decoder_s* decoder, std::span<const float> samples, const std::function<bool()>& stopped);

} // namespace brx::speech
