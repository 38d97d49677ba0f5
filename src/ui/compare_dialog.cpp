/*
 * Compares a digest the user types or pastes with one row's digest and with the other digests
 * known for the same file. The user's text is first reduced to a bare digest, then looked for in
 * the row, in the available list and among the alternate digests. In the dialog, typing, pasting,
 * the check box and a newly shown row all lead to UpdateComparison, which works from the fields
 * and the remembered row and refreshes the digest, its note and the mark. The available digests
 * must be filled before ShowCompare, because showing the window can already start a comparison.
 */
#include "compare_dialog.h"

#include "center_window.h"
#include "checksum_file.h"
#include "field_tips.h"
#include "icons.h"
#include "settings.h"
#include "verdict_marks.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

void RegisterCompareStrings() { RegisterResourceStrings({&sautopastedfromclipboard, &smatchesthetype}); }

namespace {
// Registers the texts while static objects are initialised, so no other code has to call for it;
// the comma expression supplies the value to store.
const bool Registered = (RegisterCompareStrings(), true);

// Code 32 is the space, so spaces count along with tabs and line ends; a no-break space (160) does
// not.
bool IsControlChar(QChar c) { return c.unicode() <= 32; }

// The notes above the right ends of the fields are a size smaller than the labels.
QLabel* NewNoteLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  label->setFont(font);
  label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

}  // namespace

// The second loop stops at first, so text made up of blanks alone gives an empty string. For a
// space, "ab" and a line feed, first ends at 1 and last at 3, and mid(1, 2) returns "ab".
QString TrimControlChars(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && IsControlChar(text[first])) ++first;
  while (last > first && IsControlChar(text[last - 1])) --last;
  return text.mid(first, last - first);
}

QString DigestOfUserText(const QString& user_text) {
  const QString clean = QString::fromStdString(CleanDigest(user_text.toStdString()));
  // The test for codes below 128 has to come first, because std::isxdigit is defined only for
  // unsigned char values and EOF. An empty cleaned text passes as hexadecimal too, and is returned
  // as it is.
  const bool hex =
      std::all_of(clean.begin(), clean.end(), [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); });
  if (hex) return clean;
  ChecksumFileReader reader;
  reader.ReadData(TrimControlChars(user_text).toStdString());
  // Just one entry is accepted: with several there is no telling which digest is meant, so the
  // cleaned text is returned instead and compared as it stands.
  if (reader.Error() == cfNone && reader.Entries().size() == 1)
    return QString::fromStdString(reader.Entries().front().digest);
  return clean;
}

// The row's own digest is tried first, so the row wins when another type holds the same value.
// After it come the available digests, the row's alternate digest and finally the alternates of
// the other types. The type text starts as the row's type and is replaced on a match, which is why
// a mismatch still names the row.
DigestComparison CompareUserDigest(const QString& user_text, HashType compare_type, const QString& compare_digest,
                                   bool compare_to_any, const DigestList& Available) {
  const QString User = DigestOfUserText(user_text);
  DigestComparison result;
  result.shown = compare_digest;
  if (!compare_digest.isEmpty() && compare_type != htNone)
    result.type_text = QString::fromStdString(HashTypeToString(compare_type));
  result.match = SameDigest(User.toStdString(), compare_digest.toStdString());
  HashType matched = result.match ? compare_type : htNone;
  // A file of whole ED2K chunks has a second ED2K in use (rhash's): it is the file's too.
  const auto matches_alternate = [&](HashType t) {
    // The result is changed only after the alternate has matched, so a failed try leaves the row's
    // digest as the one shown.
    const std::string& other = Available.AlternateDigest(t);
    if (other.empty() || !SameDigest(User.toStdString(), other)) return false;
    result.match = true;
    result.shown = QString::fromStdString(other);
    matched = t;
    return true;
  };
  // Empty user text is not searched for; the comparison with the row alone decides then.
  if (!result.match && !User.isEmpty()) {
    // Different lengths never hold the same digest: every type is searched either way,
    // and CompareToAny only says that the user meant it.
    Q_UNUSED(compare_to_any);
    matched = Available.FindDigest(User.toStdString());
    result.match = matched != htNone;
    if (result.match) {
      result.shown = QString::fromStdString(Available.GetDigest(matched));
    } else if (compare_type == htNone || !matches_alternate(compare_type)) {
      // The loop runs on through the remaining types after a hit, so the test inside keeps the
      // first match from being replaced by a later one.
      ForEachHashType([&](HashType t) {
        if (!result.match) matches_alternate(t);
      });
    }
  }
  if (result.match && matched != htNone && !result.shown.isEmpty())
    result.type_text = FormatText(ResStr(smatchesthetype), {QString::fromStdString(HashTypeToString(matched))});
  return result;
}

