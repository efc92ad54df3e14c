#pragma once

namespace app {

// The decimal separator of the desktop's locale, which the program's numbers
// are read and written with; main hands it to the conversions at start-up.
char16_t DesktopDecimalSeparator();

}  // namespace app
