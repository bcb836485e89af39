// The speech engine beside Debian's command-line decoder, pocketsphinx_batch,
// in one run on the same audio and the same model (the package's English
// acoustic model, language model and dictionary): each in a child process
// of its own, the peak resident memory of each (getrusage of the child), its
// processor and wall time, and its word error rate over 40 sentences said by
// espeak-ng. Each peak is also given less what that program holds before any
// speech (the command-line decoder printing its options, the engine's
// program doing nothing).
//
// The engine runs in two programs, on the same code
// (bench/speech/SpeechEngineChild.cpp): "engine" is this program, which
// loads the whole core library as the app does (Qt Quick, the views, every
// area), and "alone" is bench_SpeechEngineAlone, the speech area and the
// areas before it only, which is how the command-line decoder is measured:
// its decoder and what it needs. The engine's child does what dictation
// does: it warms the engine, then for each sentence streams it in 20 ms
// chunks as the microphone gives them and, where the stream's words are
// doubtful, transcribes the whole recording; it also transcribes every
// sentence whole. Goal: the engine's peak at most 1.3 times the command-line
// decoder's, with no worse a word error rate. (espeak-ng's voice is far from
// the model's speakers: both rates are high.)
//
// Pin it to one core (taskset -c N); the children inherit the pinning.

#include "speech/SpeechModel.h"
#include "speech/SpeechPieces.h"

