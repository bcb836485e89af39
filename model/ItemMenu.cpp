/*
 * Gets a card's menu from the builder set in the app's wiring, and makes a card's text to copy
 * from its title and link.
 */
#include "model/ItemMenu.h"

#include "foundation/Url.h"
#include "model/AppWiring.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"

#include <optional>

namespace brx {

ItemMenu ItemMenu::build(const Loop& loop, const AppModel& model) {
    const auto& build = appWiring().itemMenu;
    return build ? build(loop, model) : ItemMenu{};
}

QString loopCopyText(const Loop& loop, const AppModel& model) {
    std::optional<Url> link = loop.link;
    if (!link && loop.gmail) {
        // The account may not be found; the link is then built from the thread id without an
        // address.
        const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), loop);
        link = gmailWebURL(loop.gmail->threadId, account ? account->email : std::optional<QString>());
    }
    const QString title = loop.displayTitle();
    return link ? title + u'\n' + link->text : title;
}

} // namespace brx
