#include "trackers/FixNotes.h"

#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/AgentWorkID.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/StandInCalls.h"
#include "model/Toast.h"
#include "trackers/FixCards.h"
#include "trackers/GitHubIssues.h"
#include "trackers/GitHubSteps.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcFixNotes, "brenvix.fixes")

// The name inside a pair of quotes that makes up the whole of `rest`.
std::optional<QString> quotedName(QStringView rest) {
    static const QString opens = QStringLiteral("\"\u201C"), closes = QStringLiteral("\"\u201D");
    if (rest.size() < 3)
        return std::nullopt;
    const qsizetype open = opens.indexOf(rest.front());
    if (open < 0 || rest.back() != closes[open])
        return std::nullopt;
    const QStringView inner = rest.mid(1, rest.size() - 2);
    if (inner.trimmed().isEmpty())
        return std::nullopt;
    return inner.toString();
}

QString shortFixTitle(const QString& title) {
    for (const QLatin1String verb : {QLatin1String("Fix "), QLatin1String("Build ")})
        if (title.startsWith(verb))
            if (const std::optional<QString> name = quotedName(QStringView(title).mid(verb.size()).trimmed()))
                return *name;
    return title;
}

} // namespace

bool trackers::isFixFromSlack(const Loop& loop) {
    return loop.kind == Loop::Kind::promise && loop.promise && loop.promise->fixes && loop.slack;
}

std::optional<Url> trackers::pullRequestPage(const Loop& loop) {
    if (!loop.promise || loop.promise->pullRequest || !loop.promise->cloudRun || loop.promise->cloudRun->stoppedAt)
        return std::nullopt;
    return loop.promise->cloudRun->pullRequestPage;
}

bool trackers::fixReadyToReview(const Loop& loop) {
    return isUnmergedFix(loop) && (loop.promise->pullRequest || pullRequestPage(loop));
}

QString trackers::fixReadyLine(const Loop& loop) {
    QString line = QStringLiteral("Fix ready: ") + shortFixTitle(loop.title);
    const std::size_t reporters = loop.promise && loop.promise->reporters ? loop.promise->reporters->size() : 0;
    if (loop.promise && loop.promise->reporters && reporters + 1 >= 2)
        line += QStringLiteral(" · ") + QString::number(reporters + 1) + QStringLiteral(" customers");
    return line;
}

QString trackers::cloudRunStatusLine(const CloudRun& run, Timestamp now) {
    const QString& x = run.agentName;
    const QString again = QStringLiteral(" Start it another way from the card.");
    if (run.endedWithout) {
        const QString& how = *run.endedWithout;
        if (how == u"FINISHED")
            return x + QStringLiteral("'s run finished without a pull request.") + again;
        if (how == u"QUIET")
            return QStringLiteral("Nothing came back from ") + x +
                   QStringLiteral(" in a week, so Brenvix stopped checking.") + again;
        if (how == u"UNOPENED")
            return QStringLiteral("No pull request was opened from ") + x +
                   QStringLiteral("'s branch in a week, so Brenvix stopped checking.") + again;
        return x + QStringLiteral("'s run ended without a pull request (") + lowercased(how) + QStringLiteral(").") +
               again;
    }
    if (run.stoppedAt)
        return QStringLiteral("Stopped. It won't start again on its own; start it another way from the card.");
    if (run.problem)
        return *run.problem;
    if (run.pullRequestPage)
        return x + QStringLiteral(" pushed a branch. Open the pull request from it to review. Brenvix never merges.");
    if (run.lane == CloudLane::linearDelegation && x == u"Codex")
        return x + QStringLiteral(" is working on it from Linear. It leaves a task: you open the pull request from ") +
               x + QStringLiteral(".");
    if (run.lane != CloudLane::githubAction)
        return x + QStringLiteral(" is working on it in the cloud. Comes back when its pull request opens.");
    if (now - run.startedAt > 21600)
        return QStringLiteral("No branch from ") + x +
               QStringLiteral(" after 6 hours: its run may have failed. Check GitHub Actions") +
               (run.repo ? QStringLiteral(" in ") + *run.repo : QString()) + QStringLiteral(".");
    return x + QStringLiteral(" is working on it in the cloud. Comes back when it pushes a branch to open the pull "
                              "request from.");
}

