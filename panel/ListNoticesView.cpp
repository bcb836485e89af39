/*
 * Decides what each notice under the list says and runs the answers given to it. ListNoticesModel
 * makes one child model for each notice, with its answers bound once, and recompute then hands
 * each child its text, where an empty text hides it. The children signal only when something they
 * show has changed. A recompute follows a change in the tracked reads, in the actions under way or
 * in the look, and `changed` of ListNoticesModel itself tells only of a new look.
 */
#include "panel/ListNoticesView.h"

#include "model/ListState.h"
#include "model/LocalData.h"

#include "day/HoldClashes.h"
#include "foundation/APIError.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "list/ListNotices.h"
#include "model/ActionsInFlight.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "panel/PanelTerms.h"
#include "panel/PanelViewState.h"
#include "triage/GmailClosers.h"
#include "ui/KitLook.h"

#include <QFont>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

AskingNoticeModel::AskingNoticeModel(QString symbol, std::vector<Answer> answers, QObject* parent)
    : QObject(parent), symbol_(std::move(symbol)), answers_(std::move(answers)) {}

// The action is left out of the map: a click comes back as an index into answers_, so the order
// here must stay that of answers_.
QVariantList AskingNoticeModel::answers() const {
    QVariantList list;
    for (const Answer& a : answers_)
        list.push_back(QVariantMap{{QStringLiteral("label"), a.label},
                                   {QStringLiteral("help"), a.help},
                                   {QStringLiteral("look"), a.look}});
    return list;
}

QStringList AskingNoticeModel::labels() const {
    QStringList labels;
    for (const Answer& a : answers_)
        labels.push_back(a.label);
    return labels;
}

void AskingNoticeModel::answer(int index) {
    // The sign is tested before the cast, as a negative index cast to size_t would become a huge
    // number.
    if (!shown_ || index < 0 || std::size_t(index) >= answers_.size())
        return;
    // A copy: the answer may hide this notice and so change what it shows.
    const std::function<void()> act = answers_[std::size_t(index)].act;
    if (act)
        act();
}

void AskingNoticeModel::show(const QString& text) {
    // Hiding a notice already hidden signals nothing, whatever its old words. After "A" and then
    // an empty text, text_ is still "A", yet showing "A" again signals because shown_ differs.
    const bool shown = !text.isEmpty();
    // While it leaves the notice keeps its last words, so they fade out.
    if (shown_ == shown && (!shown || text_ == text))
        return;
    shown_ = shown;
    if (shown)
        text_ = text;
    emit changed();
}

ProblemNoticeModel::ProblemNoticeModel(std::function<void(const QString&)> fix, std::function<void()> dismiss,
                                       QObject* parent)
    : QObject(parent), runFix_(std::move(fix)), dismiss_(std::move(dismiss)) {}

QString ProblemNoticeModel::accessibleName() const { return QStringLiteral("Problem: ") + text_; }

void ProblemNoticeModel::runFix() {
    // The same conditions as the button's are tested again, so a call that comes after the notice
    // hid or while a fix is under way does nothing.
    if (!shown_ || fix_.isEmpty() || !fixEnabled_ || !runFix_)
        return;
    // A copy, since the callback takes the text by reference and a fix that changes the problem
    // would rewrite text_ while it is in use.
    const QString text = text_;
    runFix_(text);
}

void ProblemNoticeModel::dismiss() {
    if (shown_ && dismiss_)
        dismiss_();
}

void ProblemNoticeModel::show(const QString& text, const QString& symbol, const QString& words, const QString& fix,
                              bool fixUnderWay) {
    const bool shown = !text.isEmpty();
    if (!shown) {
        if (!shown_)
            return;
        // The last words stay while it fades out.
        shown_ = false;
        emit changed();
        return;
    }
    // Without a fix word the flag stays true whatever `fixUnderWay` says, so it cannot cause a
    // needless signal for a button that is not there.
    const bool fixEnabled = fix.isEmpty() || !fixUnderWay;
    const QString fixHelp = fix.isEmpty() ? QString()
                            : fixEnabled  ? list::problemFixHelp(fix)
                                          : list::fixUnderWayHelp();
    // The help is not compared: it is worked out from the fix word and the enabled flag, which
    // are.
    if (shown_ && text_ == text && symbol_ == symbol && words_ == words && fix_ == fix && fixEnabled_ == fixEnabled)
        return;
    shown_ = true;
    text_ = text;
    symbol_ = symbol;
    words_ = words;
    fix_ = fix;
    fixHelp_ = fixHelp;
    fixEnabled_ = fixEnabled;
    emit changed();
}

