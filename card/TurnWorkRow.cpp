/*
 * Turns the record of an agent's ended turn into short labelled lines and exposes them to QML for
 * one card. turnWorkLines does the wording and keeps no state, while TurnWorkRowView finds the
 * loop behind its card, caches the resulting lines and announces a change only when they differ. A
 * new card or the model's loopsChanged signal leads to refresh, and the getters read just the
 * cache.
 */
#include "card/TurnWorkRow.h"

#include "card/CardView.h"
#include "foundation/Text.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TurnSummary.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The first names, then " and N more".
QString someNames(const std::vector<QString>& names, qsizetype shown, qsizetype characters = 0) {
    // With six names and shown at 4 the result is "a, b, c, d and 2 more". A characters value of 0
    // leaves names uncut.
    QStringList out;
    for (qsizetype i = 0; i < qsizetype(names.size()) && i < shown; ++i)
        out.append(characters > 0 ? cutText(names[std::size_t(i)], characters) : names[std::size_t(i)]);
    QString text = out.join(QStringLiteral(", "));
    if (qsizetype(names.size()) > shown)
        text += QStringLiteral(" and ") + QString::number(qsizetype(names.size()) - shown) + QStringLiteral(" more");
    return text;
}

QString plural(qint64 n, const char* one, const char* many) {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

} // namespace

std::vector<list::TurnWorkLine> list::turnWorkLines(const TurnWork& work) {
    std::vector<TurnWorkLine> lines;
    if (!work.files.empty())
        lines.push_back({QStringLiteral("Changed"), someNames(work.files, kShownFiles)});
    if (work.commands > 0) {
        QString text = plural(work.commands, "command", "commands");
        // Failures are mentioned only inside the "Ran" line, so a failed count without any
        // commands adds nothing.
        if (work.failed > 0)
            text += QStringLiteral(", ") + QString::number(work.failed) + QStringLiteral(" failed");
        lines.push_back({QStringLiteral("Ran"), text});
    }
    if (work.ranTests || work.tests || work.testsFailed) {
        // An absent tests value is not equal to false, so a turn whose result is unknown is not
        // marked as a failure.
        const bool failed = work.tests == false || work.testsFailed.value_or(0) > 0;
        QString text;
        if (work.testsFailed)
            text = testsPhrase(work.testsPassed, *work.testsFailed);
        else if (work.tests)
            text = *work.tests ? QStringLiteral("Passed") : QStringLiteral("Failed");
        else
            text = QStringLiteral("Ran, without a result to read");
        lines.push_back({QStringLiteral("Tests"), text, failed});
    }
    if (work.failingTests && !work.failingTests->empty())
        lines.push_back({QStringLiteral("Failing"),
                         someNames(*work.failingTests, kShownFailingTests, kFailingTestCharacters), true});
    // One line at most comes from this chain: a known pull request wins over a merely opened one,
    // and that over a pushed branch. An address that fromURL can't read is shown as its own text.
    if (work.pullRequest) {
        const std::optional<PullRequestRef> pull = PullRequestRef::fromURL(*work.pullRequest);
        lines.push_back({QStringLiteral("Pull request"),
                         pull ? pull->repo + QStringLiteral(" #") + QString::number(pull->number) : work.pullRequest->text});
    } else if (work.openedPullRequest) {
        lines.push_back({QStringLiteral("Pull request"), QStringLiteral("Opened")});
    } else if (work.pushedBranch) {
        lines.push_back({QStringLiteral("Pushed"), work.pushedBranch->branch + QStringLiteral(" to ") + work.pushedBranch->repo});
    }
    return lines;
}

TurnWorkRowView::TurnWorkRowView(QObject* parent) : QObject(parent) {}

LoopCardView* TurnWorkRowView::card() const { return card_.data(); }

void TurnWorkRowView::setCard(LoopCardView* card) {
    if (card_ == card)
        return;
    // The old card's model must stop calling refresh before the new one is watched, or both would
    // drive this row.
    QObject::disconnect(watch_);
    card_ = card;
    if (card_)
        watch_ =
            connect(&coreState(card_->model()), &CoreState::loopsChanged, this, &TurnWorkRowView::refresh);
    refresh();
    emit cardChanged();
}

void TurnWorkRowView::refresh() {
    std::vector<list::TurnWorkLine> lines;
    // A missing card, loop, agent or work leaves the list empty, which clears lines shown before.
    if (card_)
        if (const Loop* loop = findLoop(card_->model(), card_->loopId());
            loop && loop->agent && loop->agent->work)
            lines = list::turnWorkLines(*loop->agent->work);
    if (lines == lines_)
        return;
    // Stored before the signal, because handlers of changed read lines_ back through the getters.
    lines_ = std::move(lines);
    emit changed();
}

QVariantList TurnWorkRowView::lines() const {
    QVariantList out;
    for (const list::TurnWorkLine& line : lines_)
        out.append(QVariantMap{{QStringLiteral("label"), line.label},
                               {QStringLiteral("text"), line.text},
                               {QStringLiteral("failure"), line.failure}});
    return out;
}

// Reads, for example, "This turn. Ran: 3 commands, 1 failed. Tests: Passed".
QString TurnWorkRowView::accessibleName() const {
    QStringList parts{heading()};
    for (const list::TurnWorkLine& line : lines_)
        parts.append(line.label + QStringLiteral(": ") + line.text);
    return parts.join(QStringLiteral(". "));
}

} // namespace brx
