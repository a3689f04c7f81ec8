#pragma once

#include "resources/screen_image.h"

namespace vel3::resources {

// The six full-screen pictures, drawn as text art in resources/pictures/ and
// compiled into constant data at build time.

// The opening picture; the start-up writes its marks and scroller on row 24.
extern const ScreenImage TitleScreen;

// The main menu frame; the menu label moves through columns 32-48 of rows
// 9-20, and the first item's label rests on row 11.
extern const ScreenImage MenuScreen;

// The section list frame; the list draws the description on row 9, the
// entries in columns 30-60 of rows 10-16 and the spinner at (3, 13).
extern const ScreenImage SectionScreen;

// The key help; its scroller runs in columns 21-59 of row 24.
extern const ScreenImage HelpScreen;

// The article viewer frame: author and title from column 59 of rows 7 and 8,
// the percentage at (1, 8), content in rows 9-24.
extern const ScreenImage ViewerScreen;

// The farewell picture, shown in the adapter's own font: it has no small c.
extern const ScreenImage ExitScreen;

}  // namespace vel3::resources
