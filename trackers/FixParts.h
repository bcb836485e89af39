#pragma once

// The reporters block under a fix card: who else reported the problem, how
// many of them only the user's other computer holds, and, once the fix has
// merged, one row per reporter with the note they get when the card's Send
// is pressed, to write, leave out or put back. The texts and choices are
// plain functions of the card; FixPartsModel holds the one note open in the
// editor and acts on the card through the model's changes.

#include "model/FixRecords.h"
#include "model/Loop.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// "email" for a reporter with a mail thread, else "Slack" for one with a
// Slack message, else "email".
QString channelLabel(const FixReporter& reporter);
// Each reporter as "First (channel)"; two or more joined by ", " and a last
// " and " (no comma before it).
QString namedReporters(const std::vector<const FixReporter*>& reporters);
// "Also reported by …" before the merge, and after it while nobody is left
// to tell; "Send also tells …, each in their own thread" after the merge.
// None for a card without joined reporters.
std::optional<QString> reportersLine(const Loop& loop);
// The line on the reporters only the other computer holds; none when there
// are none.
std::optional<QString> otherComputerLine(const Loop& loop, const QString& accountID);

// One press a reporter's row offers.
enum class FixPartsAction { writeOrSave, leaveOut, putBack };

struct FixPartsButton {
    FixPartsAction action;
    QString title;
    QString help;
    bool operator==(const FixPartsButton&) const = default;
};

// The opacity of a told reporter's note: dimmed, yet still reading at 4.5:1
// against the card in every look (half would not).
inline constexpr double kToldNoteOpacity = 0.7;

// What lies under a row's header.
enum class FixPartsBody { none, editor, note, hint };

struct FixPartsRow {
    QString key;
    QString header;
    std::vector<FixPartsButton> buttons;
    FixPartsBody body = FixPartsBody::none;
    // The note for `note`, the sentence for `hint`.
    QString text;
    // The note's opacity: whole until the reporter is told, then dimmed.
    double opacity = 1;
    bool operator==(const FixPartsRow&) const = default;
};

// The rows of a merged fix, one per joined reporter in stored order (none
// before the merge). `editing`: the key of the reporter whose note is open;
// `canDraft`: whether an AI model can write the notes.
std::vector<FixPartsRow> fixPartsRows(const Loop& loop, const std::optional<QString>& editing, bool canDraft);

class FixPartsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item card")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString reportersLine READ reportersLineText NOTIFY changed)
    Q_PROPERTY(QString otherComputerLine READ otherComputerLineText NOTIFY changed)
    // Each row: key, header, buttons (title, help, action), body ("none",
    // "editor", "note", "hint"), text, opacity.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // What the editor holds.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString editorName READ editorName NOTIFY changed)
    Q_PROPERTY(bool noteSerif READ noteSerif NOTIFY changed)
    Q_PROPERTY(double noteSize READ noteSize CONSTANT)
    Q_PROPERTY(QString reportersSymbol READ reportersSymbol CONSTANT)
    Q_PROPERTY(QString otherComputerSymbol READ otherComputerSymbol CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)

  public:
    FixPartsModel(AppModel& model, QString loopId, QObject* parent = nullptr);

    bool shown() const { return !reportersLine_.isEmpty() || !otherLine_.isEmpty(); }
    QString reportersLineText() const { return reportersLine_; }
    QString otherComputerLineText() const { return otherLine_; }
    QVariantList rows() const { return rowMaps_; }
    QString text() const { return text_; }
    void setText(const QString& text);
    QString editorName() const { return editorName_; }
    bool noteSerif() const { return noteSerif_; }
    static double noteSize() { return 13.5; }
    static QString reportersSymbol() { return QStringLiteral("person.2"); }
    static QString otherComputerSymbol() { return QStringLiteral("laptopcomputer"); }
    static double spacing() { return 8; }
    static double rowSpacing() { return 4; }
    const std::optional<QString>& editing() const { return editing_; }

    // A row's button ("writeOrSave", "leaveOut", "putBack") for the reporter
    // with `key`. Done saves the editor's text as the note; Write or Edit
    // opens the reporter's note in the editor, dropping what was typed for
    // another one; Leave out and Put back change the card at once.
    Q_INVOKABLE void press(const QString& key, const QString& action);
    // Reads the card again.
    void refresh();

  signals:
    void changed();
    void textChanged();

  private:
    void writeOrSave(const FixReporter& reporter);

    AppModel& model_;
    QString loopId_;
    std::optional<QString> editing_;
    QString text_;
    QString reportersLine_;
    QString otherLine_;
    QVariantList rowMaps_;
    QString editorName_;
    bool noteSerif_ = false;
};

} // namespace brx::trackers
