#pragma once

// The one-list window's chrome: the sidebar of places (Today, People,
// Meetings, Zozazo, Voice typing, Heads-up, Settings, with the ask button
// on top) and the row of source chips over the list (All, one chip per
// source with items or chosen, a "Set up" chip per source still to connect).
// Every text, badge, tooltip, key and colour comes from here; the views
// (windows/qml/OneListSidebar.qml, SourceChips.qml) only draw and call back.

#include "foundation/SoonOnce.h"
#include "model/records/ListSource.h"
#include "ui/Theme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::windows {

// Opens a source from its chip: email, meetings and agents show their page
// (a chosen source is cleared first); Slack, Linear, GitHub and none choose
// the list's filter (data::chooseListSource).
void openListSource(AppModel& model, std::optional<ListSource> source);
// A "Set up" chip: the home of email, meetings or agents; nothing for the
// others. The chosen source stays.
void setUpListSource(AppModel& model, ListSource source);
// The key of a chip's place: Ctrl+Alt and the place's digit up to 9; none
// beyond.
QString placeKey(int place);

// One place of the sidebar as drawn.
struct SidebarPlace {
    enum class Id { today, people, meetings, zozazo, voice, headsUp, settings };
    Id id = Id::today;
    QString symbol;
    QString title;
    // Only shown in the wide sidebar.
    QString badge;
    bool selected = false;
    // The title in the compact sidebar; none in the wide one.
    QString toolTip;
    // The title, or the title, ", " and the badge.
    QString accessibleName;
    // The key that presses the row, as a key sequence; none for most.
    QString shortcut;
    friend bool operator==(const SidebarPlace&, const SidebarPlace&) = default;
};
std::vector<SidebarPlace> sidebarPlaces(AppModel& model, bool compact);
// What a click on the place does.
void choosePlace(AppModel& model, SidebarPlace::Id place);

class OneListSidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window with the model")
    // Set by the window: symbols only, titles as tool tips.
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    // Set by the view while it is made: the places are worked out only then.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    // The places above the flexible space (Today, People, Meetings, Zozazo),
    // those below it (Voice typing, Heads-up), and Settings after the
    // divider: each {key, glyph, title, badge, selected, toolTip,
    // accessibleName, shortcut}.
    Q_PROPERTY(QVariantList topRows READ topRows NOTIFY changed)
    Q_PROPERTY(QVariantList bottomRows READ bottomRows NOTIFY changed)
    Q_PROPERTY(QVariantMap settingsRow READ settingsRow NOTIFY changed)
    // The ask button.
    Q_PROPERTY(bool askOpen READ askOpen NOTIFY changed)
    Q_PROPERTY(QString askGlyph READ askGlyph CONSTANT)
    Q_PROPERTY(QString askTitle READ askTitle CONSTANT)
    Q_PROPERTY(QString askKey READ askKey CONSTANT)
    Q_PROPERTY(QString askToolTip READ askToolTip NOTIFY changed)
    Q_PROPERTY(double askFillOpacity READ askFillOpacity NOTIFY changed)
    // Numbers, in points.
    Q_PROPERTY(double outerTop READ outerTop CONSTANT)
    Q_PROPERTY(double outerLeading READ outerLeading CONSTANT)
    Q_PROPERTY(double outerTrailing READ outerTrailing CONSTANT)
    Q_PROPERTY(double outerBottom READ outerBottom CONSTANT)
    Q_PROPERTY(double innerVertical READ innerVertical CONSTANT)
    Q_PROPERTY(double innerSides READ innerSides CONSTANT)
    Q_PROPERTY(double surfaceRadius READ surfaceRadius CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double askHeight READ askHeight CONSTANT)
    Q_PROPERTY(double askSpace READ askSpace CONSTANT)
    Q_PROPERTY(double askSymbolSize READ askSymbolSize CONSTANT)
    Q_PROPERTY(double rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(double rowInset READ rowInset CONSTANT)
    Q_PROPERTY(double rowGap READ rowGap CONSTANT)
    Q_PROPERTY(double askGap READ askGap CONSTANT)
    Q_PROPERTY(double symbolWidth READ symbolWidth CONSTANT)
    Q_PROPERTY(double symbolSize READ symbolSize CONSTANT)
    // The glass type steps of the titles, the ask text, and the badges and
    // the ask key.
    Q_PROPERTY(int titleType READ titleType CONSTANT)
    Q_PROPERTY(int askTitleType READ askTitleType CONSTANT)
    Q_PROPERTY(int badgeType READ badgeType CONSTANT)
    Q_PROPERTY(double rowRadius READ rowRadius CONSTANT)
    Q_PROPERTY(double highlightOpacity READ highlightOpacity CONSTANT)
    Q_PROPERTY(double dividerOpacity READ dividerOpacity CONSTANT)
    Q_PROPERTY(double dividerSpace READ dividerSpace CONSTANT)

  public:
    explicit OneListSidebarModel(AppModel& model, QObject* parent = nullptr);
    ~OneListSidebarModel() override;

    bool compact() const { return compact_; }
    void setCompact(bool compact);
    bool shown() const { return shown_; }
    void setShown(bool shown);
    const std::vector<SidebarPlace>& places() const { return places_; }
    QVariantList topRows() const;
    QVariantList bottomRows() const;
    QVariantMap settingsRow() const;
    bool askOpen() const { return askOpen_; }
    static QString askGlyph();
    static QString askTitle() { return QStringLiteral("Search"); }
    static QString askKey();
    QString askToolTip() const;
    double askFillOpacity() const { return askOpen_ ? 0.09 : 0.05; }

    static double outerTop() { return 42; }
    static double outerLeading() { return 8; }
    static double outerTrailing() { return 4; }
    static double outerBottom() { return 10; }
    static double innerVertical() { return 8; }
    static double innerSides() { return 7; }
    static double surfaceRadius() { return 22; }
    static double spacing() { return 2; }
    static double askHeight() { return 30; }
    static double askSpace() { return 6; }
    static double askSymbolSize() { return 12; }
    static double rowHeight() { return 36; }
    static double rowInset() { return 10; }
    static double rowGap() { return 10; }
    static double askGap() { return 8; }
    static double symbolWidth() { return 20; }
    static double symbolSize() { return 14; }
    static int titleType() { return int(GlassType::callout); }
    static int askTitleType() { return int(GlassType::body); }
    static int badgeType() { return int(GlassType::footnote); }
    static double rowRadius() { return 10; }
    static double highlightOpacity() { return 0.16; }
    static double dividerOpacity() { return 0.25; }
    static double dividerSpace() { return 6; }

    // A place by its key ("today", "people", ...).
    Q_INVOKABLE void choose(const QString& key);
    Q_INVOKABLE void toggleAsk();
    // The settings window; the default brings it to the front. Tests count.
    std::function<void()> openSettings;

  signals:
    void changed();

  private:
    void recompute();

    AppModel& model_;
    bool compact_ = false;
    bool shown_ = false;
    bool askOpen_ = false;
    std::vector<SidebarPlace> places_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

// One chip of the row as drawn.
struct SourceChip {
    enum class Kind { all, source, setUp };
    Kind kind = Kind::all;
    std::optional<ListSource> source;
    QString symbol;
    QString title;
    // The count, shown at 1 or more; none on "All" and "Set up" chips.
    int count = 0;
    bool selected = false;
    QString toolTip;
    // The place's key (Ctrl+Alt+n) up to place 9; none beyond and on "Set up".
    QString shortcut;
    friend bool operator==(const SourceChip&, const SourceChip&) = default;
};
std::vector<SourceChip> sourceChips(AppModel& model);

class SourceChipsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window with the model")
    // Each {kind ("all", "source", "setUp"), glyph, title, count (text, empty
    // below 1), selected, toolTip, shortcut}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    // Set by the view while it is made: the chips are worked out only then.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    // A selected chip's ink and capsule, another chip's ink.
    Q_PROPERTY(QColor selectedInk READ selectedInk NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor capsule READ capsule NOTIFY changed)
    // Numbers, in points.
    Q_PROPERTY(double chipHeight READ chipHeight CONSTANT)
    Q_PROPERTY(double chipInset READ chipInset CONSTANT)
    Q_PROPERTY(double chipSpacing READ chipSpacing CONSTANT)
    Q_PROPERTY(double rowPadding READ rowPadding CONSTANT)
    Q_PROPERTY(double labelSpacing READ labelSpacing CONSTANT)
    Q_PROPERTY(double symbolSize READ symbolSize CONSTANT)
    // The glass type step of the chips' texts.
    Q_PROPERTY(int textType READ textType CONSTANT)
    Q_PROPERTY(double countOpacity READ countOpacity CONSTANT)
    Q_PROPERTY(double dash READ dash CONSTANT)
    Q_PROPERTY(double dashOpacity READ dashOpacity CONSTANT)

  public:
    explicit SourceChipsModel(AppModel& model, QObject* parent = nullptr);
    ~SourceChipsModel() override;

    const std::vector<SourceChip>& all() const { return chips_; }
    bool shown() const { return shown_; }
    void setShown(bool shown);
    QVariantList chips() const;
    static QString accessibleName() { return QStringLiteral("Where it came from"); }
    QColor selectedInk() const { return selectedInk_; }
    QColor ink() const { return ink_; }
    QColor capsule() const { return capsule_; }

    static double chipHeight() { return 28; }
    static double chipInset() { return 11; }
    static double chipSpacing() { return 2; }
    static double rowPadding() { return 2; }
    static double labelSpacing() { return 6; }
    static double symbolSize() { return 11; }
    static int textType() { return int(GlassType::footnote); }
    // Full: at 70 % the count reads too faintly on the sky.
    static double countOpacity() { return 1; }
    static double dash() { return 3; }
    static double dashOpacity() { return 0.45; }

    // The chip at `index`: All chooses no source, a source chip opens its
    // source, a "Set up" chip its home.
    Q_INVOKABLE void activate(int index);

  signals:
    void changed();

  private:
    void recompute();

    AppModel& model_;
    bool shown_ = false;
    std::vector<SourceChip> chips_;
    QColor selectedInk_;
    QColor ink_;
    QColor capsule_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
