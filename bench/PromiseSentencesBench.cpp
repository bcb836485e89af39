// Finding the promises of a long sent mail and reading the due day of each,
// over a body of about 100 KB read once per iteration:
// - a usual long mail: the user's reply with a few promises above a quoted
//   thread of earlier messages, mostly plain sentences and questions with a
//   promise now and then;
// - a mail made of promises: paragraphs where most sentences commit to
//   something ("I'll send the deck by Friday.", "Let me check with legal."),
//   with and without due words, the hardest case for the finder.
// The promises found and the due days read are counted.
#include "model/records/DueDates.h"
#include "triage/PromiseSentences.h"

#include <QLocale>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

const QString kReply = QStringLiteral(
    "Hi Ana,\n\nThanks for the detailed notes, this is really helpful. I'll send the revised budget by Friday, "
    "and I'll ask Sam to check the vendor terms before we sign anything. Let me set up a call with finance "
    "for next week.\n\nOn the rollout: the second region can wait until the pilot numbers are in. I think the "
    "plan holds otherwise.\n\nBest,\nMo\n\n");

const QString kQuoted = QStringLiteral(
    "> On Tue, Mar 3, 2026 at 10:14 AM Ana Lima <ana@acme.example> wrote:\n"
    "> Thanks for walking me through the rollout plan this morning, it helped a lot. The numbers for the "
    "second region still look high to me, mostly because of the vendor fees and the extra support staff.\n"
    "> Could we move the review to Thursday? The team is out on Wednesday for the offsite.\n"
    "> I'll share the staffing sheet once it's final. We talked about the contract too: legal has a few "
    "questions on the liability clause, nothing serious, but they want it settled before the signature.\n"
    "> The pilot went well in the first two weeks; usage is up and the support queue is short.\n>\n");

const QString kPromises = QStringLiteral(
    "Thanks for walking me through the rollout plan this morning, it helped a lot. "
    "The numbers for the second region still look high to me; I need to check them with finance. "
    "I'll get back to you on that. "
    "Could we move the review to Thursday? "
    "I'll send the updated deck by Friday, and I'll loop in Sam from the vendor side.\n"
    "We'll share the contract draft next week — let me know if legal wants changes first. "
    "Let me send over the signed pages as soon as I can. "
    "I'll think about the pricing question, but I'll have the summary ready tomorrow. "
    "On the staffing side nothing changes for now: the team stays as it is until March 3rd.\n"
    "> On Tue, Ana wrote: can you send the notes?\n"
    "> I'll be there at 3.\n\n");

QString mailOf(const QString& head, const QString& paragraph) {
    QString body = head;
    while (body.toUtf8().size() < 100 * 1024)
        body += paragraph;
    return body;
}

void readPromisesAndDueDays(benchmark::State& state, const QString& body) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Timestamp now{800000000};
    const Calendar calendar = Calendar::current();
    size_t promises = 0, dated = 0;
    for (auto _ : state) {
        const std::vector<triage::PromiseSentence> found = triage::findPromiseSentences(body);
        promises = found.size();
        dated = 0;
        for (const triage::PromiseSentence& p : found)
            if (p.due && parseDueDate(QStringView(*p.due), now, calendar))
                ++dated;
        benchmark::DoNotOptimize(found);
    }
    state.counters["KB"] = double(body.toUtf8().size()) / 1024.0;
    state.counters["promises"] = double(promises);
    state.counters["due days"] = double(dated);
}

void BM_UsualLongSentMail(benchmark::State& state) { readPromisesAndDueDays(state, mailOf(kReply, kQuoted)); }
BENCHMARK(BM_UsualLongSentMail)->Unit(benchmark::kMillisecond);

void BM_SentMailOfPromises(benchmark::State& state) { readPromisesAndDueDays(state, mailOf({}, kPromises)); }
BENCHMARK(BM_SentMailOfPromises)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
