// Places a secondary window over the main window when it opens, as the program's
// dialogs and tool windows do.
#pragma once

class QWidget;

// Moves Window so that it is centred over the visible main window (the top-level widget
// named "FormMain"), or over the available area of its screen when there is none.
void CenterOnMainWindow(QWidget& Window);
