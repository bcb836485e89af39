#pragma once

// The questions view (AgentQuestionsView.qml) as QML draws it: a coding agent's questions with their
// options, the free text and the send button, over one QuestionsState. The
// answers go to the function the caller gives, at most once per action and
// only when every question has its answer.

#include "agents/AgentQuestionsState.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brx {

class AgentQuestionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card that asks")

    // Gathered mode: indicators and the send button under the questions.
    Q_PROPERTY(bool gathered READ gathered CONSTANT)
    // One map per question: "header" (empty when it does not count),
    // "heading" (whether a heading shows), "question" (empty when not
    // shown), "pickAny", "writing", "other" (the typed text), "otherSymbol",
    // "focused", and "options", maps of "label", "description", "symbol",
    // "selected", "keyHint" and "help".
    Q_PROPERTY(QVariantList questions READ questions NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY answersChanged)
    Q_PROPERTY(QString sendTitle READ sendTitle CONSTANT)
    Q_PROPERTY(QString sendHelp READ sendHelp NOTIFY answersChanged)
    Q_PROPERTY(QString singleSendHelp READ singleSendHelp NOTIFY answersChanged)
    Q_PROPERTY(QString singleSendTitle READ singleSendTitle CONSTANT)
    Q_PROPERTY(QString singleSendShortcut READ singleSendShortcut CONSTANT)
    Q_PROPERTY(QString otherTitle READ otherTitle CONSTANT)
    Q_PROPERTY(QString otherHelp READ otherHelp CONSTANT)
    Q_PROPERTY(QString otherPrompt READ otherPrompt CONSTANT)
    // Layout numbers.
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int blockSpacing READ blockSpacing CONSTANT)
    Q_PROPERTY(int headingSpacing READ headingSpacing CONSTANT)
    Q_PROPERTY(int labelSpacing READ labelSpacing CONSTANT)
    Q_PROPERTY(int fieldPaddingX READ fieldPaddingX CONSTANT)
    Q_PROPERTY(int fieldPaddingY READ fieldPaddingY CONSTANT)
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(int fieldLines READ fieldLines CONSTANT)
    Q_PROPERTY(double fieldFontSize READ fieldFontSize CONSTANT)
    Q_PROPERTY(double headerTracking READ headerTracking CONSTANT)
    Q_PROPERTY(double fieldBorderWidth READ fieldBorderWidth CONSTANT)
    Q_PROPERTY(double fieldBorderOpacity READ fieldBorderOpacity CONSTANT)

  public:
    using Answer = std::function<void(const TextMap<QString>& answers)>;

    AgentQuestionsModel(AgentQuestionList questions, bool titled, Answer answer, QObject* parent = nullptr);

    const agents::QuestionsState& state() const { return state_; }

    bool gathered() const { return state_.mode() == agents::QuestionsState::Mode::gathered; }
    QVariantList questions() const;
    bool canSend() const { return state_.canSend(); }
    QString sendTitle() const { return state_.sendTitle(); }
    QString sendHelp() const { return state_.sendHelp(); }
    QString singleSendHelp() const { return state_.singleSendHelp(); }
    static QString singleSendTitle() { return agents::QuestionsState::singleSendTitle(); }
    static QString singleSendShortcut() { return agents::QuestionsState::singleSendShortcut(); }
    static QString otherTitle() { return agents::QuestionsState::otherTitle(); }
    static QString otherHelp() { return agents::QuestionsState::otherHelp(); }
    static QString otherPrompt() { return agents::QuestionsState::otherPrompt(); }
    static int spacing() { return 12; }
    static int blockSpacing() { return 6; }
    static int headingSpacing() { return 2; }
    static int labelSpacing() { return 8; }
    static int fieldPaddingX() { return 11; }
    static int fieldPaddingY() { return 8; }
    static int fieldRadius() { return 8; }
    static int fieldLines() { return 4; }
    static double fieldFontSize() { return 12.5; }
    static double headerTracking() { return 0.4; }
    static double fieldBorderWidth() { return 0.8; }
    static double fieldBorderOpacity() { return 0.5; }

    Q_INVOKABLE void choose(int question, int option);
    Q_INVOKABLE void openOther(int question);
    // The text typed for `question` (each keystroke; the questions keep
    // their rows, so the field keeps its focus).
    Q_INVOKABLE void setOther(int question, const QString& text);
    // Return in the free text of `question`.
    Q_INVOKABLE void submit(int question);
    // The send button.
    Q_INVOKABLE void send();

  signals:
    void changed();
    void answersChanged();

  private:
    void give(const std::optional<TextMap<QString>>& answers);

    agents::QuestionsState state_;
    Answer answer_;
};

} // namespace brx
