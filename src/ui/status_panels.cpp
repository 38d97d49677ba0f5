/*
 * Draws a bar of six panels, two with icons and four with text, and reports mouse moves, clicks
 * and text changes through signals. The setters repaint only their own panel and ignore a value
 * that is already there. PanelRect turns the fixed widths into places, and painting, partial
 * repaints and icon positions all go by it.
 */
#include "status_panels.h"

#include "icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr std::array<int, StatusPanels::kPanelCount> kWidths{30, 30, 70, 100, 50, 50};
constexpr int kTextInset = 4;

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusBar"));
  // Without tracking, Qt sends moves only while a button is held, and mouseMoved would miss plain
  // hovering.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  grip_ = new QSizeGrip(this);
  grip_->setObjectName(QStringLiteral("StatusBarSizeGrip"));
}

void StatusPanels::SetPanelText(int panel, const QString& text) {
  if (panel < 0 || panel >= kPanelCount || texts_[static_cast<size_t>(panel)] == text) return;
  texts_[static_cast<size_t>(panel)] = text;
  update(PanelRect(panel));
  emit panelTextChanged(panel, text);
}

QString StatusPanels::PanelText(int panel) const {
  return panel >= 0 && panel < kPanelCount ? texts_[static_cast<size_t>(panel)] : QString();
}

void StatusPanels::SetPanelIcon(int panel, SmallIcon icon) {
  if (panel < 0 || panel > 1 || icons_[static_cast<size_t>(panel)] == icon) return;
  icons_[static_cast<size_t>(panel)] = icon;
  update(PanelRect(panel));
}

std::optional<SmallIcon> StatusPanels::PanelIcon(int panel) const {
  if (panel < 0 || panel > 1) return std::nullopt;
  return icons_[static_cast<size_t>(panel)];
}

std::vector<int> StatusPanels::PanelWidths() const { return {kWidths.begin(), kWidths.end()}; }

StatusPanelLayout StatusPanels::Layout() const { return {width(), height(), PanelWidths()}; }

// Panel 3 starts at 30 + 30 + 70 = 130 and is 100 wide. An index outside the panels gives a
// rectangle of width 0.
QRect StatusPanels::PanelRect(int panel) const {
  int left = 0;
  for (int i = 0; i < panel && i < kPanelCount; ++i) left += kWidths[static_cast<size_t>(i)];
  int panel_width = panel >= 0 && panel < kPanelCount ? kWidths[static_cast<size_t>(panel)] : 0;
  if (panel == kPanelCount - 1) {
    // In a bar 500 wide with the grip hidden, the last panel gets 500 - 280 = 220. In one 300 wide
    // only 20 are left, so it keeps its 50 and runs past the edge.
    const int right = grip_ && grip_->isVisible() ? grip_->x() : width();
    panel_width = std::max(panel_width, right - left);
  }
  return {left, 0, panel_width, height()};
}

QPoint StatusPanels::IconPosition(int panel) const {
  return CenteredRect(QSize(kIconSize, kIconSize), PanelRect(panel)).topLeft();
}

// The vertical size policy is fixed, so layouts hold the bar at this height: a font 12 high gives
// 22, one 18 high gives 26.
int StatusPanels::BarHeight() const { return std::max(22, fontMetrics().height() + 8); }

QSize StatusPanels::sizeHint() const {
  int total = 0;
  for (int w : kWidths) total += w;
  return {total, BarHeight()};
}

QSize StatusPanels::minimumSizeHint() const { return {0, BarHeight()}; }

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QSize grip = grip_->sizeHint();
  grip_->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
}

void StatusPanels::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Window));
  // A rule along the top parts the bar from the window above it; thin rules part the panels.
  const QColor rule = pal.color(QPalette::Mid);
  p.setPen(rule);
  p.drawLine(0, 0, width(), 0);
  for (int i = 0; i < kPanelCount; ++i) {
    const QRect r = PanelRect(i);
    if (i < kPanelCount - 1) p.drawLine(r.right(), 4, r.right(), height() - 4);
  }
  const qreal dpr = devicePixelRatioF();
  for (int i = 0; i < 2; ++i) {
    const QIcon icon = GetIcon(icons_[static_cast<size_t>(i)]);
    if (icon.isNull()) continue;
    // Asked for in device pixels but drawn into a 16 by 16 logical square: at a ratio of 1.5 the
    // picture can have 24 pixels a side and stay sharp.
    const QPixmap picture = icon.pixmap(QSize(kIconSize, kIconSize), dpr);
    p.drawPixmap(QRect(IconPosition(i), QSize(kIconSize, kIconSize)), picture);
  }
  p.setPen(pal.color(QPalette::WindowText));
  for (int i = 2; i < kPanelCount; ++i) {
    const QString& text = texts_[static_cast<size_t>(i)];
    if (text.isEmpty()) continue;
    // The 1 keeps the text off the rule along the top. The insets leave 62 of panel 2's 70 pixels,
    // and longer text ends in an ellipsis.
    const QRect r = PanelRect(i).adjusted(kTextInset, 1, -kTextInset, 0);
    const Qt::Alignment align = (i == kPanelCount - 1 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    p.drawText(r, static_cast<int>(align), fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
  }
}

void StatusPanels::mousePressEvent(QMouseEvent* event) {
  // A press of another button clears the flag, so a right press during a left one cancels the
  // click.
  pressed_ = event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(event);
}

void StatusPanels::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QWidget::mouseReleaseEvent(event);
  if (click) emit clicked();
}

void StatusPanels::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  emit mouseMoved(at.x(), at.y());
}

void StatusPanels::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // No point of the bar has these coordinates, so a listener can tell leaving from a move.
  emit mouseMoved(-1, -1);
}
