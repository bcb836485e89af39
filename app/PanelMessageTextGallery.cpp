// The gallery's pictures of the message in the item panel: a mail read as
// inline Markdown, folded to seven lines less one (its second paragraph ends
// on the sixth) with the signature cut, and unfolded to the whole mail as it
// came. The mail carries markup that must show as text and a link to the
// app's own scheme that must not be a link.

#include "app/KitGallery.h"

namespace panelmessagetextgallery {

const char* const kWhole =
    "Hi Sam,\n"
    "\n"
    "Thanks for sending the **spring launch** budget over. I went through it with Priya this "
    "morning and the numbers for the venue and the catering look right to us.\n"
    "\n"
    "Two things before we sign: the travel line still has last year's rates, and the "
    "<b>print</b> estimate is missing. The new rates are on [the travel page](https://intranet.example.com/travel). "
    "Could you also check [this](brenvix://open?item=1) before Friday?\n"
    "\n"
    "Best,\n"
    "Dana Whitfield\n"
    "Head of Events, Acme\n"
    "+1 555 0100";

const char* const kCleaned =
    "Hi Sam,\n"
    "\n"
    "Thanks for sending the **spring launch** budget over. I went through it with Priya this "
    "morning and the numbers for the venue and the catering look right to us.\n"
    "\n"
    "Two things before we sign: the travel line still has last year's rates, and the "
    "<b>print</b> estimate is missing. The new rates are on [the travel page](https://intranet.example.com/travel). "
    "Could you also check [this](brenvix://open?item=1) before Friday?";

ComponentCase messageCase(const char* state, bool expanded) {
    return {QStringLiteral("PanelMessageText"), QString::fromLatin1(state), {},
            [expanded](QObject&) {
                return QVariantMap{{QStringLiteral("whole"), QString::fromUtf8(kWhole)},
                                   {QStringLiteral("cleaned"), QString::fromUtf8(kCleaned)},
                                   {QStringLiteral("expanded"), expanded}};
            },
            QSize(480, expanded ? 470 : 270), galleryQml(R"(Item {
    width: 1; height: 1
    property alias whole: view.whole
    property alias cleaned: view.cleaned
    property alias expanded: view.expanded
    PanelMessageText {
        id: view
        width: 448
        hasCleaned: true
        markdown: true
        subject: "Re: Spring launch budget <draft>"
        time: "10:42"
        more: "Show the whole email"
        foldLines: 7
    }
})")};
}

const GalleryCases panelMessageTextCases{[] {
    return std::vector<ComponentCase>{messageCase("folded", false), messageCase("unfolded", true)};
}};

} // namespace panelmessagetextgallery
