// Places a secondary window when it opens: modal dialogs over the main window, as the
// program's dialogs do; tool windows whose results appear in the main window beside it,
// so that they never cover the rows they fill. Either way the window lies wholly on the
// screen that holds the main window, made smaller when it is larger than that screen.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Moves window so that it is centred over the visible main window (the top-level widget
// named "FormMain"), or over the available area of its screen when there is none.
void CenterOnMainWindow(QWidget& window);

// Where a window of size goes beside main within area: right of main when it fits there,
// else left of it, else below, else above, top (or left) edges aligned with main's. When it
// fits on no side but is allowed to be as narrow as min_width, it takes the wider of the
// left and right rooms when that is at least min_width; otherwise the side with the most
// room, kept inside area.
QRect BesideRect(const QRect& main, const QSize& size, const QRect& area, int min_width = 0);
// Moves window beside the visible main window (BesideRect within the main window's
// screen), or centres it on its screen when there is none.
void PlaceBesideMainWindow(QWidget& window);

// Where the window frame goes so that it lies wholly in area: moved in, and as large as
// area at most.
QRect KeptInside(const QRect& frame, const QRect& area);

// Escape closes window (a tool window that is no dialog: the log viewer, Hash Text).
void CloseOnEscape(QWidget& window);
