#include "uFunctions.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <cstdlib>

void RegisterFunctionsStrings() {
  RegisterResourceStrings({&ssizeinbytes, &ssizebytes, &ssizekb, &ssizemb, &ssizegb, &sspeedpersecbytes,
                           &sspeedperseckb, &sspeedpersecmb, &sspeedpersecgb, &sshellopenfileerror});
}

namespace {

const bool Registered = (RegisterFunctionsStrings(), true);

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * 1024;
constexpr std::int64_t GiB = 1024 * 1024 * 1024;

// Digits with Separator between groups of three.
QString GroupDigits(const QString& Digits, const QString& Separator) {
  QString Result;
  Result.reserve(Digits.size() + Digits.size() / 3 * Separator.size());
  for (qsizetype I = 0; I < Digits.size(); ++I) {
    if (I > 0 && (Digits.size() - I) % 3 == 0) Result += Separator;
    Result += Digits[I];
  }
  return Result;
}

// A count of hundredths as "#,##0.00" in the current locale.
QString HundredthsText(std::uint64_t Hundredths, bool Negative) {
  const QLocale Locale;
  const QString Fraction = QStringLiteral("%1").arg(Hundredths % 100, 2, 10, QLatin1Char('0'));
  QString Result =
      GroupDigits(QString::number(Hundredths / 100), Locale.groupSeparator()) + Locale.decimalPoint() + Fraction;
  if (Negative) Result.prepend(Locale.negativeSign());
  return Result;
}

// Size / Divisor in hundredths, half up, without floating point.
std::uint64_t DivideToHundredths(std::int64_t Size, std::int64_t Divisor) {
  const auto S = static_cast<std::uint64_t>(Size);
  const auto D = static_cast<std::uint64_t>(Divisor);
  const std::uint64_t Whole = S / D;
  const std::uint64_t Rest = S % D;  // < 2^30, so 200 * Rest cannot overflow
  return Whole * 100 + (200 * Rest + D) / (2 * D);
}

QString UnitText(const QString& Number, const TResourceString& Unit) {
  return Number + QLatin1Char(' ') + ResStr(Unit);
}

}  // namespace

QString FormatFixed2(double Value) {
  if (!std::isfinite(Value)) return QString::number(Value);
  const long double Scaled = std::fabs(static_cast<long double>(Value)) * 100.0L;
  if (Scaled < 4.0e18L) {
    // The product of a double and 100 is exact in the extended type, so this rounds the
    // value itself and not an already rounded copy of it.
    const auto Hundredths = static_cast<std::uint64_t>(std::floor(Scaled + 0.5L));
    return HundredthsText(Hundredths, Value < 0 && Hundredths != 0);
  }
  // Far beyond any real size or speed: the digits as the number converter gives them.
  const QLocale Locale;
  QString Digits = QString::number(std::fabs(Value), 'f', 2);
  const qsizetype Dot = Digits.indexOf(QLatin1Char('.'));
  QString Result = GroupDigits(Digits.left(Dot), Locale.groupSeparator()) + Locale.decimalPoint() + Digits.mid(Dot + 1);
  if (Value < 0) Result.prepend(Locale.negativeSign());
  return Result;
}

QString FormatSize(std::int64_t Size) {
  if (Size < 0) return {};
  if (Size < 1000) return UnitText(QString::number(Size), ssizebytes);
  if (Size < 1000000) return UnitText(HundredthsText(DivideToHundredths(Size, KiB), false), ssizekb);
  if (Size < 1000000000) return UnitText(HundredthsText(DivideToHundredths(Size, MiB), false), ssizemb);
  return UnitText(HundredthsText(DivideToHundredths(Size, GiB), false), ssizegb);
}

QString FormatSizeInBytes(std::int64_t Size) {
  return FormatText(ResStr(ssizeinbytes), {InsertThousandSeparators(QLatin1Char(','), Size)});
}

QString FormatSpeed(double BytesPerSecond) {
  if (!std::isfinite(BytesPerSecond) || BytesPerSecond < 0) return {};
  if (BytesPerSecond < 1000) {
    // nearbyint rounds in the default mode, which sends exact halves to the even neighbour.
    return UnitText(QString::number(static_cast<std::int64_t>(std::nearbyint(BytesPerSecond))), sspeedpersecbytes);
  }
  if (BytesPerSecond < 1e6) return UnitText(FormatFixed2(BytesPerSecond / static_cast<double>(KiB)), sspeedperseckb);
  if (BytesPerSecond < 1e9) return UnitText(FormatFixed2(BytesPerSecond / static_cast<double>(MiB)), sspeedpersecmb);
  return UnitText(FormatFixed2(BytesPerSecond / static_cast<double>(GiB)), sspeedpersecgb);
}

QString InsertThousandSeparators(QChar Separator, std::int64_t Value) {
  // Through the unsigned type so that the most negative value has digits too.
  const std::uint64_t Magnitude = Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
  const QString Grouped = GroupDigits(QString::number(Magnitude), QString(Separator));
  return Value < 0 ? QLatin1Char('-') + Grouped : Grouped;
}

