/*
 * Turns a card's steps into rows a QML view can draw, and holds the state of a copy button.
 * stepRows asks nextStepIndex for the first open step, marks every step by it, and sends only that
 * step's detail through stepDetailParts, which gathers lines in a buffer and has flushDetail empty
 * it at each fence. The finished list enters HandoffStepRows through setRows, which hands it to
 * the base class keyed by position. CommandCopy works on its own: a press copies the command, and
 * a timer takes the copied state back.
 */
#include "agents/HandoffStepsModel.h"

#include "agents/GoAhead.h"
#include "foundation/Text.h"
#include "platform/Clipboard.h"
#include "ui/InlineMarkdown.h"

#include <QVariantMap>

namespace brx {

namespace {

// The buffer is emptied even when its lines make no part, so the next stretch starts fresh. Only
// line breaks are cut from the ends, not spaces: the lines "", "  ls" and "" become "  ls", with
// the indentation kept.
void flushDetail(std::vector<agents::StepDetailPart>& parts, QStringList& buffer, bool code) {
    QString joined = buffer.join(QLatin1Char('\n'));
    buffer.clear();
    qsizetype from = 0;
    qsizetype to = joined.size();
    while (from < to && joined[from] == u'\n')
        ++from;
    // Stopping at `from` rather than at 0 keeps the length from going negative when the stretch is
    // nothing but line breaks.
    while (to > from && joined[to - 1] == u'\n')
        --to;
    joined = joined.mid(from, to - from);
    if (trimSpacesAndTabs(joined).isEmpty())
        return;
    parts.push_back({code ? agents::StepDetailPart::Kind::code : agents::StepDetailPart::Kind::text, joined});
}

const char* stateName(agents::StepMarkState state) {
    switch (state) {
    case agents::StepMarkState::done: return "done";
    case agents::StepMarkState::next: return "next";
    case agents::StepMarkState::later: break;
    }
    return "later";
}

} // namespace

std::vector<agents::StepDetailPart> agents::stepDetailParts(const QString& markdown) {
    QString text = markdown;
    // A line ends at CR LF, LF or a lone CR, as Markdown reads it: a CR left
    // in a part would end a line (or run a command) where the part shows none.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Must follow the CR LF replacement: run first, it would turn each pair into two line breaks
    // and so add blank lines.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::vector<StepDetailPart> parts;
    QStringList buffer;
    bool inCode = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (trimSpacesAndTabs(line).startsWith(QLatin1String("```"))) {
            // `inCode` still describes the lines before this fence, so the flush comes before the
            // flip. "Run:", "```sh", "ls", "```" gives the text "Run:" and then the command "ls";
            // the flush after the loop finds an empty buffer and adds nothing.
            flushDetail(parts, buffer, inCode);
            inCode = !inCode;
            continue;
        }
        buffer.append(line);
    }
    flushDetail(parts, buffer, inCode);
    return parts;
}

std::optional<qsizetype> agents::nextStepIndex(const HandoffStepList& steps) {
    for (qsizetype i = 0; i < qsizetype(steps.size()); ++i)
        if (!steps[std::size_t(i)].doneAt)
            return i;
    return std::nullopt;
}

QVariantList agents::stepRows(const HandoffStepList& steps) {
    const std::optional<qsizetype> next = nextStepIndex(steps);
    QVariantList rows;
    for (qsizetype i = 0; i < qsizetype(steps.size()); ++i) {
        const HandoffStep& step = steps[std::size_t(i)];
        const bool done = step.doneAt.has_value();
        // A step can be done out of order: with open, done, open the marks are next, done, later.
        const StepMarkState state = done ? StepMarkState::done : next == i ? StepMarkState::next : StepMarkState::later;
        const QString number = QString::number(i + 1);
        QVariantMap row{
            {QStringLiteral("number"), number},
            {QStringLiteral("state"), QString::fromLatin1(stateName(state))},
            {QStringLiteral("title"), step.title},
            {QStringLiteral("rail"), i + 1 < qsizetype(steps.size())},
            {QStringLiteral("railDone"), done},
            {QStringLiteral("tip"), done ? QStringLiteral("Not done yet") : QStringLiteral("Done")},
            {QStringLiteral("accessibleName"),
             QStringLiteral("Step ") + number + (done ? QStringLiteral(", done") : QString())},
            {QStringLiteral("accessibleHint"), done ? QStringLiteral("Marks it not done") : QStringLiteral("Marks it done")},
        };
        QVariantList parts;
        if (state == StepMarkState::next && step.detail)
            for (const StepDetailPart& part : stepDetailParts(*step.detail)) {
                // The command is shown through shownCommand, which CommandCopy::copy also applies,
                // so the user reads what will be copied.
                const bool code = part.kind == StepDetailPart::Kind::code;
                parts.append(QVariantMap{
                    {QStringLiteral("code"), code},
                    {QStringLiteral("text"), code ? shownCommand(part.text)
                                                  : inlineMarkdown(part.text, MarkdownLinks::webOnly)},
                    {QStringLiteral("copyHelp"), QStringLiteral("Copy the command")},
                });
            }
        // Set for every step, with an empty list for all but the next one, so the view finds the
        // key in each row.
        row.insert(QStringLiteral("parts"), parts);
        rows.append(row);
    }
    return rows;
}

QString agents::stepsRingLabel(qsizetype done, qsizetype total) {
    return QString::number(done) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" steps done");
}

void HandoffStepRows::setRows(const QVariantList& rows) {
    if (rows == list_)
        return;
    // Stored before follow and the signal, so whoever reacts to either already reads the new list
    // from rowList.
    list_ = rows;
    std::vector<HandoffStepRow> fresh;
    fresh.reserve(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        fresh.push_back({QString::number(i), rows[i].toMap()});
    follow(std::move(fresh));
    emit rowsChanged();
}

QVariant HandoffStepRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(rows_.size()) || role != RowRole)
        return {};
    return rows_[std::size_t(index.row())].row;
}

QHash<int, QByteArray> HandoffStepRows::roleNames() const { return {{RowRole, "row"}}; }

CommandCopy::CommandCopy(QObject* parent) : QObject(parent) {
    // A repeating timer would go on emitting copiedChanged every kCopiedMs after the label is back
    // to "Copy".
    reset_.setSingleShot(true);
    reset_.setInterval(kCopiedMs);
    connect(&reset_, &QTimer::timeout, this, [this] {
        copied_ = false;
        emit copiedChanged();
    });
}

void CommandCopy::setCommand(const QString& command) {
    if (command == command_)
        return;
    command_ = command;
    emit commandChanged();
}

QString CommandCopy::label() const { return copied_ ? QStringLiteral("Copied") : QStringLiteral("Copy"); }

QString CommandCopy::symbol() const { return copied_ ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"); }

void CommandCopy::copy() {
    // Done on every press, before the check of `copied_`: a second press at 1500 ms copies again,
    // yet the label still goes back at 2000 ms, as the timer is not restarted.
    copyTextToClipboard(agents::shownCommand(command_));
    if (copied_)
        return;
    copied_ = true;
    reset_.start();
    emit copiedChanged();
}

} // namespace brx
