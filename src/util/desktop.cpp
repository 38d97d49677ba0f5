#include "desktop.h"

#include "message_box.h"
#include "resource_strings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

const bool Registered = (RegisterResourceStrings({&sshellopenfileerror}), true);

ShellOpenHandler& Handler() {
  static ShellOpenHandler H;
  return H;
}

bool AskDesktop(const QUrl& Url) {
  if (Handler()) return Handler()(Url);
  return QDesktopServices::openUrl(Url);
}

}  // namespace

void SetShellOpenHandler(ShellOpenHandler H) { Handler() = std::move(H); }

bool DesktopOpen(const QUrl& Url) { return !Url.isEmpty() && AskDesktop(Url); }

QUrl ShellOpenTarget(const QString& Path) {
  if (Path.isEmpty()) return {};
  const QFileInfo Info(Path);
  if (Info.exists()) return QUrl::fromLocalFile(Info.absoluteFilePath());
  // Not on disk: an address needs a scheme of at least two letters ("https:", "mailto:").
  const QUrl Url(Path, QUrl::StrictMode);
  if (Url.isValid() && Url.scheme().size() > 1) return Url;
  return {};
}

bool ShellOpen(const QString& Path) {
  const QUrl Target = ShellOpenTarget(Path);
  if (!Target.isEmpty() && AskDesktop(Target)) return true;
  ShowMessage(nullptr, QMessageBox::Warning, ResStr(sshellopenfileerror) + QStringLiteral("\r\n\r\n") + Path);
  return false;
}

bool IsShiftDown() { return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); }

bool IsCtrlDown() { return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier); }
