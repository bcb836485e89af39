/*
 * Drives one frameless window that shows one card at a time: the ask, the dictation's pill, rescue
 * and fix cards, the where-you-are card or a meeting brief. Showing a card takes down the one
 * before, sets the card's kind, number and notch, and emits cardChanged so that QML loads the new
 * content. While installed, this object is the window of the shared where-you-are panel, which
 * then decides placing and hiding; otherwise it places and hides itself by the same rules. The
 * card number ties late clicks, timers and size reports to the card they were meant for.
 */
#include "capture/AskAnywherePanel.h"

#include "capture/AskAnywhereView.h"
#include "capture/NotchShapeItem.h"
#include "capture/WhereYouAreCardModel.h"
#include "foundation/Clock.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "platform/DesktopBus.h"
#include "platform/X11FloatingPanel.h"
#include "speech/Dictation.h"
#include "speech/DictationFixes.h"
#include "state/Preferences.h"
#include "ui/LocalOnlyNetwork.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace brx::capture {

namespace {

// The where-you-are panel knows that the ask holds the top of the screen.
void markAsk(bool on) {
    windows::WhereYouArePanel::Marks marks = windows::WhereYouArePanel::shared().marks();
    // Marks that already agree are left alone, so taking down a card twice does not set them
    // again.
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
        // The timer may fire after another card has replaced the ask, and that card must stay.
        if (card_ == Card::ask) hide();
    });
    pillExit_.setSingleShot(true);
    pillExit_.setInterval(kPillExitMs);
    connect(&pillExit_, &QTimer::timeout, this, [this] {
        // Hides only if the card that began its way out is still the one up; a card shown
        // meanwhile has another number, and takeDown clears leaving_ as well.
        if (isUp() && leaving_ == int(cardID_)) hide();
    });
    // The window goes with the application, not with the process.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // The shared instance is never deleted, so its destructor cannot do this work. The
            // where-you-are panel lets go of the window first, then the card comes down, and the
            // view is destroyed while the application object still exists.
            if (isInstalled()) windows::WhereYouArePanel::shared().setWindow(nullptr);
            takeDown();
            view_.reset();
        });
    }
}

AskAnywherePanel::~AskAnywherePanel() {
    if (isInstalled()) windows::WhereYouArePanel::shared().setWindow(nullptr);
}

AskAnywherePanel& AskAnywherePanel::shared() {
    // Lives until the process ends, like the dictation that uses it.
    static AskAnywherePanel* panel =
        new AskAnywherePanel(AskAnywhere::shared(), &speech::DictationFixes::shared, Clock::system());
    return *panel;
}

void AskAnywherePanel::install() {
    // Connects both ways in: the ask shows its answers through this object, and the where-you-are
    // panel uses it as its window.
    AskAnywhere::shared().panel = &shared();
    windows::WhereYouArePanel::shared().setWindow(&shared());
}

bool AskAnywherePanel::isInstalled() const { return windows::WhereYouArePanel::shared().window() == this; }

void AskAnywherePanel::setModel(AppModel* model) { model_ = model; }

void AskAnywherePanel::follow(speech::Dictation& dictation, std::function<DictationHoldKey()> key) {
    // Following another dictation drops the earlier one's signals, or both would write to the same
    // pill. The call at the end fills the pill at once instead of waiting for the next change.
    if (dictation_) disconnect(dictation_, nullptr, this, nullptr);
    dictation_ = &dictation;
    key_ = std::move(key);
    connect(&dictation, &speech::Dictation::changed, this, [this] { followDictation(); });
    followDictation();
}

void AskAnywherePanel::followDictation() {
    if (!dictation_) return;
    // Copies the dictation's whole state on each change; without a key source the pill names the
    // right Control key.
    pill_.setState(PillState{dictation_->showing(), dictation_->isHandsFree(), dictation_->isFinishing(),
                             key_ ? key_() : DictationHoldKey::rightControl});
    pill_.setLevel(dictation_->level());
}

QString AskAnywherePanel::cardName() const {
    switch (card_) {
    case Card::ask: return QStringLiteral("ask");
    case Card::pill: return QStringLiteral("pill");
    case Card::rescue: return QStringLiteral("rescue");
    case Card::fix: return QStringLiteral("fix");
    case Card::whereYouAre: return QStringLiteral("whereYouAre");
    case Card::meetingBrief: return QStringLiteral("meetingBrief");
    case Card::none: break;
    }
    return QStringLiteral("none");
}

