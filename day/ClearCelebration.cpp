/*
 * Builds the words and measures of the clear-list celebration and backs the share button. The
 * words come from four inputs, which one overload takes as arguments and the other reads from the
 * model. ShareClearModel keeps the picture's content up to date by tracking what it was built
 * from; having content is what makes the button show.
 */
#include "day/ClearCelebration.h"

#include "day/AllClearDays.h"
#include "day/BookPageBeside.h"
#include "day/BookPages.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "ui/Shells.h"
#include "ui/Theme.h"
#include <memory>
#include <optional>

namespace brx {

day::ClearCelebrationText day::clearCelebration(bool somethingLater, int lately,
                                                const std::optional<QString>& moment, bool glassSea) {
    ClearCelebrationText text;
    text.title = QStringLiteral("You're clear");
    // Something put off wins over the look, so its line appears on glass too. With nothing later,
    // the glass look and a count of 1, only the title and any moment are filled.
    if (somethingLater)
        text.subtitle = QStringLiteral("Everything open has a plan.");
    else if (!glassSea)
        text.subtitle = QStringLiteral("Nothing is open. Enjoy the quiet.");
    text.moment = moment.value_or(QString());
    if (lately >= 2)
        text.pill = dayBook::brenvixStreakLine(lately);
    return text;
}

day::ClearCelebrationText day::clearCelebration(AppModel& model, bool glassSea) {
    const bool later = !list::snoozedLoops(model).empty() || !list::followUpsNeedingYou(model).empty();
    // Four arguments select the other overload, so this does not call itself.
    return clearCelebration(later, brenvixStreak(model), ui::clearLine(model), glassSea);
}

QVariantMap day::clearCelebrationMap(const ClearCelebrationText& text) {
    return {{QStringLiteral("title"), text.title},
            {QStringLiteral("subtitle"), text.subtitle},
            {QStringLiteral("moment"), text.moment},
            {QStringLiteral("pill"), text.pill}};
}

QVariantMap day::clearCelebrationLayout() {
    return {
        {QStringLiteral("spacing"), 6},
        {QStringLiteral("plainTop"), 16},
        {QStringLiteral("plainBottom"), 12},
        {QStringLiteral("cardPadX"), 12},
        {QStringLiteral("cardPadY"), 14},
        {QStringLiteral("cardRadius"), 14},
        {QStringLiteral("cardAbove"), 4},
        {QStringLiteral("momentAbove"), 1},
        {QStringLiteral("pillAbove"), 4},
        // The serif display face (27 pt), the body (13 pt), the caption
        // (11.5 pt), as Theme.font takes them.
        {QStringLiteral("titleFont"), int(ThemeFont::serifDisplay)},
        {QStringLiteral("bodyFont"), int(ThemeFont::body)},
        {QStringLiteral("captionFont"), int(ThemeFont::caption)},
    };
}

day::ShareClearModel::ShareClearModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    refresh();
}

// Defined here because the header only declares ShareCardContent, and the unique_ptr needs the
// full type to delete it.
day::ShareClearModel::~ShareClearModel() = default;

QString day::ShareClearModel::help() {
    return QStringLiteral("Share a picture of your clear day: the time and how much closed, no names");
}

QVariantList day::ShareClearModel::choices() {
    QVariantList out;
    // The key goes out with the title because the menu hands it back to share.
    for (const ShareChoice& c : shareChoices())
        out.push_back(QVariantMap{{QStringLiteral("key"), c.key}, {QStringLiteral("title"), c.title}});
    return out;
}

void day::ShareClearModel::share(const QString& key) {
    // The picture says what the day holds at the press.
    refresh();
    // The refresh may just have dropped the content, for instance when the day is no longer clear,
    // so it is tested after it and not before.
    if (content_)
        shareClearPicture(model_, *content_, key);
}

void day::ShareClearModel::refresh() {
    std::optional<ShareCardContent> content;
    // The minute is read only to be tracked, so the content is also rebuilt as time passes. The
    // first function fills the local `content` during this call; the second only asks for a later
    // refresh.
    tracking_ = withTracking(
        [&] {
            (void)coreState(model_).nowMinute();
            content = shareCardContent(model_);
        },
        [this] { refreshSoon_.ask(); });
    // Must be read before content_ is replaced, since shown() looks at content_.
    const bool wasShown = shown();
    content_ = content ? std::make_unique<ShareCardContent>(*content) : nullptr;
    // New content behind a button that stays shown emits nothing: no property exposes it, and
    // share reads it afresh.
    if (wasShown != shown())
        emit changed();
}

} // namespace brx
