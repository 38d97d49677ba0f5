#include "form_location.h"

#include <algorithm>
#include <limits>

namespace {

// Edges far outside any desktop (a hand-edited negative width) stay in range.
std::int32_t Saturated(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool TryStrToInt32(const QString& text, std::int32_t& value) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return false;
    magnitude = magnitude * 10 + (c - u'0');
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  const std::int64_t v = negative ? -magnitude : magnitude;
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

// --- FormLocation ---

void FormLocation::Clear() {
  left = top = width = height = 0;
  window_state = wsNormal;
  remember = false;
  has_bounds = false;
}

QString FormLocation::ToText() const {
  QString text = remember ? QStringLiteral("1") : QStringLiteral("0");
  if (has_bounds)
    for (std::int32_t n : {left, top, width, height, window_state}) text += delimiter + QString::number(n);
  return text;
}

bool FormLocation::NextToken(const QString& text, qsizetype& position, QString& token) const {
  token.clear();
  if (position < 1) position = 1;
  if (position > text.size()) return false;
  // Without a delimiter to look for, the rest is one token.
  const qsizetype found = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, position - 1);
  if (found < 0) {
    token = text.mid(position - 1);
    position = text.size() + 1;
  } else {
    token = text.mid(position - 1, found - (position - 1));
    position = found + delimiter.size() + 1;
  }
  return true;
}

void FormLocation::FromText(const QString& text) {
  Clear();
  qsizetype position = 1;
  QString token;
  if (!NextToken(text, position, token)) return;
  remember = token == QLatin1String("1");

  std::int32_t* edges[4] = {&left, &top, &width, &height};
  bool all_parsed = true;
  for (std::int32_t* edge : edges) {
    NextToken(text, position, token);
    if (all_parsed && !TryStrToInt32(token, *edge)) all_parsed = false;
  }
  has_bounds = all_parsed;
  if (!has_bounds) {
    // Only the Remember flag of a rectangle that does not parse is kept.
    left = top = width = height = 0;
    return;
  }
  if (NextToken(text, position, token)) {
    std::int32_t state = 0;
    window_state = TryStrToInt32(token, state) ? state : 0;
  }
}

void FormLocation::CaptureFrom(FormWindow& window, bool state_changed) {
  window_state = window.GetWindowState();
  // A window that has not changed its state since it was bound may never have been in
  // the normal state, so its normal rectangle means nothing.
  if (window_state != wsNormal && !state_changed) return;
  const FormBounds b = window_state != wsNormal ? window.GetNormalBounds() : window.GetBounds();
  left = b.left;
  top = b.top;
  width = b.width;
  height = b.height;
  has_bounds = true;
}

bool FormLocation::ApplyTo(FormWindow& window, bool fit) const {
  if (!has_bounds || !remember) return false;
  window.SetPositionDesigned();
  window.SetBounds(Bounds());
  window.SetNormalBounds(Bounds());
  if (fit) FitToDesktop(window);
  // A minimized or full-screen start would only hide the window: the rectangle is enough.
  if (window_state == wsNormal || window_state == wsMaximized) window.SetWindowState(window_state);
  return true;
}

void FormLocation::FitToDesktop(FormWindow& window) {
  const FormBounds desk = window.GetDesktopBounds();
  FormBounds b = window.GetBounds();
  // In 64 bits: edges near the 32-bit limits must not wrap around.
  const std::int64_t desk_right = std::int64_t{desk.left} + desk.width;
  const std::int64_t desk_bottom = std::int64_t{desk.top} + desk.height;
  if (b.width > desk.width) b.width = desk.width;
  if (b.height > desk.height) b.height = desk.height;
  if (b.left < desk.left) b.left = desk.left;
  if (b.top < desk.top) b.top = desk.top;
  if (std::int64_t{b.left} + b.width > desk_right) b.left = Saturated(desk_right - b.width);
  if (std::int64_t{b.top} + b.height > desk_bottom) b.top = Saturated(desk_bottom - b.height);
  window.SetBounds(b);
}

// --- FormLocationTracker ---

FormLocationTracker::FormLocationTracker(std::unique_ptr<FormWindow> window) { SetForm(std::move(window)); }

FormLocationTracker::~FormLocationTracker() { SetForm(nullptr); }

void FormLocationTracker::SetForm(std::unique_ptr<FormWindow> window) {
  // The old binding may be the caller (HandleDestroy); it goes at the end of this call.
  std::unique_ptr<FormWindow> old = std::move(form_);
  if (old) old->Unhook(*this);
  form_ = std::move(window);
  state_changed_ = false;
  own_state_handler_ = form_ ? form_->Hook(*this) : false;
}

void FormLocationTracker::Capture() {
  if (form_) location.CaptureFrom(*form_, state_changed_);
}

bool FormLocationTracker::Restore() { return form_ ? location.ApplyTo(*form_, fit_to_screen) : false; }

QString FormLocationTracker::SaveToText() {
  if (form_ && form_->IsVisible()) Capture();
  return location.ToText();
}

void FormLocationTracker::LoadFromText(const QString& text) {
  location.FromText(text);
  if (form_ && form_->IsVisible()) Restore();
}

void FormLocationTracker::HandleWindowStateChange() {
  if (own_state_handler_) state_changed_ = true;
}

void FormLocationTracker::HandleClose() { Capture(); }

void FormLocationTracker::HandleVisibleChanged(bool visible) {
  if (visible)
    Restore();
  else
    Capture();
}

void FormLocationTracker::HandleDestroy() { SetForm(nullptr); }