QString AskAnywherePanel::contentSource() const {
    // Empty for the pill, rescue and fix cards, which keep their state in members of their own and
    // never set contentView_. For a brief, "MeetingBrief" gives the path ending in
    // MeetingBrief.qml.
    if (!content_ || contentView_.isEmpty()) return {};
    return QStringLiteral("qrc:/qt/qml/Brenvix/capture/qml/") + contentView_ + QStringLiteral(".qml");
}

QVariantMap AskAnywherePanel::contentProperties() const {
    if (!content_) return {};
    QObject* content = content_.get();
    // The keys must match the property names of the QML card being loaded: the where-you-are card
    // takes "card" and "notch", the others take "view".
    if (card_ == Card::whereYouAre) {
        return {{QStringLiteral("card"), QVariant::fromValue(content)}, {QStringLiteral("notch"), notchMap()}};
    }
    if (card_ == Card::ask || card_ == Card::meetingBrief) {
        return {{QStringLiteral("view"), QVariant::fromValue(content)},
                {QStringLiteral("dark"), chromeDark_},
                {QStringLiteral("opaque"), opaque_}};
    }
    return {{QStringLiteral("view"), QVariant::fromValue(content)}};
}

QVariantMap AskAnywherePanel::notchMap() const {
    // An empty map tells QML that there is no notch.
    if (!notch_) return {};
    return {{QStringLiteral("width"), notch_->width},
            {QStringLiteral("height"), notch_->height},
            {QStringLiteral("drawn"), notch_->isDrawn}};
}

void AskAnywherePanel::prepareWindow() {
    if (!view_) {
        view_ = std::make_unique<QQuickView>(engine_, nullptr);
        // An engine handed in is used as it is; one the view made itself needs the import path and
        // the restriction to local files, both before setSource loads anything.
        if (!engine_) {
            view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
            shell::restrictToLocalFiles(*view_->engine());
        }
        view_->setObjectName(QStringLiteral("askAnywhere"));
        view_->setColor(Qt::transparent);
        view_->setResizeMode(QQuickView::SizeRootObjectToView);
        // Initial properties count only if given before setSource, so that the root item has its
        // panel from its first binding on.
        view_->setInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(static_cast<QObject*>(this))}});
        view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/capture/qml/AskAnywherePanel.qml")));
    }
    // The pill takes no clicks: the pointer reaches the window under it. A
    // card at a notch lies over the desktop's top bar.
    const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                  Qt::WindowDoesNotAcceptFocus |
                                  (card_ == Card::pill ? Qt::WindowTransparentForInput : Qt::WindowFlags()) |
                                  (notch_ ? Qt::BypassWindowManagerHint : Qt::WindowFlags());
    // A card resizing its window keeps the flags it was shown with.
    if (view_->flags() != flags) view_->setFlags(flags);
}

void AskAnywherePanel::placeAt(QSizeF size) {
    prepareWindow();
    if (isInstalled()) {
        // The shared panel works out the position from the size; this object gets the result
        // through setFrame.
        windows::WhereYouArePanel::shared().place(size.width(), size.height());
        return;
    }
    // A panel of its own (a test's) places itself by the same rules.
    view_->resize(size.toSize());
    // With no screen at all the window is resized but not moved.
    if (const std::optional<windows::PanelScreen> on = screen()) {
        view_->setPosition(
            windows::WhereYouArePanel::origin(*on, size, notch_, card_ == Card::pill, shadowMargin()).toPoint());
    }
}

double AskAnywherePanel::shadowMargin() const {
    // A pill or a card at a notch draws no shadow; the floating cards drawn
    // in the card chrome do, but the where-you-are card only while open (its
    // settled form is a small pill).
    if (notch_ || opaque_) return 0;
    switch (card_) {
    case Card::ask:
    case Card::rescue:
    case Card::fix:
    case Card::meetingBrief: return kShadowMargin;
    case Card::whereYouAre: {
        const auto* card = qobject_cast<const windows::WhereYouAreCardModel*>(content_.get());
        // The type of content_ is checked because a card without this model has no settled state
        // to ask; it then gets no margin.
        return card && !card->settled() ? kShadowMargin : 0;
    }
    case Card::none:
    case Card::pill: break;
    }
    return 0;
}

