/*
 * Keeps picks, typed texts, open free-text fields and the focus apart, and works out what is drawn
 * or sent from them on demand. choose, openOther and setOther write that state; answer combines it
 * for one question, and answers gathers the results or gives none, which also decides whether
 * sending is possible. Those writers look the question up through at first, so an index out of
 * range changes nothing. Entries are made on first use, and a missing one reads as no picks or
 * empty text.
 */
#include "agents/AgentQuestionsState.h"

#include "agents/HookEvents.h"

#include <utility>

namespace brx::agents {

namespace {

// Options past the ninth have no key hint: the list keys reach nine.
constexpr qsizetype kHintedOptions = 9;

} // namespace

QuestionsState::QuestionsState(AgentQuestionList questions, bool titled)
    : questions_(std::move(questions)), titled_(titled) {}

const AgentQuestion* QuestionsState::at(qsizetype question) const {
    if (question < 0 || question >= qsizetype(questions_.size()))
        return nullptr;
    return &questions_[std::size_t(question)];
}

QuestionsState::Mode QuestionsState::mode() const {
    // The size is tested first because front() needs a non-empty list; with no questions the mode
    // is gathered.
    return questions_.size() == 1 && !questions_.front().multiSelect ? Mode::single : Mode::gathered;
}

bool QuestionsState::picked(qsizetype question, const QString& label) const {
    const auto it = picks_.find(question);
    return it != picks_.end() && it->second.count(label) > 0;
}

QString QuestionsState::other(qsizetype question) const {
    const auto it = other_.find(question);
    return it == other_.end() ? QString() : it->second;
}

std::optional<TextMap<QString>> QuestionsState::choose(qsizetype question, qsizetype option) {
    const AgentQuestion* q = at(question);
    if (!q || option < 0 || option >= qsizetype(q->options.size()))
        return std::nullopt;
    const QString& label = q->options[std::size_t(option)].label;
    // Makes the entry on the first click. A set emptied again by toggling reads the same as no
    // entry.
    TextSet& picks = picks_[question];
    if (q->multiSelect) {
        // erase tells whether the label was there: a first click on "A" erases nothing and so
        // inserts it, a second click removes it.
        if (!picks.erase(label))
            picks.insert(label);
        return std::nullopt;
    }
    picks = TextSet{label};
    writing_.erase(question);
    if (mode() != Mode::single)
        return std::nullopt;
    // The picked label is the whole answer here: choosing "Yes" for "Deploy?" gives the map
    // {"Deploy?": "Yes"}.
    return TextMap<QString>{{q->question, label}};
}

void QuestionsState::openOther(qsizetype question) {
    const AgentQuestion* q = at(question);
    if (!q)
        return;
    writing_.insert(question);
    // A pick left in place would be joined with the typed text in answer(). Multi-select questions
    // keep their picks, because there the text is one more choice.
    if (!q->multiSelect)
        picks_[question].clear();
    focused_ = question;
}

void QuestionsState::setOther(qsizetype question, const QString& text) {
    // The text is stored even while the field is closed; it counts only once openOther has put the
    // question in `writing_`.
    if (at(question))
        other_[question] = text;
}

// The index goes unused because single mode has exactly one question, so answers() covers it.
std::optional<TextMap<QString>> QuestionsState::submit(qsizetype) const {
    if (mode() != Mode::single)
        return std::nullopt;
    return answers();
}

std::optional<QString> QuestionsState::answer(qsizetype question) const {
    const AgentQuestion* q = at(question);
    if (!q)
        return std::nullopt;
    const auto picks = picks_.find(question);
    const TextSet none;
    // A closed field passes empty text, which keeps words typed earlier out of the answer.
    return ClaudeHooks::answerText(q->options, picks == picks_.end() ? none : picks->second,
                                   writing(question) ? other(question) : QString());
}

std::optional<TextMap<QString>> QuestionsState::answers() const {
    TextMap<QString> out;
    for (qsizetype i = 0; i < qsizetype(questions_.size()); ++i) {
        // One unanswered question withholds the whole map: with two of three answered, the result
        // is none.
        std::optional<QString> text = answer(i);
        if (!text)
            return std::nullopt;
        out[questions_[std::size_t(i)].question] = std::move(*text);
    }
    return out;
}

bool QuestionsState::headerCounts(qsizetype question) const {
    const AgentQuestion* q = at(question);
    if (!q || !q->header || q->header->isEmpty())
        return false;
    return !(titled_ && questions_.size() == 1);
}

bool QuestionsState::showsHeading(qsizetype question) const {
    const AgentQuestion* q = at(question);
    // A lone single-select question in a titled view gets no heading even when it has a header,
    // since headerCounts is false there.
    return q && (questions_.size() >= 2 || headerCounts(question) || q->multiSelect);
}

QString QuestionsState::pickAnyText(qsizetype question) const {
    const AgentQuestion* q = at(question);
    return q && q->multiSelect ? QStringLiteral("Pick any") : QString();
}

QString QuestionsState::optionSymbol(qsizetype question, qsizetype option) const {
    const AgentQuestion* q = at(question);
    if (!q || mode() == Mode::single || option < 0 || option >= qsizetype(q->options.size()))
        return {};
    const bool on = picked(question, q->options[std::size_t(option)].label);
    if (q->multiSelect)
        return on ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
    return on ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle");
}

QString QuestionsState::otherSymbol(qsizetype question) const {
    const AgentQuestion* q = at(question);
    if (!q || mode() == Mode::single)
        return {};
    return q->multiSelect ? QStringLiteral("square") : QStringLiteral("circle");
}

QString QuestionsState::keyHint(qsizetype option) const {
    // Option 0 shows "1" and option 8 shows "9"; option 9 shows nothing.
    if (mode() != Mode::single || option < 0 || option >= kHintedOptions)
        return {};
    return QString::number(option + 1);
}

QString QuestionsState::optionHelp(qsizetype question, qsizetype option) const {
    const AgentQuestion* q = at(question);
    if (!q || option < 0 || option >= qsizetype(q->options.size()))
        return {};
    const QString& label = q->options[std::size_t(option)].label;
    if (mode() == Mode::single)
        return QStringLiteral("Answer “") + label + QStringLiteral("” (") + QString::number(option + 1) +
               QStringLiteral(")");
    return QStringLiteral("Pick “") + label + QStringLiteral("”");
}

QString QuestionsState::singleSendHelp() const {
    return canSend() ? QStringLiteral("Send your answer   ↩") : QStringLiteral("Write your answer to send it");
}

QString QuestionsState::sendTitle() const {
    return questions_.size() == 1 ? QStringLiteral("Send answer") : QStringLiteral("Send answers");
}

QString QuestionsState::sendHelp() const {
    return canSend() ? QStringLiteral("Send your answers") : QStringLiteral("Answer every question to send");
}

} // namespace brx::agents
