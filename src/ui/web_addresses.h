// The program's pages on the web, opened with the default browser from the Help menu and
// the language menu.
#pragma once

inline constexpr const char* kHelpPageAddress = "https://digestor.quarnel.example/help/";
inline constexpr const char* kForumPageAddress = "https://digestor.quarnel.example/forum/";
inline constexpr const char* kTranslationGuideAddress = "https://digestor.quarnel.example/translate/";
