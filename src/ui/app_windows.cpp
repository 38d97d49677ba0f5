#include "app_windows.h"

TAppWindows& AppWindows() {
  static TAppWindows windows;
  return windows;
}
