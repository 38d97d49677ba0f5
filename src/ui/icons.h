// The program's pictures: flat SVG icons compiled into the windows library
// (resources/digestor.qrc), looked up by name. QIcon draws them from the SVG at whatever
// size and scale factor a control asks for, so they stay sharp at 200 %.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

enum class ColorScheme;

// The icon ":/icons/<Name>.svg"; an empty icon when there is no such picture. On a dark
// application palette a line drawing in dark ink comes from ":/icons-dark/" instead,
// drawn in a light ink.
QIcon GetIcon(const QString& name);
// The same for the palette scheme given.
QIcon GetIcon(const QString& name, ColorScheme scheme);

// The small pictures of the status bar (activity, and the worst message in the list) and
// of the log viewer's toolbar.
enum class SmallIcon {
  kIdle,
  kBusy,
  kMessagesOk,       // no warnings or errors
  kMessagesWarning,  // warnings, no errors
  kMessagesError,
  kCopyToClipboard,
};
// The picture's name for GetIcon.
QString IconName(SmallIcon icon);
QIcon GetIcon(SmallIcon icon);

// The program's own icon ("digestor").
QIcon AppIcon();

// Every picture name the windows use.
QStringList IconNames();
