// Remembered window placements: FormLocation is one placement and its one-line text form
// ("1,120,80,449,600,0": remember, left, top, width, height, window state), and
// FormLocationTracker follows one window, taking its placement when it is hidden, closed
// or saved and putting it back when it is shown.
//
// The logic sees a window only through FormWindow, so it runs without any real window;
// form_location_widget binds a QWidget.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

// Window states, numbered as the stored text numbers them.
enum StoredWindowState : std::int32_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2, wsFullScreen = 3 };

struct FormBounds {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const FormBounds&, const FormBounds&) = default;
};

class FormLocationTracker;

// A window as the placement logic needs it. Bounds are the window's outer left and top
// with its client width and height, in screen pixels.
class FormWindow {
 public:
  virtual ~FormWindow() = default;

  virtual FormBounds GetBounds() const = 0;
  virtual void SetBounds(const FormBounds& bounds) = 0;
  // The rectangle the window returns to from the maximized or minimized state.
  virtual FormBounds GetNormalBounds() const = 0;
  virtual void SetNormalBounds(const FormBounds& bounds) = 0;
  virtual std::int32_t GetWindowState() const = 0;
  virtual void SetWindowState(std::int32_t state) = 0;
  // Stops the window from being centred or placed by the system.
  virtual void SetPositionDesigned() = 0;
  virtual bool IsVisible() const = 0;
  // The whole virtual screen over all monitors (Left, Top, Width, Height).
  virtual FormBounds GetDesktopBounds() const = 0;

  // From Hook until Unhook the window reports its close, visibility change, window-state
  // change and destruction to Tracker (FormLocationTracker::Handle...). Hook returns
  // false when the window's single state-change handler is taken by a handler of its own;
  // state changes are then not reported.
  virtual bool Hook(FormLocationTracker& tracker) = 0;
  virtual void Unhook(FormLocationTracker& tracker) = 0;
};

class FormLocation {
 public:
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t window_state = wsNormal;
  bool remember = false;    // to be restored: the user's choice
  bool has_bounds = false;  // the four edges hold a captured or loaded rectangle
  QString delimiter = QStringLiteral(",");

  // The five numbers 0, both flags false; Delimiter stays.
  void Clear();
  QString ToText() const;
  // Clear, then as much of Text as parses; four numbers that do not all parse keep only
  // the Remember flag.
  void FromText(const QString& text);
  // Token from Position (counted from 1) up to the next Delimiter; Position moves behind
  // it. False with an empty token beyond the end of Text.
  bool NextToken(const QString& text, qsizetype& position, QString& token) const;

  void CaptureFrom(FormWindow& window, bool state_changed);
  // False, leaving the window alone, unless HasBounds and Remember.
  bool ApplyTo(FormWindow& window, bool fit) const;
  // Shrinks and moves Window inside its desktop.
  static void FitToDesktop(FormWindow& window);

  FormBounds Bounds() const { return {left, top, width, height}; }
};

// Decimal integer of 32 bits with an optional sign, nothing else.
bool TryStrToInt32(const QString& text, std::int32_t& value);

class FormLocationTracker {
 public:
  explicit FormLocationTracker(std::unique_ptr<FormWindow> window = nullptr);
  virtual ~FormLocationTracker();
  FormLocationTracker(const FormLocationTracker&) = delete;
  FormLocationTracker& operator=(const FormLocationTracker&) = delete;

  FormLocation location;
  bool fit_to_screen = true;

  // Unhooks from the current window (and drops its binding), takes Window and hooks into
  // it; nullptr leaves the tracker unbound.
  void SetForm(std::unique_ptr<FormWindow> window);
  FormWindow* Form() const { return form_.get(); }
  bool StateChanged() const { return state_changed_; }

  bool GetRemember() const { return location.remember; }
  void SetRemember(bool value) { location.remember = value; }
  void ResetLocation() { location.Clear(); }

  void Capture();
  bool Restore();
  // Captures first when the bound window is visible.
  QString SaveToText();
  // Restores at once when the bound window is visible.
  void LoadFromText(const QString& text);

  // Called by the bound window while hooked.
  void HandleWindowStateChange();
  void HandleClose();
  void HandleVisibleChanged(bool visible);
  // The window is going away: the tracker unbinds (and drops the binding) at once.
  void HandleDestroy();

 private:
  std::unique_ptr<FormWindow> form_;
  bool state_changed_ = false;
  bool own_state_handler_ = false;
};
