#include "startup.h"

#include "about_dialog.h"
#include "app_windows.h"
#include "checksum_file_texts.h"
#include "cli_texts.h"
#include "compare_dialog.h"
#include "compare_files_dialog.h"
#include "data_folder.h"
#include "digestor_errors.h"
#include "hash_worker.h"
#include "icons.h"
#include "languages.h"
#include "log_viewer.h"
#include "main_window.h"
#include "palette_scheme.h"
#include "path_codec.h"
#include "save_log_dialog.h"
#include "settings.h"
#include "settings_dialog.h"
#include "storage.h"
#include "text_window.h"
#include "translation_kit.h"
#include "translation_template.h"
#include "verification_file.h"

#include "version_info.h"

#include <QApplication>

namespace {

QString& SettingsPathCache() {
  static QString Path;
  return Path;
}

}  // namespace

QString SettingsFilePath() {
  QString& Path = SettingsPathCache();
  if (Path.isEmpty()) Path = GetStorageFolder() + QStringLiteral("Settings.ini");
  return Path;
}

void SelectInterfaceLanguage() {
  // The modules whose texts are not registered when their code is loaded: the translation
  // below passes over the registered texts only, and the template lists only those.
  RegisterDigestorStrings();
  RegisterThreadStrings();
  RegisterVerificationFileStrings();
  RegisterChecksumFileStrings();
  Languages().SelectLanguage(GetDataFolder() + QStringLiteral("Languages"), Settings().LanguageCode,
                             Settings().BiDiCode);
}

DigestorSession::DigestorSession() = default;

DigestorSession::~DigestorSession() {
  if (started_) Finish();
}

void DigestorSession::Start(const QStringList& Arguments) {
  // The command line's texts are the program's too: its translation template lists them,
  // so that one catalogue translates both programs.
  RegisterCommandLineTexts();
  queue_ = std::make_unique<FileQueue>();

  InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor"));
  SettingsPathCache().clear();  // a new run resolves its own folder
  TSettings& S = Settings();
  S.SetDefaults();
  S.LoadFromFile(SettingsFilePath());

  SelectInterfaceLanguage();

  QCoreApplication::setApplicationName(QStringLiteral("Digestor"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Digestor"));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quarnel.Digestor"));
  QApplication::setWindowIcon(AppIcon());

  TAppWindows& W = AppWindows();
  W.Main = new FormMain(*queue_);
  W.Text = new FormText([](const QByteArray& Data) {
    if (FormMain* Main = AppWindows().Main) Main->HashText(Data);
  });
  W.LogViewer = new FormLogViewer(W.Main->ActionClearLog(), W.Main->ActionSaveLog());
  W.About = new FormAbout;
  W.Compare = new FormCompare;
  W.CompareFiles = new FormCompareFiles;
  W.SaveLog = new FormSaveLog;
  W.SettingsDialog = new FormSettings([](bool Initial) {
    if (FormMain* Main = AppWindows().Main) Main->ApplySettings(Initial);
  });

  W.Main->SetCommandLine(Arguments);
  W.Main->show();
  started_ = true;
}

void DigestorSession::Finish(bool SaveSettings) {
  if (!started_) return;
  started_ = false;
  // The loop may have ended without the main window being closed (the session ended):
  // the window still gets its close, which stores the hash types.
  if (FormMain* Main = AppWindows().Main; Main && Main->isVisible()) Main->close();
  // A failure to save is not reported.
  if (SaveSettings) Settings().SaveToFile(SettingsFilePath());
  FreeSettings();

  TAppWindows& W = AppWindows();
  TAppWindows Windows = W;
  W = TAppWindows();
  delete Windows.SettingsDialog;
  delete Windows.SaveLog;
  delete Windows.CompareFiles;
  delete Windows.Compare;
  delete Windows.About;
  delete Windows.LogViewer;
  delete Windows.Text;
  // The main window's hash controller ends the worker and waits for it; only then may the
  // queue it takes paths from go.
  delete Windows.Main;
  queue_.reset();
  ReleaseTranslation();
}

QString DigestorUsageText() {
  return QStringLiteral(
      "Usage: digestor [--LANG=CODE] [PATH]...\n"
      "  or:  digestor --verify [CHECKSUM FILE]...\n"
      "\n"
      "Opens Digestor's window and hashes the files and folders given (folders are\n"
      "searched recursively) as if they were dropped on it. Hold SHIFT while it starts to\n"
      "compare the next file with the current one, CTRL to compare the next two files.\n"
      "\n"
      "  --verify [FILE]...  check every file each checksum file lists (SFV, GNU and BSD\n"
      "                      sum files, ED2K links); without a file, choose one\n"
      "  --LANG=CODE         use the translation for CODE (for example de)\n"
      "  --write-pot FILE    write the translation template to FILE and end\n"
      "  -h, --help          show this text and end\n"
      "  --version           show the version and end\n"
      "\n"
      "Qt's own options (-platform, -display, -style and others) are also understood.\n"
      "For scripts, digestor-cli hashes and checks from the command line without a window.\n");
}

QString CommandLineInfoText(const QStringList& Arguments) {
  for (const QString& Argument : Arguments) {
    if (Argument == QLatin1String("--")) break;
    if (Argument == QLatin1String("--help") || Argument == QLatin1String("-h")) return DigestorUsageText();
    if (Argument == QLatin1String("--version"))
      return QString::fromStdString("digestor (Digestor) " + VersionText() + "\n");
  }
  return {};
}

QStringList ProgramArguments() { return NativeArguments(); }

int RunDigestor(QApplication& App) {
  DigestorSession Session;
  // "--write-pot FILE": the translation template needs every window text, which is known
  // once all windows exist; the program writes it and ends without running.
  const QStringList Arguments = ProgramArguments();
  if (const qsizetype At = Arguments.indexOf(QStringLiteral("--write-pot")); At >= 0 && At + 1 < Arguments.size()) {
    Session.Start({});
    const bool Written = WriteTranslationTemplate(Arguments.at(At + 1));
    Session.Finish(false);
    return Written ? 0 : 1;
  }
  // A dark desktop gets dark windows, also where the platform paints light ones.
  ApplyDesktopColorScheme();
  Session.Start(WithoutLanguageArguments(Arguments));
  const int Result = App.exec();
  Session.Finish();
  return Result;
}
