// Light or dark: which colours the windows use. Qt 6.4 has no colour-scheme setting of
// its own, so the program decides from what the desktop gives it: the platform palette
// (a window darker than its text is dark), the themes the environment asks for
// (GTK_THEME=Adwaita:dark, a "...-dark" theme name) and DIGESTOR_COLOR_SCHEME, which
// forces either. When the desktop asks for dark but the platform paints light, the program
// paints with Fusion and a dark palette of its own.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

enum class ColorScheme { kLight, kDark };

// Where the palette in use comes from.
enum class PaletteSource {
  kPlatform,  // the desktop's own palette, as it is
  kOwnDark,   // Fusion with DarkPalette()
  kOwnLight,  // Fusion with its standard light palette
};

struct PaletteSchemeInputs {
  QColor window;           // the platform palette's window colour
  QColor window_text;      // and the text on it
  QString platform_theme;  // QT_QPA_PLATFORMTHEME
  QString gtk_theme;       // GTK_THEME
  QString forced;          // DIGESTOR_COLOR_SCHEME: "dark", "light" or anything else
};

struct PaletteChoice {
  ColorScheme scheme = ColorScheme::kLight;
  PaletteSource source = PaletteSource::kPlatform;
  bool operator==(const PaletteChoice&) const = default;
};

// DIGESTOR_COLOR_SCHEME "dark" or "light" (any case) first; then a dark platform palette;
// then a theme name that asks for a dark variant ("Adwaita:dark", "Adwaita-dark", "gtk3:dark").
PaletteChoice DecidePaletteScheme(const PaletteSchemeInputs& inputs);

// True for a palette whose window is darker than its text.
bool IsDarkPalette(const QPalette& palette);
ColorScheme SchemeOf(const QPalette& palette);

// The program's dark palette for Fusion: every text on its background passes WCAG AA.
QPalette DarkPalette();

// Reads the environment and the application's palette, and sets the style and palette the
// choice needs. Called once at start, before any window exists.
PaletteChoice ApplyDesktopColorScheme();
