// The process's windows. Each is created once by the start-up sequence, in the order of
// the members, and hidden rather than destroyed when the user closes it; the windows find
// each other here.
#pragma once

class FormMain;
class FormText;
class FormLogViewer;
class FormAbout;
class FormCompare;
class FormCompareFiles;
class FormSaveLog;
class FormSettings;

struct OpenWindows {
  FormMain* main = nullptr;
  FormText* text = nullptr;
  FormLogViewer* log_viewer = nullptr;
  FormAbout* about = nullptr;
  FormCompare* compare = nullptr;
  FormCompareFiles* compare_files = nullptr;
  FormSaveLog* save_log = nullptr;
  FormSettings* settings_dialog = nullptr;
};

// Filled by the start-up sequence and emptied when it destroys the windows.
OpenWindows& AppWindows();