void AskAnywherePanel::readLooks() {
    // Read anew for each card, since the compositor and the time of day can change between two
    // cards. Without a model the chrome stays light.
    opaque_ = lacksCompositor();
    chromeDark_ = false;
    if (model_) {
        const Sky::Place place = Sky::place();
        const SkyPhase phase = skyPhaseAt(coreState(*model_).exactNow, place.latitude, place.longitude);
        chromeDark_ = phase == SkyPhase::dusk || phase == SkyPhase::night;
    }
}

void AskAnywherePanel::putUp(const QString& title) {
    view_->setTitle(title);
    // Marked before it maps (Qt keeps the mark) and again once shown, for a
    // window manager that owns the mark of a mapped window.
    view_->create();
    keepOnEveryDesktop(*view_);
    view_->show();
    keepOnEveryDesktop(*view_);
}

void AskAnywherePanel::showFresh(Card card, const QString& title) {
    // The card being made stays through the take-down of the one before.
    incoming_ = card;
    windows::WhereYouArePanel& panel = windows::WhereYouArePanel::shared();
    // Only the pill hangs from a notch it draws, when the user has it so.
    const bool fromNotch = !model_ || coreState(*model_).prefs().whereYouAreFromNotch;
    // Gives the number of the new card, and must come before panel.notch(), which is read for this
    // card. Without a model the pill counts as hanging from the notch.
    const quint64 id = panel.beginShow(card == Card::pill, fromNotch);
    // When not installed, the shared panel has no hold on this window, so the card before has to
    // be taken down here.
    if (!isInstalled()) takeDown();
    incoming_ = Card::none;
    // The window is made with no card in it, so that the card it loads
    // tells its size after the first size is given.
    prepareWindow();
    cardID_ = id;
    card_ = card;
    notch_ = panel.notch();
    readLooks();
    if (card == Card::pill) {
        // No width means that the pill floats; with a notch it gets the width and height to draw
        // around. This comes before cardChanged, so the pill is laid out once with the right
        // shape.
        pill_.setNotch(notch_ ? std::optional<double>(notch_->width) : std::nullopt, notch_ ? notch_->height : 0,
                       notch_ && notch_->isDrawn);
    }
    markAsk(card == Card::ask);
    // The window takes the first size before the card loads; the card then
    // tells its own (the floating pill keeps its first for good).
    placeAt(windows::WhereYouArePanel::firstSize(notch_, card == Card::pill));
    emit cardChanged();
    putUp(title);
}

void AskAnywherePanel::putContent(Card kind, const QString& title, std::unique_ptr<QObject> content,
                                  const QString& view, quint64 id, const std::optional<windows::PanelNotch>& notch) {
    cardID_ = id;
    card_ = kind;
    notch_ = notch;
    readLooks();
    // The window takes the first size before the card loads, so that the
    // size the card reports as it is laid out is the one it keeps.
    placeAt(windows::WhereYouArePanel::firstSize(notch_, false));
    // The card before was released in takeDown, so nothing is destroyed here while QML may still
    // be bound to it. Both fields are set before cardChanged, since QML reads them on that signal.
    content_ = std::move(content);
    contentView_ = view;
    emit cardChanged();
    putUp(title);
}

windows::NotchFrame* AskAnywherePanel::notchFrame(const std::optional<windows::PanelNotch>& notch) {
    if (!notch) return nullptr;
    // Made without a parent, because the view that will own it needs it while being built; the
    // caller must set the parent afterwards or it leaks.
    auto* frame = new windows::NotchFrame();
    frame->setProperty("notchWidth", notch->width);
    frame->setProperty("notchHeight", notch->height);
    frame->setProperty("drawn", notch->isDrawn);
    return frame;
}

