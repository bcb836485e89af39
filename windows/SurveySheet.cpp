/*
 * Holds the answers from one showing of the survey and decides how long the sheet object lives.
 * SurveyHostView follows ListState's surveyShown flag: when it turns true a fresh SurveySheet is
 * made, when it turns false a timer runs for the length of the leaving move and the sheet is
 * destroyed at its end. The sheet's setters and choosers store the input and share one changed
 * signal. Neither send nor dismiss closes the sheet here; it leaves only once the flag has
 * changed.
 */
#include "windows/SurveySheet.h"

#include "data/Survey.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "ui/Symbols.h"

#include <QEasingCurve>
#include <QTimer>
#include <optional>

namespace brx::windows {

SurveySheet::SurveySheet(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

QStringList SurveySheet::questions() const {
    return {QStringLiteral("How would you feel if you could no longer use Brenvix?"),
            QStringLiteral("What type of people do you think would most benefit from Brenvix?"),
            QStringLiteral("What is the main benefit you receive from Brenvix?"),
            QStringLiteral("How can we improve Brenvix for you?"), QStringLiteral("Which best describes you?")};
}

QStringList SurveySheet::feelings() const {
    return {QStringLiteral("Very disappointed"), QStringLiteral("Somewhat disappointed"),
            QStringLiteral("Not disappointed"), QStringLiteral("I no longer use Brenvix")};
}

QStringList SurveySheet::roles() const {
    return {QStringLiteral("Founder or CEO"), QStringLiteral("Operations or chief of staff"),
            QStringLiteral("Engineering lead"), QStringLiteral("Something else")};
}

// The comparison keeps a text field that writes back what it has just read from signalling again;
// the next two setters do the same.
void SurveySheet::setWho(const QString& text) {
    if (who_ != text) {
        who_ = text;
        emit changed();
    }
}

void SurveySheet::setBenefit(const QString& text) {
    if (benefit_ != text) {
        benefit_ = text;
        emit changed();
    }
}

void SurveySheet::setImprove(const QString& text) {
    if (improve_ != text) {
        improve_ = text;
        emit changed();
    }
}

QString SurveySheet::chosenSymbol() const { return symbolGlyph(QStringLiteral("largecircle.fill.circle")); }

QString SurveySheet::otherSymbol() const { return symbolGlyph(QStringLiteral("circle")); }

QVariantMap SurveySheet::look() {
    return {{QStringLiteral("width"), 520},       {QStringLiteral("inset"), 24},
            {QStringLiteral("spacing"), 14},      {QStringLiteral("radius"), 22},
            {QStringLiteral("top"), 70},          {QStringLiteral("side"), 16},
            {QStringLiteral("questionGap"), 6},   {QStringLiteral("symbolGap"), 8},
            {QStringLiteral("buttonGap"), 16},    {QStringLiteral("buttonsAbove"), 4},
            {QStringLiteral("titleSize"), 24},    {QStringLiteral("questionSize"), 13.5},
            {QStringLiteral("answerSize"), 13},   {QStringLiteral("chipInsetX"), 12},
            {QStringLiteral("chipInsetY"), 6},    {QStringLiteral("fieldInsetX"), 10},
            {QStringLiteral("fieldInsetY"), 7},   {QStringLiteral("fieldRadius"), 14},
            {QStringLiteral("fieldLines"), 3},    {QStringLiteral("shadowOpacity"), 0.18},
            {QStringLiteral("shadowRadius"), 24}, {QStringLiteral("shadowY"), 12},
            {QStringLiteral("choiceMs"), 200},    {QStringLiteral("choiceReducedMs"), 150}};
}

// Texts outside feelings() are dropped, so feeling_ is either unset or exactly one of the four
// choices, which is why canSend need only ask whether it has a value.
void SurveySheet::chooseFeeling(const QString& choice) {
    if (!feelings().contains(choice) || feeling_ == choice)
        return;
    feeling_ = choice;
    emit changed();
}

void SurveySheet::toggleRole(const QString& choice) {
    if (!roles().contains(choice))
        return;
    if (role_ == choice)
        role_ = std::nullopt;
    else
        role_ = choice;
    emit changed();
}

void SurveySheet::send() {
    // Must come before the dereference below: reading an empty optional is undefined behaviour,
    // and QML can call this whatever state its button is in.
    if (!feeling_)
        return;
    // The role goes along as an optional, so "not answered" stays distinct from a text, while
    // untouched free answers go as empty strings.
    data::sendSurvey(model_, *feeling_, who_, benefit_, improve_, role_);
}

void SurveySheet::dismiss() { data::dismissSurvey(model_); }

SurveyHostView::SurveyHostView(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), leaving_(new QTimer(this)) {
    leaving_->setSingleShot(true);
    connect(leaving_, &QTimer::timeout, this, &SurveyHostView::letGo);
    connect(&listState(model), &ListState::surveyShownChanged, this, &SurveyHostView::follow);
    // The signal reports later changes only; this call picks up a survey that is already up when
    // the host is made.
    follow();
}

void SurveyHostView::setReduceMotion(bool on) {
    if (reduceMotion_ == on)
        return;
    reduceMotion_ = on;
    emit changed();
}

// A spring of 0.7 s that barely overshoots, as a settling curve of that
// length; under reduced motion an ease in and out of 0.2 s.
int SurveyHostView::moveMs() const { return reduceMotion_ ? 200 : 700; }

int SurveyHostView::moveEasing() const { return reduceMotion_ ? QEasingCurve::InOutQuad : QEasingCurve::OutCubic; }

void SurveyHostView::follow() {
    const bool up = listState(model_).surveyShown();
    // Without this check a repeated signal while the survey is up would replace the sheet and lose
    // what was typed.
    if (up == shown_)
        return;
    shown_ = up;
    if (up) {
        // Each time up, a fresh sheet: a leaving one goes at once.
        leaving_->stop();
        // deleteLater waits for the event loop, so the old sheet is still valid while changed()
        // moves the bindings to the new one.
        if (sheet_)
            sheet_->deleteLater();
        sheet_ = new SurveySheet(model_, this);
    } else {
        // The length is read once, here: 700 ms, or 200 under reduced motion. Switching
        // reduceMotion while the sheet leaves does not alter the running timer.
        leaving_->start(moveMs());
    }
    emit changed();
}

void SurveyHostView::letGo() {
    if (shown_ || !sheet_)
        return;
    sheet_->deleteLater();
    // Cleared before changed() so that readers of the signal find null and not a sheet about to be
    // deleted.
    sheet_ = nullptr;
    emit changed();
}

} // namespace brx::windows
