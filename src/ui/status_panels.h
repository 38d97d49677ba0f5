// The main window's status bar: six owner-drawn panels from left to right, the activity
// icon, the messages icon, the counts, the speed, the progress and the status text. The
// first two show a small icon centred in the panel; the others show text, the last one
// left-aligned over the rest of the bar. Hit-testing follows the panels' widths, so a
// point right of the last panel's 50 pixels hits no panel although its text runs on.
#pragma once

#include "icons.h"
#include "panel_geometry.h"

#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QSizeGrip;

class StatusPanels final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 6;
  static constexpr int kIconSize = 16;

  explicit StatusPanels(QWidget* parent = nullptr);

  // Panels 2 to 5.
  void SetPanelText(int panel, const QString& text);
  QString PanelText(int panel) const;
  // Panels 0 and 1: the picture drawn; other panels have none.
  void SetPanelIcon(int panel, SmallIcon icon);
  std::optional<SmallIcon> PanelIcon(int panel) const;

  // 30, 30, 70, 100, 50, 50.
  std::vector<int> PanelWidths() const;
  StatusPanelLayout Layout() const;
  // Where a panel is drawn; the last one reaches to the size grip.
  QRect PanelRect(int panel) const;
  // Top-left corner of the icon of panel 0 or 1, centred in it.
  QPoint IconPosition(int panel) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A click on the bar.
  void clicked();
  // Every move of the mouse over the bar, at the point in the bar's coordinates; leaving
  // the bar reports -1, -1.
  void mouseMoved(int x, int y);
  // After a panel's text changed (observers such as tests follow the bar here).
  void panelTextChanged(int panel, const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int BarHeight() const;

  std::array<QString, kPanelCount> texts_;
  std::array<SmallIcon, 2> icons_{SmallIcon::kIdle, SmallIcon::kMessagesOk};
  QSizeGrip* grip_ = nullptr;
  bool pressed_ = false;
};
