#pragma once

// The views of closing the day (QML: DoneForTodayHost, DoneForTodaySheet,
// DayClosedLine, DayCloseLogo). The host lies over the main window; while it
// is on screen it tries the offer when it comes up and on every new minute,
// and shows the "Done for today?" sheet or, after a close, the closed-day
// line with its Undo. Every text and layout number is made here.

#include "day/DayClosed.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::day {

// The label of a nudge or move row: the card's shown title, after the
// counterpart's first name and " · " when the title does not already name
// them; the title's first letter lowered when it begins with an ordinary word.
QString dayCloseRowLabel(const Loop& card);

// An hour and minutes without the AM/PM marker ("8:45"); with the short
// weekday before it ("Mon 8:45").
QString dayCloseClockText(Timestamp t);
QString dayCloseWeekdayClockText(Timestamp t);

// "and 2 more" under a list of `count` rows that shows five; empty for five
// or fewer.
QString dayCloseMoreLine(qsizetype count);

// The sheet's sections as QML reads them: a list of maps {title, rows, more},
// each row {label, detail, spoken, asset, ink, opacity}; `asset` empty draws
// the product's mark.
QVariantList dayCloseSections(AppModel& model, const DayClosePlan& plan);

// A spring of `response` seconds and `dampingFraction` (1 comes to rest
// without overshooting) as QML's SpringAnimation runs one: every 16 ms the
// velocity gains `spring` times the distance left and loses `damping` times
// itself, for a mass of 1.
struct SpringSteps {
    double spring = 0;
    double damping = 0;
    friend bool operator==(const SpringSteps&, const SpringSteps&) = default;
};
SpringSteps springSteps(double response, double dampingFraction);

class DoneForTodayView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with the model")

    // Set by the host while it is on screen.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)

    Q_PROPERTY(bool sheetShown READ sheetShown NOTIFY changed)
    Q_PROPERTY(bool lineShown READ lineShown NOTIFY changed)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString doneText READ doneText CONSTANT)
    Q_PROPERTY(QString doneHelp READ doneHelp CONSTANT)
    Q_PROPERTY(QString notYetText READ notYetText CONSTANT)
    Q_PROPERTY(QString notYetHelp READ notYetHelp CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)

    Q_PROPERTY(QString lineText READ lineText NOTIFY changed)
    Q_PROPERTY(QString undoText READ undoText CONSTANT)
    Q_PROPERTY(QString undoHelp READ undoHelp CONSTANT)

    // The sheet's two fixed colours.
    Q_PROPERTY(QColor sheetInk READ sheetInk CONSTANT)
    Q_PROPERTY(QColor sheetPaper READ sheetPaper CONSTANT)
    Q_PROPERTY(QColor sheetShadow READ sheetShadow CONSTANT)

    // The frosted sheet: what lies behind it blurred, under the sheet ink
    // at 82 %. Where the scene graph cannot blur (the software renderer),
    // the flat fill, the ink at 96 %, so the words still read on any sky.
    Q_PROPERTY(QColor sheetGlassTint READ sheetGlassTint CONSTANT)
    Q_PROPERTY(QColor sheetFill READ sheetFill CONSTANT)
    Q_PROPERTY(QColor sheetBorder READ sheetBorder CONSTANT)
    // The ink of a template logo on its white tile, in the light look.
    Q_PROPERTY(QColor logoInk READ logoInk CONSTANT)

    // The sizes, spaces and opacities of the sheet and the line, by name
    // (points; opacities from 0 to 1).
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    // The sheet comes and goes on a spring (response 0.7 s, damping 0.9),
    // sliding up as it fades in; under reduce motion it only fades, in an
    // ease of `sheetFadeMs`. `sheetSpring` is {spring, damping, epsilon}
    // for QML's SpringAnimation.
    Q_PROPERTY(bool sheetSprings READ sheetSprings NOTIFY changed)
    Q_PROPERTY(QVariantMap sheetSpring READ sheetSpring CONSTANT)
    Q_PROPERTY(int sheetFadeMs READ sheetFadeMs CONSTANT)
    Q_PROPERTY(bool sheetSlides READ sheetSlides NOTIFY changed)
    Q_PROPERTY(int lineFadeMs READ lineFadeMs CONSTANT)

  public:
    explicit DoneForTodayView(AppModel& model, QObject* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool on);

    bool sheetShown() const;
    bool lineShown() const;

    QString title() const { return QStringLiteral("Done for today?"); }
    QString headline() const { return plan_.headline(); }
    QString summary() const { return plan_.summary(); }
    QVariantList sections() const { return sections_; }
    QString doneText() const { return QStringLiteral("Done for today"); }
    QString doneHelp() const;
    QString notYetText() const { return QStringLiteral("Not yet"); }
    QString notYetHelp() const { return QStringLiteral("Close this and keep working (esc)"); }
    QString accessibleName() const { return QStringLiteral("Done for today"); }

    QString lineText() const;
    QString undoText() const { return QStringLiteral("Undo"); }
    QString undoHelp() const { return QStringLiteral("Bring everything back as it was"); }

    QColor sheetInk() const { return QColor(30, 26, 44); }
    QColor sheetPaper() const { return QColor(246, 239, 230); }
    QColor sheetShadow() const { return QColor(10, 6, 20, 115); }
    QColor sheetGlassTint() const { return QColor(30, 26, 44, 209); }
    QColor sheetFill() const { return QColor(30, 26, 44, 245); }
    QColor sheetBorder() const { return QColor(255, 255, 255, 31); }
    QColor logoInk() const { return QColor(28, 28, 30); }
    // The sea of the light look, with or without more contrast: the fill of
    // the product's mark on a row's tile when the row has no logo.
    Q_INVOKABLE static QColor markColor(bool highContrast);
    QVariantMap layout() const;
    bool sheetSprings() const { return !reduceMotion_; }
    static QVariantMap sheetSpring();
    int sheetFadeMs() const { return 200; }
    bool sheetSlides() const { return !reduceMotion_; }
    int lineFadeMs() const { return 300; }

    // "Done for today" (Return), "Not yet" (Escape), and the line's Undo.
    Q_INVOKABLE void done();
    Q_INVOKABLE void notYet();
    Q_INVOKABLE void undo();

  signals:
    void changed();

  private:
    void refresh();
    void minutePassed();

    AppModel& model_;
    bool active_ = false;
    bool reduceMotion_ = false;
    DayClosePlan plan_;
    QVariantList sections_;
};

} // namespace brx::day
