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
QIcon GetIcon(const QString& Name);
// The same for the palette scheme given.
QIcon GetIcon(const QString& Name, ColorScheme Scheme);

// The status-bar pictures by their small-icon number: 0 idle, 1 busy, 12 no warnings or
// errors, 13 warnings, 14 errors, 16 copy to clipboard. Any other number: empty icon.
QIcon SmallIcon(int Index);
// The name SmallIcon uses for Index, or empty.
QString SmallIconName(int Index);

// The program's own icon ("digestor").
QIcon AppIcon();

// Every picture name the windows use.
QStringList IconNames();
