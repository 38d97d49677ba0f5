/*
 * Answers Qt's accessibility queries for two custom-drawn widgets. A factory registered with
 * QAccessible picks the interface by the object's dynamic type. Both interfaces read their widget
 * at the moment of the query, so no copy of its state has to be kept in step. The progress bar
 * gives its value as text and as a number with a range, the status bar as text alone.
 */
#include "accessible_widgets.h"

#include "progress_bar.h"
#include "status_panels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

namespace {

class ProgressBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ProgressBarAccessible(DrawnProgressBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

  // QAccessibleWidget does not know of the second base class, so without this branch Qt would find
  // no value interface. The static_cast adjusts the pointer to that base, which a bare this turned
  // into void* would not do.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) return QStringLiteral("%1 %").arg(Bar()->value());
    return QAccessibleWidget::text(type);
  }
  QVariant currentValue() const override { return Bar()->value(); }
  void setCurrentValue(const QVariant&) override {}  // the bar shows the work, nobody sets it
  QVariant maximumValue() const override { return Bar()->maximum(); }
  QVariant minimumValue() const override { return Bar()->minimum(); }
  QVariant minimumStepSize() const override { return 0; }

 private:
  DrawnProgressBar* Bar() const { return static_cast<DrawnProgressBar*>(widget()); }
};

class StatusPanelsAccessible final : public QAccessibleWidget {
 public:
  explicit StatusPanelsAccessible(StatusPanels* panels) : QAccessibleWidget(panels, QAccessible::StatusBar) {}

  // The panels with text, left to right: the counts, the speed, the progress, the status.
  QString text(QAccessible::Text type) const override {
    if (type != QAccessible::Value) return QAccessibleWidget::text(type);
    const auto* panels = static_cast<const StatusPanels*>(widget());
    QStringList texts;
    for (int panel = 0; panel < StatusPanels::kPanelCount; ++panel)
      if (const QString panel_text = panels->PanelText(panel).trimmed(); !panel_text.isEmpty()) texts << panel_text;
    return texts.join(QStringLiteral(", "));
  }
};

// A null result tells Qt that this factory does not serve the object, and Qt goes on to its other
// factories.
QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  if (auto* bar = dynamic_cast<DrawnProgressBar*>(object)) return new ProgressBarAccessible(bar);
  if (auto* panels = dynamic_cast<StatusPanels*>(object)) return new StatusPanelsAccessible(panels);
  return nullptr;
}

}  // namespace

void InstallAccessibleWidgets() {
  // The comma expression gives the void call a value, so that it can be a static's initialiser,
  // which runs on the first call only.
  static const bool installed = (QAccessible::installFactory(&MakeInterface), true);
  Q_UNUSED(installed);
}
