/*
 * Runs a setup sheet from pasted text to finished save. Typed text enters through edit(); value()
 * merges it with the kept secrets, and the checks, canSave() and save() all judge that merged
 * value. save() then starts the coroutine run(), which awaits the sheet's own save operation and
 * reports the outcome through signals. `generation_` is shared by save(), cancel() and the
 * destructor: raising it makes the answer of an earlier run out of date. Once `closed_` is set, by
 * success or by cancelling, further saves and cancels do nothing.
 */
#include "windows/SetupGuide.h"

#include "foundation/TextCharacters.h"
#include "foundation/Url.h"
#include "model/TickGate.h"
#include "platform/LinkOpener.h"

#include <QPointer>
#include <QTextBoundaryFinder>
#include <QVariantMap>

namespace brx::windows {

namespace {

QString trimmed(const QString& text) { return text.trimmed(); }

} // namespace

SetupGuideModel::SetupGuideModel(SetupGuideContent content, QObject* parent)
    : QObject(parent), content_(std::move(content)) {
    const qsizetype count = qsizetype(content_.fields.size());
    // Gives the three lists one entry per field, so an index below fieldCount() fits each of them.
    // Initial values are matched by position, and missing ones count as empty.
    for (qsizetype i = 0; i < count; ++i) {
        const QString initial = i < content_.initialValues.size() ? content_.initialValues[i] : QString();
        const bool secret = content_.fields[size_t(i)].secret;
        typed_.append(secret ? QString() : initial);
        kept_.append(secret ? trimmed(initial) : QString());
        keptStored_.push_back(secret && !trimmed(initial).isEmpty());
    }
}

SetupGuideModel::~SetupGuideModel() {
    // A save still running when the guide goes is over for it.
    ++generation_;
}

QVariantList SetupGuideModel::steps() const {
    QVariantList rows;
    int number = 0;
    for (const SetupGuideStep& step : content_.steps) {
        QVariantList actions;
        for (const SetupGuideAction& action : step.actions)
            actions.append(QVariantMap{{QStringLiteral("title"), action.title},
                                       {QStringLiteral("help"), linkHelp(action.url)}});
        rows.append(QVariantMap{{QStringLiteral("number"), ++number},
                                {QStringLiteral("title"), step.title},
                                {QStringLiteral("detail"), step.detail},
                                {QStringLiteral("actions"), actions}});
    }
    // The paste step continues the count: after two steps of the content it is number 3.
    rows.append(QVariantMap{{QStringLiteral("number"), ++number},
                            {QStringLiteral("title"), pasteTitle()},
                            {QStringLiteral("detail"), content_.pasteDetail},
                            {QStringLiteral("actions"), QVariantList()}});
    return rows;
}

QVariantList SetupGuideModel::fields() const {
    QVariantList rows;
    for (size_t i = 0; i < content_.fields.size(); ++i) {
        const SetupGuideField& field = content_.fields[i];
        rows.append(QVariantMap{{QStringLiteral("label"), field.label},
                                {QStringLiteral("secret"), field.secret},
                                {QStringLiteral("text"), field.secret ? QString() : typed_[qsizetype(i)]}});
    }
    return rows;
}

QString SetupGuideModel::pasteTitle() const {
    return content_.fields.size() == 1 ? QStringLiteral("Paste it here") : QStringLiteral("Paste them here");
}

// A masked field falls back to its kept value when only blanks are typed: with "abc" kept, "  "
// gives "abc" and " x " gives "x". A plain field has no fallback, so blanks give an empty value.
QString SetupGuideModel::value(int index) const {
    if (index < 0 || index >= fieldCount())
        return {};
    const QString typed = trimmed(typed_[index]);
    return typed.isEmpty() && content_.fields[size_t(index)].secret ? kept_[index] : typed;
}

std::optional<QString> SetupGuideModel::problem(int index) const {
    const QString v = value(index);
    if (v.isEmpty())
        return std::nullopt;
    const auto& check = content_.fields[size_t(index)].problem;
    // A field may come without a check; calling an empty std::function would throw, so such a
    // field accepts any value.
    return check ? check(v) : std::nullopt;
}

QStringList SetupGuideModel::problems() const {
    QStringList lines;
    for (int i = 0; i < fieldCount(); ++i)
        lines.append(problem(i).value_or(QString()));
    return lines;
}

QStringList SetupGuideModel::placeholders() const {
    QStringList texts;
    for (int i = 0; i < fieldCount(); ++i) {
        const SetupGuideField& field = content_.fields[size_t(i)];
        // "Saved" stands for a value the guide opened with, "Pasted" for one taken by an earlier
        // press of Save, which may have failed.
        if (field.secret && !kept_[i].isEmpty())
            texts.append(keptStored_[size_t(i)] ? QStringLiteral("Saved") : QStringLiteral("Pasted"));
        else
            texts.append(field.prompt);
    }
    return texts;
}

// Every field is required, and one problem line is enough to block saving. A running save blocks a
// second one.
bool SetupGuideModel::canSave() const {
    if (busy_)
        return false;
    for (int i = 0; i < fieldCount(); ++i)
        if (value(i).isEmpty() || problem(i))
            return false;
    return true;
}

void SetupGuideModel::setTrouble(const QString& line) {
    if (trouble_ == line)
        return;
    trouble_ = line;
    emit changed();
}

void SetupGuideModel::edit(int index, const QString& text) {
    if (index < 0 || index >= fieldCount() || typed_[index] == text)
        return;
    typed_[index] = text;
    emit changed();
}

void SetupGuideModel::openLink(int step, int action) {
    // The paste row that steps() adds lies one past the content's steps, so it is out of range
    // here and opens nothing.
    if (step < 0 || step >= int(content_.steps.size()))
        return;
    const std::vector<SetupGuideAction>& actions = content_.steps[size_t(step)].actions;
    if (action < 0 || action >= int(actions.size()))
        return;
    // The `brx::` is needed because this method hides the free function of the same name.
    brx::openLink(Url(actions[size_t(action)].url.toString(QUrl::FullyEncoded)));
}

void SetupGuideModel::save() {
    if (!canSave() || closed_)
        return;
    busy_ = true;
    failed_.reset();
    QStringList values;
    for (int i = 0; i < fieldCount(); ++i)
        values.append(value(i));
    // What was typed into a masked field now lives here only: the view
    // clears the field, and an empty field keeps this value on the next try.
    bool tookSecret = false;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!content_.fields[size_t(i)].secret || trimmed(typed_[i]).isEmpty())
            continue;
        // A typed " tok " is by now "tok" in `values`; it is kept in that form, and the field's
        // placeholder turns to "Pasted".
        kept_[i] = values[i];
        keptStored_[size_t(i)] = false;
        // Should the view's clearing of the field come back through edit() as empty text, it
        // equals this and is dropped.
        typed_[i].clear();
        tookSecret = true;
    }
    emit changed();
    if (tookSecret)
        emit secretsTaken();
    handOff(run(std::move(values), ++generation_), "setup save");
}

