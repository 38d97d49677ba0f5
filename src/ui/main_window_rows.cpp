// The hash rows and the file information of the main window: the settings that choose the
// rows, the selection the worker computes, and the digests and properties shown.
#include "main_window.h"

#include "app_windows.h"
#include "file_panels.h"
#include "locale_size_text.h"
#include "log_viewer.h"
#include "settings.h"

#include <QCheckBox>
#include <QDate>
#include <QLayout>
#include <QLineEdit>
#include <QTime>
#include <cmath>

void MainWindow::ApplySettings(bool initial) {
  const AppSettings& s = Settings();
  SetStaysOnTop(this, s.StayOnTop);
  SetRowTypes(ShownHashTypes(s.MoreHashTypes));
  UpdateMinimumWidth();
  if (!initial) {
    // The settings' MD2 box checks or unchecks its row.
    if (HashRow(htMD2).check_box->isChecked() != s.HashTypes.Contains(htMD2))
      HashRow(htMD2).check_box->setChecked(s.HashTypes.Contains(htMD2));
    ApplyDigestCase(s.UpperCaseHash);
    if (LogViewer* viewer = AppWindows().log_viewer) viewer->ApplyDigestCase(s.UpperCaseHash);
  }
}

HashTypeSet MainWindow::GetSelectedHashTypes() const { return digest_rows_->SelectedTypes(); }

void MainWindow::SetSelectedHashTypes(HashTypeSet types) {
  // The panel's selectionChanged gives the worker the set.
  digest_rows_->SetSelectedTypes(types);
}

void MainWindow::UpdateWorkerHashTypes() {
  if (!controller_) return;
  // The listed files of a checksum file are queued with the types their lines need: the
  // checked rows are for the files the user adds.
  controller_->SetHashTypes(GetSelectedHashTypes());
}

void MainWindow::SetRowTypes(HashTypeSet types) {
  types = ShownHashTypes(types);
  if (types == RowTypes()) return;
  // The messages panel keeps the height it has; the rows' part of the window changes.
  const int messages_height = shown_once_ ? std::max(0, ClientHeight() - CompactHeight()) : 0;
  // The panel checks the rows that appear and unchecks those that go; its
  // selectionChanged gives the worker the set.
  digest_rows_->SetRowTypes(types);
  // The cached sizes of the panels between the rows and the client area are stale now.
  for (QWidget* w = digest_rows_; w && w != this; w = w->parentWidget()) {
    if (w->layout()) w->layout()->invalidate();
    w->updateGeometry();
  }
  client_->layout()->activate();
  // Before the first showing, PlaceOnFirstShow sets the height and its minimum.
  if (!shown_once_) return;
  const int compact = CompactHeight();
  setMinimumHeight(FitToScreenHeight(compact + (height() - client_->height())));
  if (!isMaximized() && !isFullScreen()) SetClientHeight(compact + messages_height);
}

namespace {

// Setting a line's text costs a text layout and a repaint; most fields keep their text.
// A text longer than its field shows its beginning, as a digest or path is read.
void SetEditText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  edit->setText(text);
  edit->setCursorPosition(0);
}

// The stored local wall-clock time as "YYYY-MM-DD HH:MM:SS", by calendar arithmetic: no
// time zone is consulted, so a time in a summer-time change reads as it was stored.
QString FormatFileTime(DateTime time) {
  if (time == 0) return {};
  constexpr qint64 kMSecsPerDay = 86400000;
  const double days = std::trunc(time);
  qint64 msecs = std::llround(std::fabs(time - days) * static_cast<double>(kMSecsPerDay));
  QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  if (msecs >= kMSecsPerDay) {
    date = date.addDays(1);
    msecs -= kMSecsPerDay;
  }
  return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
         QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)).toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

void MainWindow::SetFieldText(QLineEdit* edit, const QString& text) {
  if (!batching_fields_) {
    SetEditText(edit, text);
    return;
  }
  for (auto& [Field, Pending] : field_texts_)
    if (Field == edit) {
      Pending = text;
      return;
    }
  field_texts_.emplace_back(edit, text);
}

void MainWindow::FlushFieldTexts() {
  for (const auto& [Field, Text] : field_texts_) SetEditText(Field, Text);
  field_texts_.clear();
}

void MainWindow::ShowDigests(const DigestList& hashes) {
  const bool upper = Settings().UpperCaseHash;
  ForEachHashType([&](HashType t) {
    SetFieldText(HashRow(t).edit, QString::fromStdString(FormatDigest(hashes.GetDigest(t), upper)));
  });
}

void MainWindow::ShowProperties(const FileProperties& properties) {
  SetFieldText(file_info_->Edit(FileInfoPanel::kSize), LocaleFormatSize(properties.size));
  SetFieldText(file_info_->Edit(FileInfoPanel::kAttributes), FileModeText(properties.mode));
  SetFieldText(file_info_->Edit(FileInfoPanel::kCreated), FormatFileTime(properties.created));
  SetFieldText(file_info_->Edit(FileInfoPanel::kModified), FormatFileTime(properties.modified));
}

void MainWindow::ClearFileInfo() {
  SetFieldText(file_line_->Line(), QString());
  ForgetShownFile();
}

void MainWindow::ApplyDigestCase(bool upper_case) {
  ForEachHashType([&](HashType t) {
    SetEditText(HashRow(t).edit,
                QString::fromStdString(FormatDigest(HashRow(t).edit->text().toStdString(), upper_case)));
  });
}

void MainWindow::FillHashList(DigestList& hashes) const { digest_rows_->FillHashList(hashes); }
