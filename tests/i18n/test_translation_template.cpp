// The translation template: every registered text is in it, once, and reads back through
// the program's own PO reader under its identifier.
#include "languages.h"
#include "po_file.h"
#include "po_test_files.h"
#include "translation_template.h"

#include <gtest/gtest.h>

DIGESTOR_RESOURCESTRING(stemplateplain, "fTemplate", "Plain text");
// Holds what the PO format must escape (quotes, tab, backslash, CR and LF), a character outside
// ASCII, and %s, which earns the entry its c-format flag.
DIGESTOR_RESOURCESTRING(stemplatetricky, "fTemplate", "Say \"%s\"\tto C:\\path\r\nsecond line\n\xE2\x80\xA6 done %d%%");

namespace {

// Runs during static initialisation, so both texts are registered before a template is built.
const bool Registered = (RegisterResourceStrings({&stemplateplain, &stemplatetricky}), true);

// WindowText registers the text it is asked for; the calls are made for that effect and their
// results dropped. They must come before BuildTranslationTemplate, which writes what is registered
// by then.
TEST(TranslationTemplate, HoldsEveryRegisteredTextUnderItsIdentifier) {
  (void)WindowText("TFormTemplate.ButtonGo.Caption", "Go");
  (void)WindowText("TFormTemplate.ButtonGo.Hint", "Go");  // same English text, own entry
  (void)WindowText("TFormTemplate.Memo.Text", "Line 1\nLine 2\n");
  const QString Pot = BuildTranslationTemplate();

  POFile Po;
  Po.LoadFromData(Pot.toUtf8());
  QHash<QString, QString> ById;
  for (const POEntry& E : Po.Entries()) {
    // The entry with an empty original is the PO header.
    if (E.original.isEmpty()) continue;
    // Checked before the insert, since QHash would silently replace an earlier entry with the same
    // key.
    EXPECT_FALSE(ById.contains(E.identifier.toLower())) << qPrintable(E.identifier);
    ById.insert(E.identifier.toLower(), E.original);
    EXPECT_TRUE(E.Translation().isEmpty());
  }
  const auto Strings = RegisteredResourceStrings();
  const auto Windows = RegisteredWindowTexts();
  ASSERT_GE(Strings.size(), 2u);
  for (const ResourceText* S : Strings) {
    const QString Id = ResourceStringIdentifier(*S).toLower();
    ASSERT_TRUE(ById.contains(Id)) << qPrintable(Id);
    EXPECT_EQ(ById.value(Id), QString::fromUtf8(S->english)) << qPrintable(Id);
  }
  for (const WindowTextEntry& W : Windows) {
    ASSERT_TRUE(ById.contains(W.identifier.toLower())) << qPrintable(W.identifier);
    EXPECT_EQ(ById.value(W.identifier.toLower()), W.english);
  }
  // The loops showed that each registered text is present; equal counts add that the template
  // holds nothing else.
  EXPECT_EQ(static_cast<size_t>(ById.size()), Strings.size() + Windows.size());

  EXPECT_TRUE(
      Pot.contains(QStringLiteral("#: fTemplate.stemplateplain\nmsgctxt \"fTemplate.stemplateplain\"\n"
                                  "msgid \"Plain text\"\nmsgstr \"\"\n")));
  EXPECT_TRUE(Pot.contains(QStringLiteral("#: fTemplate.stemplatetricky\n#, c-format\n")));
  // A text of several lines starts with an empty msgid and continues with one quoted line for
  // each; the final line break adds no empty third one.
  EXPECT_TRUE(Pot.contains(QStringLiteral("msgid \"\"\n\"Line 1\\n\"\n\"Line 2\\n\"\n")));
}

TEST(TranslationTemplate, IsNoLanguageFileButHasTheHeaderFieldsToFill) {
  LanguageFolder Folder;
  const QString File = Folder.File(QStringLiteral("digestor.pot"));
  ASSERT_TRUE(WriteTranslationTemplate(File));
  // An empty code means a template lying in the languages folder is not taken for a language.
  EXPECT_TRUE(LanguageCodeFromFileName(File).isEmpty());
  QStringList Lines;
  ASSERT_TRUE(ReadPOHeader(File, Lines));
  for (const char* Field : {"Language: ", "X-Language-Name: ", "X-Language-Name-Native: ", "X-Country: ",
                            "X-Country-Name: ", "X-Translators: ", "Content-Type: text/plain; charset=UTF-8"})
    EXPECT_TRUE(Lines.filter(QString::fromLatin1(Field)).size() == 1) << Field;
  QFile F(File);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  // The file must not start with a UTF-8 byte order mark.
  EXPECT_FALSE(F.read(3).startsWith("\xEF\xBB\xBF"));
  // A missing parent folder is not created; the call reports failure.
  EXPECT_FALSE(WriteTranslationTemplate(Folder.File(QStringLiteral("missing/folder/x.pot"))));
}

TEST(TranslationTemplate, EscapePOString) {
  EXPECT_EQ(EscapePOString(QStringLiteral("a\"b\\c\n\r\t")), QStringLiteral("a\\\"b\\\\c\\n\\r\\t"));
  // Other control characters become three octal digits, the most such an escape can have, so a
  // digit following in the text cannot be drawn into it.
  EXPECT_EQ(EscapePOString(QString(QChar(1))), QStringLiteral("\\001"));
  QByteArray Back;
  ASSERT_TRUE(UnescapePOLiteral(EscapePOString(QStringLiteral("x\x01y\"\\")).toUtf8(), Back));
  EXPECT_EQ(Back, QByteArray("x\x01y\"\\"));
}

}  // namespace
