#include "model/ItemMenu.h"

#include "foundation/Url.h"
#include "model/AppWiring.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"

#include <QStringList>
#include <optional>

namespace brx {

ItemMenu ItemMenu::build(const Loop& loop, const AppModel& model) {
    const auto& build = appWiring().itemMenu;
    return build ? build(loop, model) : ItemMenu{};
}

QString loopCopyText(const Loop& loop, const AppModel& model) {
    QStringList lines;
    const QString title = loop.displayTitle();
    if (!title.isEmpty())
        lines << title;
    if (loop.link) {
        lines << loop.link->text;
    } else if (loop.gmail) {
        const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), loop);
        if (const std::optional<Url> web =
                gmailWebURL(loop.gmail->threadId, account ? account->email : std::optional<QString>()))
            lines << web->text;
    }
    return lines.join(u'\n');
}

} // namespace brx
