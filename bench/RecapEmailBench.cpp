// The recap e-mail reader's run over 20 listed recaps with nothing new: all
// of them read before (marked), or all of them without a meeting and
// remembered so. Gmail and the AI relay are one fake server on 127.0.0.1;
// the calendar is a fake that counts its reads.
// Budget: at most 2 requests a run (the search, and the calendar read that
// tells whether a newer meeting has ended); counted as `requests`.
#include "bench/QtBenchMain.h"
#include "foundation/Keychain.h"
#include "google/CalendarClient.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "triage/RecapEmailRead.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

#include <memory>

namespace brx {
namespace {

const QString kMe = QStringLiteral("me@acme.com");
const Timestamp kEnd = Timestamp::fromUnixSeconds(1778614200);

struct CountedCalendar : CalendarClient {
    CountedCalendar(const GoogleAccount& account, std::shared_ptr<int> reads)
        : CalendarClient(account), reads(std::move(reads)) {}
    Result<std::vector<Meeting>> meetingsEnded(Timestamp, Timestamp) const override {
        ++*reads;
        Meeting m = test::halfHourMeeting(QStringLiteral("Launch sync"), kEnd - 1800.0, {kMe});
        m.confirmedByMe = true;
        co_return std::vector<Meeting>{m};
    }
    std::shared_ptr<int> reads;
};

// A recap of a meeting nobody has (its subject names none).
QByteArray message(const QString& id) {
    const QJsonArray headers{QJsonObject{{"name", "From"}, {"value", "notes@zoom.us"}},
                             QJsonObject{{"name", "Subject"}, {"value", "Meeting notes: Hiring " + id}}};
    const QJsonObject m{{"id", id},
                        {"threadId", id + "-t"},
                        {"internalDate", QString::number(qint64((kEnd.unixSeconds() + 600) * 1000))},
                        {"payload", QJsonObject{{"mimeType", "text/plain"}, {"headers", headers}}}};
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
}

// range(0): 0 when the 20 recaps were read before, 1 when none has a meeting.
void BM_RecapReaderNothingNew(benchmark::State& state) {
    const bool unmatched = state.range(0) == 1;
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    w.agree(true);
    model.sources().setSecrets({{QString(Keychain::brenvixSession), "sess-1"}});
    model.sources().setGoogleAccounts({test::googleAccount(model, kMe, true)});
    auto reads = std::make_shared<int>(0);
    setCalendarClientMaker([reads](const GoogleAccount& a) { return std::make_shared<CountedCalendar>(a, reads); });
    test::setNow(model, kEnd + 3600.0);

    QJsonArray refs;
    for (int n = 0; n < 20; ++n) {
        const QString id = QStringLiteral("m%1").arg(n);
        refs.append(QJsonObject{{"id", id}, {"threadId", id + "-t"}});
        w.server.on("GET", test::kGmailListPath + u'/' + id, test::FakeHttpServer::Reply::json(200, message(id)));
        if (!unmatched)
            model.sync().recapsRead.insert(id);
    }
    w.server.on("GET", test::kGmailListPath,
                test::FakeHttpServer::Reply::json(
                    200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact)));
    const GmailClient gmail(model.sources().googleAccounts().front().auth, model.env().endpoints.gmail);
    const auto runOnce = [&] {
        test::setNow(model, model.core().exactNow + 900.0);
        test::finish(triage::nextStepsFromRecapEmails(model, gmail, kMe));
    };
    runOnce(); // the first run fetches the recaps without a meeting once

    std::size_t before = w.server.requests().size();
    int readsBefore = *reads;
    std::int64_t runs = 0;
    for (auto _ : state) {
        runOnce();
        ++runs;
    }
    const double requests = double(w.server.requests().size() - before) + double(*reads - readsBefore);
    state.counters["requests"] = benchmark::Counter(requests / double(std::max<std::int64_t>(runs, 1)));
    setCalendarClientMaker({});
}
BENCHMARK(BM_RecapReaderNothingNew)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
