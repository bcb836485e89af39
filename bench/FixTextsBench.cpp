// What a customer fix makes the user wait on:
// - redacting a 32 KB report: an ordinary long mail with a signature, and a
//   crafted one on which the address pattern backtracks (the whole text is
//   redacted, then cut to what the caller quotes);
// - matching a new report against 10 open fixes when the AI model cannot be
//   asked (the question is still built, then the subjects compared);
// - building the issue body of a fix with 20 reporters.
#include "bench/QtBenchMain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "trackers/CustomerReportIntake.h"
#include "trackers/FixCards.h"
#include "trackers/FixTexts.h"
#include "trackers/Redaction.h"

#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

const QString kParagraph = QStringLiteral(
    "Hi team, since the update on Tuesday the export to CSV drops the last row of every report. I tried it on "
    "two machines and with Jane's account too (jane.doe@acme-corp.example, phone +1 (555) 010-1234). The rows "
    "before it are fine. <b>This blocks our month-end close.</b> Could you have a look? @Sam Lee said it might "
    "be the new pager.\n");
const QString kSignature = QStringLiteral("\nThanks,\nJane Doe\nHead of Finance, Acme Corp\nacme-corp.example\n");

QString ordinaryReport() {
    QString body;
    while (body.size() < 32 * 1024)
        body += kParagraph;
    return body + kSignature;
}

// Runs of the shape the address pattern backtracks on, each short enough to
// be redacted within the matcher's time limit.
QString craftedReport() {
    const QString run = QString(900, u'a') + u'@' + QString(900, u'.') + QStringLiteral(" jane@acme.io ");
    QString body;
    while (body.size() < 32 * 1024)
        body += run;
    return body;
}

FixReporter reporter(int i) {
    FixReporter r;
    r.name = QStringLiteral("Person%1 Last%1 (Company%1)").arg(i);
    r.email = QStringLiteral("person%1.last@company%1.example").arg(i);
    r.words = kParagraph + kSignature;
    r.gmail = FixThread{};
    r.gmail->threadId = QStringLiteral("t%1").arg(i);
    return r;
}

void redact(benchmark::State& state, const QString& text) {
    const trackers::RedactionTerms terms = trackers::redactionTerms({reporter(1)});
    qsizetype size = 0;
    for (auto _ : state) {
        const QString out = trackers::redactCustomerText(text, terms);
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["KB in"] = double(text.toUtf8().size()) / 1024.0;
    state.counters["chars out"] = double(size);
}

void BM_RedactOrdinaryReport(benchmark::State& state) { redact(state, ordinaryReport()); }
BENCHMARK(BM_RedactOrdinaryReport)->Unit(benchmark::kMillisecond);

void BM_RedactCraftedReport(benchmark::State& state) { redact(state, craftedReport()); }
BENCHMARK(BM_RedactCraftedReport)->Unit(benchmark::kMillisecond);

void BM_MatchReportWithoutTheModel(benchmark::State& state) {
    test::ServedModel served; // no AI key and no consent: the model is never asked
    AppModel& model = *served.model;
    for (int i = 0; i < 10; ++i) {
        Loop fix = test::fixCard(QStringLiteral("fix:%1").arg(i), QStringLiteral("Fix “Export problem %1”").arg(i));
        fix.counterpart = QStringLiteral("Person%1 Last").arg(i);
        fix.message = kParagraph + kSignature;
        fix.receivedAt = Timestamp{800000000.0 + i};
        model.addLoop(fix);
    }
    Loop report = test::loop(QStringLiteral("gmail:new"));
    report.counterpart = QStringLiteral("Dee Ray");
    report.counterpartEmail = QStringLiteral("dee@acme.example");
    report.message = kParagraph + kSignature;
    report.gmail = GmailRef{};
    report.gmail->threadId = QStringLiteral("new");
    report.gmail->subject = QStringLiteral("Re: Export problem 0");
    report.judgment = Judgment{};
    report.judgment->report = CustomerReport::bug;
    bool found = false;
    for (auto _ : state) {
        found = test::finish(trackers::matchingFix(model, report)).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matched"] = found ? 1 : 0;
}
BENCHMARK(BM_MatchReportWithoutTheModel)->Unit(benchmark::kMillisecond);

void BM_IssueBodyOfTwentyReporters(benchmark::State& state) {
    Loop card = test::fixCard(QStringLiteral("fix:t0"), QStringLiteral("Fix “Export drops the last row”"));
    card.counterpart = QStringLiteral("Jane Doe");
    card.message = kParagraph;
    card.promise->reporters = FixReporterList{};
    for (int i = 1; i < 20; ++i)
        card.promise->reporters->push_back(reporter(i));
    qsizetype size = 0;
    for (auto _ : state) {
        const QString body = trackers::fixIssueBody(card, trackers::kFixRequestParagraph);
        size = body.size();
        benchmark::DoNotOptimize(body);
    }
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_IssueBodyOfTwentyReporters)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
