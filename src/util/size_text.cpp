#include "size_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

void RegisterSizeTextStrings() {
  RegisterResourceStrings({&ssizeinbytes, &ssizebytes, &ssizekb, &ssizemb, &ssizegb, &sspeedpersecbytes,
                           &sspeedperseckb, &sspeedpersecmb, &sspeedpersecgb});
}

namespace {

const bool kRegistered = (RegisterSizeTextStrings(), true);

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kGiB = 1024 * 1024 * 1024;

std::string Decimal(std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Digits with separator between groups of three.
std::string GroupDigits(std::string_view digits, std::string_view separator) {
  std::string result;
  result.reserve(digits.size() + digits.size() / 3 * separator.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) result += separator;
    result += digits[i];
  }
  return result;
}

// A count of hundredths as "#,##0.00".
std::string HundredthsText(std::uint64_t hundredths, bool negative, const NumberSeparators& separators) {
  const auto fraction = static_cast<unsigned>(hundredths % 100);
  std::string result = negative ? separators.negative_sign : std::string();
  result += GroupDigits(Decimal(hundredths / 100), separators.group_separator);
  result += separators.decimal_point;
  result += static_cast<char>('0' + fraction / 10);
  result += static_cast<char>('0' + fraction % 10);
  return result;
}

// size / divisor in hundredths, half up, without floating point.
std::uint64_t DivideToHundredths(std::int64_t size, std::int64_t divisor) {
  const auto s = static_cast<std::uint64_t>(size);
  const auto d = static_cast<std::uint64_t>(divisor);
  const std::uint64_t whole = s / d;
  const std::uint64_t rest = s % d;  // < 2^30, so 200 * rest cannot overflow
  return whole * 100 + (200 * rest + d) / (2 * d);
}

std::string UnitText(std::string number, const ResourceText& unit) {
  number += ' ';
  number += Translated(unit);
  return number;
}

}  // namespace

std::string FormatFixed2(double value, const NumberSeparators& separators) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const long double scaled = std::fabs(static_cast<long double>(value)) * 100.0L;
  if (scaled < 4.0e18L) {
    // The product of a double and 100 is exact in the extended type, so this rounds the
    // value itself and not an already rounded copy of it.
    const auto hundredths = static_cast<std::uint64_t>(std::floor(scaled + 0.5L));
    return HundredthsText(hundredths, value < 0 && hundredths != 0, separators);
  }
  // Far beyond any real size or speed: the digits as the number converter gives them.
  char buffer[400];
  const int length = std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(value));
  const std::string_view digits(buffer, static_cast<std::size_t>(length));
  const std::size_t dot = digits.find('.');
  std::string result = value < 0 ? separators.negative_sign : std::string();
  result += GroupDigits(digits.substr(0, dot), separators.group_separator);
  result += separators.decimal_point;
  result += digits.substr(dot + 1);
  return result;
}

std::string FormatSize(std::int64_t size, const NumberSeparators& separators) {
  if (size < 0) return {};
  if (size < 1000) return UnitText(Decimal(static_cast<std::uint64_t>(size)), ssizebytes);
  if (size < 1000000) return UnitText(HundredthsText(DivideToHundredths(size, kKiB), false, separators), ssizekb);
  if (size < 1000000000) return UnitText(HundredthsText(DivideToHundredths(size, kMiB), false, separators), ssizemb);
  return UnitText(HundredthsText(DivideToHundredths(size, kGiB), false, separators), ssizegb);
}

std::string FormatSizeInBytes(std::int64_t size) {
  return FillPlaceholders(Translated(ssizeinbytes), {InsertThousandSeparators(",", size)});
}

std::string FormatSpeed(double bytes_per_second, const NumberSeparators& separators) {
  if (!std::isfinite(bytes_per_second) || bytes_per_second < 0) return {};
  if (bytes_per_second < 1000) {
    // Exact halves go to the even neighbour, as in the default rounding mode.
    auto whole = static_cast<std::uint64_t>(bytes_per_second);
    const double fraction = bytes_per_second - static_cast<double>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 == 1)) ++whole;
    return UnitText(Decimal(whole), sspeedpersecbytes);
  }
  if (bytes_per_second < 1e6)
    return UnitText(FormatFixed2(bytes_per_second / static_cast<double>(kKiB), separators), sspeedperseckb);
  if (bytes_per_second < 1e9)
    return UnitText(FormatFixed2(bytes_per_second / static_cast<double>(kMiB), separators), sspeedpersecmb);
  return UnitText(FormatFixed2(bytes_per_second / static_cast<double>(kGiB), separators), sspeedpersecgb);
}

std::string InsertThousandSeparators(std::string_view separator, std::int64_t value) {
  // Through the unsigned type so that the most negative value has digits too.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string result = value < 0 ? "-" : "";
  result += GroupDigits(Decimal(magnitude), separator);
  return result;
}

std::string FormatFileMode(std::uint32_t mode) {
  if (mode == 0) return {};
  // The file-type field and the permission bits as POSIX numbers them; spelt out so that
  // the text does not depend on the headers of the system it was built on.
  char type = '?';
  switch (mode & 0170000) {
    case 0100000: type = '-'; break;
    case 0040000: type = 'd'; break;
    case 0120000: type = 'l'; break;
    case 0020000: type = 'c'; break;
    case 0060000: type = 'b'; break;
    case 0010000: type = 'p'; break;
    case 0140000: type = 's'; break;
    default: break;
  }
  std::string result(1, type);
  // User, group, others; the special bit of each triple shows in its execute place.
  struct Triple {
    int shift;
    std::uint32_t special;
    char set, unset;  // with and without the execute bit
  };
  static constexpr std::array<Triple, 3> kTriples{{{6, 04000, 's', 'S'}, {3, 02000, 's', 'S'}, {0, 01000, 't', 'T'}}};
  for (const Triple& t : kTriples) {
    const std::uint32_t bits = (mode >> t.shift) & 07;
    result += (bits & 04) ? 'r' : '-';
    result += (bits & 02) ? 'w' : '-';
    const bool exec = (bits & 01) != 0;
    if (mode & t.special)
      result += exec ? t.set : t.unset;
    else
      result += exec ? 'x' : '-';
  }
  return result;
}

std::string FormatAttributes(std::uint32_t attributes) {
  struct Letter {
    char letter;
    std::uint32_t bit;
  };
  static constexpr std::array<Letter, 7> kLetters{
      {{'R', 0x1}, {'H', 0x2}, {'S', 0x4}, {'V', 0x8}, {'D', 0x10}, {'A', 0x20}, {'L', 0x400}}};
  std::string result;
  for (const Letter& l : kLetters) result += (attributes & l.bit) != 0 ? l.letter : '-';
  return result;
}
