#pragma once

// The engine's side of the speech benchmark (bench/SpeechBesideBatchBench.cpp),
// run in a child process: the benchmark's own program (the whole core library
// loaded) and bench_SpeechEngineAlone (the speech area and the areas before it
// only) both run it, so the two peaks differ only in what the programs load.

#include <QString>

namespace brx::speech {

// What dictation does with each sentence named in `dir`/"sentences.ctl"
// (16-bit raw files "<name>.raw" at 16 kHz): the engine is warmed, each
// sentence is streamed in 20 ms chunks and, where the stream's words are
// doubtful, transcribed whole; each is also transcribed whole. Writes
// "dictation <name> <words>", "whole <name> <words>" and, for a stream that
// fell back, "fallback <name>" lines to standard output. 0 when every call
// answered.
int runSpeechEngineChild(const QString& dir);

} // namespace brx::speech
