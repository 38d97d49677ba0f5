/*
 * Shows one file in a window of its own. ShowFileInViewer first tests that the file opens and only
 * then creates a TextViewer, whose constructor loads the content: a page goes in by address, other
 * text is read whole as UTF-8 into a fixed-width font.
 */
#include "text_viewer.h"

#include "center_window.h"
#include "resource_strings.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TextViewer::TextViewer(const QString& file_name, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FormTextViewer"));
  setAttribute(Qt::WA_DeleteOnClose);
  CloseOnEscape(*this);
  setWindowTitle(QFileInfo(file_name).fileName() + QStringLiteral(" - ") +
                 WindowText("TFormTextViewer.Caption", "Digestor"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("TextBrowser"));
  browser_->setAccessibleName(QFileInfo(file_name).fileName());  // the text is the file's
  browser_->setReadOnly(true);
  browser_->setOpenExternalLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  // The suffix alone decides, in either case, so "INDEX.HTML" is a page and "index.htm" is plain
  // text.
  if (file_name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)) {
    // Links within the manual and to its pictures resolve beside the page.
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(file_name).absoluteFilePath()));
  } else {
    // When this open fails the window still appears, with an empty browser.
    QFile file(file_name);
    if (file.open(QIODevice::ReadOnly)) {
      browser_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
      browser_->setPlainText(QString::fromUtf8(file.readAll()));
    }
  }
  resize(640, 480);
}

bool ShowFileInViewer(const QString& file_name, QWidget* parent) {
  QFile file(file_name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  file.close();
  // Nobody keeps this pointer: WA_DeleteOnClose frees the viewer when it closes.
  auto* viewer = new TextViewer(file_name, parent);
  viewer->show();
  PlaceBesideMainWindow(*viewer);
  viewer->raise();
  viewer->activateWindow();
  return true;
}
