// The program's start-up and shutdown, in their fixed order: storage folder, settings,
// interface language, application title, the windows (created once, only the main
// window shown), the command line after the first showing; at the end the settings are
// saved, the windows destroyed and the file queue freed once the worker has ended.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QApplication;
class FileQueue;

// The settings file: "Settings.ini" in the storage folder, computed on first use after
// the storage folder is resolved and kept for the rest of the run.
QString SettingsFilePath();

// The localization layer's hook at start-up: chooses and applies the interface language
// and reading direction from the settings before any window exists.
void SelectInterfaceLanguage();

// One run of the program between its start and its end. Tests run it more than once in a
// process, each time with the settings folder they choose (SetAppFolder).
class DigestorSession {
 public:
  DigestorSession();
  ~DigestorSession();  // Finish, when it has not run
  DigestorSession(const DigestorSession&) = delete;
  DigestorSession& operator=(const DigestorSession&) = delete;

  // Everything up to the event loop. Arguments are the paths to add once the main window
  // is on screen.
  void Start(const QStringList& arguments);
  // Everything after the event loop. Without SaveSettings the settings file is left as
  // it was (a run that only writes the translation template changes nothing of the user's).
  void Finish(bool save_settings = true);

  bool Started() const { return started_; }
  FileQueue& Queue() const { return *queue_; }

 private:
  std::unique_ptr<FileQueue> queue_;
  bool started_ = false;
};

// The arguments of the process after the program's own name, decoded as names (see
// path_codec.h).
QStringList ProgramArguments();
// "--help" (or "-h") and "--version" before any "--": the text the program prints on
// standard output before it ends without a window; empty for every other command line.
// Arguments are those after the program's own name.
QString CommandLineInfoText(const QStringList& arguments);
// The text of "digestor --help".
QString DigestorUsageText();

// Runs the whole program on App: start, event loop, end. Returns the loop's exit code.
int RunDigestor(QApplication& app);
