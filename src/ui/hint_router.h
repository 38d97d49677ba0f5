// Hints in the status bar beside the tooltips of picture buttons and narrow fields: the hint
// of the control under the mouse (its status tip, which menus, tool buttons and
// controls report as the mouse moves over them) becomes the application's hint text.
// Every change of that text, to empty as well, is passed on; the main window shows it
// in its status bar.
#pragma once

#include <QObject>
#include <QString>

class HintRouter final : public QObject {
  Q_OBJECT

 public:
  // Installs itself as an event filter of the application.
  HintRouter();
  ~HintRouter() override;

  // Sets the application's hint text; hintChanged is emitted when it differs from the
  // current one.
  void SetHint(const QString& hint);
  QString Hint() const { return hint_; }

 signals:
  void hintChanged(const QString& hint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString hint_;
};
