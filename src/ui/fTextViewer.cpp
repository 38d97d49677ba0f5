/*
 * Shows one file read-only in a window of its own: a name ending in .html as a page with links,
 * any other name as UTF-8 text in the system's fixed-width font. ShowFileInViewer tries to open
 * the file first and builds the window only when that works, so the caller gets false instead of
 * an empty window.
 */
#include "fTextViewer.h"

#include "uCenterWindow.h"
#include "uResourceStrings.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TFormTextViewer::TFormTextViewer(const QString& FileName, QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName(QStringLiteral("FormTextViewer"));
  // The window frees itself when closed, so ShowFileInViewer keeps no pointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  CloseOnEscape(*this);
  setWindowTitle(QFileInfo(FileName).fileName() + QStringLiteral(" - ") +
                 WindowText("TFormTextViewer.Caption", "Digestor"));
  FBrowser = new QTextBrowser(this);
  FBrowser->setObjectName(QStringLiteral("TextBrowser"));
  FBrowser->setReadOnly(true);
  FBrowser->setOpenExternalLinks(true);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(FBrowser);
  if (FileName.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) {
    // Links within the manual and to its pictures resolve beside the page.
    FBrowser->setSource(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
  } else {
    QFile File(FileName);
    if (File.open(QIODevice::ReadOnly)) {
      FBrowser->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      FBrowser->setPlainText(QString::fromUtf8(File.readAll()));
    }
  }
  resize(640, 480);
}

bool ShowFileInViewer(const QString& FileName, QWidget* Parent) {
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) return false;
  File.close();
  auto* Viewer = new TFormTextViewer(FileName, Parent);
  Viewer->show();
  PlaceBesideMainWindow(*Viewer);
  Viewer->raise();
  Viewer->activateWindow();
  return true;
}
