/*
 * Maps each page among three forms, its stored number, its name and its place on screen, and picks
 * the pages a run shows. Stored numbers follow the enum while before and after follow
 * displayOrder, so the two must not be mixed: firstCard is stored as 14 but stands at position 9.
 */
#include "windows/OnboardingPage.h"

#include <algorithm>
#include <array>

namespace brx::windows {

namespace {
// Indexed by enum value, not by display order, so a new page needs its name at the same place as
// its case.
constexpr std::array<const char*, 15> kNames{"welcome", "name",  "role",  "places", "inbox",
                                             "sample",  "voice", "connect", "people", "day",
                                             "notes",   "home",  "ready", "midday", "firstCard"};
} // namespace

const std::vector<OnboardingPage>& displayOrder() {
    using P = OnboardingPage;
    static const std::vector<OnboardingPage> order{P::welcome, P::name,   P::role,      P::places, P::inbox,
                                                   P::sample,  P::voice,  P::connect,   P::people, P::firstCard,
                                                   P::day,     P::notes,  P::midday,    P::home,   P::ready};
    return order;
}

int displayPosition(OnboardingPage page) {
    const auto& order = displayOrder();
    return int(std::ranges::find(order, page) - order.begin());
}

QString pageName(OnboardingPage page) { return QString::fromLatin1(kNames.at(std::size_t(page))); }

std::optional<OnboardingPage> pageNamed(const QString& name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == QLatin1String(kNames[i]))
            return OnboardingPage(i);
    return std::nullopt;
}

std::optional<OnboardingPage> pageFromNumber(qint64 number) {
    // Checked as qint64 before the cast, so a large stored number can't be narrowed into a valid
    // page.
    if (number < 0 || number >= qint64(kNames.size()))
        return std::nullopt;
    return OnboardingPage(number);
}

std::vector<OnboardingPage> shownPages(const ShownPagesInputs& inputs) {
    using P = OnboardingPage;
    // The quick run has a fixed list and ignores the other inputs.
    if (inputs.quickFirstRun)
        return {P::connect, P::people, P::firstCard, P::day};
    static const std::vector<OnboardingPage> serverReadPages{P::welcome, P::connect, P::day,  P::notes,
                                                             P::midday,  P::home,    P::ready};
    // Having picked nothing counts as having picked email.
    const bool inbox = inputs.picked.isEmpty() || inputs.picked.contains(QStringLiteral("email"));
    std::vector<OnboardingPage> pages;
    for (OnboardingPage p : displayOrder()) {
        if (p == P::firstCard)
            continue;
        if (inputs.serverReadsGmail && std::ranges::find(serverReadPages, p) == serverReadPages.end())
            continue;
        if ((p == P::inbox && !inbox) || (p == P::midday && !inputs.glassSea))
            continue;
        pages.push_back(p);
    }
    return pages;
}

OnboardingPage nearestShownPage(OnboardingPage page, const std::vector<OnboardingPage>& shown) {
    if (shown.empty())
        return OnboardingPage::welcome;
    if (std::ranges::find(shown, page) != shown.end())
        return page;
    // Walks back to the last shown page before the missing one, which relies on `shown` being in
    // display order. A firstCard missing from a full run falls back to people. With nothing
    // earlier the first page is used: welcome in a quick run gives connect.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (displayPosition(*it) < displayPosition(page))
            return *it;
    return shown.front();
}

} // namespace brx::windows
