// Places a secondary window when it opens: modal dialogs over the main window, as the
// program's dialogs do; tool windows whose results appear in the main window beside it,
// so that they never cover the rows they fill. Either way the window lies wholly on the
// screen that holds the main window, made smaller when it is larger than that screen.
#pragma once

#include "panel_geometry.h"

class QWidget;

// Moves Window so that it is centred over the visible main window (the top-level widget
// named "FormMain"), or over the available area of its screen when there is none.
void CenterOnMainWindow(QWidget& Window);

// Where a window of Width x Height goes beside Main within Area: right of Main when it
// fits there, else left of it, else below, else above, top (or left) edges aligned with
// Main's. When it fits on no side but is allowed to be as narrow as MinWidth, it takes the
// wider of the left and right rooms when that is at least MinWidth; otherwise the side with
// the most room, kept inside Area.
TRect BesideRect(const TRect& Main, int Width, int Height, const TRect& Area, int MinWidth = 0);
// Moves Window beside the visible main window (BesideRect within the main window's
// screen), or centres it on its screen when there is none.
void PlaceBesideMainWindow(QWidget& Window);

// Where a window of Width x Height at Left, Top goes so that it lies wholly in Area: moved
// in, and as large as Area at most.
TRect KeptInside(int Left, int Top, int Width, int Height, const TRect& Area);

// Escape closes Window (a tool window that is no dialog: the log viewer, Hash Text).
void CloseOnEscape(QWidget& Window);