namespace {

// A failure after which GitHub may have filed the issue all the same.
bool mayHaveFiled(const RequestError& error) {
    return answerNeverCame(error) || isHttpError(error, QStringLiteral("GitHub"), 502) ||
           isHttpError(error, QStringLiteral("GitHub"), 504);
}

void showFilingToast(AppModel& model, QString text, bool needsAttention, std::optional<ToastOffer> offer = {}) {
    Toast toast = Toast::plain(std::move(text), model.core().exactNow);
    toast.needsAttention = needsAttention;
    toast.offer = std::move(offer);
    model.showToast(std::move(toast));
}

void setFilingSince(AppModel& model, const QString& id, std::optional<Timestamp> since) {
    model.changeLoop(id, [&](Loop& loop) {
        if (loop.promise)
            loop.promise->filingSince = since;
    });
}

// Files the card on GitHub at most once per ask: an attempt whose answer
// was lost is looked for by its mark, first right away and again before
// the next attempt; the time of the attempt is saved before the issue's
// request leaves, so a restart looks for it too.
// Still missing: the issue's text made from the customers' reports; until
// it exists the issue carries the card's title.
QCoro::Task<> fileOnGitHub(QPointer<AppModel> model, QString id, FixTracker tracker, QString token) {
    const GitHubClient client = trackers::gitHubClient(*model, token);
    const QString key = agentWorkID(id);
    const Loop* card = model->findLoop(id);
    const QString title = card->title;
    const QString body = title + QStringLiteral("\n\n") + QString::fromUtf8(trackers::kFiledIssueMark) + key;

    std::optional<FiledIssue> filed;
    std::optional<RequestError> failure;
    if (card->promise && card->promise->filingSince) {
        auto found = co_await trackers::findFiledIssue(client, tracker.id, key, *card->promise->filingSince);
        if (!model)
            co_return;
        if (!found)
            failure = found.error();
        else
            filed = *found;
    }
    std::optional<Timestamp> attempt;
    if (!filed && !failure) {
        attempt = model->core().exactNow;
        setFilingSince(*model, id, attempt);
        model->saveIfScheduled();
        auto made = co_await trackers::fileIssue(client, tracker.id, title, body);
        if (!model)
            co_return;
        if (made) {
            filed = *made;
        } else if (mayHaveFiled(made.error())) {
            auto found = co_await trackers::findFiledIssue(client, tracker.id, key, *attempt);
            if (!model)
                co_return;
            if (found && *found)
                filed = **found;
            else
                failure = made.error();
        } else {
            failure = made.error();
        }
    }

    if (filed) {
        model->changeLoop(id, [&](Loop& loop) {
            if (!loop.promise)
                return;
            loop.promise->issue = *filed;
            loop.promise->filingSince.reset();
        });
        showFilingToast(*model, QStringLiteral("Filed as ") + filed->identifier + QStringLiteral(" in ") + tracker.name,
                        false, ToastOffer::open(QStringLiteral("Open"), filed->url));
    } else if (mayHaveFiled(*failure)) {
        // The attempt's time stays, so the next ask looks for the issue first.
        showFilingToast(*model,
                        QStringLiteral("GitHub didn't answer in time, so it may have filed it. File issue looks for it "
                                       "there before filing again."),
                        true);
    } else {
        setFilingSince(*model, id, std::nullopt);
        showFilingToast(*model,
                        QStringLiteral("Couldn't file it in ") + tracker.name + QStringLiteral(": ") + describe(*failure),
                        true);
    }
    model->scheduleSave();
}

} // namespace

// Still missing: filing in Linear and filing on its own for the automatic
// start; until they exist those asks are only noted and nothing is filed.
QCoro::Task<> trackers::fileFixIssue(QPointer<AppModel> model, QString id, bool onItsOwn) {
    if (!model)
        co_return;
    const Loop* card = model->findLoop(id);
    if (!card || !offersFiling(*model, *card) || model->agents().filingIssues().contains(id))
        co_return;
    const FixTracker tracker = *model->core().prefs().fixTracker;
    const std::optional<QString> token = model->secret(QString(Keychain::githubToken));
    if (tracker.tracker != FiledIssue::Tracker::github || onItsOwn || !token) {
        recordStandInCall(*model, QStringLiteral("fileFixIssue"), {id});
        qCInfo(lcFixNotes) << "Brenvix: this filing of a fix is not built yet:" << id << (onItsOwn ? "on its own" : "");
        co_return;
    }
    model->agents().mutateFilingIssues([&](TextSet& ids) { ids.insert(id); });
    co_await fileOnGitHub(model, id, tracker, *token);
    if (model)
        model->agents().mutateFilingIssues([&](TextSet& ids) { ids.erase(id); });
}

} // namespace brx
