#pragma once

// The survey sheet over the main window's glass look: five questions (how
// the user would feel without Brenvix, three free answers, and a role), Send
// once the first is answered, and "Not now". The answers live in a sheet
// object made each time the survey comes up, so a dismissed or sent survey
// leaves nothing behind; Send and "Not now" report through data/Survey.h.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QTimer;

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// For QML:
//   SurveySheetView { sheet: <SurveySheet> }
class SurveySheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the survey's host")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList questions READ questions CONSTANT)
    Q_PROPERTY(QStringList feelings READ feelings CONSTANT)
    Q_PROPERTY(QStringList roles READ roles CONSTANT)
    Q_PROPERTY(QString feeling READ feeling NOTIFY changed)
    Q_PROPERTY(QString role READ role NOTIFY changed)
    Q_PROPERTY(QString who READ who WRITE setWho NOTIFY changed)
    Q_PROPERTY(QString benefit READ benefit WRITE setBenefit NOTIFY changed)
    Q_PROPERTY(QString improve READ improve WRITE setImprove NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString sendTitle READ sendTitle CONSTANT)
    Q_PROPERTY(QString sendHelp READ sendHelp CONSTANT)
    Q_PROPERTY(QString notNowTitle READ notNowTitle CONSTANT)
    Q_PROPERTY(QString notNowHelp READ notNowHelp CONSTANT)
    Q_PROPERTY(QString chosenSymbol READ chosenSymbol CONSTANT)
    Q_PROPERTY(QString otherSymbol READ otherSymbol CONSTANT)
    Q_PROPERTY(QVariantMap look READ look CONSTANT)

  public:
    explicit SurveySheet(AppModel& model, QObject* parent = nullptr);

    QString title() const { return QStringLiteral("A minute for us?"); }
    // The five questions, in the order shown and sent.
    QStringList questions() const;
    // The choices of the first and of the fifth question; a choice's text is
    // what is shown and what is sent.
    QStringList feelings() const;
    QStringList roles() const;
    // The chosen answers; empty while none is chosen.
    QString feeling() const { return feeling_.value_or(QString()); }
    QString role() const { return role_.value_or(QString()); }
    QString who() const { return who_; }
    QString benefit() const { return benefit_; }
    QString improve() const { return improve_; }
    void setWho(const QString& text);
    void setBenefit(const QString& text);
    void setImprove(const QString& text);
    // Only the first question must be answered.
    bool canSend() const { return feeling_.has_value(); }
    QString sendTitle() const { return QStringLiteral("Send"); }
    QString sendHelp() const { return QStringLiteral("Send your answers to the Brenvix team"); }
    QString notNowTitle() const { return QStringLiteral("Not now"); }
    QString notNowHelp() const { return QStringLiteral("Close this; it won't ask again for a few months (esc)"); }
    QString chosenSymbol() const;
    QString otherSymbol() const;
    // The sheet's numbers: width, insets, spacing, corner radii, its shadow,
    // the host's top distance and side margin, the fonts' sizes and how long
    // a choice takes to change.
    static QVariantMap look();

    // A first-question choice replaces the earlier one; it cannot be
    // cleared.
    Q_INVOKABLE void chooseFeeling(const QString& choice);
    // A role chip chooses it; the chosen chip clears the role again.
    Q_INVOKABLE void toggleRole(const QString& choice);
    // Send (Return) does nothing until the first question is answered;
    // "Not now" (Escape) works at any time.
    Q_INVOKABLE void send();
    Q_INVOKABLE void dismiss();

  signals:
    void changed();

  private:
    AppModel& model_;
    std::optional<QString> feeling_;
    std::optional<QString> role_;
    QString who_;
    QString benefit_;
    QString improve_;
};

// The survey's host over the main window: the sheet while the survey is up,
// a fresh one each time it comes up.
// The host over the main window: the sheet at the top, centred, while the
// survey is up. It comes in and leaves with a fade and a slide from the
// window's bottom edge, or a fade alone under reduced motion; a leaving
// sheet is kept until it is out of sight, then its answers go with it.
//
// For QML:
//   SurveyHost { host: <SurveyHostView> }   (it sets reduceMotion)
class SurveyHostView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The sheet on screen, also while it leaves; null once it has gone.
    Q_PROPERTY(brx::windows::SurveySheet* sheet READ sheet NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    // Whether the sheet slides (besides fading), how long it moves and with
    // which QEasingCurve::Type.
    Q_PROPERTY(bool slides READ slides NOTIFY changed)
    Q_PROPERTY(int moveMs READ moveMs NOTIFY changed)
    Q_PROPERTY(int moveEasing READ moveEasing NOTIFY changed)
    // The sheet's distance from the top and the least from either side.
    Q_PROPERTY(int top READ top CONSTANT)
    Q_PROPERTY(int sideMargin READ sideMargin CONSTANT)

  public:
    explicit SurveyHostView(AppModel& model, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    SurveySheet* sheet() const { return sheet_; }
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool on);
    bool slides() const { return !reduceMotion_; }
    int moveMs() const;
    int moveEasing() const;
    int top() const { return 70; }
    int sideMargin() const { return 16; }

  signals:
    void changed();

  private:
    void follow();
    void letGo();

    AppModel& model_;
    SurveySheet* sheet_ = nullptr;
    bool shown_ = false;
    bool reduceMotion_ = false;
    QTimer* leaving_;
};

} // namespace brx::windows
