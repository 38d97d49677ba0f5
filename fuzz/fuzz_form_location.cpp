// Any text as a placement: parsing must not fail, the written form must parse back to
// itself, and a restored window must end up inside the desktop.
#include "form_location.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool Holds, const char* What) {
  if (Holds) return;
  std::fprintf(stderr, "broken: %s\n", What);
  std::abort();
}

class FuzzWindow final : public FormWindow {
 public:
  // Current and normal bounds share this one field, as the window is always in the normal state.
  // Whichever setter a placement goes through, the checks after ApplyTo read the result here.
  FormBounds Bounds;
  FormBounds Desktop;
  FormBounds GetBounds() const override { return Bounds; }
  void SetBounds(const FormBounds& B) override { Bounds = B; }
  FormBounds GetNormalBounds() const override { return Bounds; }
  void SetNormalBounds(const FormBounds& B) override { Bounds = B; }
  std::int32_t GetWindowState() const override { return wsNormal; }
  // The state is dropped, so a restored placement shows up in this window only through its bounds.
  void SetWindowState(std::int32_t) override {}
  void SetPositionDesigned() override {}
  bool IsVisible() const override { return true; }
  FormBounds GetDesktopBounds() const override { return Desktop; }
  bool Hook(FormLocationTracker&) override { return true; }
  void Unhook(FormLocationTracker&) override {}
};

// A desktop of up to 2^20 pixels each way, placed anywhere within +-2^20.
std::int32_t Take(const std::uint8_t*& Data, std::size_t& Size, std::int32_t Low, std::int32_t High) {
  // Starting from zero matters when fewer than four bytes are left: the missing ones count as 0,
  // and with no input at all the result is Low.
  std::uint32_t V = 0;
  const std::size_t N = std::min<std::size_t>(Size, 4);
  std::memcpy(&V, Data, N);
  Data += N;
  Size -= N;
  // Both ends can be reached: for -1048576 to 1048576 the divisor is 2097153, so V = 2097152 gives
  // High and V = 2097153 wraps round to Low.
  return Low + static_cast<std::int32_t>(V % static_cast<std::uint32_t>(High - Low + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  FuzzWindow W;
  W.Desktop.left = Take(Data, Size, -(1 << 20), 1 << 20);
  W.Desktop.top = Take(Data, Size, -(1 << 20), 1 << 20);
  W.Desktop.width = Take(Data, Size, 0, 1 << 20);
  W.Desktop.height = Take(Data, Size, 0, 1 << 20);
  // The desktop has used up the first 16 bytes; a shorter input leaves an empty text.
  const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));

  FormLocation L;
  L.FromText(Text);
  const QString Written = L.ToText();
  FormLocation Back;
  Back.FromText(Written);
  // Compared with Written, not Text, because arbitrary input need not be in the form ToText gives.
  Check(Back.ToText() == Written, "the written placement parses back to itself");
  // Equal texts alone would not show a value that ToText leaves out, so the fields are compared
  // too.
  Check(Back.remember == L.remember && Back.has_bounds == L.has_bounds && Back.Bounds() == L.Bounds() &&
            Back.window_state == L.window_state,
        "the written placement holds the same values");

  if (L.ApplyTo(W, true) && L.width >= 0 && L.height >= 0) {
    // Added in 64 bits, since a left edge near the 32-bit limit plus a width would overflow. Right
    // is exclusive: on a desktop at 100 that is 50 wide, a window at 120 may be 30 wide (150 <=
    // 150) but not 31.
    const std::int64_t Right = std::int64_t{W.Bounds.left} + W.Bounds.width;
    const std::int64_t Bottom = std::int64_t{W.Bounds.top} + W.Bounds.height;
    Check(W.Bounds.left >= W.Desktop.left && Right <= std::int64_t{W.Desktop.left} + W.Desktop.width,
          "a restored window lies inside the desktop horizontally");
    Check(W.Bounds.top >= W.Desktop.top && Bottom <= std::int64_t{W.Desktop.top} + W.Desktop.height,
          "a restored window lies inside the desktop vertically");
  }
  return 0;
}