QString FormatFileMode(std::uint32_t Mode) {
  if (Mode == 0) return {};
  // The file-type field and the permission bits as POSIX numbers them; spelt out so that
  // the text does not depend on the headers of the system it was built on.
  char Type = '?';
  switch (Mode & 0170000) {
    case 0100000: Type = '-'; break;
    case 0040000: Type = 'd'; break;
    case 0120000: Type = 'l'; break;
    case 0020000: Type = 'c'; break;
    case 0060000: Type = 'b'; break;
    case 0010000: Type = 'p'; break;
    case 0140000: Type = 's'; break;
    default: break;
  }
  QString Result{QLatin1Char(Type)};
  // User, group, others; the special bit of each triple shows in its execute place.
  struct TTriple {
    int Shift;
    std::uint32_t Special;
    char Set, Unset;  // with and without the execute bit
  };
  static constexpr std::array<TTriple, 3> Triples{{{6, 04000, 's', 'S'}, {3, 02000, 's', 'S'}, {0, 01000, 't', 'T'}}};
  for (const TTriple& T : Triples) {
    const std::uint32_t Bits = (Mode >> T.Shift) & 07;
    Result += QLatin1Char((Bits & 04) ? 'r' : '-');
    Result += QLatin1Char((Bits & 02) ? 'w' : '-');
    const bool Exec = (Bits & 01) != 0;
    if (Mode & T.Special)
      Result += QLatin1Char(Exec ? T.Set : T.Unset);
    else
      Result += QLatin1Char(Exec ? 'x' : '-');
  }
  return Result;
}

QString FormatAttributes(std::uint32_t Attributes) {
  struct TLetter {
    char Letter;
    std::uint32_t Bit;
  };
  static constexpr std::array<TLetter, 7> Letters{
      {{'R', 0x1}, {'H', 0x2}, {'S', 0x4}, {'V', 0x8}, {'D', 0x10}, {'A', 0x20}, {'L', 0x400}}};
  QString Result;
  for (const TLetter& L : Letters) Result += QLatin1Char((Attributes & L.Bit) != 0 ? L.Letter : '-');
  return Result;
}

// --- Windows-1252 ---

namespace {

// 0x80..0x9F. The five bytes the code page leaves unassigned stand for the C1 control
// characters of the same number, as the desktop's own converter treats them.
constexpr std::array<char16_t, 32> Windows1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char EncodeChar(char32_t C) {
  if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) return static_cast<char>(C);
  for (std::size_t I = 0; I < Windows1252High.size(); ++I)
    if (Windows1252High[I] == C) return static_cast<char>(0x80 + I);
  return '?';
}

}  // namespace

QByteArray EncodeWindows1252(const QString& Text) {
  QByteArray Result;
  Result.reserve(Text.size());
  for (qsizetype I = 0; I < Text.size(); ++I) {
    const char16_t U = Text[I].unicode();
    if (QChar::isHighSurrogate(U) && I + 1 < Text.size() && QChar::isLowSurrogate(Text[I + 1].unicode())) {
      ++I;  // one character beyond U+FFFF: one "?"
      Result += '?';
      continue;
    }
    // A lone surrogate is no character the code page could have.
    Result += QChar::isSurrogate(U) ? '?' : EncodeChar(U);
  }
  return Result;
}

QString DecodeWindows1252(const QByteArray& Bytes) {
  QString Result;
  Result.reserve(Bytes.size());
  for (char Byte : Bytes) {
    const auto B = static_cast<unsigned char>(Byte);
    Result += (B >= 0x80 && B < 0xA0) ? QChar(Windows1252High[B - 0x80]) : QChar(B);
  }
  return Result;
}

void TextToBytes(const QString& Text, TTextEncoding Encoding, QByteArray& Bytes, QString& EffectiveText) {
  switch (Encoding) {
    case teUnicode: {
      Bytes.resize(Text.size() * 2);
      for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t U = Text[I].unicode();
        Bytes[2 * I] = static_cast<char>(U & 0xFF);
        Bytes[2 * I + 1] = static_cast<char>(U >> 8);
      }
      EffectiveText = Text;
      return;
    }
    case teANSI:
      Bytes = EncodeWindows1252(Text);
      EffectiveText = DecodeWindows1252(Bytes);
      return;
    case teUTF8:
    default:
      Bytes = Text.toUtf8();
      EffectiveText = Text;
      return;
  }
}

// --- rectangles and panels ---

TRect SizeRect(int Width, int Height) { return {0, 0, Width, Height}; }

void CenterRect(TRect& Rect, const TRect& Bounds) {
  const int Width = Rect.Width();
  const int Height = Rect.Height();
  Rect.Left = Bounds.Left + (Bounds.Width() - Width) / 2;
  Rect.Top = Bounds.Top + (Bounds.Height() - Height) / 2;
}

int GetStatusPanelAt(const TStatusPanelLayout& StatusBar, int X, int Y) {
  if (X < 0 || X > StatusBar.Width || Y < 0 || Y > StatusBar.Height) return -1;
  std::int64_t Right = 0;
  for (std::size_t I = 0; I < StatusBar.PanelWidths.size(); ++I) {
    Right += StatusBar.PanelWidths[I];
    if (X < Right) return static_cast<int>(I);
  }
  return -1;
}
