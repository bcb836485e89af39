/*
 * Checks two questions about a window, each asked of its instance and class names: whether it
 * belongs to a coding tool, and whether it is a terminal. The tables overlap on purpose, since an
 * editor can be the first without being the second.
 */
#include "platform/FrontmostWindow.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(CodingToolWindow, KnownTerminalsEditorsAndJetBrainsIdesByEitherText) {
    // One matching text is enough: an empty instance with jetbrains-pycharm-ce as class counts,
    // and so does JetBrains-idea with an empty class. Two empty texts match nothing.
    const std::pair<WindowClass, bool> cases[] = {
        {{"gnome-terminal-server", "Gnome-terminal"}, true},
        {{"code", "Code"}, true},
        {{"Alacritty", "Alacritty"}, true},
        {{"jetbrains-idea", "jetbrains-idea"}, true},
        {{"", "jetbrains-pycharm-ce"}, true},
        {{"Navigator", "firefox"}, false},
        // Names are compared ignoring letter case.
        {{"GNOME-TERMINAL-SERVER", "GNOME-TERMINAL"}, true},
        {{"JetBrains-idea", ""}, true},
        {{"", ""}, false},
        {{"", "com.jetbrains.IntelliJ-IDEA-Community"}, true},
        {{"com.openai.codex", ""}, true},
        {{"com.apple.terminal", "Com.Apple.Terminal"}, true},
        {{"kgx", "org.gnome.Console"}, true},
        {{"Mail", "thunderbird"}, false},
    };
    for (const auto& [window, expected] : cases)
        EXPECT_EQ(isCodingToolWindow(window), expected) << window.instance.toStdString() << " / "
                                                         << window.className.toStdString();
}

TEST(TerminalWindow, OnlyTerminalsTakeTheTerminalsPaste) {
    // com.openai.codex, code and jetbrains-idea are coding tools in the table above but must be
    // false here, so the two lists cannot be merged. XTERM with an empty class shows that letter
    // case is ignored here too.
    const std::pair<WindowClass, bool> cases[] = {
        {{"gnome-terminal-server", "Gnome-terminal"}, true},
        {{"konsole", "konsole"}, true},
        {{"xterm", "XTerm"}, true},
        {{"kitty", "kitty"}, true},
        {{"Alacritty", "Alacritty"}, true},
        {{"org.wezfurlong.wezterm", "org.wezfurlong.wezterm"}, true},
        // Editors take Ctrl+Shift+V for something else.
        {{"code", "Code"}, false},
        {{"jetbrains-idea", "jetbrains-idea"}, false},
        {{"Navigator", "firefox"}, false},
        {{"XTERM", ""}, true},
        {{"kgx", "org.gnome.Console"}, true},
        {{"ghostty", "com.mitchellh.ghostty"}, true},
        {{"com.openai.codex", ""}, false},
    };
    for (const auto& [window, expected] : cases)
        EXPECT_EQ(isTerminalWindow(window), expected) << window.instance.toStdString();
}

} // namespace
} // namespace brx