// The fixed policy makes the layout keep to sizeHint, so the picture stays a square of the given
// size instead of being stretched.
PictureBox::PictureBox(const QIcon& icon, int size, QWidget* parent) : QWidget(parent), icon_(icon), size_(size) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PictureBox::sizeHint() const { return {size_, size_}; }

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  icon_.paint(&painter, rect());
}

ComparisonMark::ComparisonMark(int picture_size, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Mark_Result"));
  good_ = new PictureBox(GetIcon(QStringLiteral("match")), picture_size, this);
  good_->setObjectName(QStringLiteral("Image_Good"));
  bad_ = new PictureBox(GetIcon(QStringLiteral("mismatch")), picture_size, this);
  bad_->setObjectName(QStringLiteral("Image_Bad"));
  words_ = new QLabel(this);
  words_->setObjectName(QStringLiteral("Label_Result"));
  words_->setAlignment(Qt::AlignHCenter);
  QFont bold = words_->font();
  bold.setBold(true);
  words_->setFont(bold);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(good_, 0, Qt::AlignHCenter);
  layout->addWidget(bad_, 0, Qt::AlignHCenter);
  layout->addWidget(words_, 0, Qt::AlignHCenter);
  // Without this call both pictures would stand one above the other until the first comparison.
  ShowResult(false);
}

// One picture is visible at a time, and since a hidden widget takes no room in the layout, the
// words sit right under the one shown. The accessible names change along with it, so a screen
// reader does not announce the previous result.
void ComparisonMark::ShowResult(bool match) {
  good_->setVisible(match);
  bad_->setVisible(!match);
  words_->setText(ShownComparison(match));
  const QString name = ResStr(match ? scomparematch : scomparemismatch);
  setAccessibleName(name);
  good_->setAccessibleName(name);
  bad_->setAccessibleName(name);
}

QString ComparisonMark::Text() const { return words_->text(); }

CompareDialog::CompareDialog(QWidget* parent) : QDialog(parent) {
  // While this is set, the toggled signal from setChecked below neither writes the setting back
  // nor starts a comparison in a half-built dialog.
  initializing_ = true;
  setObjectName(QStringLiteral("FormCompare"));
  setWindowTitle(WindowText("TFormCompare.Caption", "Compare Hash"));
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  your_hash_label_ = new QLabel(WindowText("TFormCompare.Label1.Caption", "Your hash:"), this);
  your_hash_label_->setObjectName(QStringLiteral("Label_YourHash"));
  label_pasted_ = NewNoteLabel(this, "Label_Pasted");
  edit_hash_user_ = new QLineEdit(this);
  edit_hash_user_->setObjectName(QStringLiteral("EditHashUser"));
  edit_hash_user_->setFont(mono);
  your_hash_label_->setBuddy(edit_hash_user_);

  comparing_to_label_ = new QLabel(WindowText("TFormCompare.Label2.Caption", "Comparing to:"), this);
  comparing_to_label_->setObjectName(QStringLiteral("Label_ComparingTo"));
  label_hash_type_ = NewNoteLabel(this, "Label_HashType");
  edit_hash_compare_ = new QLineEdit(this);
  edit_hash_compare_->setObjectName(QStringLiteral("EditHashCompare"));
  edit_hash_compare_->setFont(mono);
  edit_hash_compare_->setReadOnly(true);
  comparing_to_label_->setBuddy(edit_hash_compare_);

  mark_ = new ComparisonMark(48, this);

  compare_to_any_hash_ = new QCheckBox(
      WindowText("TFormCompare.CB_CompareToAnyHash.Caption", "Compare to any of the available hash types"), this);
  compare_to_any_hash_->setObjectName(QStringLiteral("CB_CompareToAnyHash"));
  // Every computed type of the pasted digest's length is compared anyway, which is all the
  // box could add: it stays (with its setting) for the files that store it, out of sight.
  compare_to_any_hash_->setVisible(false);

  auto* user_caption = new QHBoxLayout;
  user_caption->addWidget(your_hash_label_);
  user_caption->addStretch(1);
  user_caption->addWidget(label_pasted_);
  auto* compare_caption = new QHBoxLayout;
  compare_caption->addWidget(comparing_to_label_);
  compare_caption->addStretch(1);
  compare_caption->addWidget(label_hash_type_);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(3);
  grid->addLayout(user_caption, 0, 0);
  grid->addWidget(edit_hash_user_, 1, 0);
  grid->addItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
  grid->addLayout(compare_caption, 3, 0);
  grid->addWidget(edit_hash_compare_, 4, 0);
  // The mark spans rows 0 to 4 of the second column, which centres it beside both captions and
  // both fields.
  grid->addWidget(mark_, 0, 1, 5, 1, Qt::AlignCenter);
  grid->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0, 1, 2);
  grid->addWidget(compare_to_any_hash_, 6, 0, 1, 2);
  grid->setColumnStretch(0, 1);

  setTabOrder(edit_hash_user_, edit_hash_compare_);
  setTabOrder(edit_hash_compare_, compare_to_any_hash_);

  // textChanged also fires for setText, unlike textEdited, so text put in by AutoPaste is compared
  // just like typed text.
  QObject::connect(edit_hash_user_, &QLineEdit::textChanged, this, &CompareDialog::TypedHashChanged);
  QObject::connect(compare_to_any_hash_, &QCheckBox::toggled, this, &CompareDialog::CompareToAnyHashToggled);

  compare_to_any_hash_->setChecked(Settings().CompareToAnyHash);
  ShowResult(CompareUserDigest({}, compare_type_, compare_digest_, false, available_digests_).match);

  // The fields show a SHA-512 digest whole where the screen has room for it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Beside the fields: the margins, the picture and the gap to it, and the frame.
    const QMargins margins = grid->contentsMargins();
    // With margins of 12 on both sides, a gap of 12 and 16 for the frame, this is 52 pixels plus
    // the width of the mark.
    const int others = margins.left() + margins.right() + grid->horizontalSpacing() + mark_->sizeHint().width() + 16;
    // Two hexadecimal digits stand for one byte, so the 64 bytes of a SHA-512 digest need room for
    // 128 digits. On a narrower screen the field gets what is left beside the other parts.
    const int field = std::min(LineEditWidthForDigits(*edit_hash_user_, 2 * kHashTypeDigestSizes[htSHA512]),
                               screen->availableGeometry().width() - others);
    edit_hash_user_->setMinimumWidth(field);
    edit_hash_compare_->setMinimumWidth(field);
  }
  // A fixed dialog frame around the designed client area (or the area the texts need).
  const QSize needed = sizeHint();
  // This has to follow the minimum widths set above, since sizeHint takes them into account. A
  // hint 450 wide gives a window of 481, one of 1100 stays at 1100.
  setFixedSize(std::max(481, needed.width()), needed.height());
  initializing_ = false;
}

