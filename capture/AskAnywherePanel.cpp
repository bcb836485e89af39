#include "capture/AskAnywherePanel.h"

#include "capture/WhereYouAre.h"
#include "speech/Dictation.h"
#include "speech/DictationFixes.h"
#include "ui/LocalOnlyNetwork.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>

namespace brx::capture {

namespace {

// The where-you-are panel knows that the ask holds the top of the screen.
void markAsk(bool on) {
    windows::WhereYouArePanel::Marks marks = windows::WhereYouArePanel::shared().marks();
    if (marks.ask == on) return;
    marks.ask = on;
    windows::WhereYouArePanel::shared().setMarks(marks);
}

} // namespace

AskAnywherePanel::AskAnywherePanel(AskAnywhere& ask, std::function<speech::DictationFixes&()> fixes, Clock& clock,
                                   QQmlEngine* engine)
    : ask_(ask), fixes_(std::move(fixes)), clock_(clock), engine_(engine), pill_(clock) {
    linger_.setSingleShot(true);
    linger_.setInterval(kLingerMs);
    connect(&linger_, &QTimer::timeout, this, [this] {
        if (card_ == Card::ask) hide();
    });
    pillExit_.setSingleShot(true);
    pillExit_.setInterval(kPillExitMs);
    connect(&pillExit_, &QTimer::timeout, this, [this] {
        if (isUp() && leaving_ == cardID_) hide();
    });
}

AskAnywherePanel::~AskAnywherePanel() = default;

AskAnywherePanel& AskAnywherePanel::shared() {
    // Lives until the process ends, like the dictation that uses it.
    static AskAnywherePanel* panel =
        new AskAnywherePanel(AskAnywhere::shared(), &speech::DictationFixes::shared, Clock::system());
    return *panel;
}

void AskAnywherePanel::install() { AskAnywhere::shared().panel = &shared(); }

void AskAnywherePanel::follow(speech::Dictation& dictation, std::function<DictationHoldKey()> key) {
    if (dictation_) disconnect(dictation_, nullptr, this, nullptr);
    dictation_ = &dictation;
    key_ = std::move(key);
    connect(&dictation, &speech::Dictation::changed, this, [this] { followDictation(); });
    followDictation();
}

void AskAnywherePanel::followDictation() {
    if (!dictation_) return;
    pill_.setState(PillState{dictation_->showing(), dictation_->isHandsFree(), dictation_->isFinishing(),
                             key_ ? key_() : DictationHoldKey::rightControl});
    pill_.setLevel(dictation_->level());
}

QPoint AskAnywherePanel::placeOn(const QRect& available, int width) {
    return {available.x() + available.width() / 2 - width / 2, available.y() + 8};
}

QSize AskAnywherePanel::windowSize() const {
    switch (card_) {
    case Card::pill: return {320, 48};
    case Card::rescue: return {372, 240};
    case Card::fix: return {int(fix_ ? fix_->cardWidth() : DictationFixView::kLeastWidth) + 32, 150};
    case Card::ask:
    case Card::none: break;
    }
    return {kWidth, kHeight};
}

QString AskAnywherePanel::cardName() const {
    switch (card_) {
    case Card::ask: return QStringLiteral("ask");
    case Card::pill: return QStringLiteral("pill");
    case Card::rescue: return QStringLiteral("rescue");
    case Card::fix: return QStringLiteral("fix");
    case Card::none: break;
    }
    return QStringLiteral("none");
}

void AskAnywherePanel::place() {
    if (!view_) {
        view_ = std::make_unique<QQuickView>(engine_, nullptr);
        if (!engine_) {
            view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
            shell::restrictToLocalFiles(*view_->engine());
        }
        view_->setObjectName(QStringLiteral("askAnywhere"));
        view_->setColor(Qt::transparent);
        view_->setResizeMode(QQuickView::SizeRootObjectToView);
        view_->setInitialProperties({{QStringLiteral("ask"), QVariant::fromValue(static_cast<QObject*>(&ask_))},
                                     {QStringLiteral("panel"), QVariant::fromValue(static_cast<QObject*>(this))}});
        view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/capture/qml/AskAnywherePanel.qml")));
    }
    // The pill takes no clicks: the pointer reaches the window under it.
    view_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                    (card_ == Card::pill ? Qt::WindowTransparentForInput : Qt::WindowFlags()));
    const QSize size = windowSize();
    view_->resize(size);
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) view_->setPosition(placeOn(screen->availableGeometry(), size.width()));
}

