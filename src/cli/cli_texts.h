// The texts digestor-cli prints of its own, in one place so that both programs know them:
// the command line prints them, and the window's translation template (digestor
// --write-pot) lists them, so that the catalogues translate the command line too.
#pragma once

#include "resource_text.h"

DIGESTOR_RESOURCESTRING(scliunknownoption, "uCliOptions", "unknown option \"%s\"");
DIGESTOR_RESOURCESTRING(sclineedsvalue, "uCliOptions", "option \"%s\" needs a value");
DIGESTOR_RESOURCESTRING(sclitakesnovalue, "uCliOptions", "option \"%s\" takes no value");
DIGESTOR_RESOURCESTRING(scliunknowntype, "uCliOptions", "unknown hash type \"%s\"");
DIGESTOR_RESOURCESTRING(sclibadtypelist, "uCliOptions", "bad list of hash types \"%s\"");
DIGESTOR_RESOURCESTRING(scliunknownformat, "uCliOptions", "unknown format \"%s\" (sum or sfv)");
DIGESTOR_RESOURCESTRING(sclinotcomputed, "uCliOptions", "--type %s is not among the computed types");
DIGESTOR_RESOURCESTRING(sclinopath, "uCliOptions", "no path given");
DIGESTOR_RESOURCESTRING(sclinamesclash, "uCliOptions", "--bare-names and --full-path exclude each other");
DIGESTOR_RESOURCESTRING(sclionlywithcheck, "uCliOptions", "option \"%s\" only works with --check");
DIGESTOR_RESOURCESTRING(sclinotwithcheck, "uCliOptions", "option \"%s\" does not work with --check");
DIGESTOR_RESOURCESTRING(sclinotwithembedded, "uCliOptions", "option \"%s\" does not work with --check-embedded");
DIGESTOR_RESOURCESTRING(sclibadjobs, "uCliOptions", "bad number of jobs \"%s\"");
DIGESTOR_RESOURCESTRING(scliusageerror, "uCliOptions", "digestor-cli: %s (see \"digestor-cli --help\")");
DIGESTOR_RESOURCESTRING(sclijobslowered, "uCliRun",
                        "digestor-cli: --jobs lowered from %s to %s: the limit of open files (%s) allows no more");
DIGESTOR_RESOURCESTRING(sclithreadslowered, "uCliRun",
                        "digestor-cli: --jobs lowered from %s to %s: the system made no more threads");
DIGESTOR_RESOURCESTRING(sclinothread, "uCliRun", "digestor-cli: cannot start a thread to hash with");
DIGESTOR_RESOURCESTRING(sclifilenotfound, "uCliRun", "File not found: %s");
DIGESTOR_RESOURCESTRING(scliwriteerror, "uCliProcess", "digestor-cli: write error: %s");

// Lists the texts above among the program's resource strings (idempotent).
void RegisterCommandLineTexts();
