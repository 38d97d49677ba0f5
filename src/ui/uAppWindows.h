// The process's windows. Each is created once by the start-up sequence, in the order of
// the members, and hidden rather than destroyed when the user closes it; the windows find
// each other here.
#pragma once

class TFormMain;
class TFormText;
class TFormLogViewer;
class TFormAbout;
class TFormCompare;
class TFormCompareFiles;
class TFormSaveLog;
class TFormSettings;

struct TAppWindows {
  TFormMain* Main = nullptr;
  TFormText* Text = nullptr;
  TFormLogViewer* LogViewer = nullptr;
  TFormAbout* About = nullptr;
  TFormCompare* Compare = nullptr;
  TFormCompareFiles* CompareFiles = nullptr;
  TFormSaveLog* SaveLog = nullptr;
  TFormSettings* SettingsDialog = nullptr;
};

// Filled by the start-up sequence and emptied when it destroys the windows.
TAppWindows& AppWindows();
