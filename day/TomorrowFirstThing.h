#pragma once

// Tomorrow's first thing as a view (QML: TomorrowFirstThing): with no card
// chosen, a menu to pick one of the cards tomorrow may start with; with one
// chosen, "Starting with “…”", a menu to change it, and a note for the
// morning about where the user left off.
//
// The note being typed lives here. Each edit goes into the stored choice at
// once, but the user-defaults file is written only after half a second
// without typing, when the field loses the focus, when the view goes and at
// quit: never once per key.

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "model/Loop.h"
#include "model/ModelParts.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The chosen card's title as the first row quotes it: whole up to 22
// user-perceived characters, else its first 22, trimmed, and "…".
QString firstThingShortTitle(const QString& title);
// "Starting with “<short title>”".
QString startingWithText(const QString& title);

// What the view draws: nothing, only the pick menu, or the chosen layout.
enum class FirstThingShown : std::uint8_t { nothing, pick, chosen };

// One entry of the pick and change menus.
struct FirstThingChoice {
    QString id;
    QString title;  // the card's shown title, "&" doubled for the menu
    QString detail; // the counterpart ("For you" for a promise to oneself)
    friend bool operator==(const FirstThingChoice&, const FirstThingChoice&) = default;
};

// The menu's entries: the first 8 of `cards`, in their order.
std::vector<FirstThingChoice> firstThingChoices(const std::vector<const Loop*>& cards);

class TomorrowFirstThingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the app model")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool chosen READ chosen NOTIFY changed)
    Q_PROPERTY(QString startingText READ startingText NOTIFY changed)
    Q_PROPERTY(bool showsChange READ showsChange NOTIFY changed)
    // Maps {title, detail} in the menu's order; choose(index) picks one.
    Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)
    Q_PROPERTY(QString menuLabel READ menuLabel NOTIFY changed)

    Q_PROPERTY(QString note READ note NOTIFY noteChanged)

    Q_PROPERTY(QString pickLabel READ pickLabel CONSTANT)
    Q_PROPERTY(QString changeLabel READ changeLabel CONSTANT)
    Q_PROPERTY(QString menuHelp READ menuHelp CONSTANT)
    Q_PROPERTY(QString startingSymbol READ startingSymbol CONSTANT)
    Q_PROPERTY(QString noteSymbol READ noteSymbol CONSTANT)
    Q_PROPERTY(QString notePlaceholder READ notePlaceholder CONSTANT)
    Q_PROPERTY(QString noteSpoken READ noteSpoken CONSTANT)
    // Sizes and spaces by name, in points.
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit TomorrowFirstThingModel(AppModel& model, QObject* parent = nullptr);
    ~TomorrowFirstThingModel() override;

    // What shows, as one value (for tests).
    FirstThingShown shownState() const { return shown_; }
    bool shown() const { return shown_ != FirstThingShown::nothing; }
    bool chosen() const { return shown_ == FirstThingShown::chosen; }
    QString startingText() const { return startingText_; }
    bool showsChange() const { return showsChange_; }
    const std::vector<FirstThingChoice>& menu() const { return choices_; }
    QVariantList choices() const;
    QString menuLabel() const { return chosen() ? changeLabel() : pickLabel(); }

    QString note() const { return note_; }
    // The note field has the focus (for tests).
    bool noteFocused() const { return noteFocused_; }

    static QString pickLabel() { return QStringLiteral("Pick tomorrow's first thing"); }
    static QString changeLabel() { return QStringLiteral("Change"); }
    static QString menuHelp() { return QStringLiteral("Tomorrow's list and plan start with it"); }
    static QString startingSymbol() { return QStringLiteral("arrow.turn.down.right"); }
    static QString noteSymbol() { return QStringLiteral("pencil.line"); }
    static QString notePlaceholder() { return QStringLiteral("Where you left off, for the morning"); }
    static QString noteSpoken() { return QStringLiteral("A note for the morning: where you left off"); }
    static QVariantMap layout();

    // The entry at `index` of the menu becomes tomorrow's first thing, the
    // user's own pick. Nothing for an index the menu does not have.
    Q_INVOKABLE void choose(int index);
    // What the note field holds after an edit: kept to its first 140
    // user-perceived characters (the field shows the cut) and stored in
    // the choice; written to the file after a rest.
    Q_INVOKABLE void editNote(const QString& text);
    // The note field took or lost the keyboard focus (the field holds it;
    // Return and the field's going take it away); losing it writes the note
    // at once.
    Q_INVOKABLE void setNoteFocused(bool focused);
    // Writes a note still waiting to be written (the view's end and quit
    // do this too).
    void flushNote();

    // Reads the app model again now (the view does so on the next turn of
    // the event loop after a change).
    void refresh();

  signals:
    void changed();
    void noteChanged();

  private:
    AppModel& model_;
    ModelPointer alive_;
    SoonOnce refreshSoon_;
    std::shared_ptr<ChangeHandler> tracking_;
    FirstThingShown shown_ = FirstThingShown::nothing;
    QString startingText_;
    bool showsChange_ = false;
    std::vector<FirstThingChoice> choices_;
    QString note_;
    bool noteFocused_ = false;
    // A note edit not yet written, and which rest it waits for.
    bool noteUnsaved_ = false;
    quint64 noteEdits_ = 0;
};

} // namespace brx::day
