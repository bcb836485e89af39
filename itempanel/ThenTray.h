#pragma once

// The foot of the item panel: what came before the item with the same
// people and what happens after it, on a rail of dots. Open, the tray shows
// one row per past entry, then (with steps) a "Now" row headed "After this"
// and one row per next step with where it stands; folded, one line sums it
// up and opens the tray on a click. The panel folds it when it does not fit
// under the content, and the user can unfold it and fold it back.
// QML: ThenArea, ThenTray and ThenLine (list/qml).

#include "list/NextSteps.h"
#include "foundation/Enum.h"
#include "foundation/SoonOnce.h"
#include "ui/Theme.h"
#include "itempanel/ItemBody.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class ChangeHandler;
struct Loop;

namespace list {

// The tray's numbers, in points.
struct ThenTrayLayout {
    static constexpr double padX = 36;
    static constexpr double padTop = 14;
    static constexpr double padBottom = 18;
    static constexpr double maxWidth = 808;
    static constexpr double rowSpacing = 12;
    static constexpr double labelWidth = 92;
    static constexpr double railWidth = 14;
    static constexpr double pastLabelTop = 7;
    static constexpr double stepLabelTop = 9;
    static constexpr double contentPadY = 6;
    static constexpr double nowContentTop = 7;
    static constexpr double nowContentBottom = 4;
    static constexpr double nowTracking = 0.5;
    static constexpr double sideSpacing = 14;
    static constexpr double stackSpacing = 6;
    static constexpr double textIdealWidth = 190;
    static constexpr double textSpacing = 2;
    static constexpr double runningSpacing = 8;
    static constexpr double failedSpacing = 10;
    static constexpr double connectorWidth = 2;
    static constexpr double connectorTop = 10;
    static constexpr double connectorOpacity = 0.25;
    static constexpr double ringWidth = 2;
    static constexpr double dashOn = 3;
    static constexpr double dashOff = 2.5;
    static constexpr double dotSize = 10;
    static constexpr double nowDotSize = 12;
    // The folded line.
    static constexpr double lineSpacing = 7;
    static constexpr double linePadX = 36;
    static constexpr double linePadY = 12;
    static constexpr double hoverOpacity = 0.5;
    // The fold button over the tray's top trailing corner.
    static constexpr double foldTop = 8;
    static constexpr double foldTrailing = 14;
    // The tinted glass the tray floats on in the glass look.
    static constexpr double glassRadius = 16;
    static constexpr double glassInset = 12;
};

// One cell of the rail: its dot and whether the connector runs above and
// below it.
struct ThenRail {
    enum class Dot { past, now, ahead, running, done, failed };
    Dot dot = Dot::past;
    bool top = false;
    bool bottom = false;
    friend bool operator==(const ThenRail&, const ThenRail&) = default;
};

// The dot of a step: at work, done and stopped have their own; an offer,
// a step that happens by itself and one started show the dot ahead.
ThenRail::Dot stepDot(const NextStep::State& state);

// Where a step stands, as its row shows it: a button (an offer), a pulsing
// "Working · 12 min", a ticked, clocked or stopped label, or "Started 3 min
// ago"; a stopped step may have a "Retry" button beside its label.
struct StepIndicator {
    enum class Kind { offer, running, done, automatic, started, failed };
    Kind kind = Kind::automatic;
    QString text;
    QString symbol;
    // The offer's or the retry's button: its title, and whether it can be
    // pressed now; no title, no button.
    QString button;
    bool buttonEnabled = false;
    std::optional<PanelTouch> touch;
    // The colour of the text: "sea", "kelp", "coral" or "secondary".
    QString tone;
    friend bool operator==(const StepIndicator&, const StepIndicator&) = default;
};
StepIndicator stepIndicator(const NextStep::State& state, Timestamp now);

// One row of the tray, top to bottom.
struct ThenRow {
    enum class Kind { past, now, step };
    Kind kind = Kind::past;
    QString id;
    // The left column and its colour ("secondary", "sea" or "coral").
    QString label;
    QString labelTone;
    ThenRail rail;
    // The content: a past entry's text, "After this", or a step's title with
    // its second line; a finished step's title is drawn softer.
    QString text;
    QString line;
    bool soft = false;
    // The help of a past entry (what opening it does, or its full date) or
    // of a step's state.
    QString help;
    // A past entry that opens another item.
    std::optional<QString> opens;
    StepIndicator indicator;
    friend bool operator==(const ThenRow&, const ThenRow&) = default;
};

// The rows of the tray for `card`, its past and its steps, in the order
// given.
std::vector<ThenRow> thenRows(const AppModel& model, const Loop& card, const std::vector<PastEntry>& past,
                              const std::vector<NextStep>& steps);

// The tray as one element for assistive technology: "With Ann, and then".
QString thenTrayLabel(const Loop& card);

// The summary of the folded line: "1 earlier" or "3 earlier" without steps,
// the one step's when and title ("Today · Send invitation", or the title
// alone), else "5 steps".
QString trayStepSummary(const std::vector<NextStep>& steps, qsizetype past);

// The folded line's words: "After this" with steps, else "Before this"; its
// summary; how many steps are at work; its help and its spoken label
// ("After this: 5 steps, 2 running").
struct ThenLine {
    QString heading;
    QString summary;
    qsizetype running = 0;
    QString runningText;
    QString help;
    QString label;
    friend bool operator==(const ThenLine&, const ThenLine&) = default;
};
ThenLine thenLine(const std::vector<NextStep>& steps, qsizetype past);

// Whether a step's text and its state fit side by side in `width`: the
// text at its ideal width, the spacing and the state; else the state goes
// under the text.
bool stepFitsSideBySide(double width, double indicatorWidth);

// The past the panel shows for `card`: its three newest entries, less, in
// the glass look, those that are the earlier exchanges the panel already
// shows.
std::vector<PastEntry> shownPast(const AppModel& model, const Loop& card, bool glassSea);

// Where the tray's steps and past come from: the card's next steps and the
// past the panel shows, unless a picture or a test hands its own.
struct ThenSources {
    std::function<std::vector<NextStep>(const AppModel&, const Loop&)> steps = agents::nextSteps;
    std::function<std::vector<PastEntry>(const AppModel&, const Loop&, bool glassSea)> past = shownPast;
};

} // namespace list