void AskAnywherePanel::showFresh(Card card, const QString& title) {
    showsBrief = holdsLiveCard = isExpanded = false;
    linger_.stop();
    pillExit_.stop();
    leaving_.reset();
    ++cardID_;
    card_ = card;
    markAsk(card == Card::ask);
    // The cards of earlier numbers go once the view has let go of them.
    if (card != Card::rescue && rescue_) rescue_.release()->deleteLater();
    if (card != Card::fix && fix_) fix_.release()->deleteLater();
    emit cardChanged();
    place();
    view_->setTitle(title);
    view_->show();
}

// ---- the ask ---------------------------------------------------------------

void AskAnywherePanel::show(const QString& title) { showFresh(Card::ask, title); }

void AskAnywherePanel::hide() {
    const bool wasUp = isUp();
    showsBrief = holdsLiveCard = isExpanded = false;
    linger_.stop();
    pillExit_.stop();
    leaving_.reset();
    card_ = Card::none;
    markAsk(false);
    if (view_) view_->hide();
    if (rescue_) rescue_.release()->deleteLater();
    if (fix_) fix_.release()->deleteLater();
    if (wasUp) emit cardChanged();
}

void AskAnywherePanel::setVoiceHold(bool held) {
    if (card_ != Card::ask) return;
    holdsLiveCard = held;
    if (held)
        linger_.stop();
    else
        linger_.start();
}

// ---- the dictation's cards ---------------------------------------------------

void AskAnywherePanel::showDictationPill(const QString& title) {
    pill_.setShown(true);
    followDictation();
    showFresh(Card::pill, title);
}

void AskAnywherePanel::showDictationRescue(const QString& title, const QString& words, bool onClipboard) {
    auto old = std::move(rescue_);
    const int id = cardID_ + 1;
    rescue_ = std::make_unique<DictationRescueView>(
        clock_, words, onClipboard, [this, id] { closeCard(id); },
        [this](const QString& text) {
            if (copyText) copyText(text);
        });
    if (old) old.release()->deleteLater();
    showFresh(Card::rescue, title);
}

void AskAnywherePanel::showDictationFix(const QString& title) {
    auto old = std::move(fix_);
    const int id = cardID_ + 1;
    speech::DictationFixes& fixes = fixes_();
    fix_ = std::make_unique<DictationFixView>(clock_, DictationFixView::wordOf(fixes),
                                              [this, id] { return isUp() && cardID_ == id; });
    connect(&fixes, &speech::DictationFixes::changed, fix_.get(), &DictationFixView::offerChanged);
    connect(fix_.get(), &DictationFixView::changed, this, [this, id] {
        if (view_ && isUp() && cardID_ == id) place();
    });
    if (old) old.release()->deleteLater();
    showFresh(Card::fix, title);
}

void AskAnywherePanel::closeCard(int id) {
    if (isUp() && cardID_ == id) hide();
}

void AskAnywherePanel::dismissCard(int id) {
    if (!isUp() || id != cardID_) return;
    if (card_ != Card::pill) return hide();
    // The pill plays its way out first.
    holdsLiveCard = false;
    leaving_ = id;
    pill_.setShown(false);
    pillExit_.start();
}

std::optional<bool> AskAnywherePanel::cardIsLeaving(int id) const {
    if (!isUp() || id != cardID_) return std::nullopt;
    return leaving_ == id;
}

} // namespace brx::capture
