/*
 * Puts a QuestionsState before QML: each read of `questions` builds fresh maps from the state, and
 * a click or send that completes the answers hands them to the caller's function. `changed` makes
 * the view read its question rows again, while `answersChanged` covers only whether it can send
 * and the help texts. No drawn value is cached here, so a change to the state without its signal
 * leaves the view showing old values.
 */
#include "agents/AgentQuestionsModel.h"

#include <QVariantMap>
#include <utility>

namespace brx {

AgentQuestionsModel::AgentQuestionsModel(AgentQuestionList questions, bool titled, Answer answer, QObject* parent)
    : QObject(parent), state_(std::move(questions), titled), answer_(std::move(answer)) {}

QVariantList AgentQuestionsModel::questions() const {
    QVariantList out;
    const AgentQuestionList& questions = state_.questions();
    for (qsizetype i = 0; i < qsizetype(questions.size()); ++i) {
        const AgentQuestion& q = questions[std::size_t(i)];
        QVariantList options;
        for (qsizetype o = 0; o < qsizetype(q.options.size()); ++o) {
            const AgentQuestion::Option& option = q.options[std::size_t(o)];
            options.append(QVariantMap{{QStringLiteral("label"), option.label},
                                       {QStringLiteral("description"), option.description.value_or(QString())},
                                       {QStringLiteral("symbol"), state_.optionSymbol(i, o)},
                                       {QStringLiteral("selected"), state_.picked(i, option.label)},
                                       {QStringLiteral("keyHint"), state_.keyHint(o)},
                                       {QStringLiteral("help"), state_.optionHelp(i, o)}});
        }
        // The header is dereferenced only where headerCounts holds, which implies that it is set.
        out.append(QVariantMap{
            {QStringLiteral("header"), state_.headerCounts(i) ? q.header->toUpper() : QString()},
            {QStringLiteral("heading"), state_.showsHeading(i)},
            {QStringLiteral("question"), state_.showsQuestionText() ? q.question : QString()},
            {QStringLiteral("pickAny"), state_.pickAnyText(i)},
            {QStringLiteral("writing"), state_.writing(i)},
            {QStringLiteral("other"), state_.other(i)},
            {QStringLiteral("otherSymbol"), state_.otherSymbol(i)},
            {QStringLiteral("focused"), state_.focused() == i},
            {QStringLiteral("options"), options}});
    }
    return out;
}

void AgentQuestionsModel::give(const std::optional<TextMap<QString>>& answers) {
    // An empty map still counts as answers; only none, or a caller that gave no function, ends
    // here.
    if (answers && answer_)
        answer_(*answers);
}

void AgentQuestionsModel::choose(int question, int option) {
    const std::optional<TextMap<QString>> answers = state_.choose(question, option);
    // Both signals go out before the callback, which in single mode follows within the same click.
    emit changed();
    emit answersChanged();
    give(answers);
}

void AgentQuestionsModel::openOther(int question) {
    state_.openOther(question);
    emit changed();
    emit answersChanged();
}

void AgentQuestionsModel::setOther(int question, const QString& text) {
    // An untouched question reads as empty text, so setting it to empty emits nothing.
    if (state_.other(question) == text)
        return;
    state_.setOther(question, text);
    emit answersChanged();
}

void AgentQuestionsModel::submit(int question) { give(state_.submit(question)); }

void AgentQuestionsModel::send() { give(state_.answers()); }

} // namespace brx