#include "bench/Median.h"
#include "bench/speech/SpeechEngineChild.h"
#include "platform/FreedMemory.h"
#include "tests/speech/SpeechAudio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brx::speech {
namespace {

const char* const kEngineChild = "--engine-child";
const char* const kBareChild = "--bare-child";

const char* const kSentences[] = {
    "Please send the quarterly report to the finance team before Friday afternoon.",
    "We should move the design review to next week and invite the new engineers.",
    "Remind me to call the dentist tomorrow morning about my appointment.",
    "The meeting with the sales team starts at ten in the large room.",
    "Can you book a table for four people at the restaurant tonight?",
    "I will finish the budget plan by the end of the month.",
    "Let us talk about the new office after lunch.",
    "The customer asked for a refund because the order came late.",
    "Please add the marketing numbers to the slides for the board.",
    "She is out of the office until Monday next week.",
    "We need more time to test the new version of the app.",
    "Tell the team that the release is ready for review.",
    "I forgot to bring the contract to the meeting this morning.",
    "The flight to New York leaves at six in the evening.",
    "Could you share the notes from yesterday's call with me?",
    "Our manager wants a short summary of the project by noon.",
    "The printer on the second floor is broken again.",
    "Please reply to the email from the bank as soon as you can.",
    "I think the price is too high for a small company like ours.",
    "We hired two new people for the support team this month.",
    "The weather was so bad that the train was late.",
    "Send me the link to the document when it is ready.",
    "The server went down last night and nobody noticed.",
    "Let me know if you have any questions about the plan.",
    "We are going to change the schedule for the summer.",
    "He wrote a long letter to the members of the board.",
    "The new phone works much better than the old one.",
    "Please check the numbers in the second table again.",
    "I will be working from home on Thursday and Friday.",
    "The kids are playing in the garden behind the house.",
    "Our team won the contract with the city last year.",
    "The coffee machine in the kitchen needs new water.",
    "Please sign the form and give it back to me today.",
    "The price of the tickets went up again this week.",
    "We have to decide on the name of the product soon.",
    "Can we meet at the station at half past nine?",
    "I read the whole report on the train this morning.",
    "The doctor said that I should rest for a few days.",
    "Please turn off the lights when you leave the room.",
    "The new rules start on the first day of next month.",
};
constexpr int kSentenceCount = int(std::size(kSentences));

QString sentenceName(int i) { return QStringLiteral("s%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

// The words of a text as both sides are compared: lower case, letters and
// apostrophes only.
QStringList words(const QString& text) {
    QString cleaned = text.toLower();
    cleaned.replace(QRegularExpression(QStringLiteral("[^a-z' ]")), QStringLiteral(" "));
    return cleaned.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The word edit distance between a reference and a hypothesis.
int wordEdits(const QStringList& reference, const QStringList& hypothesis) {
    std::vector<int> row(std::size_t(hypothesis.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= reference.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= hypothesis.size(); ++j) {
            const int up = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({up + 1, row[std::size_t(j) - 1] + 1,
                                            diagonal + (reference[i - 1] == hypothesis[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row.back();
}

// The word error rate of hypotheses by sentence name, in per cent.
double wordErrorRate(const std::map<QString, QString>& hypotheses) {
    int edits = 0;
    int total = 0;
    for (int i = 0; i < kSentenceCount; ++i) {
        const QStringList reference = words(QString::fromUtf8(kSentences[i]));
        const auto found = hypotheses.find(sentenceName(i));
        edits += wordEdits(reference, found == hypotheses.end() ? QStringList() : words(found->second));
        total += int(reference.size());
    }
    return total ? 100.0 * edits / total : 0;
}

struct ChildRun {
    bool ok = false;
    double peakMb = 0;
    double seconds = 0;
    double cpuSeconds = 0; // user and system
};

// Runs `program` with `arguments`, its standard output into `output`; its
// peak resident memory and processor time as the kernel counted them.
ChildRun runChild(const QString& program, const QStringList& arguments, const QString& output) {
    std::vector<QByteArray> owned{QFile::encodeName(program)};
    for (const QString& a : arguments)
        owned.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray out = QFile::encodeName(output);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        const int fd = ::open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return {};
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, double(usage.ru_maxrss) / 1024.0,
            double(timer.nsecsElapsed()) / 1e9, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The sentences as 16-bit raw files "sNN.raw" in `dir`, with a control file
// "sentences.ctl" naming them; false when the speech could not be made.
bool writeSentences(const QString& dir) {
    QFile control(dir + QStringLiteral("/sentences.ctl"));
    if (!control.open(QIODevice::WriteOnly)) return false;
    for (int i = 0; i < kSentenceCount; ++i) {
        std::vector<float> said = test::spoken(QString::fromUtf8(kSentences[i]), 300);
        if (said.empty()) return false;
        said.resize(said.size() + 4800, 0.0f); // 300 ms of quiet after
        const std::vector<short> pcm = speechPieceToInt16(said);
        QFile raw(dir + u'/' + sentenceName(i) + QStringLiteral(".raw"));
        if (!raw.open(QIODevice::WriteOnly)) return false;
        raw.write(reinterpret_cast<const char*>(pcm.data()), qint64(pcm.size() * sizeof(short)));
        control.write(sentenceName(i).toUtf8() + '\n');
    }
    return true;
}

// The command-line decoder's hypotheses: "words (sNN score)" lines.
std::map<QString, QString> batchHypotheses(const QString& path) {
    std::map<QString, QString> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    static const QRegularExpression line(QStringLiteral("^(.*)\\((s\\d+) [^)]*\\)\\s*$"));
    while (!file.atEnd()) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(file.readLine()));
        if (m.hasMatch()) out[m.captured(2)] = m.captured(1).trimmed();
    }
    return out;
}

// The engine's hypotheses from its child's output: "<path> sNN words" lines,
// the path "whole" or "dictation".
std::map<QString, QString> engineHypotheses(const QString& path, const QString& which) {
    std::map<QString, QString> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    while (!file.atEnd()) {
        const QStringList parts = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(' '));
        if (parts.size() >= 2 && parts[0] == which) out[parts[1]] = parts.mid(2).join(QLatin1Char(' '));
    }
    return out;
}

int countLines(const QString& path, const QString& which) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    int n = 0;
    while (!file.atEnd())
        if (QString::fromUtf8(file.readLine()).startsWith(which)) ++n;
    return n;
}

// One of the programs measured: how it is run, and what it gave.
struct SpeechBenchSide {
    SpeechBenchSide(std::string name, QString program, QStringList arguments, QStringList bareArguments = {})
        : name(std::move(name)), program(std::move(program)), arguments(std::move(arguments)),
          bareArguments(std::move(bareArguments)) {}
    std::string name;
    QString program;
    QStringList arguments;
    QStringList bareArguments;
    std::vector<double> peaks, seconds, cpuSeconds;
    double bareMb = 0;
    // Word error rates by path ("batch", or the engine's "whole" and "dictation").
    std::map<QString, double> wer;
    int fallbacks = 0;
};

void BM_EngineBesideBatchDecoder(benchmark::State& state) {
    if (std::optional<QString> missing = test::speechAudioMissing()) {
        state.SkipWithError(missing->toStdString().c_str());
        return;
    }
    const QString batch = QStandardPaths::findExecutable(QStringLiteral("pocketsphinx_batch"));
    if (batch.isEmpty()) {
        state.SkipWithError("pocketsphinx_batch is not installed (apt-get install pocketsphinx)");
        return;
    }
    QTemporaryDir dir;
    if (!writeSentences(dir.path())) {
        state.SkipWithError("the sentences could not be said");
        return;
    }
    const SpeechModelFiles model = packageModel();
    const QString batchOut = dir.filePath(QStringLiteral("batch.hyp"));
    const QString output = dir.filePath(QStringLiteral("child.out"));
    const QStringList batchArguments{
        QStringLiteral("-adcin"), QStringLiteral("yes"), QStringLiteral("-cepdir"), dir.path(),
        QStringLiteral("-cepext"), QStringLiteral(".raw"), QStringLiteral("-ctl"),
        dir.filePath(QStringLiteral("sentences.ctl")), QStringLiteral("-hyp"), batchOut, QStringLiteral("-hmm"),
        model.acoustic, QStringLiteral("-lm"), model.languageModel, QStringLiteral("-dict"), model.dictionary,
        QStringLiteral("-samprate"), QStringLiteral("16000"), QStringLiteral("-logfn"), QStringLiteral("/dev/null")};
    // Before any speech: the command-line decoder printing its options, and
    // each engine program doing nothing (the libraries it loads).
    std::vector<SpeechBenchSide> sides;
    sides.emplace_back("batch", batch, batchArguments);
    sides.emplace_back("engine", QCoreApplication::applicationFilePath(),
                       QStringList{QString::fromLatin1(kEngineChild), dir.path()},
                       QStringList{QString::fromLatin1(kBareChild)});
    sides.emplace_back("alone", QStringLiteral(BRENVIX_SPEECH_ENGINE_ALONE), QStringList{dir.path()},
                       QStringList{QStringLiteral("--bare")});
    for (SpeechBenchSide& side : sides) {
        const ChildRun bare = runChild(side.program, side.bareArguments, dir.filePath(QStringLiteral("bare.out")));
        if (!bare.ok && side.name != "batch") return state.SkipWithError(("the bare " + side.name + " failed").c_str());
        side.bareMb = bare.peakMb;
    }
    for (auto _ : state) {
        // Each round runs every side once, starting with the next one each time.
        for (std::size_t turn = 0; turn < sides.size(); ++turn) {
            SpeechBenchSide& side = sides[(turn + std::size_t(state.iterations())) % sides.size()];
            const ChildRun run = runChild(side.program, side.arguments, output);
            if (!run.ok) return state.SkipWithError((side.name + " failed").c_str());
            side.peaks.push_back(run.peakMb);
            side.seconds.push_back(run.seconds);
            side.cpuSeconds.push_back(run.cpuSeconds);
            if (side.name == "batch") {
                side.wer[QStringLiteral("batch")] = wordErrorRate(batchHypotheses(batchOut));
                continue;
            }
            for (const QString& path : {QStringLiteral("whole"), QStringLiteral("dictation")})
                side.wer[path] = wordErrorRate(engineHypotheses(output, path));
            side.fallbacks = countLines(output, QStringLiteral("fallback "));
        }
    }
    const SpeechBenchSide& batchSide = sides[0];
    const double batchMb = bench::median(batchSide.peaks);
    for (const SpeechBenchSide& side : sides) {
        const double mb = bench::median(side.peaks);
        state.counters[side.name + "_peak_MB"] = mb;
        state.counters[side.name + "_bare_MB"] = side.bareMb;
        state.counters[side.name + "_cpu_s"] = bench::median(side.cpuSeconds);
        state.counters[side.name + "_wall_s"] = bench::median(side.seconds);
        for (const auto& [path, rate] : side.wer)
            state.counters[side.name + (side.name == "batch" ? "" : "_" + path.toStdString()) + "_WER_pct"] = rate;
        if (side.name == "batch") continue;
        state.counters[side.name + "_stream_fallbacks"] = side.fallbacks;
        state.counters[side.name + "_peak_ratio"] = batchMb > 0 ? mb / batchMb : 0;
        // Less what each held before any speech.
        state.counters[side.name + "_speech_peak_ratio"] =
            batchMb > batchSide.bareMb ? (mb - side.bareMb) / (batchMb - batchSide.bareMb) : 0;
    }
}
BENCHMARK(BM_EngineBesideBatchDecoder)->Iterations(5)->Unit(benchmark::kSecond);

} // namespace
} // namespace brx::speech

int main(int argc, char** argv) {
    brx::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::string_view(argv[1]) == brx::speech::kBareChild)
        return 0;
    if (argc == 3 && std::string_view(argv[1]) == brx::speech::kEngineChild)
        return brx::speech::runSpeechEngineChild(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
