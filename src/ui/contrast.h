// The WCAG 2.x contrast of two colours, which every text colour of the windows is held to.
#pragma once

#include <QColor>

// WCAG 2.x relative luminance of an sRGB colour (0 black .. 1 white).
double RelativeLuminance(const QColor& color);
// WCAG 2.x contrast ratio of two colours, 1 .. 21, the same either way round.
double ContrastRatio(const QColor& a, const QColor& b);
// The WCAG AA minimum for text.
inline constexpr double kMinimumTextContrast = 4.5;
