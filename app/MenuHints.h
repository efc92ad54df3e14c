#pragma once

class QMenu;
class QMenuBar;

namespace app {

class AccessKeys;
class Hints;
class TForm1;

// The menus' aids: a tooltip on each item saying what it does, shown while
// hints are on, and access keys on the titles and the items.
void DescribeMainMenu(TForm1& window, Hints& hints, AccessKeys& keys);

// The same for the "Вид" menu on the bar: its items are told apart by their
// shortcuts, Ctrl+1 to Ctrl+4; the bar's titles get their access keys again,
// the new one included.
void DescribeViewMenu(QMenuBar* bar, QMenu* view, Hints& hints, AccessKeys& keys);

}  // namespace app
