// The commands on the hash rows and on what the window shows: copy, compare and select,
// Select All and None, the export to the clipboard, hashing a text, and the commands
// that open the log-related and help-related windows and files.
#include "main_window.h"

#include "about_dialog.h"
#include "app_windows.h"
#include "compare_dialog.h"
#include "data_folder.h"
#include "desktop.h"
#include "dialog_hooks.h"
#include "digest_texts.h"
#include "digestor.h"
#include "file_panels.h"
#include "hash_rows.h"
#include "help_files.h"
#include "locale_size_text.h"
#include "log_viewer.h"
#include "message_box.h"
#include "path_codec.h"
#include "save_log_dialog.h"
#include "settings.h"
#include "settings_dialog.h"
#include "storage.h"
#include "text_viewer.h"
#include "text_window.h"
#include "verification_file.h"
#include "web_addresses.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QUrl>
#include <memory>

// --- the row buttons ----------------------------------------------------------------

void FormMain::copyDigest(HashType type) {
  const DigestRow& row = HashRow(type);
  row.edit->selectAll();
  // An empty field copies nothing; the status still reports the copy.
  if (!row.edit->text().isEmpty()) QGuiApplication::clipboard()->setText(row.edit->text());
  SetStatusText(QString::fromStdString(HashTypeToString(type)) + QLatin1Char(' ') + ResStr(shashcoppied));
}

void FormMain::compareDigest(HashType type) {
  if (FormCompare* compare = AppWindows().Compare) {
    FillHashList(compare->AvailableDigests());
    compare->ShowCompare(type, HashRow(type).edit->text());
  }
}

void FormMain::selectAllTypes() { digest_rows_->SelectAll(); }

void FormMain::selectNoTypes() { digest_rows_->SelectNone(); }

// --- export and text hashing --------------------------------------------------------

QString FormMain::BuildExportText() const {
  const QString LineEnd = QStringLiteral("\r\n");
  const QChar Space = QLatin1Char(' ');
  QString Text = file_line_->Line()->text() + LineEnd;
  // The exact size belongs to what the size field shows: a file's, a hashed text's, or
  // none at all once the field is empty (a path that does not exist).
  Text += file_info_->Label(FileInfoPanel::kSize)->text() + Space + file_info_->Edit(FileInfoPanel::kSize)->text();
  if (!file_info_->Edit(FileInfoPanel::kSize)->text().isEmpty())
    Text += QStringLiteral(" (") + LocaleFormatSizeInBytes(current_properties_.size) + QLatin1Char(')');
  Text += LineEnd;
  Text += file_info_->Label(FileInfoPanel::kAttributes)->text() + Space +
          file_info_->Edit(FileInfoPanel::kAttributes)->text() + LineEnd;
  Text += file_info_->Label(FileInfoPanel::kCreated)->text() + Space +
          file_info_->Edit(FileInfoPanel::kCreated)->text() + LineEnd;
  Text += file_info_->Label(FileInfoPanel::kModified)->text() + Space +
          file_info_->Edit(FileInfoPanel::kModified)->text() + LineEnd;
  DigestList Hashes;
  FillHashList(Hashes);
  ForEachHashType([&](HashType T) {
    if (Hashes.HasDigest(T))
      Text += QString::fromStdString(HashTypeToString(T)) + QStringLiteral(": ") +
              QString::fromStdString(Hashes.GetDigest(T)) + LineEnd;
  });
  return Text;
}

void FormMain::exportToClipboard() { QGuiApplication::clipboard()->setText(BuildExportText()); }

void FormMain::HashText(const QByteArray& Data) {
  BeginNewWork();
  ClearFileInfo();
  // The size shown and exported is that of the bytes hashed, so that a user sees what was
  // hashed (3 bytes for "a", LF, "b"; 4 with CR LF); a text has no attributes or times.
  current_properties_ = FileProperties();
  current_properties_.size = Data.size();
  SetFieldText(file_info_->Edit(FileInfoPanel::kSize), LocaleFormatSize(current_properties_.size));
  DigestorList Digestors;
  Digestors.Init(GetSelectedHashTypes());
  Digestors.Update(Data.constData(), static_cast<std::size_t>(Data.size()));
  Digestors.Final();
  DigestList Hashes;
  StoreDigests(Digestors, Hashes);
  ShowDigests(Hashes);
  SetStatusText(ResStr(stexthashed));
}

// --- log commands -------------------------------------------------------------------

void FormMain::ShowWindow(QWidget* Window) {
  if (!Window) return;
  if (Window->isMinimized()) Window->setWindowState(Window->windowState() & ~Qt::WindowMinimized);
  Window->show();
  Window->raise();
  Window->activateWindow();
}

void FormMain::viewLog() { ShowWindow(AppWindows().LogViewer); }

void FormMain::clearLog() {
  // The notifications received so far are shown first, so that the viewer's rows of the
  // records that go are there to be cleared. The worker may be busy: it never touches
  // the records of the log.
  controller_->ClearLog();
  if (FormLogViewer* Viewer = AppWindows().LogViewer) Viewer->ClearRows();
  UpdateCounts();
  SetStatusText(ResStr(sstatuslogcleared));
}

bool FormMain::NextLogRecord(const HashedFile*& Record) {
  const HashFileList& Log = controller_->FileLog();
  if (save_log_position_ < Log.Count()) {
    Record = Log.Items(save_log_position_);
    ++save_log_position_;
    return true;
  }
  return false;
}

