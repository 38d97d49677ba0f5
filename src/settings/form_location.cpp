#include "form_location.h"

#include <algorithm>
#include <limits>

namespace {

// Edges far outside any desktop (a hand-edited negative width) stay in range.
std::int32_t Saturated(std::int64_t V) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(V, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool TryStrToInt32(const QString& Text, std::int32_t& Value) {
  qsizetype I = 0;
  bool Negative = false;
  if (I < Text.size() && (Text[I] == QLatin1Char('-') || Text[I] == QLatin1Char('+'))) {
    Negative = Text[I] == QLatin1Char('-');
    ++I;
  }
  if (I == Text.size()) return false;
  std::int64_t Magnitude = 0;
  for (; I < Text.size(); ++I) {
    const char16_t C = Text[I].unicode();
    if (C < u'0' || C > u'9') return false;
    Magnitude = Magnitude * 10 + (C - u'0');
    if (Magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  const std::int64_t V = Negative ? -Magnitude : Magnitude;
  if (V > std::numeric_limits<std::int32_t>::max()) return false;
  Value = static_cast<std::int32_t>(V);
  return true;
}

// --- FormLocation ---

void FormLocation::Clear() {
  Left = Top = Width = Height = 0;
  WindowState = wsNormal;
  Remember = false;
  HasBounds = false;
}

QString FormLocation::ToText() const {
  QString Text = Remember ? QStringLiteral("1") : QStringLiteral("0");
  if (HasBounds)
    for (std::int32_t N : {Left, Top, Width, Height, WindowState}) Text += Delimiter + QString::number(N);
  return Text;
}

bool FormLocation::NextToken(const QString& Text, qsizetype& Position, QString& Token) const {
  Token.clear();
  if (Position < 1) Position = 1;
  if (Position > Text.size()) return false;
  // Without a delimiter to look for, the rest is one token.
  const qsizetype Found = Delimiter.isEmpty() ? -1 : Text.indexOf(Delimiter, Position - 1);
  if (Found < 0) {
    Token = Text.mid(Position - 1);
    Position = Text.size() + 1;
  } else {
    Token = Text.mid(Position - 1, Found - (Position - 1));
    Position = Found + Delimiter.size() + 1;
  }
  return true;
}

void FormLocation::FromText(const QString& Text) {
  Clear();
  qsizetype Position = 1;
  QString Token;
  if (!NextToken(Text, Position, Token)) return;
  Remember = Token == QLatin1String("1");

  std::int32_t* Edges[4] = {&Left, &Top, &Width, &Height};
  bool AllParsed = true;
  for (std::int32_t* Edge : Edges) {
    NextToken(Text, Position, Token);
    if (AllParsed && !TryStrToInt32(Token, *Edge)) AllParsed = false;
  }
  HasBounds = AllParsed;
  if (!HasBounds) {
    // Only the Remember flag of a rectangle that does not parse is kept.
    Left = Top = Width = Height = 0;
    return;
  }
  if (NextToken(Text, Position, Token)) {
    std::int32_t State = 0;
    WindowState = TryStrToInt32(Token, State) ? State : 0;
  }
}

void FormLocation::CaptureFrom(FormWindow& Window, bool StateChanged) {
  WindowState = Window.GetWindowState();
  // A window that has not changed its state since it was bound may never have been in
  // the normal state, so its normal rectangle means nothing.
  if (WindowState != wsNormal && !StateChanged) return;
  const FormBounds B = WindowState != wsNormal ? Window.GetNormalBounds() : Window.GetBounds();
  Left = B.Left;
  Top = B.Top;
  Width = B.Width;
  Height = B.Height;
  HasBounds = true;
}

bool FormLocation::ApplyTo(FormWindow& Window, bool Fit) const {
  if (!HasBounds || !Remember) return false;
  Window.SetPositionDesigned();
  Window.SetBounds(Bounds());
  Window.SetNormalBounds(Bounds());
  if (Fit) FitToDesktop(Window);
  // A minimized or full-screen start would only hide the window: the rectangle is enough.
  if (WindowState == wsNormal || WindowState == wsMaximized) Window.SetWindowState(WindowState);
  return true;
}

void FormLocation::FitToDesktop(FormWindow& Window) {
  const FormBounds Desk = Window.GetDesktopBounds();
  FormBounds B = Window.GetBounds();
  // In 64 bits: edges near the 32-bit limits must not wrap around.
  const std::int64_t DeskRight = std::int64_t{Desk.Left} + Desk.Width;
  const std::int64_t DeskBottom = std::int64_t{Desk.Top} + Desk.Height;
  if (B.Width > Desk.Width) B.Width = Desk.Width;
  if (B.Height > Desk.Height) B.Height = Desk.Height;
  if (B.Left < Desk.Left) B.Left = Desk.Left;
  if (B.Top < Desk.Top) B.Top = Desk.Top;
  if (std::int64_t{B.Left} + B.Width > DeskRight) B.Left = Saturated(DeskRight - B.Width);
  if (std::int64_t{B.Top} + B.Height > DeskBottom) B.Top = Saturated(DeskBottom - B.Height);
  Window.SetBounds(B);
}

// --- FormLocationTracker ---

FormLocationTracker::FormLocationTracker(std::unique_ptr<FormWindow> Window) { SetForm(std::move(Window)); }

FormLocationTracker::~FormLocationTracker() { SetForm(nullptr); }

void FormLocationTracker::SetForm(std::unique_ptr<FormWindow> Window) {
  // The old binding may be the caller (HandleDestroy); it goes at the end of this call.
  std::unique_ptr<FormWindow> Old = std::move(form_);
  if (Old) Old->Unhook(*this);
  form_ = std::move(Window);
  state_changed_ = false;
  own_state_handler_ = form_ ? form_->Hook(*this) : false;
}

void FormLocationTracker::Capture() {
  if (form_) Location.CaptureFrom(*form_, state_changed_);
}

bool FormLocationTracker::Restore() { return form_ ? Location.ApplyTo(*form_, FitToScreen) : false; }

QString FormLocationTracker::SaveToText() {
  if (form_ && form_->IsVisible()) Capture();
  return Location.ToText();
}

void FormLocationTracker::LoadFromText(const QString& Text) {
  Location.FromText(Text);
  if (form_ && form_->IsVisible()) Restore();
}

void FormLocationTracker::HandleWindowStateChange() {
  if (own_state_handler_) state_changed_ = true;
}

void FormLocationTracker::HandleClose() { Capture(); }

void FormLocationTracker::HandleVisibleChanged(bool Visible) {
  if (Visible)
    Restore();
  else
    Capture();
}

void FormLocationTracker::HandleDestroy() { SetForm(nullptr); }
