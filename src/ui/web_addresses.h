// The program's pages on the web, opened with the default browser from the Help menu and
// the language menu.
#pragma once

inline constexpr const char* HelpPageAddress = "https://digestor.quarnel.example/help/";
inline constexpr const char* ForumPageAddress = "https://digestor.quarnel.example/forum/";
inline constexpr const char* TranslationGuideAddress = "https://digestor.quarnel.example/translate/";
