// Small PO files for the localization tests, written into a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A header entry with the given "Field: value" lines (each gets its "\n").
inline QByteArray PoHeader(const QStringList& Fields) {
  QByteArray H = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const QString& F : Fields) H += "\"" + F.toUtf8() + "\\n\"\n";
  return H + "\n";
}

// One entry with its identifier as reference comment and as context.
inline QByteArray PoEntry(const char* Identifier, const char* English, const char* Translation) {
  return QByteArray("#: ") + Identifier + "\nmsgctxt \"" + Identifier + "\"\nmsgid \"" + English + "\"\nmsgstr \"" +
         Translation + "\"\n\n";
}

class LanguageFolder {
 public:
  LanguageFolder() { EXPECT_TRUE(Dir.isValid()); }
  QString Path() const { return Dir.path(); }
  QString File(const QString& Name) const { return Dir.filePath(Name); }
  QString Write(const QString& Name, const QByteArray& Content) const {
    const QString P = File(Name);
    QDir().mkpath(QFileInfo(P).path());
    QFile F(P);
    EXPECT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(P);
    F.write(Content);
    return P;
  }
  // A language file with the usual header fields.
  QString WriteLanguage(const QString& Name, const QString& LanguageName, const QString& Country = QString(),
                        const QString& CountryName = QString(), const QByteArray& Entries = QByteArray()) const {
    QStringList Fields{QStringLiteral("X-Language-Name: ") + LanguageName};
    if (!Country.isEmpty()) Fields << QStringLiteral("X-Country: ") + Country;
    if (!CountryName.isEmpty()) Fields << QStringLiteral("X-Country-Name: ") + CountryName;
    return Write(Name, PoHeader(Fields) + Entries);
  }

 private:
  QTemporaryDir Dir;
};
