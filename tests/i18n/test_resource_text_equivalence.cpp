// Under LANG=de_DE.UTF-8 the standard-C++ resource texts answer every resource string of
// the code digestor-cli is built from (src/cli and the libraries it links) exactly as the
// Qt path does: the language the window's start-up picks with the default setting, the
// resource strings passed through the PO file, ResStr.
//
// The strings are read from the sources, as the compiler sees their declarations, so
// that a string added to the command line is compared without this test changing.
#include "data_folder.h"
#include "language_choice.h"
#include "languages.h"
#include "resource_strings.h"
#include "resource_text.h"
#include "translation_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::filesystem::path kSource = DIGESTOR_SOURCE_DIR;

struct Declared {
  std::string file, unit, ident, english;
};

// Reads one C string literal (or adjacent ones) at pos; nullopt when there is none.
std::optional<std::string> ReadLiterals(const std::string& text, std::size_t& pos) {
  auto skip_space = [&] {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  };
  skip_space();
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  std::string value;
  while (pos < text.size() && text[pos] == '"') {
    for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
      if (text[pos] != '\\') {
        value += text[pos];
        continue;
      }
      const char e = text[++pos];
      switch (e) {
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'r': value += '\r'; break;
        case 'x': {
          int v = 0;
          while (pos + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos + 1])))
            v = v * 16 + std::stoi(std::string(1, text[++pos]), nullptr, 16);
          value += static_cast<char>(v);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            int v = e - '0';
            for (int d = 1; d < 3 && text[pos + 1] >= '0' && text[pos + 1] <= '7'; ++d) v = v * 8 + (text[++pos] - '0');
            value += static_cast<char>(v);
          } else {
            value += e;  // \" \\ \'
          }
      }
    }
    if (pos >= text.size()) return std::nullopt;
    ++pos;
    skip_space();
  }
  return value;
}

// Every DIGESTOR_RESOURCESTRING(name, "unit", "text") of the file; a use that cannot be
// read fails the test rather than go unchecked.
void ReadDeclarations(const std::filesystem::path& file, std::vector<Declared>& out) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  static const std::string kMacro = "DIGESTOR_RESOURCESTRING(";
  for (std::size_t at = text.find(kMacro); at != std::string::npos; at = text.find(kMacro, at + 1)) {
    const std::size_t line_start = text.rfind('\n', at) + 1;
    if (text.compare(line_start, 7, "#define") == 0) continue;
    std::size_t pos = at + kMacro.size();
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    const std::size_t name_start = pos;
    while (pos < text.size() && (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '_')) ++pos;
    Declared d{file.lexically_relative(kSource).string(), "", text.substr(name_start, pos - name_start), ""};
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    bool ok = !d.ident.empty() && pos < text.size() && text[pos++] == ',';
    std::optional<std::string> unit = ok ? ReadLiterals(text, pos) : std::nullopt;
    ok = unit && pos < text.size() && text[pos++] == ',';
    std::optional<std::string> english = ok ? ReadLiterals(text, pos) : std::nullopt;
    ok = english && pos < text.size() && text[pos] == ')';
    if (!ok) {
      ADD_FAILURE() << "cannot read the resource string at offset " << at << " of " << file;
      continue;
    }
    d.unit = *unit;
    d.english = *english;
    out.push_back(std::move(d));
  }
}

// The resource strings of the folders digestor-cli is built from. The toolkit's button
// texts (unit LCLStrConsts, the window's message boxes) are left out: Qt's own
// catalogue answers those, and the command line prints none of them.
std::vector<Declared> CommandLineStrings() {
  std::vector<Declared> result;
  for (const char* folder : {"src/cli", "src/verify", "src/engine", "src/worker", "src/controller", "src/util"}) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / folder)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) ReadDeclarations(f, result);
  }
  std::erase_if(result, [](const Declared& d) { return d.unit == "LCLStrConsts"; });
  return result;
}

// Sets the variables for one test and puts the old values back.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* lang) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
    ::setenv("LANG", lang, 1);
  }
  ~ScopedLocale() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(ResourceTextEquivalence, TheLanguagesFolderIsTheWindowsDataFolders) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("languages_folder_" + std::to_string(::getpid()));
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/share/digestor");
  fs::create_directories(root / "opt/bin");
  fs::create_directories(root / "build/out");
  fs::create_directories(root / "build/share/digestor");
  for (const char* program : {"usr/bin", "opt/bin", "build/out"}) {
    const fs::path program_folder = root / program;
    const fs::path qt = fs::path(DataFolderFor(QString::fromStdString(program_folder.string())).toStdString());
    EXPECT_EQ(LanguagesFolderFor(program_folder), (qt / "Languages").lexically_normal()) << program;
  }
  fs::remove_all(root);
}

TEST(ResourceTextEquivalence, TheCommandLineSpeaksTheSameGermanAsTheQtPath) {
  const std::vector<Declared> strings = CommandLineStrings();
  // The scan found the command line's own strings and those of the libraries it prints.
  const auto declared = [&](const char* ident) {
    return std::any_of(strings.begin(), strings.end(), [&](const Declared& d) { return d.ident == ident; });
  };
  ASSERT_TRUE(declared("scliunknownoption"));
  ASSERT_TRUE(declared("sclifilenotfound"));
  ASSERT_TRUE(declared("simproperchecksumline"));
  ASSERT_TRUE(declared("snotsupportedhashtype"));
  ASSERT_GT(strings.size(), 50u);

  const std::filesystem::path languages = kSource / "Languages";
  ScopedLocale german("de_DE.UTF-8");

  // The Qt path, as the program starts: the strings registered, then the language chosen.
  std::deque<ResourceText> qt_strings;
  for (const Declared& d : strings) {
    qt_strings.push_back({d.unit.c_str(), d.ident.c_str(), d.english.c_str()});
    RegisterResourceStrings({&qt_strings.back()});
  }
  Languages().SelectLanguage(QString::fromStdString(languages.string()), QStringLiteral("AUTOMATIC"), QString());
  std::vector<std::string> qt_answers;
  for (const ResourceText& s : qt_strings) qt_answers.push_back(ResStr(s).toUtf8().toStdString());
  ReleaseTranslation();

  // The standard-C++ path.
  const CatalogueChoice choice = UseCatalogueForResourceTexts(languages, LocaleEnvironment::FromProcess());
  EXPECT_EQ(choice.code, "de");
  int german_answers = 0;
  for (std::size_t i = 0; i < strings.size(); ++i) {
    const Declared& d = strings[i];
    const std::string answer = Translated(ResourceText{d.unit.c_str(), d.ident.c_str(), d.english.c_str()});
    EXPECT_EQ(answer, qt_answers[i]) << d.file << ": " << d.unit << "." << d.ident;
    if (answer != d.english) ++german_answers;
  }
  SetResourceTranslationLookup(nullptr);
  EXPECT_GT(german_answers, 30);  // German is in play, not English on both sides
}

}  // namespace