BRX_ENUM(list::ThenRail::Dot, "past", "now", "ahead", "running", "done", "failed")
BRX_ENUM(list::StepIndicator::Kind, "offer", "running", "done", "automatic", "started", "failed")
BRX_ENUM(list::ThenRow::Kind, "past", "now", "step")

class ThenTrayView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    // Whether there is anything before or after the item; then the form:
    // "line", "tray" or "foldableTray" ("" for nothing).
    Q_PROPERTY(bool hasThen READ hasThen NOTIFY changed)
    Q_PROPERTY(QString form READ form NOTIFY changed)
    // The host's glass look, for the tray's background only: what is in it
    // is drawn in the plain look.
    Q_PROPERTY(bool glassSea READ glassSea NOTIFY changed)

    // The open tray: its rows (each a map of the row's fields) and its
    // spoken label.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString foldSymbol READ foldSymbol CONSTANT)
    Q_PROPERTY(QString foldHelp READ foldHelp CONSTANT)
    Q_PROPERTY(QString workingSymbol READ workingSymbol CONSTANT)

    // The folded line.
    Q_PROPERTY(QString lineHeading READ lineHeading NOTIFY changed)
    Q_PROPERTY(QString lineSummary READ lineSummary NOTIFY changed)
    Q_PROPERTY(int runningCount READ runningCount NOTIFY changed)
    Q_PROPERTY(QString runningText READ runningText NOTIFY changed)
    Q_PROPERTY(QString lineHelp READ lineHelp NOTIFY changed)
    Q_PROPERTY(QString lineLabel READ lineLabel NOTIFY changed)
    Q_PROPERTY(QString lineSeparator READ lineSeparator CONSTANT)
    Q_PROPERTY(QString openSymbol READ openSymbol CONSTANT)

    // Layout, in points, and text sizes in Theme.textSize's order.
    Q_PROPERTY(double padX READ padX CONSTANT)
    Q_PROPERTY(double padTop READ padTop CONSTANT)
    Q_PROPERTY(double padBottom READ padBottom CONSTANT)
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double labelWidth READ labelWidth CONSTANT)
    Q_PROPERTY(double railWidth READ railWidth CONSTANT)
    Q_PROPERTY(double pastLabelTop READ pastLabelTop CONSTANT)
    Q_PROPERTY(double stepLabelTop READ stepLabelTop CONSTANT)
    Q_PROPERTY(double contentPadY READ contentPadY CONSTANT)
    Q_PROPERTY(double nowContentTop READ nowContentTop CONSTANT)
    Q_PROPERTY(double nowContentBottom READ nowContentBottom CONSTANT)
    Q_PROPERTY(double nowTracking READ nowTracking CONSTANT)
    Q_PROPERTY(double sideSpacing READ sideSpacing CONSTANT)
    Q_PROPERTY(double stackSpacing READ stackSpacing CONSTANT)
    Q_PROPERTY(double textIdealWidth READ textIdealWidth CONSTANT)
    Q_PROPERTY(double textSpacing READ textSpacing CONSTANT)
    Q_PROPERTY(double runningSpacing READ runningSpacing CONSTANT)
    Q_PROPERTY(double failedSpacing READ failedSpacing CONSTANT)
    Q_PROPERTY(double connectorWidth READ connectorWidth CONSTANT)
    Q_PROPERTY(double connectorTop READ connectorTop CONSTANT)
    Q_PROPERTY(double connectorOpacity READ connectorOpacity CONSTANT)
    Q_PROPERTY(double ringWidth READ ringWidth CONSTANT)
    Q_PROPERTY(double dashOn READ dashOn CONSTANT)
    Q_PROPERTY(double dashOff READ dashOff CONSTANT)
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(double nowDotSize READ nowDotSize CONSTANT)
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(double linePadX READ linePadX CONSTANT)
    Q_PROPERTY(double linePadY READ linePadY CONSTANT)
    Q_PROPERTY(double hoverOpacity READ hoverOpacity CONSTANT)
    Q_PROPERTY(double foldTop READ foldTop CONSTANT)
    Q_PROPERTY(double foldTrailing READ foldTrailing CONSTANT)
    Q_PROPERTY(double glassRadius READ glassRadius CONSTANT)
    Q_PROPERTY(double glassInset READ glassInset CONSTANT)
    Q_PROPERTY(int labelType READ labelType CONSTANT)
    Q_PROPERTY(int textType READ textType CONSTANT)
    Q_PROPERTY(int nowType READ nowType CONSTANT)
    Q_PROPERTY(int workingGlyph READ workingGlyph CONSTANT)
    Q_PROPERTY(int lineWorkingGlyph READ lineWorkingGlyph CONSTANT)
    Q_PROPERTY(int chevronGlyph READ chevronGlyph CONSTANT)

  public:
    explicit ThenTrayView(windows::ItemBody& body, QObject* parent = nullptr, list::ThenSources sources = {});

    bool hasThen() const { return !past_.empty() || !steps_.empty(); }
    windows::ThenForm thenForm() const;
    QString form() const;
    bool glassSea() const { return glass_; }
    const std::vector<list::ThenRow>& rowList() const { return rows_; }
    QVariantList rows() const;
    QString label() const { return label_; }
    static QString foldSymbol() { return QStringLiteral("chevron.down"); }
    static QString foldHelp() { return QStringLiteral("Fold the steps back to one line"); }
    static QString workingSymbol() { return QStringLiteral("circle.fill"); }

    const list::ThenLine& line() const { return line_; }
    QString lineHeading() const { return line_.heading; }
    QString lineSummary() const { return line_.summary; }
    int runningCount() const { return int(line_.running); }
    QString runningText() const { return line_.runningText; }
    QString lineHelp() const { return line_.help; }
    QString lineLabel() const { return line_.label; }
    static QString lineSeparator() { return QStringLiteral("\u00B7"); }
    static QString openSymbol() { return QStringLiteral("chevron.up"); }

    static double padX() { return list::ThenTrayLayout::padX; }
    static double padTop() { return list::ThenTrayLayout::padTop; }
    static double padBottom() { return list::ThenTrayLayout::padBottom; }
    static double maxWidth() { return list::ThenTrayLayout::maxWidth; }
    static double rowSpacing() { return list::ThenTrayLayout::rowSpacing; }
    static double labelWidth() { return list::ThenTrayLayout::labelWidth; }
    static double railWidth() { return list::ThenTrayLayout::railWidth; }
    static double pastLabelTop() { return list::ThenTrayLayout::pastLabelTop; }
    static double stepLabelTop() { return list::ThenTrayLayout::stepLabelTop; }
    static double contentPadY() { return list::ThenTrayLayout::contentPadY; }
    static double nowContentTop() { return list::ThenTrayLayout::nowContentTop; }
    static double nowContentBottom() { return list::ThenTrayLayout::nowContentBottom; }
    static double nowTracking() { return list::ThenTrayLayout::nowTracking; }
    static double sideSpacing() { return list::ThenTrayLayout::sideSpacing; }
    static double stackSpacing() { return list::ThenTrayLayout::stackSpacing; }
    static double textIdealWidth() { return list::ThenTrayLayout::textIdealWidth; }
    static double textSpacing() { return list::ThenTrayLayout::textSpacing; }
    static double runningSpacing() { return list::ThenTrayLayout::runningSpacing; }
    static double failedSpacing() { return list::ThenTrayLayout::failedSpacing; }
    static double connectorWidth() { return list::ThenTrayLayout::connectorWidth; }
    static double connectorTop() { return list::ThenTrayLayout::connectorTop; }
    static double connectorOpacity() { return list::ThenTrayLayout::connectorOpacity; }
    static double ringWidth() { return list::ThenTrayLayout::ringWidth; }
    static double dashOn() { return list::ThenTrayLayout::dashOn; }
    static double dashOff() { return list::ThenTrayLayout::dashOff; }
    static double dotSize() { return list::ThenTrayLayout::dotSize; }
    static double nowDotSize() { return list::ThenTrayLayout::nowDotSize; }
    static double lineSpacing() { return list::ThenTrayLayout::lineSpacing; }
    static double linePadX() { return list::ThenTrayLayout::linePadX; }
    static double linePadY() { return list::ThenTrayLayout::linePadY; }
    static double hoverOpacity() { return list::ThenTrayLayout::hoverOpacity; }
    static double foldTop() { return list::ThenTrayLayout::foldTop; }
    static double foldTrailing() { return list::ThenTrayLayout::foldTrailing; }
    static double glassRadius() { return list::ThenTrayLayout::glassRadius; }
    static double glassInset() { return list::ThenTrayLayout::glassInset; }
    static int labelType() { return int(GlassType::body); }
    static int textType() { return int(GlassType::callout); }
    static int nowType() { return int(GlassType::caption); }
    static int workingGlyph() { return int(GlassGlyph::pip); }
    static int lineWorkingGlyph() { return int(GlassGlyph::dot); }
    static int chevronGlyph() { return int(GlassGlyph::chevron); }

    // A press on row `row`: a past entry opens its item; a step's offer or
    // retry sends its touch; each with the panel motion.
    Q_INVOKABLE void press(int row);
    // Whether a step's text and its state of `indicatorWidth` fit side by
    // side in `width`.
    Q_INVOKABLE static bool sideBySide(double width, double indicatorWidth);
    // The folded line was clicked, or the fold button.
    Q_INVOKABLE void open();
    Q_INVOKABLE void fold();
    // The tray's natural height, measured on a hidden copy.
    Q_INVOKABLE void setTrayHeight(double height);

  signals:
    void changed();

  private:
    void refresh();
    void setOpen(bool open);

    windows::ItemBody& body_;
    list::ThenSources sources_;
    std::vector<PastEntry> past_;
    std::vector<NextStep> steps_;
    std::vector<list::ThenRow> rows_;
    QString label_;
    list::ThenLine line_;
    windows::ThenForm form_ = windows::ThenForm::none;
    bool glass_ = false;
    // The item the rows were worked out for, and whether the model changed
    // since: the steps and the past read the bookings, the go-aheads, the
    // meetings and the activity as well as the cards, and any of them
    // changing brings a new reading.
    QString rowsFor_;
    bool stale_ = true;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce again_{this, [this] {
        stale_ = true;
        refresh();
    }};
};

} // namespace brx