// The row is stored before show(), because the automatic paste may compare at once and would
// otherwise use the previous row. The closing UpdateComparison is still needed: a window already
// visible gets no show event, and pasting the text the field already holds emits no textChanged.
void CompareDialog::ShowCompare(HashType hash_type, const QString& digest) {
  compare_type_ = hash_type;
  compare_digest_ = digest;
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();  // runs AutoPaste when the window was hidden
  raise();
  activateWindow();
  UpdateComparison();
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored; pasting then would overwrite what the user has typed. The window is placed on its
// first showing only, so later openings do not move it again.
void CompareDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    if (!placed_) {
      placed_ = true;
      PlaceBesideMainWindow(*this);
    }
    AutoPaste();
  }
  QDialog::showEvent(event);
}

// A clipboard without usable text leaves the field's earlier text in place and removes just the
// note.
void CompareDialog::AutoPaste() {
  const QString pasted = TrimControlChars(QGuiApplication::clipboard()->text());
  if (pasted.isEmpty()) {
    label_pasted_->clear();
    return;
  }
  edit_hash_user_->setText(pasted);  // TypedHashChanged compares and clears the note
  // Set last, because the signal sent by setText would wipe it again.
  label_pasted_->setText(ResStr(sautopastedfromclipboard));
}

// Once the text changes it may no longer be what was pasted, so the note goes.
void CompareDialog::TypedHashChanged() {
  label_pasted_->clear();
  UpdateComparison();
}

void CompareDialog::CompareToAnyHashToggled() {
  if (initializing_) return;
  Settings().CompareToAnyHash = compare_to_any_hash_->isChecked();
  UpdateComparison();
}

// Writing to the compare field starts no further comparison, since only the user field's
// textChanged is connected.
void CompareDialog::UpdateComparison() {
  const DigestComparison c = CompareUserDigest(edit_hash_user_->text(), compare_type_, compare_digest_,
                                               compare_to_any_hash_->isChecked(), available_digests_);
  edit_hash_compare_->setText(c.shown);
  // setText leaves the cursor at the end, which would show the tail of a digest longer than the
  // field.
  edit_hash_compare_->setCursorPosition(0);
  label_hash_type_->setText(c.type_text);
  ShowResult(c.match);
  if (edit_hash_user_->isVisible() && edit_hash_user_->isEnabled()) edit_hash_user_->setFocus();
}

void CompareDialog::ShowResult(bool match) { mark_->ShowResult(match); }
