// The standard-C++ resource texts: the key they are asked by, the placeholder rules a
// translation must keep, the substitution of placeholders, and a lookup replaced while
// other threads read texts.
#include "resource_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

DIGESTOR_RESOURCESTRING(sclinopath, "uCliOptions", "no path given");
DIGESTOR_RESOURCESTRING(scliunknownoption, "uCliOptions", "unknown option \"%s\"");

// A lookup over a fixed table of identifier -> translation.
TranslationLookup TableLookup(std::map<std::string, std::string> table) {
  return [table = std::move(table)](std::string_view identifier, std::string_view, std::string* translation) {
    const auto it = table.find(std::string(identifier));
    if (it == table.end()) return false;
    *translation = it->second;
    return true;
  };
}

TEST(ResourceText, AskedByTheLowerCaseUnitAndName) {
  EXPECT_EQ(ResourceTextKey(sclinopath), "uclioptions.sclinopath");
  std::string asked_identifier, asked_english;
  SetResourceTranslationLookup([&](std::string_view identifier, std::string_view english, std::string*) {
    asked_identifier = identifier;
    asked_english = english;
    return false;
  });
  EXPECT_EQ(Translated(scliunknownoption), "unknown option \"%s\"");
  EXPECT_EQ(asked_identifier, "uclioptions.scliunknownoption");
  EXPECT_EQ(asked_english, "unknown option \"%s\"");
  SetResourceTranslationLookup(nullptr);
}

TEST(ResourceText, ATranslationMustKeepThePlaceholders) {
  const struct {
    const char* english;
    const char* translation;
    bool kept;
  } cases[] = {
      {"no path given", "kein Pfad angegeben", true},
      {"no path given", "", false},
      {"unknown option \"%s\"", "unbekannte Option \xE2\x80\x9E%s\xE2\x80\x9C", true},
      {"unknown option \"%s\"", "unbekannte Option", false},
      {"%s of %d", "%d von %s", false},  // order counts for %s/%d
      {"%s of %d", "%s von %d", true},
      {"100%% of %s", "100 %% von %s", true},
      {"%s", "%%s", false},             // "%%s" is a percent sign and an s
      {"%1 of %2", "%2 von %1", true},  // numbered markers may change places
      {"%1 of %2", "%1 von %1", false},
      {"%L1 bytes", "%1 Bytes", true},  // %L1 counts as %1
      {"%1 bytes", "%12 Bytes", false},
      {"%123", "%12 3", true},  // two digits at most
      {"%s", "%d", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeepsPlaceholders(c.english, c.translation), c.kept) << c.english << " / " << c.translation;

  SetResourceTranslationLookup(
      TableLookup({{"uclioptions.scliunknownoption", "unbekannte Option"}, {"uclioptions.sclinopath", "kein Pfad"}}));
  EXPECT_EQ(Translated(scliunknownoption), "unknown option \"%s\"");  // placeholder lost: English
  EXPECT_EQ(Translated(sclinopath), "kein Pfad");
  SetResourceTranslationLookup(nullptr);
  EXPECT_EQ(Translated(sclinopath), "no path given");
}

TEST(ResourceText, FillPlaceholders) {
  const struct {
    const char* pattern;
    std::vector<std::string> args;
    const char* filled;
  } cases[] = {
      {"%s of %d", {"a", "2"}, "a of 2"},
      {"%s and %s", {"a"}, "a and "},  // a missing argument is empty
      {"%s", {"a", "b"}, "a"},         // surplus arguments are dropped
      {"100%% %s", {"x"}, "100% x"},   // %% is a percent sign
      {"%x %1 %", {"a"}, "%x %1 %"},   // other markers stay as they are
      {"%s", {"%d %s"}, "%d %s"},      // arguments are not read again
      {"\xC3\xA4%s\xC3\xB6", {"-"}, "\xC3\xA4-\xC3\xB6"},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> views(c.args.begin(), c.args.end());
    std::string filled;
    switch (views.size()) {
      case 1: filled = FillPlaceholders(c.pattern, {views[0]}); break;
      case 2: filled = FillPlaceholders(c.pattern, {views[0], views[1]}); break;
      default: FAIL() << "one or two arguments";
    }
    EXPECT_EQ(filled, c.filled) << c.pattern;
  }
  EXPECT_EQ(PlaceholderSequence("%s %% %d %x %s"), "sds");
}

TEST(ResourceText, TheLookupMayBeReplacedWhileOthersRead) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  std::atomic<int> wrong{0};
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const std::string text = Translated(sclinopath);
        if (text != "no path given" && text != "kein Pfad angegeben") wrong.fetch_add(1);
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    SetResourceTranslationLookup(TableLookup({{"uclioptions.sclinopath", "kein Pfad angegeben"}}));
    SetResourceTranslationLookup(nullptr);
  }
  stop.store(true);
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
