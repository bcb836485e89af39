#pragma once

// The rows under a coding agent's card: a permission request (approval), a
// question, and a session that finished its turn (waiting). Which buttons
// show with which words, key hints and help texts, and what each one does;
// the answer goes to the waiting agent through answerAgentAsk.

#include "agents/AgentQuestionsModel.h"
#include "model/AgentRefs.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class NextPromptComposerModel;
struct Loop;
Q_MOC_INCLUDE("agents/NextPromptComposer.h")

namespace list {

// What a button of the rows does.
enum class AgentAnswer { allow, allowAlways, deny, leaveToTerminal, setAside, gotIt, copyFolder };

// How a button is drawn: the row's primary button, a quiet button, an
// extra of the row's extras, or the caption link under the row.
enum class AgentButtonLook { primary, quiet, extra, link };

struct AgentButton {
    AgentAnswer action = AgentAnswer::allow;
    AgentButtonLook look = AgentButtonLook::quiet;
    QString title;
    QString shortcut; // the key hint beside a primary title
    QString symbol;   // of an extra
    QString help;
    friend bool operator==(const AgentButton&, const AgentButton&) = default;
};

// The row of one card. Buttons are in their order: the row's own buttons,
// then its extras, then the link under it.
struct AgentAnswerRow {
    std::vector<AgentButton> buttons;
    // The approval row: why the command is allowed only on the card (never
    // from a notification), when the card names it nowhere else.
    std::optional<QString> risk;
    // The question row: the questions to answer (empty without any).
    bool asks = false;
    AgentQuestionList questions;
    // The waiting row: the composer of the next prompt while held, else
    // the note on too many prompts in a row.
    bool composes = false;
    std::optional<QString> note;
};

// The agent session's prompts in a row after which the card says to send
// the next one in the terminal.
inline constexpr int kPromptsInARow = 8;

// The row of an approval, question or waiting card; empty for other kinds.
AgentAnswerRow agentAnswerRow(const Loop& loop, const AppModel& model);

// The approval's risk line, for a shell command the notification may not
// allow whose risk the card's "Look first" line does not name (a dangerous
// command that matches no risk pattern and sends no message): that it is
// allowed only here. None otherwise.
std::optional<QString> approvalRisk(const Loop& loop);

// True when the card's session has taken kPromptsInARow prompts or more in
// a row from the system.
bool tooManyPromptsInARow(const Loop& loop, const AppModel& model);

// The text of the rule the always-allow link grants; none when the agent
// suggested no rule the user can read (the link is not offered then).
std::optional<QString> alwaysAllowRule(const Loop& loop);

// Carries out `action` on the card `id` (copying the folder path puts the
// session's folder on the clipboard and leaves the card open).
void performAgentAnswer(AppModel& model, const QString& id, AgentAnswer action);

// The question row's answers: one text per question.
void answerAgentQuestions(AppModel& model, const QString& id, const TextMap<QString>& answers);

} // namespace list

// The agent's parts of an item's page (the panel's, the simple look's):
// the questions view of a question item, answered through
// list::answerAgentQuestions, and the next prompt's composer of a waiting
// one; null where the item has neither. Both are made with `parent`.
struct ItemAgentParts {
    AgentQuestionsModel* questions = nullptr;
    NextPromptComposerModel* promptComposer = nullptr;
};
ItemAgentParts makeItemAgentParts(AppModel& model, const Loop& item, QObject* parent);

// The rows as the card view draws them, for one card.
class AgentAnswerRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card")

    // Maps with "action", "look" ("primary", "quiet", "extra", "link"),
    // "title", "shortcut", "symbol", "help".
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    // The extras as CardExtras takes them.
    Q_PROPERTY(QVariantList extras READ extras NOTIFY changed)
    // The approval's risk line; empty for none.
    Q_PROPERTY(QString risk READ risk NOTIFY changed)
    Q_PROPERTY(bool asks READ asks NOTIFY changed)
    // The question row's questions, answered through the questions view;
    // null without questions.
    Q_PROPERTY(brx::AgentQuestionsModel* questionsView READ questionsView NOTIFY changed)
    Q_PROPERTY(bool composes READ composes NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // The next prompt of a held session: its composer, which keeps the text
    // and sends it.
    Q_PROPERTY(brx::NextPromptComposerModel* composer READ composer CONSTANT)

  public:
    AgentAnswerRowView(AppModel& model, QString loopId, QObject* parent = nullptr);

    QVariantList buttons() const;
    QVariantList extras() const;
    QString risk() const { return row_.risk.value_or(QString()); }
    bool asks() const { return row_.asks; }
    AgentQuestionsModel* questionsView() const { return questionsView_; }
    bool composes() const { return row_.composes; }
    QString note() const { return row_.note.value_or(QString()); }
    NextPromptComposerModel* composer();

    // A button by its "action", or an extra by its title.
    Q_INVOKABLE void press(const QString& action);
    Q_INVOKABLE void pressExtra(const QString& title);

  signals:
    void changed();
    // Before an action that changes the list: the card picks its motion.
    void acting();

  private:
    void refresh();

    AppModel& model_;
    QString loopId_;
    list::AgentAnswerRow row_;
    NextPromptComposerModel* composer_ = nullptr;
    AgentQuestionsModel* questionsView_ = nullptr;
};

} // namespace brx
