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

void MainWindow::copyDigest(HashType type) {
  const DigestRow& row = HashRow(type);
  row.edit->selectAll();
  // An empty field copies nothing; the status still reports the copy.
  if (!row.edit->text().isEmpty()) QGuiApplication::clipboard()->setText(row.edit->text());
  SetStatusText(QString::fromStdString(HashTypeToString(type)) + QLatin1Char(' ') + ResStr(shashcoppied));
}

void MainWindow::compareDigest(HashType type) {
  if (CompareDialog* compare = AppWindows().compare) {
    FillHashList(compare->AvailableDigests());
    compare->ShowCompare(type, HashRow(type).edit->text());
  }
}

void MainWindow::selectAllTypes() { digest_rows_->SelectAll(); }

void MainWindow::selectNoTypes() { digest_rows_->SelectNone(); }

// --- export and text hashing --------------------------------------------------------

QString MainWindow::BuildExportText() const {
  const QString line_end = QStringLiteral("\r\n");
  const QChar space = QLatin1Char(' ');
  QString text = file_line_->Line()->text() + line_end;
  // The exact size belongs to what the size field shows: a file's, a hashed text's, or
  // none at all once the field is empty (a path that does not exist).
  text += file_info_->Label(FileInfoPanel::kSize)->text() + space + file_info_->Edit(FileInfoPanel::kSize)->text();
  if (!file_info_->Edit(FileInfoPanel::kSize)->text().isEmpty())
    text += QStringLiteral(" (") + LocaleFormatSizeInBytes(current_properties_.size) + QLatin1Char(')');
  text += line_end;
  text += file_info_->Label(FileInfoPanel::kAttributes)->text() + space +
          file_info_->Edit(FileInfoPanel::kAttributes)->text() + line_end;
  text += file_info_->Label(FileInfoPanel::kCreated)->text() + space +
          file_info_->Edit(FileInfoPanel::kCreated)->text() + line_end;
  text += file_info_->Label(FileInfoPanel::kModified)->text() + space +
          file_info_->Edit(FileInfoPanel::kModified)->text() + line_end;
  DigestList Hashes;
  FillHashList(Hashes);
  ForEachHashType([&](HashType t) {
    if (Hashes.HasDigest(t))
      text += QString::fromStdString(HashTypeToString(t)) + QStringLiteral(": ") +
              QString::fromStdString(Hashes.GetDigest(t)) + line_end;
  });
  return text;
}

void MainWindow::exportToClipboard() { QGuiApplication::clipboard()->setText(BuildExportText()); }

