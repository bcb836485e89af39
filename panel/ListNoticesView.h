#pragma once

// The notices between the list and the panel's bottom bars, for QML: which
// show (list::panelNotices decides, top to bottom: the hold clash, the
// archive question, the problem), with their texts, looks and answers.
//   ListNotices { notices: <ListNoticesModel> }   // panel/qml/ListNotices.qml
// Each notice has two looks: the glass look on a glass card, and the plain
// look on a tinted band; the look's numbers come from here too.

#include "foundation/SoonOnce.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

namespace brx {

class AppModel;
class ChangeHandler;
class PanelViewState;

// One of the two asking notices: a symbol, the question and a row of
// answers. Each answer is a map of its "label", its "help" and its "look":
// "main" (the first answer's own style), "tinted" (a quiet button in the
// sea colour) or "quiet" (a quiet button without a tint).
class AskingNoticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list's notices")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QVariantList answers READ answers CONSTANT)
    // What a screen reader says for the whole notice.
    Q_PROPERTY(QString accessibleName READ text NOTIFY changed)

  public:
    struct Answer {
        QString label;
        QString help;
        QString look;
        std::function<void()> act;
    };
    AskingNoticeModel(QString symbol, std::vector<Answer> answers, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString symbol() const { return symbol_; }
    QString text() const { return text_; }
    QVariantList answers() const;
    // The answer's labels, in order.
    QStringList labels() const;

    // Runs the answer at `index`; nothing while the notice is hidden or for
    // an index out of range.
    Q_INVOKABLE void answer(int index);

    // Shows the notice with `text`, or hides it (an empty text).
    void show(const QString& text);

  signals:
    void changed();

  private:
    QString symbol_;
    std::vector<Answer> answers_;
    bool shown_ = false;
    QString text_;
};

// The problem notice: the symbol, the words, the fix button when there is a
// fix and the dismiss button.
class ProblemNoticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list's notices")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // The words shown: the short line in the glass look, the whole text
    // (without what the fix button says already) in the plain look.
    Q_PROPERTY(QString words READ words NOTIFY changed)
    // The whole text, the words' help.
    Q_PROPERTY(QString help READ help NOTIFY changed)
    // The fix button's word; empty: no fix button.
    Q_PROPERTY(QString fix READ fix NOTIFY changed)
    Q_PROPERTY(QString fixHelp READ fixHelp NOTIFY changed)
    // False while the fix started before is still under way (a sign-in);
    // the help then says so.
    Q_PROPERTY(bool fixEnabled READ fixEnabled NOTIFY changed)
    Q_PROPERTY(QString dismissSymbol READ dismissSymbol CONSTANT)
    Q_PROPERTY(QString dismissHelp READ dismissHelp CONSTANT)
    // "Problem: " and the whole text.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

  public:
    ProblemNoticeModel(std::function<void(const QString&)> fix, std::function<void()> dismiss,
                       QObject* parent = nullptr);

    bool shown() const { return shown_; }
    QString symbol() const { return symbol_; }
    QString words() const { return words_; }
    QString help() const { return text_; }
    QString fix() const { return fix_; }
    QString fixHelp() const { return fixHelp_; }
    bool fixEnabled() const { return fixEnabled_; }
    QString dismissSymbol() const { return QStringLiteral("xmark"); }
    QString dismissHelp() const { return QStringLiteral("Dismiss"); }
    QString accessibleName() const;

    // The fix button and the dismiss button; nothing while hidden (and the
    // fix nothing without a fix word).
    Q_INVOKABLE void runFix();
    Q_INVOKABLE void dismiss();

    // Shows the problem `text` with its symbol, the words of the look in
    // force and its fix word (empty: none), its button waiting while
    // `fixUnderWay`; an empty text hides it.
    void show(const QString& text, const QString& symbol, const QString& words, const QString& fix,
              bool fixUnderWay = false);

  signals:
    void changed();

  private:
    std::function<void(const QString&)> runFix_;
    std::function<void()> dismiss_;
    bool shown_ = false;
    QString text_;
    QString symbol_;
    QString words_;
    QString fix_;
    QString fixHelp_;
    bool fixEnabled_ = true;
};

class ListNoticesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    Q_PROPERTY(bool glassSea READ glassSea NOTIFY changed)
    Q_PROPERTY(brx::AskingNoticeModel* keyring READ keyring CONSTANT)
    Q_PROPERTY(brx::AskingNoticeModel* holdClash READ holdClash CONSTANT)
    Q_PROPERTY(brx::AskingNoticeModel* archived READ archived CONSTANT)
    Q_PROPERTY(brx::ProblemNoticeModel* problem READ problem CONSTANT)
    // The looks' numbers, in pixels (sizes in points), for the look in force.
    // Around each notice: the glass card's margin at the sides and below it,
    // and its corner radius (no card in the plain look).
    Q_PROPERTY(double outerPadX READ outerPadX NOTIFY changed)
    Q_PROPERTY(double outerPadBottom READ outerPadBottom NOTIFY changed)
    Q_PROPERTY(double radius READ radius NOTIFY changed)
    // The plain look's band: its colour's opacity over the sea colour (asking)
    // or the dusk colour (a problem); none in the glass look.
    Q_PROPERTY(double bandOpacity READ bandOpacity NOTIFY changed)
    Q_PROPERTY(double symbolSize READ symbolSize NOTIFY changed)
    Q_PROPERTY(double textSize READ textSize NOTIFY changed)
    Q_PROPERTY(int textWeight READ textWeight NOTIFY changed)
    // An asking notice: padding, the header above the answers and the row
    // of answers.
    Q_PROPERTY(double askPadX READ askPadX CONSTANT)
    Q_PROPERTY(double askPadY READ askPadY NOTIFY changed)
    Q_PROPERTY(double askSpacing READ askSpacing NOTIFY changed)
    Q_PROPERTY(double askHeaderSpacing READ askHeaderSpacing NOTIFY changed)
    Q_PROPERTY(double answersSpacing READ answersSpacing NOTIFY changed)
    Q_PROPERTY(double answersIndent READ answersIndent NOTIFY changed)
    // The main answer's button style and the fix button's (KitLook styles).
    Q_PROPERTY(int mainAnswerStyle READ mainAnswerStyle NOTIFY changed)
    Q_PROPERTY(int fixStyle READ fixStyle NOTIFY changed)
    // The problem notice's row.
    Q_PROPERTY(double problemPadLeft READ problemPadLeft CONSTANT)
    Q_PROPERTY(double problemPadRight READ problemPadRight NOTIFY changed)
    Q_PROPERTY(double problemPadY READ problemPadY NOTIFY changed)
    Q_PROPERTY(double problemSpacing READ problemSpacing CONSTANT)
    // The least room between the words and the buttons, past the spacing.
    Q_PROPERTY(double problemMinGap READ problemMinGap CONSTANT)
    Q_PROPERTY(int problemMaxLines READ problemMaxLines NOTIFY changed)

  public:
    ListNoticesModel(AppModel& model, PanelViewState& state, QObject* parent = nullptr);
    ~ListNoticesModel() override;

    bool glassSea() const;
    AskingNoticeModel* keyring() const { return keyring_; }
    AskingNoticeModel* holdClash() const { return holdClash_; }
    AskingNoticeModel* archived() const { return archived_; }
    ProblemNoticeModel* problem() const { return problem_; }

    double outerPadX() const { return glassSea() ? 8 : 0; }
    double outerPadBottom() const { return glassSea() ? 6 : 0; }
    double radius() const { return glassSea() ? 14 : 0; }
    double bandOpacity() const { return glassSea() ? 0 : 0.08; }
    double symbolSize() const { return glassSea() ? 13 : 12; }
    double textSize() const;
    int textWeight() const;
    double askPadX() const { return 12; }
    double askPadY() const { return glassSea() ? 10 : 8; }
    double askSpacing() const { return glassSea() ? 8 : 4; }
    double askHeaderSpacing() const { return glassSea() ? 8 : 6; }
    double answersSpacing() const { return glassSea() ? 4 : 8; }
    double answersIndent() const { return glassSea() ? 21 : 20; }
    int mainAnswerStyle() const;
    int fixStyle() const;
    double problemPadLeft() const { return 12; }
    double problemPadRight() const { return glassSea() ? 6 : 8; }
    double problemPadY() const { return glassSea() ? 8 : 4; }
    double problemSpacing() const { return 8; }
    double problemMinGap() const { return 4; }
    int problemMaxLines() const { return glassSea() ? 2 : 4; }

    // What the answers run; the defaults answer through the app model
    // (day::answerHoldClash, triage::answerArchivedAsk). Tests count.
    std::function<void(bool move, bool always)> answerHoldClash;
    std::function<void(bool close)> answerArchived;
    // Opens the settings window for a fix; the default brings the app's
    // settings window to the front.
    std::function<void()> openSettings;

  signals:
    void changed();

  private:
    void recompute();
    void recomputeSoon();

    AppModel& model_;
    PanelViewState& state_;
    AskingNoticeModel* keyring_;
    AskingNoticeModel* holdClash_;
    AskingNoticeModel* archived_;
    ProblemNoticeModel* problem_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
    // The look the problem's words were chosen for.
    bool glassShown_ = false;
};

} // namespace brx
