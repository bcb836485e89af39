// Building a reply draft's request for a long thread, and reading the stance
// of a long draft: what the user waits on, besides the model, when a card
// asks for a draft and when a draft is shown.
#include "ai/Drafter.h"
#include "model/records/Stance.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// A paragraph of ordinary mail text, about 300 characters.
const QString kParagraph = QStringLiteral(
    "Thanks for sending the draft over. I had a look at the numbers with the team this morning and most of it "
    "reads well; the one open point is the rollout date for the second region, which depends on the vendor. "
    "Could we talk it through on a short call this week, and would Thursday the 20th suit you?\n");

QString text(int characters) {
    QString out;
    while (out.size() < characters)
        out += kParagraph;
    out.truncate(characters);
    return out;
}

// A 50-message thread with a 4,000-character about-me note and 20 writing
// samples: the prompt and the system instructions with the note after them.
void BM_DraftRequestForALongThread(benchmark::State& state) {
    const PromptSetting setting{Timestamp::fromUnixSeconds(1797523200), QTimeZone("America/New_York"),
                                QLocale(QLocale::English, QLocale::UnitedStates)};
    Drafter drafter;
    drafter.emailRules = {"Keep it short.", "Sign off with Mo.", "No exclamation marks."};
    Drafter::MailReply reply;
    for (int i = 0; i < 50; ++i) {
        EmailMessage m;
        m.from = i % 2 ? EmailAddress{"Mo Reyes", "mo@x.com"} : EmailAddress{"Ana Lima", "ana@acme.com"};
        m.date = setting.now - (50 - i) * 3600.0;
        m.body = text(1500 + 100 * (i % 30));
        reply.thread.push_back(m);
    }
    reply.userEmail = "mo@x.com";
    reply.aliases = {"mo@alias.com"};
    reply.userName = "Mo Reyes";
    for (int i = 0; i < 20; ++i)
        reply.samples.push_back(text(800));
    reply.context = text(2000);
    reply.openTimes = {"Tue Dec 22 at 10 AM", "Wed Dec 23 at 2 PM"};
    reply.wantTodo = true;
    const QString aboutMe = text(4000);

    for (auto _ : state) {
        Drafter::Prompt prompt = drafter.replyPrompt(reply, std::nullopt, setting);
        QString instructions = Drafter::withAbout(prompt.instructions, aboutMe);
        benchmark::DoNotOptimize(instructions);
        benchmark::DoNotOptimize(prompt.input);
    }
}
BENCHMARK(BM_DraftRequestForALongThread)->Unit(benchmark::kMicrosecond);

// The yes detector, the stance line and the "If yes:" split over a 10 KB
// draft.
void BM_StanceOfALongDraft(benchmark::State& state) {
    // No question mark, which would end the detector at once.
    const QString draft =
        text(10 * 1024 - 40).replace(u'?', u'.') + QStringLiteral("\nYes, Thursday the 20th works.\n");
    const QString answer = draft + QStringLiteral("Stance: commits - Says yes to Thu 20th");
    for (auto _ : state) {
        const MarkerSplit split = Stance::splitStanceLine(answer);
        const Stance::IfYesSplit yes = Stance::splitIfYes(split.text);
        std::optional<Stance> stance = Stance::parse(split.value, yes.reply);
        std::optional<Stance> inferred = Stance::infer(draft);
        benchmark::DoNotOptimize(stance);
        benchmark::DoNotOptimize(inferred);
    }
}
BENCHMARK(BM_StanceOfALongDraft)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
