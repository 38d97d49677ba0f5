// Linked into every test program: a stable environment for locale- and time-zone
// dependent texts, and the offscreen platform for windows, however the test is started.
#include <cstdlib>
#include <ctime>

namespace {
const bool EnvironmentSet = [] {
  ::setenv("LANG", "C.UTF-8", 0);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("TZ", "Europe/Berlin", 1);  // tests of local times rely on its summer offset
  ::tzset();
  return true;
}();
}  // namespace
