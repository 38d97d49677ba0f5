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

void FormMain::ApplySettings(bool Initial) {
  const TSettings& S = Settings();
  SetStaysOnTop(this, S.StayOnTop);
  SetRowTypes(ShownHashTypes(S.MoreHashTypes));
  UpdateMinimumWidth();
  if (!Initial) {
    // The settings' MD2 box checks or unchecks its row.
    if (HashRow(htMD2).check_box->isChecked() != S.HashTypes.Contains(htMD2))
      HashRow(htMD2).check_box->setChecked(S.HashTypes.Contains(htMD2));
    ApplyDigestCase(S.UpperCaseHash);
    if (FormLogViewer* Viewer = AppWindows().LogViewer) Viewer->ApplyDigestCase(S.UpperCaseHash);
  }
}

HashTypeSet FormMain::GetSelectedHashTypes() const { return digest_rows_->SelectedTypes(); }

void FormMain::SetSelectedHashTypes(HashTypeSet Types) {
  // The panel's selectionChanged gives the worker the set.
  digest_rows_->SetSelectedTypes(Types);
}

void FormMain::UpdateWorkerHashTypes() {
  if (!controller_) return;
  // The listed files of a checksum file are queued with the types their lines need: the
  // checked rows are for the files the user adds.
  controller_->SetHashTypes(GetSelectedHashTypes());
}

void FormMain::SetRowTypes(HashTypeSet Types) {
  Types = ShownHashTypes(Types);
  if (Types == RowTypes()) return;
  // The messages panel keeps the height it has; the rows' part of the window changes.
  const int MessagesHeight = shown_once_ ? std::max(0, ClientHeight() - CompactHeight()) : 0;
  // The panel checks the rows that appear and unchecks those that go; its
  // selectionChanged gives the worker the set.
  digest_rows_->SetRowTypes(Types);
  // The cached sizes of the panels between the rows and the client area are stale now.
  for (QWidget* W = digest_rows_; W && W != this; W = W->parentWidget()) {
    if (W->layout()) W->layout()->invalidate();
    W->updateGeometry();
  }
  client_->layout()->activate();
  // Before the first showing, PlaceOnFirstShow sets the height and its minimum.
  if (!shown_once_) return;
  const int Compact = CompactHeight();
  setMinimumHeight(FitToScreenHeight(Compact + (height() - client_->height())));
  if (!isMaximized() && !isFullScreen()) SetClientHeight(Compact + MessagesHeight);
}

namespace {

// Setting a line's text costs a text layout and a repaint; most fields keep their text.
// A text longer than its field shows its beginning, as a digest or path is read.
void SetEditText(QLineEdit* Edit, const QString& Text) {
  if (Edit->text() == Text) return;
  Edit->setText(Text);
  Edit->setCursorPosition(0);
}

// The stored local wall-clock time as "YYYY-MM-DD HH:MM:SS", by calendar arithmetic: no
// time zone is consulted, so a time in a summer-time change reads as it was stored.
QString FormatFileTime(DateTime Time) {
  if (Time == 0) return {};
  constexpr qint64 MSecsPerDay = 86400000;
  const double Days = std::trunc(Time);
  qint64 MSecs = std::llround(std::fabs(Time - Days) * static_cast<double>(MSecsPerDay));
  QDate Date = QDate(1899, 12, 30).addDays(static_cast<qint64>(Days));
  if (MSecs >= MSecsPerDay) {
    Date = Date.addDays(1);
    MSecs -= MSecsPerDay;
  }
  return Date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
         QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs)).toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

void FormMain::SetFieldText(QLineEdit* Edit, const QString& Text) {
  if (!batching_fields_) {
    SetEditText(Edit, Text);
    return;
  }
  for (auto& [Field, Pending] : field_texts_)
    if (Field == Edit) {
      Pending = Text;
      return;
    }
  field_texts_.emplace_back(Edit, Text);
}

void FormMain::FlushFieldTexts() {
  for (const auto& [Field, Text] : field_texts_) SetEditText(Field, Text);
  field_texts_.clear();
}

void FormMain::ShowDigests(const DigestList& Hashes) {
  const bool Upper = Settings().UpperCaseHash;
  ForEachHashType([&](HashType T) {
    SetFieldText(HashRow(T).edit, QString::fromStdString(FormatDigest(Hashes.GetDigest(T), Upper)));
  });
}

void FormMain::ShowProperties(const FileProperties& Properties) {
  SetFieldText(file_info_->Edit(FileInfoPanel::kSize), LocaleFormatSize(Properties.size));
  SetFieldText(file_info_->Edit(FileInfoPanel::kAttributes), FileModeText(Properties.mode));
  SetFieldText(file_info_->Edit(FileInfoPanel::kCreated), FormatFileTime(Properties.created));
  SetFieldText(file_info_->Edit(FileInfoPanel::kModified), FormatFileTime(Properties.modified));
}

void FormMain::ClearFileInfo() {
  SetFieldText(file_line_->Line(), QString());
  ForgetShownFile();
}

void FormMain::ApplyDigestCase(bool UpperCase) {
  ForEachHashType([&](HashType T) {
    SetEditText(HashRow(T).edit,
                QString::fromStdString(FormatDigest(HashRow(T).edit->text().toStdString(), UpperCase)));
  });
}

void FormMain::FillHashList(DigestList& Hashes) const { digest_rows_->FillHashList(Hashes); }