void AskAnywherePanel::showMeetingBrief(const windows::MeetingBriefCard& card, quint64 id,
                                        const std::optional<windows::PanelNotch>& notch) {
    // The old card goes down even when there is no model and nothing new can be shown.
    takeDown();
    if (!model_) return;
    // A copy, so that the default opener added below, which carries this card's number, does not
    // stay in briefActions for later cards.
    windows::MeetingBriefActions actions = briefActions;
    if (!actions.openItem) {
        // The opener holds its own model pointer and tests it on use, as the model may be gone by
        // the time an item is clicked.
        const ModelPointer model = model_;
        actions.openItem = [this, model, id](const Loop& loop) {
            if (model) windows::openFromPanel(*model, loop, openAppLink, id);
        };
    }
    windows::NotchFrame* frame = notchFrame(notch);
    auto view = std::unique_ptr<windows::MeetingBriefView>(
        windows::makeMeetingBriefView(*model_, card, frame, std::move(actions), nullptr));
    if (frame) frame->setParent(view.get());
    view->screenReader = desktopBus::screenReaderMayListen();
    putContent(Card::meetingBrief, card.title, std::move(view), QStringLiteral("MeetingBrief"), id, notch);
}

void AskAnywherePanel::contentSized(double width, double height) {
    // The where-you-are card tells the panel its size itself; the floating
    // pill keeps the window it was given.
    if (card_ == Card::none || card_ == Card::whereYouAre || (card_ == Card::pill && !notch_)) return;
    // A card not yet laid out can report no size, which would collapse the window.
    if (width <= 0 || height <= 0) return;
    if (!isInstalled()) {
        if (view_) placeAt({width, height});
        return;
    }
    windows::WhereYouArePanel& panel = windows::WhereYouArePanel::shared();
    // A size reported late by a replaced card must not resize the one that took its place.
    if (panel.isUp() && panel.cardID() == cardID_) panel.fit(width, height);
}

// ---- the where-you-are panel's window -------------------------------------

std::optional<windows::PanelScreen> AskAnywherePanel::screen() const {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // The pointer can lie outside every screen, for example in a gap between two; the primary
    // screen stands in.
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    windows::PanelScreen out;
    out.frame = screen->geometry();
    out.visible = screen->availableGeometry();
    // The bar is the space the desktop keeps free at the top, at least 24. A screen starting at
    // 1080 whose free area starts at 1112 gives 32; with no bar the difference is 0 and the result
    // is 24.
    out.barHeight = std::max(24.0, out.visible.top() - out.frame.top());
    return out;
}

void AskAnywherePanel::showWhereYouAre(const windows::WhereYouAreCard& card, quint64 id,
                                       const std::optional<windows::PanelNotch>& notch) {
    takeDown();
    if (!model_) return;
    auto view = std::make_unique<windows::WhereYouAreCardModel>(*model_, clock_, card, id);
    // Looks up copyText when called, so a handler set after the card was shown still works and an
    // unset one does nothing.
    view->copyText = [this](const QString& text) {
        if (copyText) copyText(text);
    };
    view->openAppLink = [this](const QString& link) {
        if (openAppLink) openAppLink(link);
    };
    opaque_ = lacksCompositor();
    view->setOpaque(opaque_);
    cardID_ = id;
    card_ = Card::whereYouAre;
    notch_ = notch;
    content_ = std::move(view);
    contentView_ = QStringLiteral("WhereYouAreView");
    emit cardChanged();
    prepareWindow();
    putUp(card.title);
}

void AskAnywherePanel::setFrame(const QRect& frame) {
    // The frame may be given before any card has made the window.
    prepareWindow();
    view_->setGeometry(frame);
}

QRect AskAnywherePanel::frame() const { return view_ ? view_->geometry() : QRect(); }

void AskAnywherePanel::takeDown() {
    // Read before the fields below are cleared, so that cardChanged goes out only when a card was
    // really up.
    const bool wasUp = isUp();
    // Must come before card_ is reset, which would lose the fact that the ask was showing.
    if (card_ == Card::ask) markAsk(false);
    showsBrief = holdsLiveCard = isExpanded = false;
    linger_.stop();
    pillExit_.stop();
    leaving_.reset();
    card_ = Card::none;
    notch_.reset();
    if (view_) view_->hide();
    // Deletion waits for the event loop: the call may come from a button of this very card, and
    // QML stays bound to the object until cardChanged is handled. A rescue card on its way in is
    // already stored in rescue_, so incoming_ spares it; the fix card works the same way.
    if (rescue_ && incoming_ != Card::rescue) rescue_.release()->deleteLater();
    if (fix_ && incoming_ != Card::fix) fix_.release()->deleteLater();
    if (content_) content_.release()->deleteLater();
    contentView_.clear();
    if (wasUp) emit cardChanged();
}

