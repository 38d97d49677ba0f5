/*
 * Passes paths and addresses to the desktop through one replaceable opener. ShellOpen resolves its
 * text with ShellOpenTarget and shows a box on failure, while DesktopOpen takes a ready address
 * and stays silent. Both end in AskDesktop, which prefers an installed handler.
 */
#include "desktop.h"

#include "message_box.h"
#include "resource_strings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

const bool Registered = (RegisterResourceStrings({&sshellopenfileerror}), true);

// The function-local static is built on first use, so it exists even for a call made during static
// initialisation.
ShellOpenHandler& Handler() {
  static ShellOpenHandler h;
  return h;
}

bool AskDesktop(const QUrl& url) {
  if (Handler()) return Handler()(url);
  return QDesktopServices::openUrl(url);
}

}  // namespace

void SetShellOpenHandler(ShellOpenHandler h) { Handler() = std::move(h); }

bool DesktopOpen(const QUrl& url) { return !url.isEmpty() && AskDesktop(url); }

QUrl ShellOpenTarget(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  // The disk is asked first, so an existing file named like an address opens as a file.
  if (info.exists()) return QUrl::fromLocalFile(info.absoluteFilePath());
  // Not on disk: an address needs a scheme of at least two letters ("https:", "mailto:").
  const QUrl url(path, QUrl::StrictMode);
  if (url.isValid() && url.scheme().size() > 1) return url;
  return {};
}

bool ShellOpen(const QString& path) {
  const QUrl target = ShellOpenTarget(path);
  if (!target.isEmpty() && AskDesktop(target)) return true;
  ShowMessage(nullptr, QMessageBox::Warning, ResStr(sshellopenfileerror) + QStringLiteral("\r\n\r\n") + path);
  return false;
}

bool IsShiftDown() { return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); }

bool IsCtrlDown() { return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier); }
