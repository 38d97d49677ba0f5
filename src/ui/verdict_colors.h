// Every colour of the windows that is not the palette's own: the backgrounds of warning
// and error messages, the colours of the verdicts, the banners of the main window and the
// About box's header, each with a value for a light and for a dark palette. Every text on
// its background passes WCAG AA (a contrast ratio of at least 4.5:1), which ContrastRatio
// measures.
#pragma once

#include "checksum_check.h"
#include "contrast.h"
#include "palette_scheme.h"

#include <QColor>
#include <QPalette>

struct TextColors {
  QColor text;
  QColor background;
};

struct VerdictColors {
  // Message lines of a warning (a missing file among them) and of an error (a failed one).
  TextColors warning_message;
  TextColors error_message;
  // Verdict words written on the palette's base, which lies between these two.
  QColor lightest_base;
  QColor darkest_base;
  QColor ok;
  QColor failed;
  QColor missing;
  QColor unreadable;
  // The main window's banners on the window colour, and the About box's header band.
  QColor banner;
  TextColors about_header;
};

const VerdictColors& ColorsFor(ColorScheme scheme);
// The colours for the palette in use: dark ones on a dark palette.
const VerdictColors& ColorsFor(const QPalette& palette);

// The colour of a verdict's word on the base (invalid for cvPending).
QColor VerdictColor(const VerdictColors& colors, CheckVerdict verdict);