ListNoticesModel::ListNoticesModel(AppModel& model, PanelViewState& state, QObject* parent)
    : QObject(parent), model_(model), state_(state) {
    // These defaults are public members that can be replaced. The answers below look them up at
    // the click, not now, so a replacement set after construction takes effect.
    answerHoldClash = [this](bool move, bool always) { day::answerHoldClash(model_, move, always); };
    answerArchived = [this](bool close) { triage::answerArchivedAsk(model_, close); };
    openSettings = [] { list::openSettingsWindow(); };

    // Unlike the two asking notices below, this one acts on the model directly, with no
    // replaceable callback between.
    keyring_ = new AskingNoticeModel(
        QStringLiteral("exclamationmark.circle"),
        {{QStringLiteral("Try again"), QStringLiteral("Ask the keyring for Brenvix's key again"),
          QStringLiteral("main"), [this] { askKeyringAgain(model_); }},
         {QStringLiteral("Hide"), QStringLiteral("Hide this until Brenvix starts again"), QStringLiteral("quiet"),
          [this] { listState(model_).setKeyringNoticeHidden(true); }}},
        this);

    // Makes the action of one answer: "Move it" is (true, false), "Always" is (true, true) and
    // "Leave it" is (false, false). An emptied callback makes the click do nothing.
    const auto holdClash = [this](bool move, bool always) {
        return [this, move, always] {
            if (answerHoldClash)
                answerHoldClash(move, always);
        };
    };
    holdClash_ = new AskingNoticeModel(
        QStringLiteral("calendar.badge.clock"),
        {{QStringLiteral("Move it"), QStringLiteral("Move it there this time"), QStringLiteral("main"),
          holdClash(true, false)},
         {QStringLiteral("Always"),
          QStringLiteral("Move it, and from now on move held time without asking, with Undo"),
          QStringLiteral("tinted"), holdClash(true, true)},
         {QStringLiteral("Leave it"), QStringLiteral("Keep it where it is"), QStringLiteral("quiet"),
          holdClash(false, false)}},
        this);

    const auto archived = [this](bool close) {
        return [this, close] {
            if (answerArchived)
                answerArchived(close);
        };
    };
    archived_ = new AskingNoticeModel(
        QStringLiteral("archivebox"),
        {{QStringLiteral("Close them"),
          QStringLiteral("Close this card, and from now on close a card when you archive its email (change it in "
                         "Settings)"),
          QStringLiteral("main"), archived(true)},
         {QStringLiteral("Keep them"),
          QStringLiteral("Archiving won\u2019t close cards; reply, mark done or dismiss them here (change it in "
                         "Settings)"),
          QStringLiteral("quiet"), archived(false)}},
        this);

    // openSettings is read from the member when the fix runs, so the settings opener can be
    // replaced as well.
    problem_ =
        new ProblemNoticeModel([this](const QString& text) { list::fixProblem(model_, text, openSettings); },
                               [this] { dismissProblem(model_); }, this);

    // A fix under way (a sign-in) holds its button until it ends.
    connect(&ActionsInFlight::of(model_), &ActionsInFlight::changed, this, [this] { recomputeSoon(); });

    // The plain and the glass look show a problem in different words.
    connect(&state_, &PanelViewState::changed, this, [this] {
        // glassShown_ is the look of the last recompute, so other changes of the panel's state
        // cost nothing here.
        if (glassShown_ != state_.glassSea)
            recompute();
    });
    // Last in the constructor, because recompute calls show on all four notices and they must
    // exist by then.
    recompute();
}

ListNoticesModel::~ListNoticesModel() = default;

// Read live from the panel's state, so the sizes and styles below are those of the new look as
// soon as it is set; QML reads them again at `changed`.
bool ListNoticesModel::glassSea() const { return state_.glassSea; }

// The plain look writes in the caption size.
double ListNoticesModel::textSize() const { return glassSea() ? 12.5 : 11.5; }

int ListNoticesModel::textWeight() const { return glassSea() ? QFont::Medium : QFont::Normal; }

int ListNoticesModel::mainAnswerStyle() const { return glassSea() ? KitLook::Primary : KitLook::Soft; }

int ListNoticesModel::fixStyle() const { return glassSea() ? KitLook::Primary : KitLook::Quiet; }

void ListNoticesModel::recomputeSoon() { recomputeSoon_.ask(); }

void ListNoticesModel::recompute() {
    std::vector<list::ListNotice> notices;
    std::optional<list::HoldClashAsk> clash;
    std::optional<QString> archivedText;
    std::optional<Timestamp> lastSync;
    tracking_ = withTracking(
        [&] {
            // A problem goes when it grows too old: a read of now.
            (void)coreState(model_).shownNow();
            // The clash, the archive question and the last sync are read here along with the
            // notices, although they are used further down, so that a change in any of them also
            // leads to a recompute.
            notices = list::panelNotices(model_);
            clash = list::holdClashAsk(model_);
            archivedText = triage::archivedAskText(model_);
            lastSync = sourcesState(model_).lastSync();
        },
        [this] { recomputeSoon(); });

    const bool glass = state_.glassSea;
    const bool lookChanged = glassShown_ != glass;
    glassShown_ = glass;
    // All start empty, so a kind that is not among the notices hides its model at the end.
    QString keyringText, clashText, askText, problemText, symbol, words, fix;
    for (const list::ListNotice& notice : notices) {
        switch (notice.kind) {
        case list::ListNotice::Kind::keyring: keyringText = notice.text; break;
        case list::ListNotice::Kind::holdClash:
            // The notice only says that there is a clash to ask about; the question is made from
            // the ask itself. Without one the text stays empty and the notice hidden.
            if (clash)
                clashText = list::holdClashQuestion(*clash);
            break;
        case list::ListNotice::Kind::archived: askText = archivedText.value_or(QString()); break;
        case list::ListNotice::Kind::problem:
        // Both kinds share the one problem model, so if the list held several of them the last
        // would be shown.
        case list::ListNotice::Kind::passing: {
            const list::ProblemNoticeLook look = list::problemNoticeLook(notice.text, lastSync);
            problemText = notice.text;
            symbol = look.symbol;
            fix = look.fix.value_or(QString());
            words = glass ? look.line : list::plainProblemText(notice.text, look.fix);
            break;
        }
        // These two kinds have no model here and change nothing.
        case list::ListNotice::Kind::update:
        case list::ListNotice::Kind::policy: break;
        }
    }
    keyring_->show(keyringText);
    holdClash_->show(clashText);
    archived_->show(askText);
    // fixUnderWay is read outside the tracked block, so the connection to ActionsInFlight is what
    // brings the recompute that frees the button.
    problem_->show(problemText, symbol, words, fix,
                   !fix.isEmpty() && list::fixUnderWay(model_, problemText));
    // Sent after the notices have their new words, so whoever reads them on this signal finds the
    // words of the new look.
    if (lookChanged)
        emit changed();
}

} // namespace brx
