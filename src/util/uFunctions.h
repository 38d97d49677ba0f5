// Small shared routines without windows: size and speed texts, digit grouping, the
// attribute letters, text to bytes in the three text encodings, status-bar hit-testing
// and two rectangle helpers.
#pragma once

#include "uResourceStrings.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

DIGESTOR_RESOURCESTRING(ssizeinbytes, "uFunctions", "%s bytes");
DIGESTOR_RESOURCESTRING(ssizebytes, "uFunctions", "B");
DIGESTOR_RESOURCESTRING(ssizekb, "uFunctions", "KB");
DIGESTOR_RESOURCESTRING(ssizemb, "uFunctions", "MB");
DIGESTOR_RESOURCESTRING(ssizegb, "uFunctions", "GB");
DIGESTOR_RESOURCESTRING(sspeedpersecbytes, "uFunctions", "B/s");
DIGESTOR_RESOURCESTRING(sspeedperseckb, "uFunctions", "KB/s");
DIGESTOR_RESOURCESTRING(sspeedpersecmb, "uFunctions", "MB/s");
DIGESTOR_RESOURCESTRING(sspeedpersecgb, "uFunctions", "GB/s");
DIGESTOR_RESOURCESTRING(sshellopenfileerror, "uFunctions", "Could not open the following path:");

void RegisterFunctionsStrings();

// --- sizes, speeds, counts, attributes ---

// "999 B", "1.50 KB", "0.95 MB", "1,024.00 GB"; empty for a negative size. The steps
// start at powers of ten, the divisors are powers of two. The decimal and grouping
// characters are the current locale's (QLocale()).
QString FormatSize(std::int64_t Size);
// "1,234,567 bytes": always grouped with ",".
QString FormatSizeInBytes(std::int64_t Size);
// The same ladder per second; below 1000 the whole number, exact halves to the even one.
// Empty for a negative or non-finite value.
QString FormatSpeed(double BytesPerSecond);
// Decimal digits of Value with Separator before every group of three from the right.
// A negative value keeps its minus sign in front of the grouped digits.
QString InsertThousandSeparators(QChar Separator, std::int64_t Value);
// Seven letters R H S V D A L, "-" for each clear bit.
QString FormatAttributes(std::uint32_t Attributes);
// The type letter and the nine permission letters of a Unix mode, as "ls -l" shows them:
// "-rw-r--r--", "drwxr-xr-x", "-rwsr-xr-x" (setuid), "drwxrwxrwt" (sticky); a special
// bit without its execute bit is the capital letter ("-rwSr--r--"). Empty for 0.
QString FormatFileMode(std::uint32_t Mode);
// "#,##0.00" with the current locale's separators, rounded half away from zero.
QString FormatFixed2(double Value);

// --- typed text to bytes ---

enum TTextEncoding : int { teUTF8 = 0, teUnicode, teANSI };

// Bytes gets Text in Encoding, without byte-order mark or terminator; EffectiveText is what
// those bytes say. UTF-16 is little-endian. The ANSI code page is Windows-1252 on every
// platform; a character it lacks becomes "?", which EffectiveText then shows.
void TextToBytes(const QString& Text, TTextEncoding Encoding, QByteArray& Bytes, QString& EffectiveText);
// The Windows-1252 halves of the ANSI conversion.
QByteArray EncodeWindows1252(const QString& Text);
QString DecodeWindows1252(const QByteArray& Bytes);

// --- rectangles and status-bar panels ---

// Edges as the desktop counts them: Right and Bottom lie just outside the rectangle.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
  static TRect FromQRect(const QRect& R) { return {R.x(), R.y(), R.x() + R.width(), R.y() + R.height()}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

TRect SizeRect(int Width, int Height);
// Moves Rect's left and top so that a rectangle of its size is centred in Bounds;
// Right and Bottom are left alone (callers use only that corner).
void CenterRect(TRect& Rect, const TRect& Bounds);

// What hit-testing needs to know of a status bar: its client size and the widths of its
// panels from left to right.
struct TStatusPanelLayout {
  int Width = 0;
  int Height = 0;
  std::vector<int> PanelWidths;
};

// Index of the panel under the client point X, Y, or -1 outside the bar or right of the
// last panel.
int GetStatusPanelAt(const TStatusPanelLayout& StatusBar, int X, int Y);
