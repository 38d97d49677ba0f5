#include "text_viewer.h"

#include "center_window.h"
#include "resource_strings.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

FormTextViewer::FormTextViewer(const QString& FileName, QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setObjectName(QStringLiteral("FormTextViewer"));
  setAttribute(Qt::WA_DeleteOnClose);
  CloseOnEscape(*this);
  setWindowTitle(QFileInfo(FileName).fileName() + QStringLiteral(" - ") +
                 WindowText("TFormTextViewer.Caption", "Digestor"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("TextBrowser"));
  browser_->setAccessibleName(QFileInfo(FileName).fileName());  // the text is the file's
  browser_->setReadOnly(true);
  browser_->setOpenExternalLinks(true);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(browser_);
  if (FileName.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) {
    // Links within the manual and to its pictures resolve beside the page.
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
  } else {
    QFile File(FileName);
    if (File.open(QIODevice::ReadOnly)) {
      browser_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      browser_->setPlainText(QString::fromUtf8(File.readAll()));
    }
  }
  resize(640, 480);
}

bool ShowFileInViewer(const QString& FileName, QWidget* Parent) {
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) return false;
  File.close();
  auto* Viewer = new FormTextViewer(FileName, Parent);
  Viewer->show();
  PlaceBesideMainWindow(*Viewer);
  Viewer->raise();
  Viewer->activateWindow();
  return true;
}
