/*
 * Turns a verdict into its word, its symbol or both, and works back from the start of a message to
 * the verdict it reports. Words and message prefixes both come from the resource strings, so the
 * two directions follow whatever text ResStr returns.
 */
#include "verdict_marks.h"

#include "verify_run.h"

void RegisterVerdictMarkStrings() {
  RegisterResourceStrings(
      {&sverdictok, &sverdictfailed, &sverdictmissing, &sverdictunreadable, &scomparematch, &scomparemismatch});
}

namespace {

const bool kStringsRegistered = (RegisterVerdictMarkStrings(), true);

// The text of a verdict message up to its file name ("FAILED: ").
QString MessagePrefix(const ResourceText& message) {
  const QString format = ResStr(message);
  const qsizetype at = format.indexOf(QLatin1String("%s"));
  // For "UNREADABLE: %s (%s)" the first %s is at 12, which leaves "UNREADABLE: ". A format that
  // has no %s (-1) or begins with it (0) gives an empty prefix.
  return at > 0 ? format.left(at) : QString();
}

}  // namespace

QString VerdictText(CheckVerdict verdict) {
  switch (verdict) {
    case cvOK: return ResStr(sverdictok);
    case cvFailed: return ResStr(sverdictfailed);
    case cvMissing: return ResStr(sverdictmissing);
    case cvUnreadable: return ResStr(sverdictunreadable);
    default: return {};
  }
}

QString VerdictSymbol(CheckVerdict verdict) {
  switch (verdict) {
    case cvOK: return QStringLiteral("\u2713");
    case cvFailed: return QStringLiteral("\u2717");
    case cvMissing: return QStringLiteral("?");
    case cvUnreadable: return QStringLiteral("!");
    default: return {};
  }
}

QString ShownVerdict(CheckVerdict verdict) {
  const QString word = VerdictText(verdict);
  // Without the test a pending verdict would show as a lone space.
  return word.isEmpty() ? word : VerdictSymbol(verdict) + QLatin1Char(' ') + word;
}

QString ShownComparison(bool match) {
  return (match ? QStringLiteral("\u2713 ") : QStringLiteral("\u2717 ")) +
         ResStr(match ? scomparematch : scomparemismatch);
}

CheckVerdict MessageVerdict(const QString& text) {
  const struct {
    const ResourceText* message;
    CheckVerdict verdict;
  } k_messages[] = {
      {&sverifyentryfailed, cvFailed},
      {&sverifyentrymissing, cvMissing},
      {&sverifyentryunreadable, cvUnreadable},
  };
  for (const auto& m : k_messages) {
    const QString prefix = MessagePrefix(*m.message);
    // Every string starts with the empty string, so an empty prefix must be skipped or it would
    // claim every message for its verdict.
    if (!prefix.isEmpty() && text.startsWith(prefix)) return m.verdict;
  }
  return cvPending;
}
