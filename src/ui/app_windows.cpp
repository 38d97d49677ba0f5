/*
 * Holds the one shared set of window pointers, created on first use.
 */
#include "app_windows.h"

OpenWindows& AppWindows() {
  static OpenWindows windows;
  return windows;
}
