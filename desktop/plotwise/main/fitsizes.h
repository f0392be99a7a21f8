// Sizes of the route calculator's windows and grid columns, taken from what they show, in the
// fonts the windows use.
#pragma once

#include <QString>

class QTableView;
class QWidget;

namespace plotwise {

// The width at which a window manager's title bar shows the caption whole: the caption in a bold
// face of the window's font, and room for the frame's icon and its three buttons.
int TitleWidth(const QWidget* window, const QString& caption);

// Keeps the window at least TitleWidth wide for its caption, whenever the caption changes.
void FitTitle(QWidget* window);

// Every visible column as wide as its title and its texts; namesColumn (when not -1) also takes
// whatever width the grid has to spare, so that long names show whole while the grid has room.
// Call it again after the rows are read anew.
void FitColumns(QTableView* grid, int namesColumn = -1);

// The width a grid needs to show every visible column whole: the columns, its row header, its
// frame and room for a vertical scroll bar.
int GridWidth(const QTableView* grid);

}  // namespace plotwise
