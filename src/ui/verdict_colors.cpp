/*
 * Keeps one constant colour table for light palettes and one for dark and hands out references to
 * them. A palette is reduced to its scheme, the scheme picks the table, and a verdict then picks a
 * single colour from that table.
 */
#include "verdict_colors.h"

namespace {

const VerdictColors kLightColors{
    .warning_message = {QColor(0, 0, 0), QColor(255, 223, 102)},
    .error_message = {QColor(0, 0, 0), QColor(255, 154, 154)},
    .lightest_base = QColor(0xFF, 0xFF, 0xFF),
    .darkest_base = QColor(0xE0, 0xE0, 0xE0),
    .ok = QColor(0x1B, 0x6E, 0x36),
    .failed = QColor(0xB3, 0x26, 0x1E),
    .missing = QColor(0x7A, 0x50, 0x00),
    .unreadable = QColor(0x8E, 0x3B, 0x00),
    .banner = QColor(0, 0, 128),
    .about_header = {QColor(0x20, 0x2A, 0x33), QColor(0xFF, 0xFF, 0xFF)},
};

// The verdict colours are pale here because they are read on bases from black up to grey 0x40. The
// lightest base is the hard case for them; in the light table it is the darkest, 0xE0.
const VerdictColors kDarkColors{
    .warning_message = {QColor(0xFF, 0xE0, 0x8A), QColor(0x4D, 0x3D, 0x00)},
    .error_message = {QColor(0xFF, 0xC9, 0xC9), QColor(0x5C, 0x1A, 0x1A)},
    .lightest_base = QColor(0x40, 0x40, 0x40),
    .darkest_base = QColor(0x00, 0x00, 0x00),
    .ok = QColor(0x7B, 0xD8, 0x8F),
    .failed = QColor(0xFF, 0x9E, 0x96),
    .missing = QColor(0xFF, 0xC9, 0x4D),
    .unreadable = QColor(0xFF, 0xB3, 0x8A),
    .banner = QColor(0x8A, 0xB4, 0xF8),
    .about_header = {QColor(0xE6, 0xE6, 0xE6), QColor(0x1E, 0x1E, 0x1E)},
};

}  // namespace

const VerdictColors& ColorsFor(ColorScheme scheme) { return scheme == ColorScheme::kDark ? kDarkColors : kLightColors; }

const VerdictColors& ColorsFor(const QPalette& palette) { return ColorsFor(SchemeOf(palette)); }

QColor VerdictColor(const VerdictColors& colors, CheckVerdict verdict) {
  switch (verdict) {
    case cvOK: return colors.ok;
    case cvFailed: return colors.failed;
    case cvMissing: return colors.missing;
    case cvUnreadable: return colors.unreadable;
    // A default-constructed QColor is invalid, not black, so isValid() tells a caller that there
    // is no colour.
    default: return {};
  }
}
