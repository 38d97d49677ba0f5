#include "resource_strings.h"

#include <QCoreApplication>
#include <QHash>
#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace {

struct TranslationTable {
  std::shared_mutex Lock;
  QHash<QString, QString> Texts;
  std::vector<TWindowText> WindowTexts;
  QHash<QString, qsizetype> WindowTextIndex;  // upper-cased identifier -> WindowTexts
};

TranslationTable& Table() {
  static TranslationTable T;
  return T;
}

std::atomic<bool> TranslatorLookup{false};

// The installed translators' text for Context / Identifier, or English when none answers.
QString AskTranslators(const QByteArray& Context, const QByteArray& Identifier, const char* English) {
  if (!TranslatorLookup.load(std::memory_order_acquire) || QCoreApplication::instance() == nullptr)
    return QString::fromUtf8(English);
  return QCoreApplication::translate(Context.constData(), English, Identifier.constData());
}

QString TableText(const ResourceText& S, const QString& Key) {
  TranslationTable& T = Table();
  {
    std::shared_lock Guard(T.Lock);
    if (!T.Texts.isEmpty()) {
      auto It = T.Texts.constFind(Key);
      if (It != T.Texts.constEnd()) return *It;
    }
  }
  const QByteArray Unit(S.unit);
  return AskTranslators(Unit, Unit + '.' + S.ident, S.english);
}

// The core's texts ask the table and then the installed translators, as ResStr does. The
// table is keyed by the identifier itself; only a text it lacks, with a translator
// installed, is looked for among the registered ones (the translators want its unit as
// written).
void AnswerCoreTextsFromTable() {
  SetResourceTranslationLookup([](std::string_view Identifier, std::string_view English, std::string* Translation) {
    const QString Key = QString::fromUtf8(Identifier.data(), static_cast<qsizetype>(Identifier.size()));
    {
      TranslationTable& T = Table();
      std::shared_lock Guard(T.Lock);
      if (auto It = T.Texts.constFind(Key); It != T.Texts.constEnd()) {
        *Translation = It->toStdString();
        return true;
      }
    }
    if (!TranslatorLookup.load(std::memory_order_acquire)) return false;
    for (const ResourceText* S : RegisteredResourceStrings()) {
      if (English != S->english || ResourceTextKey(*S) != Identifier) continue;
      *Translation = TableText(*S, Key).toStdString();
      return true;
    }
    return false;
  });
}

}  // namespace

QString ResourceStringKey(const ResourceText& S) { return QString::fromStdString(ResourceTextKey(S)); }

QString ResStr(const ResourceText& S) { return TableText(S, ResourceStringKey(S)); }

void SetInstalledTranslatorLookup(bool On) {
  TranslatorLookup.store(On, std::memory_order_release);
  if (On) AnswerCoreTextsFromTable();
}

void SetResourceTranslation(const QString& Key, const QString& Text) {
  {
    TranslationTable& T = Table();
    std::unique_lock Guard(T.Lock);
    T.Texts.insert(Key.toLower(), Text);
  }
  AnswerCoreTextsFromTable();
}

void ClearResourceTranslations() {
  TranslationTable& T = Table();
  std::unique_lock Guard(T.Lock);
  T.Texts.clear();
}

QString FormatText(const QString& Pattern, std::initializer_list<QString> Args) {
  QString Result;
  Result.reserve(Pattern.size() + 32);
  auto Arg = Args.begin();
  for (qsizetype I = 0; I < Pattern.size(); ++I) {
    const QChar C = Pattern[I];
    if (C == QLatin1Char('%') && I + 1 < Pattern.size()) {
      const QChar N = Pattern[I + 1];
      if (N == QLatin1Char('%')) {
        Result += QLatin1Char('%');
        ++I;
        continue;
      }
      if (N == QLatin1Char('s') || N == QLatin1Char('d')) {
        if (Arg != Args.end()) Result += *Arg++;
        ++I;
        continue;
      }
    }
    Result += C;
  }
  return Result;
}

QString PlaceholderSignature(const QString& Pattern) {
  QString Sig;
  for (qsizetype I = 0; I + 1 < Pattern.size(); ++I) {
    if (Pattern[I] != QLatin1Char('%')) continue;
    const QChar N = Pattern[I + 1];
    if (N == QLatin1Char('s') || N == QLatin1Char('d')) Sig += N;
    ++I;  // "%%" and "%x" both consume the next character
  }
  return Sig;
}

QString WindowText(const char* Identifier, const char* English) {
  TranslationTable& T = Table();
  const QString Key = QString::fromLatin1(Identifier).toUpper();
  bool Known = false;
  {
    std::shared_lock Guard(T.Lock);
    Known = T.WindowTextIndex.contains(Key);
    if (Known) {
      auto It = T.Texts.constFind(Key.toLower());
      if (It != T.Texts.constEnd()) return *It;
    }
  }
  if (!Known) {
    std::unique_lock Guard(T.Lock);
    if (!T.WindowTextIndex.contains(Key)) {
      T.WindowTextIndex.insert(Key, static_cast<qsizetype>(T.WindowTexts.size()));
      T.WindowTexts.push_back({QString::fromLatin1(Identifier), QString::fromUtf8(English)});
    }
    auto It = T.Texts.constFind(Key.toLower());
    if (It != T.Texts.constEnd()) return *It;
  }
  // The window class is the context: "TFormMain" of "TFormMain.ActionAddFiles.Caption".
  const QByteArray Id(Identifier);
  const qsizetype Dot = Id.indexOf('.');
  return AskTranslators(Dot < 0 ? Id : Id.left(Dot), Id, English);
}

std::vector<TWindowText> RegisteredWindowTexts() {
  TranslationTable& T = Table();
  std::shared_lock Guard(T.Lock);
  return T.WindowTexts;
}
