// A read-only window of the program that shows a text file (the version history, the
// copyrights) or the HTML manual when the desktop has no program to open it with.
#pragma once

#include <QWidget>

class QTextBrowser;

class TextViewer final : public QWidget {
 public:
  // Shows FileName's content; a name ending in ".html" is shown as a page, anything else
  // as plain text. The window deletes itself when closed.
  explicit TextViewer(const QString& file_name, QWidget* parent = nullptr);

  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_ = nullptr;
};

// Opens FileName in a new viewer beside the main window; false when the file cannot be read.
bool ShowFileInViewer(const QString& file_name, QWidget* parent);
