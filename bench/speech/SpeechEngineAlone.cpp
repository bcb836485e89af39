// The speech benchmark's engine in a program of its own: the speech area and
// the areas before it, without the core library (the views, Qt Quick and the
// rest of the program), as the command-line decoder it is measured beside
// holds its decoder and what it needs only.
//   bench_SpeechEngineAlone <dir>   runs the engine's child on <dir>'s sentences
//   bench_SpeechEngineAlone --bare  holds what the program loads, nothing more

#include "bench/speech/SpeechEngineChild.h"

#include "platform/FreedMemory.h"

#include <QCoreApplication>

#include <string_view>

int main(int argc, char** argv) {
    brx::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    if (argc != 2) return 64;
    if (std::string_view(argv[1]) == "--bare") return 0;
    return brx::speech::runSpeechEngineChild(QString::fromLocal8Bit(argv[1]));
}
