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
  static QString path;
  return path;
}

}  // namespace

QString SettingsFilePath() {
  QString& path = SettingsPathCache();
  if (path.isEmpty()) path = GetStorageFolder() + QStringLiteral("Settings.ini");
  return path;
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

void DigestorSession::Start(const QStringList& arguments) {
  // The command line's texts are the program's too: its translation template lists them,
  // so that one catalogue translates both programs.
  RegisterCommandLineTexts();
  queue_ = std::make_unique<FileQueue>();

  InitStorage(QStringLiteral("Storage.ini"), QStringLiteral("Quarnel"), QStringLiteral("Digestor"));
  SettingsPathCache().clear();  // a new run resolves its own folder
  AppSettings& s = Settings();
  s.SetDefaults();
  s.LoadFromFile(SettingsFilePath());

  SelectInterfaceLanguage();

  QCoreApplication::setApplicationName(QStringLiteral("Digestor"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Digestor"));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quarnel.Digestor"));
  QApplication::setWindowIcon(AppIcon());

  OpenWindows& w = AppWindows();
  w.main = new MainWindow(*queue_);
  w.text = new TextWindow([](const QByteArray& data) {
    if (MainWindow* main = AppWindows().main) main->HashText(data);
  });
  w.log_viewer = new LogViewer(w.main->ActionClearLog(), w.main->ActionSaveLog());
  w.about = new AboutDialog;
  w.compare = new CompareDialog;
  w.compare_files = new CompareFilesDialog;
  w.save_log = new SaveLogDialog;
  w.settings_dialog = new SettingsDialog([](bool initial) {
    if (MainWindow* main = AppWindows().main) main->ApplySettings(initial);
  });

  w.main->SetCommandLine(arguments);
  w.main->show();
  started_ = true;
}

void DigestorSession::Finish(bool save_settings) {
  if (!started_) return;
  started_ = false;
  // The loop may have ended without the main window being closed (the session ended):
  // the window still gets its close, which stores the hash types.
  if (MainWindow* main = AppWindows().main; main && main->isVisible()) main->close();
  // A failure to save is not reported.
  if (save_settings) Settings().SaveToFile(SettingsFilePath());
  FreeSettings();

  OpenWindows& w = AppWindows();
  OpenWindows windows = w;
  w = OpenWindows();
  delete windows.settings_dialog;
  delete windows.save_log;
  delete windows.compare_files;
  delete windows.compare;
  delete windows.about;
  delete windows.log_viewer;
  delete windows.text;
  // The main window's hash controller ends the worker and waits for it; only then may the
  // queue it takes paths from go.
  delete windows.main;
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

QString CommandLineInfoText(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--")) break;
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) return DigestorUsageText();
    if (argument == QLatin1String("--version"))
      return QString::fromStdString("digestor (Digestor) " + VersionText() + "\n");
  }
  return {};
}

QStringList ProgramArguments() { return NativeArguments(); }

int RunDigestor(QApplication& app) {
  DigestorSession session;
  // "--write-pot FILE": the translation template needs every window text, which is known
  // once all windows exist; the program writes it and ends without running.
  const QStringList arguments = ProgramArguments();
  if (const qsizetype at = arguments.indexOf(QStringLiteral("--write-pot")); at >= 0 && at + 1 < arguments.size()) {
    session.Start({});
    const bool written = WriteTranslationTemplate(arguments.at(at + 1));
    session.Finish(false);
    return written ? 0 : 1;
  }
  // A dark desktop gets dark windows, also where the platform paints light ones.
  ApplyDesktopColorScheme();
  session.Start(WithoutLanguageArguments(arguments));
  const int result = app.exec();
  session.Finish();
  return result;
}