void FormMain::saveLog() {
  FormSaveLog* Dialog = AppWindows().SaveLog;
  if (!Dialog) return;
  Dialog->OfferHashTypes(
      SaveLogHashTypes(RowTypes(), HashTypesInLog(controller_->FileLog()), Dialog->SelectedHashType()));
  QStringList Paths;
  for (int I = 0; I < controller_->FileLog().Count(); ++I)
    Paths << PathFromNative(controller_->FileLog().Items(I)->file_path);
  Dialog->SetLogPaths(Paths);
  const auto Done = qScopeGuard([Dialog] { Dialog->SetLogPaths({}); });
  if (ShowModal(*Dialog) != QDialog::Accepted) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QString Failure;
  bool Failed = false;
  try {
    save_log_position_ = 0;
    VerificationWriter Writer;
    Writer.upper_case_hash = Settings().UpperCaseHash;
    Writer.hash_type = Dialog->SelectedHashType();
    Writer.verify_format = Dialog->SelectedFormat();
    // A sum file begins with its first digest line, as md5sum writes one; SFV tools take
    // the ";" comment line of the header.
    Writer.write_header = Writer.verify_format == vfSFV;
    const SaveLogNames Names = Dialog->NameMode();
    Writer.use_full_path = Names != lnNamesOnly;
    // Relative to the list's folder: each record is written under the path a checker
    // started there finds it by ("sub/a.txt", "../b.txt").
    const QDir ListFolder(QFileInfo(Dialog->TargetPath()).absolutePath());
    std::unique_ptr<HashedFile> Relative;
    // The file the worker is on has no digest yet; its comment line says so, not that it
    // failed. The log does not change while the file is written.
    const HashedFile* InProgress = controller_->CurrentRecord();
    const HashedFile* Written = nullptr;
    Writer.on_no_digest_reason = [&InProgress, &Written](const HashedFile&) {
      return Written && Written == InProgress ? std::string("still being hashed") : std::string();
    };
    Writer.on_next_file = [this, Names, &ListFolder, &Relative, &Written](const HashedFile*& Record) {
      if (!NextLogRecord(Record)) return false;
      Written = Record;
      if (Names == lnRelative) {
        Relative = std::make_unique<HashedFile>(
            PathToNativeString(ListFolder.relativeFilePath(PathFromNative(Record->file_path))));
        Relative->hash_list = Record->hash_list;
        Relative->properties = Record->properties;
        Record = Relative.get();
      }
      return true;
    };
    const VerificationReport Report = Writer.SaveToFile(PathToNativeString(Dialog->TargetPath()));
    SetStatusText(ResStr(slogfilesaved));
    // Records without a digest and names an SFV file cannot hold: the file is not the
    // whole log, and the user is told which records it lacks.
    for (const std::string& Line : Report.Messages()) AddMessage(mkWarning, QString::fromStdString(Line));
  } catch (const Exception& E) {
    Failed = true;
    Failure = QString::fromStdString(E.Message());
  } catch (const std::exception& E) {
    Failed = true;
    Failure = QString::fromUtf8(E.what());
  }
  QGuiApplication::restoreOverrideCursor();
  if (Failed) ShowMessage(this, QMessageBox::Critical, ResStr(sfailedtosavelog) + QStringLiteral("\r\n") + Failure);
}

// --- window and help commands -------------------------------------------------------

void FormMain::showTextHash() { ShowWindow(AppWindows().Text); }

void FormMain::showSettings() {
  // On Save the dialog stores the settings and calls ApplySettings(false) itself. Its MD2
  // box starts from the rows as they are checked now.
  Settings().HashTypes = GetSelectedHashTypes();
  if (FormSettings* Dialog = AppWindows().SettingsDialog) ShowModal(*Dialog);
}

void FormMain::showAbout() { ShowWindow(AppWindows().About); }

void FormMain::OpenManual(const QString& Section) {
  const QString Manual = FindManual(GetAppFolder());
  if (Manual.isEmpty()) {
    ShellOpen(ManualPath(GetAppFolder()));  // says that it is missing
    return;
  }
  QUrl Url = QUrl::fromLocalFile(QFileInfo(Manual).absoluteFilePath());
  if (!Section.isEmpty()) Url.setFragment(Section);
  // Without a browser the manual still opens, in the program's own viewer.
  if (!DesktopOpen(Url)) ShowFileInViewer(Manual, this);
}

void FormMain::showManual() {
  const QString Online = QString::fromLatin1(HelpPageAddress);
  if (IsUsableAddress(Online) && DesktopOpen(QUrl(Online))) return;
  OpenManual(QString());
}

void FormMain::openForum() {
  // The command is hidden while the forum has no real address.
  const QString Online = QString::fromLatin1(ForumPageAddress);
  if (IsUsableAddress(Online)) ShellOpen(Online);
}

void FormMain::OpenProgramFile(const QString& Name) {
  const QString Path = GetDataFolder() + Name;
  // A missing file is reported as before; a file the desktop has no viewer for is shown in
  // a read-only window of the program.
  if (!QFileInfo(Path).isFile()) {
    ShellOpen(Path);
    return;
  }
  if (!DesktopOpen(ShellOpenTarget(Path))) ShowFileInViewer(Path, this);
}

void FormMain::showHistory() { OpenProgramFile(QStringLiteral("History.txt")); }

void FormMain::showCopyrights() { OpenProgramFile(QStringLiteral("Copyrights.txt")); }
