#include "model/ItemMenu.h"

#include "model/AppModel.h"
#include "model/AppWiring.h"
#include "model/EmailAddress.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"

#include <QStringList>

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
        const GoogleAccount* account = googleAccountOf(model.sources().googleAccounts(), loop);
        if (const std::optional<Url> web =
                gmailWebURL(loop.gmail->threadId, account ? account->email : std::optional<QString>()))
            lines << web->text;
    }
    return lines.join(u'\n');
}

} // namespace brx