void MainWindow::HashText(const QByteArray& bytes) {
  BeginNewWork();
  ClearFileInfo();
  // The size shown and exported is that of the bytes hashed, so that a user sees what was
  // hashed (3 bytes for "a", LF, "b"; 4 with CR LF); a text has no attributes or times.
  current_properties_ = FileProperties();
  current_properties_.size = bytes.size();
  SetFieldText(file_info_->Edit(FileInfoPanel::kSize), LocaleFormatSize(current_properties_.size));
  DigestorList digestors;
  digestors.Init(GetSelectedHashTypes());
  digestors.Update(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  digestors.Final();
  DigestList hashes;
  StoreDigests(digestors, hashes);
  ShowDigests(hashes);
  SetStatusText(ResStr(stexthashed));
}

// --- log commands -------------------------------------------------------------------

void MainWindow::ShowWindow(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

void MainWindow::viewLog() { ShowWindow(AppWindows().log_viewer); }

void MainWindow::clearLog() {
  // The notifications received so far are shown first, so that the viewer's rows of the
  // records that go are there to be cleared. The worker may be busy: it never touches
  // the records of the log.
  controller_->ClearLog();
  if (LogViewer* viewer = AppWindows().log_viewer) viewer->ClearRows();
  UpdateCounts();
  SetStatusText(ResStr(sstatuslogcleared));
}

bool MainWindow::NextLogRecord(const HashedFile*& record) {
  const HashFileList& log = controller_->FileLog();
  if (save_log_position_ < log.Count()) {
    record = log.Items(save_log_position_);
    ++save_log_position_;
    return true;
  }
  return false;
}

void MainWindow::saveLog() {
  SaveLogDialog* dialog = AppWindows().save_log;
  if (!dialog) return;
  dialog->OfferHashTypes(
      SaveLogHashTypes(RowTypes(), HashTypesInLog(controller_->FileLog()), dialog->SelectedHashType()));
  QStringList paths;
  for (int i = 0; i < controller_->FileLog().Count(); ++i)
    paths << PathFromNative(controller_->FileLog().Items(i)->file_path);
  dialog->SetLogPaths(paths);
  const auto done = qScopeGuard([dialog] { dialog->SetLogPaths({}); });
  if (ShowModal(*dialog) != QDialog::Accepted) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QString failure;
  bool failed = false;
  try {
    save_log_position_ = 0;
    VerificationWriter writer;
    writer.upper_case_hash = Settings().UpperCaseHash;
    writer.hash_type = dialog->SelectedHashType();
    writer.verify_format = dialog->SelectedFormat();
    // A sum file begins with its first digest line, as md5sum writes one; SFV tools take
    // the ";" comment line of the header.
    writer.write_header = writer.verify_format == vfSFV;
    const SaveLogNames names = dialog->NameMode();
    writer.use_full_path = names != lnNamesOnly;
    // Relative to the list's folder: each record is written under the path a checker
    // started there finds it by ("sub/a.txt", "../b.txt").
    const QDir list_folder(QFileInfo(dialog->TargetPath()).absolutePath());
    std::unique_ptr<HashedFile> relative;
    // The file the worker is on has no digest yet; its comment line says so, not that it
    // failed. The log does not change while the file is written.
    const HashedFile* in_progress = controller_->CurrentRecord();
    const HashedFile* written = nullptr;
    writer.on_no_digest_reason = [&in_progress, &written](const HashedFile&) {
      return written && written == in_progress ? std::string("still being hashed") : std::string();
    };
    writer.on_next_file = [this, names, &list_folder, &relative, &written](const HashedFile*& record) {
      if (!NextLogRecord(record)) return false;
      written = record;
      if (names == lnRelative) {
        relative = std::make_unique<HashedFile>(
            PathToNativeString(list_folder.relativeFilePath(PathFromNative(record->file_path))));
        relative->hash_list = record->hash_list;
        relative->properties = record->properties;
        record = relative.get();
      }
      return true;
    };
    const VerificationReport report = writer.SaveToFile(PathToNativeString(dialog->TargetPath()));
    SetStatusText(ResStr(slogfilesaved));
    // Records without a digest and names an SFV file cannot hold: the file is not the
    // whole log, and the user is told which records it lacks.
    for (const std::string& line : report.Messages()) AddMessage(mkWarning, QString::fromStdString(line));
  } catch (const Exception& e) {
    failed = true;
    failure = QString::fromStdString(e.Message());
  } catch (const std::exception& e) {
    failed = true;
    failure = QString::fromUtf8(e.what());
  }
  QGuiApplication::restoreOverrideCursor();
  if (failed) ShowMessage(this, QMessageBox::Critical, ResStr(sfailedtosavelog) + QStringLiteral("\r\n") + failure);
}

// --- window and help commands -------------------------------------------------------

void MainWindow::showTextHash() { ShowWindow(AppWindows().text); }

void MainWindow::showSettings() {
  // On Save the dialog stores the settings and calls ApplySettings(false) itself. Its MD2
  // box starts from the rows as they are checked now.
  Settings().HashTypes = GetSelectedHashTypes();
  if (SettingsDialog* dialog = AppWindows().settings_dialog) ShowModal(*dialog);
}

void MainWindow::showAbout() { ShowWindow(AppWindows().about); }

void MainWindow::OpenManual(const QString& section) {
  const QString manual = FindManual(GetAppFolder());
  if (manual.isEmpty()) {
    ShellOpen(ManualPath(GetAppFolder()));  // says that it is missing
    return;
  }
  QUrl url = QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath());
  if (!section.isEmpty()) url.setFragment(section);
  // Without a browser the manual still opens, in the program's own viewer.
  if (!DesktopOpen(url)) ShowFileInViewer(manual, this);
}

void MainWindow::showManual() {
  const QString online = QString::fromLatin1(kHelpPageAddress);
  if (IsUsableAddress(online) && DesktopOpen(QUrl(online))) return;
  OpenManual(QString());
}

void MainWindow::openForum() {
  // The command is hidden while the forum has no real address.
  const QString online = QString::fromLatin1(kForumPageAddress);
  if (IsUsableAddress(online)) ShellOpen(online);
}

void MainWindow::OpenProgramFile(const QString& name) {
  const QString path = GetDataFolder() + name;
  // A missing file is reported as before; a file the desktop has no viewer for is shown in
  // a read-only window of the program.
  if (!QFileInfo(path).isFile()) {
    ShellOpen(path);
    return;
  }
  if (!DesktopOpen(ShellOpenTarget(path))) ShowFileInViewer(path, this);
}

void MainWindow::showHistory() { OpenProgramFile(QStringLiteral("History.txt")); }

void MainWindow::showCopyrights() { OpenProgramFile(QStringLiteral("Copyrights.txt")); }
