// Remembered window placements: TFormLocation is one placement and its one-line text form
// ("1,120,80,449,600,0": remember, left, top, width, height, window state), and
// TFormLocationTracker follows one window, taking its placement when it is hidden, closed
// or saved and putting it back when it is shown.
//
// The logic sees a window only through TFormWindow, so it runs without any real window;
// uFormLocationWidget binds a QWidget.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// Window states, numbered as the stored text numbers them.
enum TWindowState : std::int32_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2, wsFullScreen = 3 };

struct TFormBounds {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const TFormBounds&, const TFormBounds&) = default;
};

class TFormLocationTracker;

// A window as the placement logic needs it. Bounds are the window's outer left and top
// with its client width and height, in screen pixels.
class TFormWindow {
 public:
  virtual ~TFormWindow() = default;

  virtual TFormBounds GetBounds() const = 0;
  virtual void SetBounds(const TFormBounds& Bounds) = 0;
  // The rectangle the window returns to from the maximized or minimized state.
  virtual TFormBounds GetNormalBounds() const = 0;
  virtual void SetNormalBounds(const TFormBounds& Bounds) = 0;
  virtual std::int32_t GetWindowState() const = 0;
  virtual void SetWindowState(std::int32_t State) = 0;
  // Stops the window from being centred or placed by the system.
  virtual void SetPositionDesigned() = 0;
  virtual bool IsVisible() const = 0;
  // The whole virtual screen over all monitors (Left, Top, Width, Height).
  virtual TFormBounds GetDesktopBounds() const = 0;

  // From Hook until Unhook the window reports its close, visibility change, window-state
  // change and destruction to Tracker (TFormLocationTracker::Handle...). Hook returns
  // false when the window's single state-change handler is taken by a handler of its own;
  // state changes are then not reported.
  virtual bool Hook(TFormLocationTracker& Tracker) = 0;
  virtual void Unhook(TFormLocationTracker& Tracker) = 0;
};

class TFormLocation {
 public:
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t WindowState = wsNormal;
  bool Remember = false;   // to be restored: the user's choice
  bool HasBounds = false;  // the four edges hold a captured or loaded rectangle
  QString Delimiter = QStringLiteral(",");

  // The five numbers 0, both flags false; Delimiter stays.
  void Clear();
  QString ToText() const;
  // Clear, then as much of Text as parses; four numbers that do not all parse keep only
  // the Remember flag.
  void FromText(const QString& Text);
  // Token from Position (counted from 1) up to the next Delimiter; Position moves behind
  // it. False with an empty token beyond the end of Text.
  bool NextToken(const QString& Text, qsizetype& Position, QString& Token) const;

  void CaptureFrom(TFormWindow& Window, bool StateChanged);
  // False, leaving the window alone, unless HasBounds and Remember.
  bool ApplyTo(TFormWindow& Window, bool Fit) const;
  // Shrinks and moves Window inside its desktop.
  static void FitToDesktop(TFormWindow& Window);

  TFormBounds Bounds() const { return {Left, Top, Width, Height}; }
};

// Decimal integer of 32 bits with an optional sign, nothing else.
bool TryStrToInt32(const QString& Text, std::int32_t& Value);

class TFormLocationTracker {
 public:
  explicit TFormLocationTracker(std::unique_ptr<TFormWindow> Window = nullptr);
  virtual ~TFormLocationTracker();
  TFormLocationTracker(const TFormLocationTracker&) = delete;
  TFormLocationTracker& operator=(const TFormLocationTracker&) = delete;

  TFormLocation Location;
  bool FitToScreen = true;

  // Unhooks from the current window (and drops its binding), takes Window and hooks into
  // it; nullptr leaves the tracker unbound.
  void SetForm(std::unique_ptr<TFormWindow> Window);
  TFormWindow* Form() const { return FForm.get(); }
  bool StateChanged() const { return FStateChanged; }

  bool GetRemember() const { return Location.Remember; }
  void SetRemember(bool Value) { Location.Remember = Value; }
  void ResetLocation() { Location.Clear(); }

  void Capture();
  bool Restore();
  // Captures first when the bound window is visible.
  QString SaveToText();
  // Restores at once when the bound window is visible.
  void LoadFromText(const QString& Text);

  // Called by the bound window while hooked.
  void HandleWindowStateChange();
  void HandleClose();
  void HandleVisibleChanged(bool Visible);
  // The window is going away: the tracker unbinds (and drops the binding) at once.
  void HandleDestroy();

 private:
  std::unique_ptr<TFormWindow> FForm;
  bool FStateChanged = false;
  bool FOwnStateHandler = false;
};