// ---- the ask ---------------------------------------------------------------

void AskAnywherePanel::show(const QString& title) {
    windows::WhereYouArePanel& panel = windows::WhereYouArePanel::shared();
    const quint64 id = panel.beginShow(false);
    if (!isInstalled()) takeDown();
    const std::optional<windows::PanelNotch> notch = panel.notch();
    windows::NotchFrame* frame = notchFrame(notch);
    std::function<void(const Person&)> opener;
    if (openPerson) {
        opener = [this](const Person& person) {
            // Tested again at the click, since openPerson may have been cleared since the card was
            // made.
            if (openPerson) openPerson(person);
        };
    }
    auto view = std::unique_ptr<windows::AskAnywhereView>(
        windows::makeAskAnywhereView(ask_, frame, reduceMotion(), std::move(opener), nullptr));
    if (frame) frame->setParent(view.get());
    putContent(Card::ask, title, std::move(view), QStringLiteral("AskAnywhereCard"), id, notch);
    // Set after the show, because taking down an earlier ask clears the mark.
    markAsk(true);
}

void AskAnywherePanel::hide() {
    // The installed window goes down through the where-you-are panel, which
    // clears its holds.
    if (isInstalled()) {
        windows::WhereYouArePanel::shared().hide();
    } else {
        takeDown();
    }
}

void AskAnywherePanel::setVoiceHold(bool held) {
    // A release arriving after another card took the window must not start the ask's timer against
    // it.
    if (card_ != Card::ask) return;
    // While held, the ask stays as long as the voice needs it; letting go starts the full linger
    // time, after which the card hides. A new hold within that time stops the countdown.
    holdsLiveCard = held;
    if (held)
        linger_.stop();
    else
        linger_.start();
}

// ---- the dictation's cards ---------------------------------------------------

void AskAnywherePanel::showDictationPill(const QString& title) {
    // A pill dismissed earlier was left in its hidden state, so it is brought back before its card
    // shows.
    pill_.setShown(true);
    followDictation();
    showFresh(Card::pill, title);
}

void AskAnywherePanel::showDictationRescue(const QString& title, const QString& words, bool onClipboard) {
    // Kept aside while the new card takes its place, then deleted from the event loop, because QML
    // still shows the old one.
    auto old = std::move(rescue_);
    // The card is made before beginShow hands out its number, so the next number is assumed: with
    // 7 up, the callbacks carry 8. They work only if beginShow counts up by exactly one and no
    // other card is shown in between.
    const quint64 id = windows::WhereYouArePanel::shared().cardID() + 1;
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
    const quint64 id = windows::WhereYouArePanel::shared().cardID() + 1;
    speech::DictationFixes& fixes = fixes_();
    // The card is given a test for whether it is still the one up, built on the same assumed
    // number as the rescue card's.
    fix_ = std::make_unique<DictationFixView>(clock_, DictationFixView::wordOf(fixes),
                                              [this, id] { return isUp() && cardID_ == id; });
    // The card itself is the receiver, so the connection ends when the card is deleted.
    connect(&fixes, &speech::DictationFixes::changed, fix_.get(), &DictationFixView::offerChanged);
    if (old) old.release()->deleteLater();
    showFresh(Card::fix, title);
}

void AskAnywherePanel::closeCard(quint64 id) {
    // A close from a card already replaced does nothing.
    if (isUp() && cardID_ == id) hide();
}

void AskAnywherePanel::dismissCard(int id) {
    // QML holds the number as an int, hence the cast. A click meant for an earlier card is
    // ignored.
    if (!isUp() || quint64(id) != cardID_) return;
    if (card_ != Card::pill) return hide();
    // Without motion it goes at once.
    if (reduceMotion()) return hide();
    // The pill plays its way out first.
    holdsLiveCard = false;
    // Records which pill is leaving; pillExit_ hides it once the motion has had its time, and QML
    // can ask through cardIsLeaving meanwhile.
    leaving_ = id;
    pill_.setShown(false);
    pillExit_.start();
}

std::optional<bool> AskAnywherePanel::cardIsLeaving(int id) const {
    // Three answers: none when this card is no longer up, true while it plays its way out, false
    // while it simply stays.
    if (!isUp() || quint64(id) != cardID_) return std::nullopt;
    return leaving_ == id;
}

} // namespace brx::capture
