// The speech engine beside Debian's command-line decoder, pocketsphinx_batch,
// in one run on the same audio and the same model (the package's English
// acoustic model, language model and dictionary): each in a child process
// of its own, the peak resident memory of each (getrusage of the child), its
// time, and its word error rate over 40 sentences said by espeak-ng. Each
// peak is also given less what that program holds before any speech (the
// command-line decoder printing its options, this program's child doing
// nothing): this program's libraries alone hold some 50 MB.
//
// The engine's child does what dictation does: it warms the engine, then for
// each sentence streams it in 20 ms chunks as the microphone gives them and,
// where the stream's words are doubtful, transcribes the whole recording; it
// also transcribes every sentence whole. Goal: the engine's peak at most 1.3
// times the command-line decoder's, with no worse a word error rate.
// (espeak-ng's voice is far from the model's speakers: both rates are high.)
//
// Pin it to one core (taskset -c N); the children inherit the pinning.

#include "speech/Parakeet.h"
#include "speech/SpeechModel.h"
#include "speech/SpeechPieces.h"
#include "speech/SpeechStream.h"

#include "bench/Median.h"
#include "platform/FreedMemory.h"
#include "tests/speech/SpeechAudio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
};

// Runs `program` with `arguments`, its standard output into `output`; its
// peak resident memory as the kernel counted it.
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
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, double(usage.ru_maxrss) / 1024.0,
            double(timer.nsecsElapsed()) / 1e9};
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

std::vector<float> readSentence(const QString& dir, int i) {
    QFile raw(dir + u'/' + sentenceName(i) + QStringLiteral(".raw"));
    if (!raw.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = raw.readAll();
    std::vector<float> samples(std::size_t(bytes.size()) / sizeof(short));
    const auto* pcm = reinterpret_cast<const short*>(bytes.constData());
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = float(pcm[k]) / 32767.0f;
    return samples;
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

// The engine's child: what dictation does with each sentence, and each
// sentence whole. 0 when every call answered.
int engineChild(const QString& dir) {
    Parakeet engine(Clock::system(), [] { return std::optional(packageModel()); });
    if (!engine.warm(true, Parakeet::Holder::dictation)) return 2;
    QTextStream out(stdout);
    for (int i = 0; i < kSentenceCount; ++i) {
        const std::vector<float> samples = readSentence(dir, i);
        if (samples.empty()) return 3;
        SpeechStream stream;
        engine.begin(stream);
        for (std::size_t at = 0; at < samples.size(); at += 320)
            stream.feed(std::vector<float>(samples.begin() + long(at),
                                           samples.begin() + long(std::min(samples.size(), at + 320))));
        const SpeechStreamResult streamed = QCoro::waitFor(stream.finish(samples));
        std::expected<QString, Parakeet::Problem> whole = engine.transcribe(samples);
        if (!whole) return 4;
        if (!streamed) out << "fallback " << sentenceName(i) << '\n';
        out << "dictation " << sentenceName(i) << ' ' << (streamed ? *streamed : *whole) << '\n';
        out << "whole " << sentenceName(i) << ' ' << *whole << '\n';
    }
    return 0;
}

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
    const QString engineOut = dir.filePath(QStringLiteral("engine.out"));
    const QStringList batchArguments{
        QStringLiteral("-adcin"), QStringLiteral("yes"), QStringLiteral("-cepdir"), dir.path(),
        QStringLiteral("-cepext"), QStringLiteral(".raw"), QStringLiteral("-ctl"),
        dir.filePath(QStringLiteral("sentences.ctl")), QStringLiteral("-hyp"), batchOut, QStringLiteral("-hmm"),
        model.acoustic, QStringLiteral("-lm"), model.languageModel, QStringLiteral("-dict"), model.dictionary,
        QStringLiteral("-samprate"), QStringLiteral("16000"), QStringLiteral("-logfn"), QStringLiteral("/dev/null")};
    // What each program holds before any speech: the command-line decoder
    // printing its options, and this program's child doing nothing (the
    // program's own libraries).
    const ChildRun batchBare = runChild(batch, {}, dir.filePath(QStringLiteral("bare.log")));
    const ChildRun engineBare = runChild(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kBareChild)},
                                         dir.filePath(QStringLiteral("bare.out")));
    if (!engineBare.ok) return state.SkipWithError("the bare child failed");
    std::vector<double> batchPeak, enginePeak, batchSeconds, engineSeconds;
    double batchWer = 0, wholeWer = 0, dictationWer = 0;
    int fallbacks = 0;
    for (auto _ : state) {
        // Each round runs both, one after the other, in alternating order.
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (state.iterations() % 2 == 0)) {
                const ChildRun run = runChild(batch, batchArguments, dir.filePath(QStringLiteral("batch.log")));
                if (!run.ok) return state.SkipWithError("pocketsphinx_batch failed");
                batchPeak.push_back(run.peakMb);
                batchSeconds.push_back(run.seconds);
                batchWer = wordErrorRate(batchHypotheses(batchOut));
            } else {
                const ChildRun run = runChild(QCoreApplication::applicationFilePath(),
                                              {QString::fromLatin1(kEngineChild), dir.path()}, engineOut);
                if (!run.ok) return state.SkipWithError("the engine's child failed");
                enginePeak.push_back(run.peakMb);
                engineSeconds.push_back(run.seconds);
                wholeWer = wordErrorRate(engineHypotheses(engineOut, QStringLiteral("whole")));
                dictationWer = wordErrorRate(engineHypotheses(engineOut, QStringLiteral("dictation")));
                fallbacks = countLines(engineOut, QStringLiteral("fallback "));
            }
        }
    }
    const double batchMb = bench::median(batchPeak);
    const double engineMb = bench::median(enginePeak);
    state.counters["batch_peak_MB"] = batchMb;
    state.counters["engine_peak_MB"] = engineMb;
    state.counters["peak_ratio"] = batchMb > 0 ? engineMb / batchMb : 0;
    // Less what each held before any speech.
    state.counters["batch_bare_MB"] = batchBare.peakMb;
    state.counters["engine_bare_MB"] = engineBare.peakMb;
    state.counters["speech_peak_ratio"] =
        batchMb > batchBare.peakMb ? (engineMb - engineBare.peakMb) / (batchMb - batchBare.peakMb) : 0;
    state.counters["batch_s"] = bench::median(batchSeconds);
    state.counters["engine_s"] = bench::median(engineSeconds);
    state.counters["batch_WER_pct"] = batchWer;
    state.counters["engine_whole_WER_pct"] = wholeWer;
    state.counters["engine_dictation_WER_pct"] = dictationWer;
    state.counters["stream_fallbacks"] = fallbacks;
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
        return brx::speech::engineChild(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
