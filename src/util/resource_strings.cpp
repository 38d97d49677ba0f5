/*
 * Looks up texts in three steps: the translation table, then the installed translators if that is
 * switched on, then the English text. ResStr and WindowText follow this path, and the core's texts
 * join it through a callback that is set by adding a translation or turning the switch on. One
 * shared_mutex guards the table and the list of window texts, so readers run side by side and only
 * a change excludes them.
 */
#include "resource_strings.h"

#include <QCoreApplication>
#include <QHash>
#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace {

struct TranslationTable {
  std::shared_mutex lock;
  QHash<QString, QString> texts;
  std::vector<WindowTextEntry> window_texts;
  QHash<QString, qsizetype> window_text_index;  // upper-cased identifier -> WindowTexts
};

TranslationTable& Table() {
  static TranslationTable t;
  return t;
}

// The release store pairs with the acquire loads: a thread that reads true also sees what was done
// before the switch was turned on.
std::atomic<bool> TranslatorLookup{false};

// The installed translators' text for Context / Identifier, or English when none answers.
QString AskTranslators(const QByteArray& context, const QByteArray& identifier, const char* english) {
  if (!TranslatorLookup.load(std::memory_order_acquire) || QCoreApplication::instance() == nullptr)
    return QString::fromUtf8(english);
  return QCoreApplication::translate(context.constData(), english, identifier.constData());
}

QString TableText(const ResourceText& s, const QString& key) {
  TranslationTable& t = Table();
  {
    std::shared_lock guard(t.lock);
    if (!t.texts.isEmpty()) {
      auto it = t.texts.constFind(key);
      // Copied while the lock is held, so a later change to the table does not touch the returned
      // text.
      if (it != t.texts.constEnd()) return *it;
    }
  }
  const QByteArray unit(s.unit);
  return AskTranslators(unit, unit + '.' + s.ident, s.english);
}

// The core's texts ask the table and then the installed translators, as ResStr does. The
// table is keyed by the identifier itself; only a text it lacks, with a translator
// installed, is looked for among the registered ones (the translators want its unit as
// written).
void AnswerCoreTextsFromTable() {
  SetResourceTranslationLookup([](std::string_view identifier, std::string_view english, std::string* translation) {
    const QString key = QString::fromUtf8(identifier.data(), static_cast<qsizetype>(identifier.size()));
    {
      TranslationTable& t = Table();
      std::shared_lock guard(t.lock);
      if (auto it = t.texts.constFind(key); it != t.texts.constEnd()) {
        *translation = it->toStdString();
        return true;
      }
    }
    // The lock is released by now, as TableText below takes it again.
    if (!TranslatorLookup.load(std::memory_order_acquire)) return false;
    for (const ResourceText* s : RegisteredResourceStrings()) {
      if (english != s->english || ResourceTextKey(*s) != identifier) continue;
      *translation = TableText(*s, key).toStdString();
      return true;
    }
    return false;
  });
}

}  // namespace

QString ResourceStringKey(const ResourceText& s) { return QString::fromStdString(ResourceTextKey(s)); }

QString ResStr(const ResourceText& s) { return TableText(s, ResourceStringKey(s)); }

void SetInstalledTranslatorLookup(bool on) {
  TranslatorLookup.store(on, std::memory_order_release);
  if (on) AnswerCoreTextsFromTable();
}

void SetResourceTranslation(const QString& key, const QString& text) {
  {
    TranslationTable& t = Table();
    std::unique_lock guard(t.lock);
    // Keys are stored in lower case, which is why WindowText lowers its upper-case key before it
    // searches here.
    t.texts.insert(key.toLower(), text);
  }
  AnswerCoreTextsFromTable();
}

void ClearResourceTranslations() {
  TranslationTable& t = Table();
  std::unique_lock guard(t.lock);
  t.texts.clear();
}

// Arguments are not scanned again, so a "%s" inside one stays as text. "%s: %d%%" with "a" and "5"
// gives "a: 5%"; a "%" before any other character, or at the end, is kept.
QString FormatText(const QString& pattern, std::initializer_list<QString> args) {
  QString result;
  result.reserve(pattern.size() + 32);
  auto arg = args.begin();
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
      const QChar n = pattern[i + 1];
      if (n == QLatin1Char('%')) {
        result += QLatin1Char('%');
        ++i;
        continue;
      }
      if (n == QLatin1Char('s') || n == QLatin1Char('d')) {
        if (arg != args.end()) result += *arg++;
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

QString PlaceholderSignature(const QString& pattern) {
  QString sig;
  // Stops one short of the end, where a lone "%" cannot start a placeholder. "%s: %d%%" gives
  // "sd".
  for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != QLatin1Char('%')) continue;
    const QChar n = pattern[i + 1];
    if (n == QLatin1Char('s') || n == QLatin1Char('d')) sig += n;
    ++i;  // "%%" and "%x" both consume the next character
  }
  return sig;
}

QString WindowText(const char* identifier, const char* english) {
  TranslationTable& t = Table();
  const QString key = QString::fromLatin1(identifier).toUpper();
  bool known = false;
  {
    std::shared_lock guard(t.lock);
    known = t.window_text_index.contains(key);
    if (known) {
      auto it = t.texts.constFind(key.toLower());
      if (it != t.texts.constEnd()) return *it;
    }
  }
  if (!known) {
    // A shared lock cannot be upgraded, so the first one was given up and another thread may have
    // registered the identifier meanwhile; the second test keeps it from being listed twice.
    std::unique_lock guard(t.lock);
    if (!t.window_text_index.contains(key)) {
      t.window_text_index.insert(key, static_cast<qsizetype>(t.window_texts.size()));
      t.window_texts.push_back({QString::fromLatin1(identifier), QString::fromUtf8(english)});
    }
    auto it = t.texts.constFind(key.toLower());
    if (it != t.texts.constEnd()) return *it;
  }
  // The window class is the context: "TFormMain" of "TFormMain.ActionAddFiles.Caption".
  const QByteArray id(identifier);
  const qsizetype dot = id.indexOf('.');
  return AskTranslators(dot < 0 ? id : id.left(dot), id, english);
}

std::vector<WindowTextEntry> RegisteredWindowTexts() {
  TranslationTable& t = Table();
  std::shared_lock guard(t.lock);
  // A copy made under the lock, in the order of first use.
  return t.window_texts;
}
