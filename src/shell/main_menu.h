#pragma once

// The main menu: one animated label at (32, 11) for the current item of
// eight, and the help screen behind F1.

namespace vel3::shell {

// Expects MenuScreen in page 0 and in view. Returns with Selected = ItemIndex
// (1-8) and LastKey 13 (Enter) or 27 (Esc); the item's resting label stays
// drawn.
void RunMainMenu();
// MenuLabel := the resting label of item ItemIndex.
void SetMenuLabel();
// Shows HelpScreen until a key is pressed; returns with MenuScreen in page 0
// and in view.
void ShowHelp();

}  // namespace vel3::shell
