/*
 * Turns two colours into a contrast ratio by undoing the sRGB gamma of each channel and weighting
 * the linear values into one luminance.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

double RelativeLuminance(const QColor& color) {
  const QColor rgb = color.toRgb();
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // White on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
