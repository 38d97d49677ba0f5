// The command line's messages in the user's language: the catalogue the environment
// chooses (LC_ALL, LC_MESSAGES, LANG, LANGUAGE, as every gettext program reads them) from
// the data folder's Languages directory answers every resource string the program prints.
#pragma once

// Called once at start-up, before any thread asks for a text.
void TranslateCommandLine();
