// Feeds arbitrary window titles to the reading of a browser's page: nothing
// may crash, a title names at most one place, and an item is found only on a
// page whose place is a source.
#include "capture/WhereYouArePlace.h"

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    using namespace brx::windows;
    const QString title = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const PlaceInFront place = placeForPage(title);
    fuzz::check(place == placeForPage(title));

    std::vector<Loop> items(2);
    items[0].id = QStringLiteral("a");
    items[0].gmail = GmailRef{};
    items[0].gmail->subject = title.left(40);
    items[1].id = QStringLiteral("b");
    items[1].link = Url(QStringLiteral("https://github.com/acme/widgets/pull/7"));
    const std::optional<Loop> item = itemOnPage(title, items);
    if (item) {
        fuzz::check(place.kind == PlaceInFront::Kind::source);
    }
    fuzz::check(subjectKey(subjectKey(title)) == subjectKey(title) || title.contains(u':'));
    return 0;
}