QCoro::Task<> SetupGuideModel::run(QStringList values, int generation) {
    // The guide can be destroyed while the save is awaited, so members may be touched after the
    // await only once `cancelled` has said no.
    QPointer<SetupGuideModel> self(this);
    const SetupCancelled cancelled = [self, generation] { return !self || self->generation_ != generation; };
    if (!content_.save)
        co_return;
    // The copy lives in the coroutine's frame, so the function object survives even if the guide
    // and its content go during the await.
    const SetupSave save = content_.save;
    const std::optional<QString> failure = co_await save(std::move(values), cancelled);
    if (cancelled())
        co_return;
    busy_ = false;
    failed_ = failure;
    // Set before the signals, so that a handler calling cancel() finds the guide closed and
    // `dismissed` is not sent twice. After a failure the guide stays open for another try.
    if (!failure)
        closed_ = true;
    emit changed();
    if (!failure)
        emit dismissed();
}

// Does not interrupt a running save; it makes that save's `cancelled` answer true and has run()
// ignore the result.
void SetupGuideModel::cancel() {
    if (closed_)
        return;
    ++generation_;
    closed_ = true;
    emit dismissed();
}

// Counts whole graphemes, so a combined character is never split. "abcd-1234" gives "abcd-", and
// "abcdefgh", having no separator, gives "abcd…".
QString SetupGuideModel::pastedStart(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (int seen = 0; seen < 12 && start < text.size(); ++seen) {
        qsizetype end = finder.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QStringView cluster = QStringView(text).mid(start, end - start);
        if (cluster == u"_" || cluster == u"-")
            return text.left(end);
        start = end;
    }
    return firstCharacters(text, 4) + QChar(0x2026);
}

QString SetupGuideModel::linkHelp(const QUrl& url) {
    // The encoded form shows an international host name in its ASCII spelling.
    const QString host = url.host(QUrl::FullyEncoded);
    return QStringLiteral("Open ") + (host.isEmpty() ? QStringLiteral("this page") : host) +
           QStringLiteral(" in your browser");
}

} // namespace brx::windows
