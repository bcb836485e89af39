#pragma once

// Answering a coding agent's questions on its card: what the user picked and
// typed for each question, the answers that makes, and every text and choice
// the questions view draws. Held in C++ so that a row scrolled away keeps
// what was typed.

#include "model/AgentRefs.h"

#include <QString>
#include <optional>
#include <set>

namespace brx::agents {

class QuestionsState {
  public:
    // Single: one question that is not multi-select, answered by one click
    // (or by its free text and Send). Gathered: everything else, answered
    // together with the send button under the questions.
    enum class Mode { single, gathered };

    // `titled`: the caller shows a title already, so a lone question's header
    // is left out.
    explicit QuestionsState(AgentQuestionList questions = {}, bool titled = false);

    const AgentQuestionList& questions() const { return questions_; }
    Mode mode() const;

    // ---- What the user did.
    bool picked(qsizetype question, const QString& label) const;
    bool writing(qsizetype question) const { return writing_.contains(question); }
    QString other(qsizetype question) const;
    std::optional<qsizetype> focused() const { return focused_; }

    // A click on option `option` of `question`: a multi-select question
    // toggles it; a single-select one takes it alone and closes its free
    // text (kept, no longer counted). In single mode that answers at once:
    // the answers to send are given back.
    std::optional<TextMap<QString>> choose(qsizetype question, qsizetype option);
    // "Other…": opens the free text of `question` (a single-select question
    // drops its pick) and gives it the focus.
    void openOther(qsizetype question);
    void setOther(qsizetype question, const QString& text);
    // Return in the free text of `question`: the answers to send in single
    // mode when there are any; nothing in gathered mode.
    std::optional<TextMap<QString>> submit(qsizetype question) const;

    // One answer per question keyed by its text (a later question of the
    // same text wins), or none while any question has no answer. No
    // questions give an empty map.
    std::optional<TextMap<QString>> answers() const;
    // The answer of one question: its picks in option order, then the free
    // text trimmed while it is open, joined by ", "; none when nothing.
    std::optional<QString> answer(qsizetype question) const;

    // ---- What the view draws.
    // The header shows: set, not blank, and not the lone question of a
    // titled view.
    bool headerCounts(qsizetype question) const;
    // A heading shows over the options: two questions or more, a header that
    // counts, or a multi-select question.
    bool showsHeading(qsizetype question) const;
    // The question's own text shows only with two questions or more (a
    // single one is the caller's title).
    bool showsQuestionText() const { return questions_.size() >= 2; }
    // "Pick any" under a multi-select question's heading; empty otherwise.
    QString pickAnyText(qsizetype question) const;
    // The symbol before an option (gathered mode only, else empty).
    QString optionSymbol(qsizetype question, qsizetype option) const;
    // The symbol before "Other…" (gathered mode only, else empty).
    QString otherSymbol(qsizetype question) const;
    // The key hint of the first nine options in single mode, else empty.
    QString keyHint(qsizetype option) const;
    QString optionHelp(qsizetype question, qsizetype option) const;
    static QString otherTitle() { return QStringLiteral("Other…"); }
    static QString otherHelp() { return QStringLiteral("Answer in your own words"); }
    static QString otherPrompt() { return QStringLiteral("Your answer"); }

    // The Send beside the free text of single mode.
    static QString singleSendTitle() { return QStringLiteral("Send"); }
    static QString singleSendShortcut() { return QStringLiteral("↩"); }
    QString singleSendHelp() const;
    // The button under the questions in gathered mode.
    QString sendTitle() const;
    QString sendHelp() const;
    bool canSend() const { return answers().has_value(); }

  private:
    const AgentQuestion* at(qsizetype question) const;

    AgentQuestionList questions_;
    bool titled_ = false;
    std::map<qsizetype, TextSet> picks_;
    std::map<qsizetype, QString> other_;
    std::set<qsizetype> writing_;
    std::optional<qsizetype> focused_;
};

} // namespace brx::agents
