// The compare-hash dialog: checks a digest shown in the main window against one the user
// brings from elsewhere (typically pasted from a download page), optionally against any
// other digest of the same file, and shows a match or a mismatch picture.
#pragma once

#include "hash_list.h"
#include "hash_types.h"
#include "resource_strings.h"

#include <QDialog>
#include <QIcon>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

DIGESTOR_RESOURCESTRING(sautopastedfromclipboard, "fCompare", "Auto pasted from clipboard");
DIGESTOR_RESOURCESTRING(smatchesthetype, "fCompare", "matches the %s");

void RegisterCompareStrings();

// What the dialog shows for one comparison.
struct DigestComparison {
  bool match = false;
  QString shown;      // the digest compared with
  QString type_text;  // the name of its type, or empty
};

// The digest in the user's text: the text itself without the characters up to the space
// (a digest, also one written in groups), or, when that is not hexadecimal, the digest of
// a whole line copied from a checksum file ("HEX  name", "HEX *name", "TAG (name) = HEX",
// "name HEX8"), read by the checksum file reader.
QString DigestOfUserText(const QString& user_text);

// The digest of the user's text (DigestOfUserText) is compared with CompareDigest ignoring letter case; when that
// fails, the first type of Available (ordinal order) holding the same digest counts as a match and is shown instead: a
// digest is compared with every computed type of its length (an MD5 pasted on the SHA256 row matches the MD5), and with
// CompareToAny with every type at all. A match names its type ("matches the MD5"), a mismatch the row's type.
DigestComparison CompareUserDigest(const QString& user_text, HashType compare_type, const QString& compare_digest,
                                   bool compare_to_any, const DigestList& available);

// Text with the characters up to the space (code 32 and below) removed from both ends.
QString TrimControlChars(const QString& text);

// A picture drawn from an icon at the window's pixel density, so that it stays sharp at
// any display scale.
class PictureBox final : public QWidget {
 public:
  PictureBox(const QIcon& icon, int size, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon icon_;
  int size_;
};

// The match or the mismatch picture of a comparison with its words under it ("\u2713 Match",
// "\u2717 No match"), which a screen reader reads as the mark's name: the result never
// rests on the picture's colour alone. The pictures are "Image_Good" and "Image_Bad", the
// words "Label_Result".
class ComparisonMark final : public QWidget {
 public:
  explicit ComparisonMark(int picture_size, QWidget* parent = nullptr);
  void ShowResult(bool match);
  QString Text() const;

 private:
  PictureBox* good_ = nullptr;
  PictureBox* bad_ = nullptr;
  QLabel* words_ = nullptr;
};

class CompareDialog final : public QDialog {
 public:
  explicit CompareDialog(QWidget* parent = nullptr);

  // Filled by the main window before every ShowCompare.
  DigestList& AvailableDigests() { return available_digests_; }
  // Remembers the row's type and digest, shows the window (or brings it to the front)
  // and compares.
  void ShowCompare(HashType hash_type, const QString& digest);

  HashType CompareType() const { return compare_type_; }
  QString CompareDigest() const { return compare_digest_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AutoPaste();
  void TypedHashChanged();
  void CompareToAnyHashToggled();
  void UpdateComparison();
  void ShowResult(bool match);

  DigestList available_digests_;
  HashType compare_type_ = htNone;
  QString compare_digest_;
  bool initializing_ = false;
  bool placed_ = false;

  QLabel* your_hash_label_ = nullptr;
  QLineEdit* edit_hash_user_ = nullptr;
  QLabel* label_pasted_ = nullptr;
  QLabel* comparing_to_label_ = nullptr;
  QLineEdit* edit_hash_compare_ = nullptr;
  QLabel* label_hash_type_ = nullptr;
  ComparisonMark* mark_ = nullptr;
  QCheckBox* compare_to_any_hash_ = nullptr;
};
