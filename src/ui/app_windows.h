// The process's windows. Each is created once by the start-up sequence, in the order of
// the members, and hidden rather than destroyed when the user closes it; the windows find
// each other here.
#pragma once

class MainWindow;
class TextWindow;
class LogViewer;
class AboutDialog;
class CompareDialog;
class CompareFilesDialog;
class SaveLogDialog;
class SettingsDialog;

struct OpenWindows {
  MainWindow* main = nullptr;
  TextWindow* text = nullptr;
  LogViewer* log_viewer = nullptr;
  AboutDialog* about = nullptr;
  CompareDialog* compare = nullptr;
  CompareFilesDialog* compare_files = nullptr;
  SaveLogDialog* save_log = nullptr;
  SettingsDialog* settings_dialog = nullptr;
};

// Filled by the start-up sequence and emptied when it destroys the windows.
OpenWindows& AppWindows();
