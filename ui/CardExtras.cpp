/*
 * Decides which of a card's extras gets a control of its own and which go into a menu, given the
 * width offered. The free functions hold the rules and speak in indices into the list. The object
 * keeps the list and the widths, turns its maps into plain records at each read and caches no
 * choice, so its signals are enough to bring readers up to date.
 */
#include "ui/CardExtras.h"

#include <QStringList>
#include <QVariantMap>

namespace brx {

std::optional<int> primaryExtra(const std::vector<CardExtraInfo>& extras) {
    // Walks from the end so that the later of two matches wins.
    for (int i = int(extras.size()) - 1; i >= 0; --i) {
        const CardExtraInfo& e = extras[std::size_t(i)];
        if (!e.hasChoices &&
            (e.symbol.startsWith(QLatin1String("checkmark")) || e.title == QLatin1String("Stop waiting")))
            return i;
    }
    return std::nullopt;
}

QString moreMenuHelp(const std::vector<CardExtraInfo>& extras, const std::vector<int>& indices) {
    QStringList titles;
    for (const int i : indices)
        titles << extras[std::size_t(i)].title;
    return QStringLiteral("More: ") + titles.join(QStringLiteral(", "));
}

std::optional<int> extrasCandidateControl(const std::vector<CardExtraInfo>& extras) {
    // Asked first because a lone extra qualifies even with choices or without a checkmark, where
    // primaryExtra would refuse it.
    if (extras.size() == 1)
        return 0;
    return primaryExtra(extras);
}

CardExtrasChoice chooseCardExtras(const std::vector<CardExtraInfo>& extras, double offered, double controlWidth,
                                  double moreWidth) {
    std::vector<int> all;
    for (int i = 0; i < int(extras.size()); ++i)
        all.push_back(i);
    const CardExtrasChoice menuOnly{std::nullopt, all};
    if (extras.empty())
        return menuOnly;
    // 1: the one extra alone.
    if (extras.size() == 1 && controlWidth <= offered)
        return {0, {}};
    // 2: the primary and a menu of the others (without a primary, the menu
    // of all, as 3).
    if (const std::optional<int> primary = primaryExtra(extras)) {
        // The others are told apart by title, the key that run() passes on, not by index.
        std::vector<int> others;
        for (const int i : all)
            if (extras[std::size_t(i)].title != extras[std::size_t(*primary)].title)
                others.push_back(i);
        // A control of 90 with a button of 26 needs 116, so an offer of 115 falls through to the
        // menu of all.
        const double width = controlWidth + (others.empty() ? 0 : moreWidth);
        if (width <= offered)
            return {primary, others};
    }
    // 3: the menu of all, fitting or not.
    return menuOnly;
}

void CardExtrasLayout::setExtras(const QVariantList& extras) {
    if (extras == extras_)
        return;
    extras_ = extras;
    emit extrasChanged();
    emit changed();
}

void CardExtrasLayout::setOfferedWidth(double width) {
    if (width == offered_)
        return;
    offered_ = width;
    emit changed();
}

void CardExtrasLayout::setControlWidth(double width) {
    // This ends the feedback from the view: measuring the same width again sends no signal.
    if (width == controlWidth_)
        return;
    controlWidth_ = width;
    emit changed();
}

std::vector<CardExtraInfo> CardExtrasLayout::infos() const {
    std::vector<CardExtraInfo> list;
    for (const QVariant& v : extras_) {
        const QVariantMap m = v.toMap();
        // A missing key reads as an empty title or symbol, or as no choices.
        list.push_back({m.value(QStringLiteral("title")).toString(), m.value(QStringLiteral("symbol")).toString(),
                        !m.value(QStringLiteral("choices")).toList().isEmpty()});
    }
    return list;
}

CardExtrasChoice CardExtrasLayout::choice() const {
    return chooseCardExtras(infos(), offered_, controlWidth_, moreWidth());
}

int CardExtrasLayout::candidateControl() const { return extrasCandidateControl(infos()).value_or(-1); }

int CardExtrasLayout::control() const { return choice().control.value_or(-1); }

QVariantList CardExtrasLayout::menu() const {
    QVariantList list;
    // Hands back the original maps, so keys that infos() leaves out, such as "help", still reach
    // the view.
    for (const int i : choice().menu)
        list << extras_[i];
    return list;
}

QString CardExtrasLayout::moreHelp() const { return moreMenuHelp(infos(), choice().menu); }

} // namespace brx
