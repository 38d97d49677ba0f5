#include "status_panels.h"

#include "icons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr std::array<int, StatusPanels::PanelCount> Widths{30, 30, 70, 100, 50, 50};
constexpr int TextInset = 4;

}  // namespace

StatusPanels::StatusPanels(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("StatusBar"));
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  grip_ = new QSizeGrip(this);
  grip_->setObjectName(QStringLiteral("StatusBarSizeGrip"));
}

void StatusPanels::SetPanelText(int Panel, const QString& Text) {
  if (Panel < 0 || Panel >= PanelCount || texts_[static_cast<size_t>(Panel)] == Text) return;
  texts_[static_cast<size_t>(Panel)] = Text;
  update(PanelRect(Panel));
  if (OnPanelTextChanged) OnPanelTextChanged(Panel, Text);
}

QString StatusPanels::PanelText(int Panel) const {
  return Panel >= 0 && Panel < PanelCount ? texts_[static_cast<size_t>(Panel)] : QString();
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

std::vector<int> StatusPanels::PanelWidths() const { return {Widths.begin(), Widths.end()}; }

StatusPanelLayout StatusPanels::Layout() const { return {width(), height(), PanelWidths()}; }

QRect StatusPanels::PanelRect(int Panel) const {
  int Left = 0;
  for (int I = 0; I < Panel && I < PanelCount; ++I) Left += Widths[static_cast<size_t>(I)];
  int Width = Panel >= 0 && Panel < PanelCount ? Widths[static_cast<size_t>(Panel)] : 0;
  if (Panel == PanelCount - 1) {
    const int Right = grip_ && grip_->isVisible() ? grip_->x() : width();
    Width = std::max(Width, Right - Left);
  }
  return {Left, 0, Width, height()};
}

QPoint StatusPanels::IconPosition(int Panel) const {
  return CenteredRect(QSize(IconSize, IconSize), PanelRect(Panel)).topLeft();
}

int StatusPanels::BarHeight() const { return std::max(22, fontMetrics().height() + 8); }

QSize StatusPanels::sizeHint() const {
  int Total = 0;
  for (int W : Widths) Total += W;
  return {Total, BarHeight()};
}

QSize StatusPanels::minimumSizeHint() const { return {0, BarHeight()}; }

void StatusPanels::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  const QSize Grip = grip_->sizeHint();
  grip_->setGeometry(width() - Grip.width(), height() - Grip.height(), Grip.width(), Grip.height());
}

void StatusPanels::paintEvent(QPaintEvent*) {
  QPainter P(this);
  const QPalette& Pal = palette();
  P.fillRect(rect(), Pal.color(QPalette::Window));
  // A rule along the top parts the bar from the window above it; thin rules part the panels.
  const QColor Rule = Pal.color(QPalette::Mid);
  P.setPen(Rule);
  P.drawLine(0, 0, width(), 0);
  for (int I = 0; I < PanelCount; ++I) {
    const QRect R = PanelRect(I);
    if (I < PanelCount - 1) P.drawLine(R.right(), 4, R.right(), height() - 4);
  }
  const qreal Dpr = devicePixelRatioF();
  for (int I = 0; I < 2; ++I) {
    const QIcon Icon = GetIcon(icons_[static_cast<size_t>(I)]);
    if (Icon.isNull()) continue;
    const QPixmap Picture = Icon.pixmap(QSize(IconSize, IconSize), Dpr);
    P.drawPixmap(QRect(IconPosition(I), QSize(IconSize, IconSize)), Picture);
  }
  P.setPen(Pal.color(QPalette::WindowText));
  for (int I = 2; I < PanelCount; ++I) {
    const QString& Text = texts_[static_cast<size_t>(I)];
    if (Text.isEmpty()) continue;
    const QRect R = PanelRect(I).adjusted(TextInset, 1, -TextInset, 0);
    const Qt::Alignment Align = (I == PanelCount - 1 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    P.drawText(R, static_cast<int>(Align), fontMetrics().elidedText(Text, Qt::ElideRight, R.width()));
  }
}

void StatusPanels::mousePressEvent(QMouseEvent* Event) {
  pressed_ = Event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(Event);
}

void StatusPanels::mouseReleaseEvent(QMouseEvent* Event) {
  const bool Click = pressed_ && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  pressed_ = false;
  QWidget::mouseReleaseEvent(Event);
  if (Click && OnClick) OnClick();
}

void StatusPanels::mouseMoveEvent(QMouseEvent* Event) {
  QWidget::mouseMoveEvent(Event);
  if (OnMouseMove) {
    const QPoint At = Event->position().toPoint();
    OnMouseMove(At.x(), At.y());
  }
}

void StatusPanels::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  if (OnMouseMove) OnMouseMove(-1, -1);
}
