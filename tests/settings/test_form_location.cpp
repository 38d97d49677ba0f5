// Placements without real windows: the text form, capture, restore, fitting into the
// desktop, and a tracker's binding, over a window that records what is done to it.
#include "form_location.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The record outlives the window that refers to it. Tests move or hide the window by writing here
// directly, which sends no event, and then call the tracker's handlers by hand.
struct FakeState {
  FormBounds Bounds{10, 20, 300, 200};
  // Normal does not follow a direct write to Bounds. A test that sets Bounds alone therefore
  // leaves a stale rectangle here and shows which of the two the capture has read.
  FormBounds Normal{10, 20, 300, 200};
  std::int32_t WindowState = wsNormal;
  bool Visible = false;
  bool Designed = false;
  // When set, Hook reports false, as for a window whose state changes are already handled
  // elsewhere.
  bool OwnStateHandler = false;
  FormBounds Desktop{0, 0, 1920, 1080};
  FormLocationTracker* Hooked = nullptr;
  // States are kept in order of setting, so that a state never set differs from one set again to
  // its present value.
  std::vector<std::int32_t> StatesSet;
  bool Destroyed = false;
};

// A window kept in a shared record, so that a test can still look at it after the
// tracker dropped its binding.
class FakeWindow final : public FormWindow {
 public:
  explicit FakeWindow(FakeState& S) : FS(S) {}
  ~FakeWindow() override { FS.Destroyed = true; }
  // Outside the normal state Bounds is hidden from the caller, who gets the normal rectangle
  // instead.
  FormBounds GetBounds() const override { return FS.WindowState == wsNormal ? FS.Bounds : FS.Normal; }
  // Bounds changes only while the state is normal. A caller that maximizes first and then sets a
  // rectangle reaches Normal alone, which the checks on Bounds bring to light.
  void SetBounds(const FormBounds& B) override {
    if (FS.WindowState == wsNormal) FS.Bounds = B;
    FS.Normal = B;
  }
  FormBounds GetNormalBounds() const override { return FS.Normal; }
  void SetNormalBounds(const FormBounds& B) override { FS.Normal = B; }
  std::int32_t GetWindowState() const override { return FS.WindowState; }
  void SetWindowState(std::int32_t State) override {
    FS.StatesSet.push_back(State);
    FS.WindowState = State;
  }
  void SetPositionDesigned() override { FS.Designed = true; }
  bool IsVisible() const override { return FS.Visible; }
  FormBounds GetDesktopBounds() const override { return FS.Desktop; }
  // The tracker is recorded even when the answer is false: the hook exists, but state changes do
  // not come through it.
  bool Hook(FormLocationTracker& T) override {
    FS.Hooked = &T;
    return !FS.OwnStateHandler;
  }
  // The hook is cleared only when it still belongs to T, so a tracker letting go late cannot
  // remove the hook of its successor.
  void Unhook(FormLocationTracker& T) override {
    if (FS.Hooked == &T) FS.Hooked = nullptr;
  }

 private:
  FakeState& FS;
};

// Ownership of the window goes to the caller and the record stays with the test, so Destroyed can
// be read after the window is gone.
std::unique_ptr<FormWindow> Fake(FakeState& S) { return std::make_unique<FakeWindow>(S); }

QString RoundTrip(const QString& Text) {
  FormLocation L;
  L.FromText(Text);
  return L.ToText();
}

}  // namespace

