/*
 * Holds the process's single table of window pointers, created on first use.
 */
#include "uAppWindows.h"

TAppWindows& AppWindows() {
  static TAppWindows Windows;
  return Windows;
}
