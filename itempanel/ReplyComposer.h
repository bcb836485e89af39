#pragma once

// The "Your reply" bubble of the item panel: the reply being typed in a
// growing editor at the trailing edge, the look-first marks washed under its
// flagged words, a pencil at its top-leading corner, the "esc when done"
// hint while it is edited and the row of rewrite chips under it. The typed
// text and whether it is being edited live in the item's body; the bubble
// keeps nothing of its own. Escape ends editing and keeps the text.
//   ReplyComposer { view: replyComposerView }

#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQuickTextDocument;

namespace brx {

struct Loop;
class AppModel;

namespace windows {
class ItemBody;
} // namespace windows

namespace list {

// The text the bubble's width is measured on: the reply and one space (a
// trailing line feed still takes a line). 160 characters of one line are
// wider than the bubble's widest in any reading font, so they alone stand
// for a reply with such a line, and a key typed into a long reply measures
// those, not the whole reply.
QString composerSizingText(const QString& draft);

// The bubble's sizes, in points.
struct ReplyComposerLayout {
    static constexpr double leadRoom = 32;     // free on the leading side at least
    static constexpr double rowSpacing = 8;    // between that room and the bubble
    static constexpr double blockSpacing = 8;  // bubble, hint and chips
    static constexpr double maxWidth = 640;
    static constexpr double padX = 9;
    static constexpr double padY = 10;
    static constexpr double radius = 16;
    static constexpr double textInsetX = 5;    // the text inside the editor's edges
    static constexpr double textInsetBottom = 4;
    static constexpr double lineSpacing = 4;
    static constexpr double editingMinHeight = 43;
    static constexpr double replyFontSize = 14.5;
    static constexpr double ringWidth = 1;
    static constexpr double shadowRadius = 6;
    static constexpr double shadowOpacity = 0.35;
    static constexpr double lockedOpacity = 0.5;   // the bubble while rewriting
    static constexpr double chipsDimmed = 0.4;     // the chips while rewriting
    static constexpr double chipSpacing = 6;
    static constexpr double pencilSide = 26;
    static constexpr double pencilDx = -16;
    static constexpr double pencilDy = -14;
    static constexpr double pencilSize = 11.5;
    static constexpr double pencilShadowOpacity = 0.12;
    static constexpr double pencilShadowRadius = 3;
    static constexpr double pencilShadowDy = 1;
    static constexpr double markRadius = 3;
};

// What the bubble shows of one item; compared to tell a change.
struct ReplyComposerState {
    bool shown = false;
    QString draft;
    bool editing = false;
    bool sending = false;
    bool rewriting = false;
    // The item is sending or closed, or its draft is being rewritten.
    bool locked = false;
    bool editShown = false;
    bool editEnabled = false;
    QString editHelp;
    // The rewrite chips: titles and tool tips, in order.
    std::vector<QString> chipTitles;
    std::vector<QString> chipHelps;
    // The flagged words' ranges in the draft: start and end, in UTF-16 units.
    std::vector<int> markStarts;
    std::vector<int> markEnds;
    int lookPulse = 0;
    friend bool operator==(const ReplyComposerState&, const ReplyComposerState&) = default;
};

// The bubble's state for `loop` with the typed `draft`, whether it is being
// edited, the flagged words' ranges and the pulse count.
ReplyComposerState replyComposerState(const AppModel& model, const Loop& loop, const windows::ItemBody& body);

// The pencil's tool tip while the item is sending.
QString sendingEditHelp();

} // namespace list

class ReplyComposerView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The typed reply; the editor writes it back with setDraft. It has a
    // signal of its own, like the marks: a key typed redraws only them.
    Q_PROPERTY(QString draft READ draft NOTIFY textChanged)
    // What the bubble's width is measured on (composerSizingText).
    Q_PROPERTY(QString sizingText READ sizingText NOTIFY textChanged)
    // The editor has the keyboard focus; it reports it with setEditing and
    // takes the focus when the body asks for editing.
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(bool rewriting READ rewriting NOTIFY changed)
    Q_PROPERTY(double bubbleOpacity READ bubbleOpacity NOTIFY changed)
    Q_PROPERTY(double chipsOpacity READ chipsOpacity NOTIFY changed)
    Q_PROPERTY(bool editShown READ editShown NOTIFY changed)
    Q_PROPERTY(bool editEnabled READ editEnabled NOTIFY changed)
    Q_PROPERTY(QString editHelp READ editHelp NOTIFY changed)
    // Maps with "title" and "help".
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(bool chipsEnabled READ chipsEnabled NOTIFY changed)
    // Maps with "start" and "end": the flagged words' ranges in the draft.
    Q_PROPERTY(QVariantList marks READ marks NOTIFY marksChanged)
    // The washes under the flagged words as the editor lays them out: one
    // rectangle a line of each range, in the editor's coordinates (see
    // layOutMarks).
    Q_PROPERTY(QVariantList markRects READ markRects NOTIFY markRectsChanged)
    Q_PROPERTY(int lookPulse READ lookPulse NOTIFY changed)

    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString editLabel READ editLabel CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString leaveTitle READ leaveTitle CONSTANT)
    Q_PROPERTY(QString pencil READ pencil CONSTANT)
    Q_PROPERTY(double leadRoom READ leadRoom CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double blockSpacing READ blockSpacing CONSTANT)
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(double padX READ padX CONSTANT)
    Q_PROPERTY(double padY READ padY CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double textInsetX READ textInsetX CONSTANT)
    Q_PROPERTY(double textInsetBottom READ textInsetBottom CONSTANT)
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(double editingMinHeight READ editingMinHeight CONSTANT)
    Q_PROPERTY(double replyFontSize READ replyFontSize CONSTANT)
    Q_PROPERTY(double ringWidth READ ringWidth CONSTANT)
    Q_PROPERTY(double shadowRadius READ shadowRadius CONSTANT)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity CONSTANT)
    Q_PROPERTY(double chipSpacing READ chipSpacing CONSTANT)
    Q_PROPERTY(double pencilSide READ pencilSide CONSTANT)
    Q_PROPERTY(double pencilDx READ pencilDx CONSTANT)
    Q_PROPERTY(double pencilDy READ pencilDy CONSTANT)
    Q_PROPERTY(double pencilSize READ pencilSize CONSTANT)
    Q_PROPERTY(double pencilShadowOpacity READ pencilShadowOpacity CONSTANT)
    Q_PROPERTY(double pencilShadowRadius READ pencilShadowRadius CONSTANT)
    Q_PROPERTY(double pencilShadowDy READ pencilShadowDy CONSTANT)
    Q_PROPERTY(double markRadius READ markRadius CONSTANT)

  public:
    explicit ReplyComposerView(windows::ItemBody& body, QObject* parent = nullptr);

    const list::ReplyComposerState& state() const { return state_; }
    bool shown() const { return state_.shown; }
    QString draft() const { return state_.draft; }
    QString sizingText() const { return list::composerSizingText(state_.draft); }
    bool editing() const { return state_.editing; }
    bool locked() const { return state_.locked; }
    bool rewriting() const { return state_.rewriting; }
    double bubbleOpacity() const { return state_.rewriting ? list::ReplyComposerLayout::lockedOpacity : 1.0; }
    double chipsOpacity() const { return state_.rewriting ? list::ReplyComposerLayout::chipsDimmed : 1.0; }
    bool editShown() const { return state_.editShown; }
    bool editEnabled() const { return state_.editEnabled; }
    QString editHelp() const { return state_.editHelp; }
    QVariantList chips() const;
    bool chipsEnabled() const { return !state_.rewriting; }
    QVariantList marks() const;
    int lookPulse() const { return state_.lookPulse; }

    static QString label() { return QStringLiteral("Your reply"); }
    static QString editLabel() { return QStringLiteral("Edit"); }
    static QString hint() { return QStringLiteral("esc when done"); }
    static QString leaveTitle() { return QStringLiteral("Leave the draft"); }
    static QString pencil();
    static double leadRoom() { return list::ReplyComposerLayout::leadRoom; }
    static double rowSpacing() { return list::ReplyComposerLayout::rowSpacing; }
    static double blockSpacing() { return list::ReplyComposerLayout::blockSpacing; }
    static double maxWidth() { return list::ReplyComposerLayout::maxWidth; }
    static double padX() { return list::ReplyComposerLayout::padX; }
    static double padY() { return list::ReplyComposerLayout::padY; }
    static double radius() { return list::ReplyComposerLayout::radius; }
    static double textInsetX() { return list::ReplyComposerLayout::textInsetX; }
    static double textInsetBottom() { return list::ReplyComposerLayout::textInsetBottom; }
    static double lineSpacing() { return list::ReplyComposerLayout::lineSpacing; }
    static double editingMinHeight() { return list::ReplyComposerLayout::editingMinHeight; }
    static double replyFontSize() { return list::ReplyComposerLayout::replyFontSize; }
    static double ringWidth() { return list::ReplyComposerLayout::ringWidth; }
    static double shadowRadius() { return list::ReplyComposerLayout::shadowRadius; }
    static double shadowOpacity() { return list::ReplyComposerLayout::shadowOpacity; }
    static double chipSpacing() { return list::ReplyComposerLayout::chipSpacing; }
    static double pencilSide() { return list::ReplyComposerLayout::pencilSide; }
    static double pencilDx() { return list::ReplyComposerLayout::pencilDx; }
    static double pencilDy() { return list::ReplyComposerLayout::pencilDy; }
    static double pencilSize() { return list::ReplyComposerLayout::pencilSize; }
    static double pencilShadowOpacity() { return list::ReplyComposerLayout::pencilShadowOpacity; }
    static double pencilShadowRadius() { return list::ReplyComposerLayout::pencilShadowRadius; }
    static double pencilShadowDy() { return list::ReplyComposerLayout::pencilShadowDy; }
    static double markRadius() { return list::ReplyComposerLayout::markRadius; }

    // Lays the editor's lines `lineSpacing` apart, now and after every edit.
    Q_INVOKABLE void spaceLines(QQuickTextDocument* document);
    QVariantList markRects() const;
    // Works out markRects from the editor's document as it is laid out, its
    // text shifted by `dx`, `dy` (the editor's padding); called whenever the
    // marks or the editor's layout change. Signals only when a wash moved.
    Q_INVOKABLE void layOutMarks(QQuickTextDocument* document, double dx, double dy);
    // The editor's text changed.
    Q_INVOKABLE void setDraft(const QString& text);
    // The editor took or lost the keyboard focus.
    Q_INVOKABLE void setEditing(bool on);
    // Escape: editing ends, the typed text stays.
    Q_INVOKABLE void leave();
    Q_INVOKABLE void pressEdit();
    Q_INVOKABLE void pressChip(const QString& title);

  signals:
    void changed();
    void textChanged();
    void marksChanged();
    void markRectsChanged();

  private:
    void refresh();
    // The typed reply and its marks only, as a key is typed.
    void refreshTyped();
    void take(list::ReplyComposerState next);

    windows::ItemBody& body_;
    list::ReplyComposerState state_;
    std::vector<QRectF> markRects_;
};

} // namespace brx