TEST(FormLocationText, ParsesWhatItCanAndWritesTheCanonicalForm) {
  struct TCase {
    const char* Text;
    const char* Written;
  };
  // The three parts fail differently. A flag other than "1" reads as 0 and leaves the rest alone:
  // "x,1,2,3,4,2" becomes "0,1,2,3,4,2". One bad or missing number drops the whole rectangle and
  // the state with it: "1,120,x,449,600,0" becomes "1". A bad state costs only itself and becomes
  // 0. Numbers must fit 32 signed bits, so 2147483647 is kept and 2147483648 is refused.
  const TCase Cases[] = {
      {"", "0"},
      {"1", "1"},
      {"0", "0"},
      {"yes", "0"},
      {" 1", "0"},
      {"1,120,80,449,600,0", "1,120,80,449,600,0"},
      {"0,-1000,25,800,600,2", "0,-1000,25,800,600,2"},
      {"1,120,80,449,600", "1,120,80,449,600,0"},  // no sixth token: normal
      {"1,120,80,449,600,", "1,120,80,449,600,0"},
      {"1,120,80,449,600,x", "1,120,80,449,600,0"},    // a sixth token that does not parse: 0
      {"1,120,80,449,600,7,9", "1,120,80,449,600,7"},  // any number is kept; surplus dropped
      {"1,120,x,449,600,0", "1"},
      {"1,120,80,449", "1"},
      {"1,120,80,,600,0", "1"},
      {"1, 120,80,449,600,0", "1"},  // no blanks inside the text
      {"1,+5,-0,449,600,0", "1,5,0,449,600,0"},
      {"1,2147483647,-2147483648,1,1,0", "1,2147483647,-2147483648,1,1,0"},
      {"1,2147483648,0,1,1,0", "1"},
      {"1,0x10,0,1,1,0", "1"},
      {"x,1,2,3,4,2", "0,1,2,3,4,2"},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(RoundTrip(QString::fromLatin1(C.Text)), QString::fromLatin1(C.Written)) << C.Text;

  FormLocation L;
  L.FromText(QStringLiteral("1,120,x,449,600,0"));
  // The flag is kept although the rectangle failed, and 120, which did parse, does not stay behind
  // in Bounds().
  EXPECT_TRUE(L.remember);
  EXPECT_FALSE(L.has_bounds);
  EXPECT_EQ(L.Bounds(), FormBounds{});
}

TEST(FormLocationText, DelimiterIsAField) {
  FormLocation L;
  // The delimiter is a whole string. With "; " the blank belongs to the separator, so " 120" does
  // not fail as it would after a plain comma.
  L.delimiter = QStringLiteral("; ");
  L.FromText(QStringLiteral("1; 120; 80; 449; 600; 2"));
  EXPECT_TRUE(L.has_bounds);
  EXPECT_EQ(L.window_state, wsMaximized);
  EXPECT_EQ(L.ToText(), QStringLiteral("1; 120; 80; 449; 600; 2"));
  // Clear empties the placement but not the way it is written.
  L.Clear();
  EXPECT_EQ(L.delimiter, QStringLiteral("; "));
}

TEST(FormLocationText, NextTokenWalksPositionsFromOne) {
  FormLocation L;
  const QString Text = QStringLiteral("ab,,c");
  // P is the position of the next token, counted from 1. In "ab,,c" the token "ab" and its comma
  // take 1 to 3, so P becomes 4. There the second comma ends an empty token and P becomes 5. After
  // "c" it is 6, one past the end, and the next call fails.
  qsizetype P = 1;
  QString T;
  ASSERT_TRUE(L.NextToken(Text, P, T));
  EXPECT_EQ(T, QStringLiteral("ab"));
  EXPECT_EQ(P, 4);
  ASSERT_TRUE(L.NextToken(Text, P, T));
  EXPECT_EQ(T, QString());
  EXPECT_EQ(P, 5);
  ASSERT_TRUE(L.NextToken(Text, P, T));
  EXPECT_EQ(T, QStringLiteral("c"));
  EXPECT_EQ(P, 6);
  // The old content shows that a failing call empties the token instead of leaving the previous
  // one in place.
  T = QStringLiteral("old");
  EXPECT_FALSE(L.NextToken(Text, P, T));
  EXPECT_TRUE(T.isEmpty());
  P = 1;
  // An empty text has no token at all, unlike the empty token between two delimiters.
  EXPECT_FALSE(L.NextToken(QString(), P, T));
}

TEST(FormLocation, CaptureTakesTheNormalRectangleOnlyAfterAStateChange) {
  FakeState S;
  FakeWindow W(S);
  FormLocation L;
  // The rectangle 1,2,3,4 is there to be kept or overwritten, so each capture shows what it
  // touched.
  L.FromText(QStringLiteral("1,1,2,3,4,0"));

  S.WindowState = wsMaximized;
  S.Normal = {120, 80, 449, 600};
  L.CaptureFrom(W, false);  // maximized from the start: its normal rectangle means nothing
  EXPECT_EQ(L.ToText(), QStringLiteral("1,1,2,3,4,2"));
  // With a state change seen, the normal rectangle was once the window's real one and replaces
  // 1,2,3,4.
  L.CaptureFrom(W, true);
  EXPECT_EQ(L.ToText(), QStringLiteral("1,120,80,449,600,2"));

  S.WindowState = wsNormal;
  // Normal still holds 120,80,449,600. A normal window must be captured from its current bounds,
  // and no state change is needed for that.
  S.Bounds = {5, 6, 700, 500};
  L.CaptureFrom(W, false);
  EXPECT_EQ(L.ToText(), QStringLiteral("1,5,6,700,500,0"));

  FormLocation Fresh;
  S.WindowState = wsMinimized;
  // Minimized with no change seen and no earlier rectangle: nothing can be stored, and the text
  // shrinks to the flag, without the state.
  Fresh.CaptureFrom(W, false);
  EXPECT_FALSE(Fresh.has_bounds);
  EXPECT_EQ(Fresh.ToText(), QStringLiteral("0"));
}

TEST(FormLocation, ApplyNeedsRememberAndBoundsAndAppliesOnlyNormalOrMaximized) {
  struct TCase {
    const char* Text;
    bool Applied;
    std::vector<std::int32_t> States;
  };
  // The flag and a whole rectangle are both needed before anything is touched. State 1, minimized,
  // and unknown numbers such as 3 or -4 still place the window but set no state, so it never
  // reopens minimized.
  const TCase Cases[] = {
      {"0,120,80,449,600,0", false, {}},
      {"1", false, {}},
      {"1,120,x,449,600,0", false, {}},
      {"1,120,80,449,600,0", true, {wsNormal}},
      {"1,120,80,449,600,2", true, {wsMaximized}},
      {"1,120,80,449,600,1", true, {}},
      {"1,120,80,449,600,3", true, {}},
      {"1,120,80,449,600,-4", true, {}},
  };
  for (const TCase& C : Cases) {
    FakeState S;
    FakeWindow W(S);
    FormLocation L;
    L.FromText(QString::fromLatin1(C.Text));
    EXPECT_EQ(L.ApplyTo(W, false), C.Applied) << C.Text;
    EXPECT_EQ(S.Designed, C.Applied) << C.Text;
    EXPECT_EQ(S.StatesSet, C.States) << C.Text;
    const FormBounds Expected = C.Applied ? FormBounds{120, 80, 449, 600} : FormBounds{10, 20, 300, 200};
    // For state 2 this also fixes the order: the rectangle must go in while the window is still
    // normal, or Bounds would stay at 10,20,300,200.
    EXPECT_EQ(S.Bounds, Expected) << C.Text;
    EXPECT_EQ(S.Normal, Expected) << C.Text;
  }
}

TEST(FormLocation, FitToDesktopShrinksThenMovesInside) {
  struct TCase {
    FormBounds Desktop;
    FormBounds Window;
    FormBounds Fitted;
  };
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  // Size is cut first, then the corner is moved. A window of 449 x 600 at 5000,5000 ends at 1920 -
  // 449 = 1471 and 1080 - 600 = 480. One of 3000 x 2000 first becomes 1920 x 1080, which leaves
  // 0,0 as its only place. The desktop may start below zero: from -1920 with width 3840 it reaches
  // 1920, so -1500 is inside. In the last row left plus width exceeds 32 bits, and a wrapped sum
  // would look like a window far to the left.
  const TCase Cases[] = {
      {{0, 0, 1920, 1080}, {5000, 5000, 449, 600}, {1471, 480, 449, 600}},
      {{0, 0, 1920, 1080}, {120, 80, 449, 600}, {120, 80, 449, 600}},
      {{0, 0, 1920, 1080}, {-50, -20, 449, 600}, {0, 0, 449, 600}},
      {{0, 0, 1920, 1080}, {100, 100, 3000, 2000}, {0, 0, 1920, 1080}},
      {{-1920, 0, 3840, 1080}, {-1500, 10, 800, 600}, {-1500, 10, 800, 600}},  // monitor left of the primary
      {{-1920, 0, 3840, 1080}, {-5000, 10, 800, 600}, {-1920, 10, 800, 600}},
      {{0, 0, 1920, 1080}, {Max - 10, Max - 10, 449, 600}, {1471, 480, 449, 600}},  // no wrap-around
  };
  for (const TCase& C : Cases) {
    FakeState S;
    S.Desktop = C.Desktop;
    S.Bounds = C.Window;
    FakeWindow W(S);
    FormLocation::FitToDesktop(W);
    EXPECT_EQ(S.Bounds, C.Fitted) << C.Window.left << "," << C.Window.top;
  }
}

TEST(FormLocationTracker, RestoresOnShowCapturesOnHideCloseAndSave) {
  FakeState S;
  FormLocationTracker T;
  EXPECT_EQ(T.Form(), nullptr);
  EXPECT_TRUE(T.fit_to_screen);
  // Without a window there is nothing to restore, and the call says so instead of failing.
  EXPECT_FALSE(T.Restore());
  T.LoadFromText(QStringLiteral("1,5000,5000,449,600,0"));
  T.SetForm(Fake(S));
  EXPECT_EQ(S.Hooked, &T);

  S.Visible = true;
  // This stands for the show event. The stored 5000,5000 comes out as 1471,480 because
  // fit_to_screen is on by default.
  T.HandleVisibleChanged(true);
  EXPECT_EQ(S.Bounds, (FormBounds{1471, 480, 449, 600}));

  S.Bounds = {30, 40, 500, 400};
  T.HandleClose();
  EXPECT_EQ(T.location.ToText(), QStringLiteral("1,30,40,500,400,0"));
  S.Bounds = {31, 41, 501, 401};
  // The window is already invisible when the hide event arrives, so this capture cannot depend on
  // IsVisible as the one in SaveToText does.
  S.Visible = false;
  T.HandleVisibleChanged(false);
  EXPECT_EQ(T.location.ToText(), QStringLiteral("1,31,41,501,401,0"));
  // The odd rectangle would show up in the text if saving read a hidden window.
  S.Bounds = {0, 0, 1, 1};
  EXPECT_EQ(T.SaveToText(), QStringLiteral("1,31,41,501,401,0")) << "a hidden window is not captured";
  S.Visible = true;
  EXPECT_EQ(T.SaveToText(), QStringLiteral("1,0,0,1,1,0"));

  // Loading places a visible window at once.
  T.LoadFromText(QStringLiteral("1,100,100,640,480,0"));
  EXPECT_EQ(S.Bounds, (FormBounds{100, 100, 640, 480}));
}

TEST(FormLocationTracker, RememberOffKeepsTheRectangleForLater) {
  FakeState S;
  S.Visible = true;
  FormLocationTracker T(Fake(S));
  T.LoadFromText(QStringLiteral("0,120,80,449,600,0"));
  EXPECT_EQ(S.Bounds, (FormBounds{10, 20, 300, 200})) << "not remembered: not restored";
  S.Bounds = {200, 150, 640, 480};
  // Closing captures even with the flag off. The flag decides about restoring, not about
  // recording.
  T.HandleClose();
  EXPECT_EQ(T.SaveToText(), QStringLiteral("0,200,150,640,480,0"));
  T.SetRemember(true);
  S.Bounds = {0, 0, 10, 10};
  S.Visible = false;
  T.HandleVisibleChanged(false);
  // The rectangle captured on hiding is 0,0,10,10. This one is never captured, so the final check
  // tells a real restore from a window left where it was.
  S.Bounds = {1, 1, 1, 1};
  T.SetRemember(false);
  T.SetRemember(true);
  S.Visible = true;
  T.HandleVisibleChanged(true);
  EXPECT_EQ(S.Bounds, (FormBounds{0, 0, 10, 10}));
}

TEST(FormLocationTracker, StateChangesCountOnlyThroughItsOwnHandlerAndOnlySinceBinding) {
  FakeState S;
  FormLocationTracker T(Fake(S));
  T.HandleWindowStateChange();
  EXPECT_TRUE(T.StateChanged());
  FakeState Other;
  // Replacing the window unhooks and destroys the old one and forgets its state change. Otherwise
  // the new window's normal rectangle would be believed without reason.
  T.SetForm(Fake(Other));
  EXPECT_FALSE(T.StateChanged()) << "a new binding starts afresh";
  EXPECT_EQ(S.Hooked, nullptr);
  EXPECT_TRUE(S.Destroyed) << "the old binding is dropped";

  FakeState Owned;
  Owned.OwnStateHandler = true;
  T.SetForm(Fake(Owned));
  // Hook answered false for this window, so the call is ignored even when it comes.
  T.HandleWindowStateChange();
  EXPECT_FALSE(T.StateChanged());
}

TEST(FormLocationTracker, DestructionOfTheWindowUnbindsAndDestructionOfTheTrackerUnhooks) {
  FakeState S;
  {
    FormLocationTracker T(Fake(S));
    // The tracker gives up its own window object here. Later calls find no window: Restore returns
    // false and Capture does nothing.
    T.HandleDestroy();
    EXPECT_EQ(T.Form(), nullptr);
    EXPECT_EQ(S.Hooked, nullptr);
    EXPECT_TRUE(S.Destroyed);
    EXPECT_FALSE(T.Restore());
    T.Capture();
    EXPECT_EQ(T.SaveToText(), QStringLiteral("0"));
  }
  FakeState S2;
  {
    FormLocationTracker T(Fake(S2));
    T.LoadFromText(QStringLiteral("1,1,2,3,4,0"));
    // Reset clears the flag and the rectangle. The window is hidden, so saving does not capture a
    // new one and writes "0".
    T.ResetLocation();
    EXPECT_EQ(T.SaveToText(), QStringLiteral("0"));
    EXPECT_EQ(S2.Hooked, &T) << "reset keeps the binding";
  }
  // The end of the scope destroyed the tracker, which had to unhook before it dropped the window.
  EXPECT_EQ(S2.Hooked, nullptr);
  EXPECT_TRUE(S2.Destroyed);
}
