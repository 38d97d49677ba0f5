/*
 * Adds the command line's texts to the program's resource strings once per process: the
 * registering happens in a local static's initializer, so repeated or simultaneous calls do it
 * only once.
 */
#include "cli_texts.h"

void RegisterCommandLineTexts() {
  static const bool registered =
      (RegisterResourceStrings({&scliunknownoption, &sclineedsvalue, &sclitakesnovalue, &scliunknowntype,
                                &sclibadtypelist, &scliunknownformat, &sclinotcomputed, &sclinopath, &sclinamesclash,
                                &sclionlywithcheck, &sclinotwithcheck, &sclinotwithembedded, &sclibadjobs,
                                &scliusageerror, &sclijobslowered, &sclithreadslowered, &sclinothread,
                                &sclifilenotfound, &scliwriteerror}),
       true);
  (void)registered;
}
