/*
 * Derives the words and entries that go with one item: its menu, the text copied for it, and the
 * spoken form of a toast. Each is read from the item and the model at the moment of the call, and
 * nothing is stored or changed.
 */
#include "list/ItemMenu.h"

#include "list/SimpleActions.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "people/LoopPerson.h"

namespace brx {

ItemMenu ItemMenu::build(const Loop& loop, const AppModel&) {
    ItemMenu menu;
    menu.source = list::openInPlace(loop);
    // A person with a domain keeps the full name; others are cut to a first name, with the email,
    // or an empty string, given as the second source.
    if (const std::optional<Person> p = personOfLoop(loop))
        menu.person = p->domain ? p->name : firstName(p->name, p->email.value_or(QString()));
    return menu;
}

QString loopCopyText(const Loop& loop, const AppModel& model) {
    QStringList lines;
    const QString title = loop.displayTitle();
    if (!title.isEmpty())
        lines << title;
    // A link of the item's own wins over the Gmail thread. With neither, the title stands alone;
    // with no title either, the text is empty.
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

QString toastSpokenText(const Toast& toast, AppModel& model) {
    QString text = toast.text;
    text.replace(QStringLiteral(" \u00B7 "), QStringLiteral(", "));
    const std::optional<QString>& focused = model.core().focusedLoopID();
    if (!toast.undo || !focused || *focused == toast.undo->id)
        return text;
    for (const Loop& l : model.listLoops()) {
        if (l.id != *focused)
            continue;
        const std::optional<Person> person = personOfLoop(l);
        return text + QStringLiteral(". Next: ") + (person ? person->name : l.counterpart) + QStringLiteral(", ") +
               l.displayTitle();
    }
    return text;
}

} // namespace brx
