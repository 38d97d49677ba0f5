/*
 * Works out whether the windows are light or dark and, where the platform's palette does not fit
 * that answer, moves the application to Fusion with a palette that does. ApplyDesktopColorScheme
 * collects the current colours and the environment's wishes, DecidePaletteScheme turns them into a
 * scheme and a palette source without touching the application, and the source alone decides
 * whether style and palette are replaced. SchemeOf and IsDarkPalette put the same luminance
 * comparison to a palette.
 */
#include "palette_scheme.h"

#include "contrast.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The word must end the name and follow a separator: " Adwaita:Dark " matches after trimming and
// lower-casing, while plain "dark" or "my-darkness" does not.
bool AsksForDark(const QString& theme) {
  const QString name = theme.trimmed().toLower();
  return name.endsWith(QLatin1String(":dark")) || name.endsWith(QLatin1String("-dark")) ||
         name.endsWith(QLatin1String("_dark"));
}

}  // namespace

PaletteChoice DecidePaletteScheme(const PaletteSchemeInputs& inputs) {
  // Without two valid colours the platform counts as not dark; so does a window exactly as bright
  // as its text, since the comparison is strict.
  const bool platform_dark = inputs.window.isValid() && inputs.window_text.isValid() &&
                             RelativeLuminance(inputs.window) < RelativeLuminance(inputs.window_text);
  const QString forced = inputs.forced.trimmed().toLower();
  // A forced scheme still keeps the platform's palette when that already matches: "dark" on a dark
  // platform gives kPlatform, on a light one kOwnDark.
  if (forced == QLatin1String("dark"))
    return {ColorScheme::kDark, platform_dark ? PaletteSource::kPlatform : PaletteSource::kOwnDark};
  if (forced == QLatin1String("light"))
    return {ColorScheme::kLight, platform_dark ? PaletteSource::kOwnLight : PaletteSource::kPlatform};
  if (platform_dark) return {ColorScheme::kDark, PaletteSource::kPlatform};
  // Reached only when the platform is not dark, so a theme that asks for dark can be served only
  // by the program's own palette.
  if (AsksForDark(inputs.gtk_theme) || AsksForDark(inputs.platform_theme))
    return {ColorScheme::kDark, PaletteSource::kOwnDark};
  return {ColorScheme::kLight, PaletteSource::kPlatform};
}

bool IsDarkPalette(const QPalette& palette) {
  return RelativeLuminance(palette.color(QPalette::Window)) < RelativeLuminance(palette.color(QPalette::WindowText));
}

ColorScheme SchemeOf(const QPalette& palette) {
  return IsDarkPalette(palette) ? ColorScheme::kDark : ColorScheme::kLight;
}

QPalette DarkPalette() {
  const QColor window(0x2B, 0x2B, 0x2B);
  const QColor base(0x1E, 0x1E, 0x1E);
  const QColor text(0xE6, 0xE6, 0xE6);
  const QColor button(0x35, 0x35, 0x35);
  const QColor disabled_text(0x8C, 0x8C, 0x8C);
  QPalette p;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, disabled ? disabled_text : text);
    // A disabled field takes the window's colour and so no longer stands out from it as an enabled
    // one does.
    p.setColor(group, QPalette::Base, disabled ? window : base);
    p.setColor(group, QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    p.setColor(group, QPalette::Text, disabled ? disabled_text : text);
    p.setColor(group, QPalette::Button, button);
    p.setColor(group, QPalette::ButtonText, disabled ? disabled_text : text);
    p.setColor(group, QPalette::BrightText, QColor(0xFF, 0x9E, 0x96));
    p.setColor(group, QPalette::Light, QColor(0x4A, 0x4A, 0x4A));
    p.setColor(group, QPalette::Midlight, QColor(0x3E, 0x3E, 0x3E));
    p.setColor(group, QPalette::Mid, QColor(0x24, 0x24, 0x24));
    p.setColor(group, QPalette::Dark, QColor(0x1A, 0x1A, 0x1A));
    p.setColor(group, QPalette::Shadow, QColor(0x0A, 0x0A, 0x0A));
    p.setColor(group, QPalette::Highlight, disabled ? QColor(0x50, 0x50, 0x50) : QColor(0x2F, 0x65, 0xCA));
    p.setColor(group, QPalette::HighlightedText, disabled ? disabled_text : QColor(Qt::white));
    p.setColor(group, QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    p.setColor(group, QPalette::LinkVisited, QColor(0xC5, 0x8A, 0xF9));
    p.setColor(group, QPalette::ToolTipBase, button);
    p.setColor(group, QPalette::ToolTipText, text);
    p.setColor(group, QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
  }
  return p;
}

PaletteChoice ApplyDesktopColorScheme() {
  // Taken before anything is set, because the decision is about the platform's colours. After a
  // switch to DarkPalette a second call would read that palette and report it as kPlatform.
  const QPalette platform = QApplication::palette();
  PaletteSchemeInputs inputs;
  inputs.window = platform.color(QPalette::Window);
  inputs.window_text = platform.color(QPalette::WindowText);
  inputs.platform_theme = qEnvironmentVariable("QT_QPA_PLATFORMTHEME");
  inputs.gtk_theme = qEnvironmentVariable("GTK_THEME");
  inputs.forced = qEnvironmentVariable("DIGESTOR_COLOR_SCHEME");
  const PaletteChoice choice = DecidePaletteScheme(inputs);
  if (choice.source != PaletteSource::kPlatform) {
    // Fusion paints every control from the palette; the platform style may not.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    // The style is set first because the light palette is asked of the style then in use. If
    // Fusion cannot be created, the palette is still set, on the current style.
    QApplication::setPalette(choice.source == PaletteSource::kOwnDark ? DarkPalette()
                                                                      : QApplication::style()->standardPalette());
  }
  return choice;
}
