#pragma once

// The composer on a card whose agent's turn is held for the user's next
// prompt: the ready-made prompts above a text field and Send. What the user
// types lives here, per card, so that it outlives the card's view; the
// prompt goes to the waiting agent once, and only while it still waits.
//   NextPromptComposer { composer: <NextPromptComposerModel> }   // agents/qml/NextPromptComposer.qml

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>

namespace brx {

class AppModel;
class ChangeHandler;

// What is typed on the held cards, by card id, kept beside the model it
// belongs to (an empty text is no entry).
class NextPromptTexts : public QObject {
    Q_OBJECT
  public:
    static NextPromptTexts& of(const AppModel& model);
    QString text(const QString& cardId) const;
    void setText(const QString& cardId, const QString& text);
    // Drops the texts of the cards `keep` says no to.
    void forgetUnless(const std::function<bool(const QString&)>& keep);

  signals:
    void changed(const QString& cardId);

  private:
    explicit NextPromptTexts(QObject* model);
    static constexpr const char* kName = "brenvix-next-prompt-texts";
    std::map<QString, QString> texts_;
};

namespace agents {

// What is typed on the card `cardId` so far.
QString nextPromptText(const AppModel& model, const QString& cardId);
void setNextPromptText(AppModel& model, const QString& cardId, const QString& text);
// Sends the typed text, trimmed, as the next prompt of the agent held on
// the card: nothing for blank text, nor for a card whose agent no longer
// waits (sent already, or gone: a card still open says so in a toast).
// True when the prompt went; the typed text is then forgotten.
bool sendNextPrompt(AppModel& model, const QString& cardId);

} // namespace agents

class NextPromptComposerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the agent's card")

    Q_PROPERTY(QStringList suggestions READ suggestions NOTIFY changed)
    Q_PROPERTY(QString suggestionsTitle READ suggestionsTitle CONSTANT)
    Q_PROPERTY(QString suggestionHelp READ suggestionHelp CONSTANT)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString sendTitle READ sendTitle CONSTANT)
    Q_PROPERTY(QString sendShortcut READ sendShortcut CONSTANT)
    Q_PROPERTY(QString sendHelp READ sendHelp NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    // The layout: spacings, the field's padding, corner, border and lines.
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double suggestionsSpacing READ suggestionsSpacing CONSTANT)
    Q_PROPERTY(double buttonSpacing READ buttonSpacing CONSTANT)
    Q_PROPERTY(double titleTracking READ titleTracking CONSTANT)
    Q_PROPERTY(double fieldPaddingX READ fieldPaddingX CONSTANT)
    Q_PROPERTY(double fieldPaddingY READ fieldPaddingY CONSTANT)
    Q_PROPERTY(double fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(double fieldBorderWidth READ fieldBorderWidth CONSTANT)
    Q_PROPERTY(double focusedBorderOpacity READ focusedBorderOpacity CONSTANT)
    Q_PROPERTY(double borderOpacity READ borderOpacity CONSTANT)
    Q_PROPERTY(double fontSize READ fontSize CONSTANT)
    Q_PROPERTY(int maxLines READ maxLines CONSTANT)

  public:
    NextPromptComposerModel(AppModel& model, QString cardId, QObject* parent = nullptr);
    ~NextPromptComposerModel() override;

    QStringList suggestions() const { return suggestions_; }
    static QString suggestionsTitle() { return QStringLiteral("BRENVIX SUGGESTS"); }
    static QString suggestionHelp() { return QStringLiteral("Use this as your next prompt, to send or change first"); }
    QString text() const;
    void setText(const QString& text);
    bool canSend() const;
    QString placeholder() const { return QStringLiteral("Tell ") + agent_ + QStringLiteral(" what's next"); }
    static QString sendTitle() { return QStringLiteral("Send"); }
    static QString sendShortcut() { return QStringLiteral("↩"); }
    QString sendHelp() const { return QStringLiteral("Send it to ") + agent_ + QStringLiteral(", in the same session (Return)"); }
    QString accessibleName() const { return QStringLiteral("Your next prompt for ") + agent_; }
    static double spacing() { return 7; }
    static double suggestionsSpacing() { return 4; }
    static double buttonSpacing() { return 6; }
    static double titleTracking() { return 0.4; }
    static double fieldPaddingX() { return 11; }
    static double fieldPaddingY() { return 8; }
    static double fieldRadius() { return 8; }
    static double fieldBorderWidth() { return 0.8; }
    static double focusedBorderOpacity() { return 0.7; }
    static double borderOpacity() { return 0.35; }
    static double fontSize() { return 12.5; }
    static int maxLines() { return 5; }

    // Puts the suggestion in the field, replacing what was typed, and asks
    // the view to focus it; nothing is sent.
    Q_INVOKABLE void useSuggestion(const QString& suggestion);
    // Return, or Send.
    Q_INVOKABLE void send();

  signals:
    void changed();
    void textChanged();
    // The view gives the field the keyboard focus.
    void focusField();
    // Before the prompt goes: the card picks its motion.
    void sending();

  private:
    void refresh();

    AppModel& model_;
    QString cardId_;
    QString agent_;
    QStringList suggestions_;
    std::shared_ptr<ChangeHandler> tracking_;
};

} // namespace brx
