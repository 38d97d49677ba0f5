#include "app_windows.h"

TAppWindows& AppWindows() {
  static TAppWindows Windows;
  return Windows;
}
