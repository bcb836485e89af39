// The recap card of a meeting with 12 attendees and 10 steps, made from the
// template body (no AI asked): the recipients, the steps, the Slack post and
// the card added to a list of the size a user reaches.
// Budget: 5 ms.
#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "meetings/MeetingRecap.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Times one recap from the call to its finish. The model, the account, the Slack token, the
// meeting and both promise lists are set up once; each pass then puts the card list back with the
// clock paused, and raises the recap for the same meeting under a new key.
void BM_MakeRecapCard(benchmark::State& state) {
    AppModel model{test::modelEnv()};
    model.core().mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.firstName = QStringLiteral("Ines");
    });
    model.sources().setGoogleAccounts({test::googleAccount(QStringLiteral("me@example.com"))});
    model.sources().setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("xoxp-bench")}});
    const Timestamp end = Timestamp::fromUnixSeconds(1778614200);
    // Now is ten minutes after the meeting's end, and the meeting ran for an hour before that.
    test::setNow(model, end + 600.0);

    Meeting meeting;
    meeting.title = QStringLiteral("Quarterly planning");
    meeting.start = end - 3600.0;
    meeting.end = end;
    meeting.confirmedByMe = true;
    meeting.attendees.push_back({QStringLiteral("Me"), QStringLiteral("me@example.com"), Meeting::Answer::accepted, true});
    // n % 4 == 3 holds for 3 and 7, so two of these eleven people declined and nine accepted.
    for (int n = 0; n < 11; ++n)
        meeting.attendees.push_back({QStringLiteral("Person %1 Lee").arg(n), QStringLiteral("p%1@acme.com").arg(n),
                                     n % 4 == 3 ? Meeting::Answer::declined : Meeting::Answer::accepted, false});
    std::vector<GranolaNotes::FoundPromise> mine, theirs;
    // One side names people by display name (Person 0 to 4) and the other by address (p5 to p9),
    // so both forms have to be matched to attendees. Each side includes one who declined: Person 3
    // and p7.
    for (int n = 0; n < 5; ++n) {
        mine.push_back({QStringLiteral("Person %1 Lee").arg(n), QStringLiteral("Send the plan part %1").arg(n),
                        QStringLiteral("Friday"), std::nullopt});
        theirs.push_back({QStringLiteral("p%1@acme.com").arg(n + 5), QStringLiteral("Share the numbers %1").arg(n),
                          std::nullopt, std::nullopt});
    }
    const std::vector<Loop> list = bench::userSizedCards(bench::kYearOfMail, end);
    int key = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A copy of the same list goes back before each pass; otherwise the cards raised by
        // earlier passes would stay and the list would grow as the run went on.
        model.core().setLoops(list);
        state.ResumeTiming();
        // The counter gives k0, k1 and so on, so no pass repeats the key of an earlier one.
        test::finish(meetings::raiseMeetingRecap(model, meeting, QStringLiteral("k%1").arg(key++), mine, theirs,
                                                 QStringLiteral("me@example.com"), {}, LoopSource::gmail));
    }
}
BENCHMARK(BM_MakeRecapCard)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
