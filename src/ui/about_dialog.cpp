#include "about_dialog.h"

#include "center_window.h"
#include "hash_types.h"
#include "icons.h"
#include "resource_strings.h"
#include "verdict_colors.h"
#include "version_info.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtGlobal>
#include <algorithm>
#include <utility>

namespace {

constexpr int ClientWidth = 353;
constexpr int ClientHeight = 321;
constexpr int HeaderHeight = 97;
constexpr int IconBoxWidth = 82;
constexpr int IconBoxHeight = 79;
constexpr int IconSize = 64;
constexpr int TitlePixelSize = 29;

// Text colour between the palette's text and background: quieter, still easy to read.
QColor Muted(const QPalette& Palette, double Amount) {
  const QColor Text = Palette.color(QPalette::WindowText);
  const QColor Back = Palette.color(QPalette::Window);
  auto Mix = [Amount](int A, int B) { return static_cast<int>(A + (B - A) * Amount + 0.5); };
  return QColor(Mix(Text.red(), Back.red()), Mix(Text.green(), Back.green()), Mix(Text.blue(), Back.blue()));
}

QLabel* NewLabel(QWidget* Parent, const char* Name) {
  auto* Label = new QLabel(Parent);
  Label->setObjectName(QLatin1String(Name));
  return Label;
}

}  // namespace

FormAbout::FormAbout(QWidget* Parent) : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FormAbout"));
  setModal(false);

  // The header band: white on a light palette, near black on a dark one (verdict_colors.h),
  // with a rule along its foot.
  Panel_Header = new QWidget(this);
  Panel_Header->setObjectName(QStringLiteral("Panel_Header"));
  Panel_Header->setFixedHeight(HeaderHeight);
  Panel_Header->setAutoFillBackground(true);
  const TextColors& HeaderColors = ColorsFor(palette()).about_header;
  QPalette Header = Panel_Header->palette();
  Header.setColor(QPalette::Window, HeaderColors.background);
  Header.setColor(QPalette::WindowText, HeaderColors.text);
  Panel_Header->setPalette(Header);

  Image_Icon = NewLabel(Panel_Header, "Image_Icon");
  Image_Icon->setFixedSize(IconBoxWidth, IconBoxHeight);
  Image_Icon->setAlignment(Qt::AlignCenter);
  Label_Title = NewLabel(Panel_Header, "Label_Title");
  QFont TitleFont = Label_Title->font();
  TitleFont.setPixelSize(TitlePixelSize);
  TitleFont.setWeight(QFont::DemiBold);
  Label_Title->setFont(TitleFont);
  Label_Version = NewLabel(Panel_Header, "Label_Version");
  Label_Date = NewLabel(Panel_Header, "Label_Date");
  // A click on any part of the band is a click on the band.
  for (QWidget* Child : {static_cast<QWidget*>(Image_Icon), static_cast<QWidget*>(Label_Title),
                         static_cast<QWidget*>(Label_Version), static_cast<QWidget*>(Label_Date)})
    Child->setAttribute(Qt::WA_TransparentForMouseEvents);
  Panel_Header->installEventFilter(this);

  auto* Texts = new QVBoxLayout;
  Texts->setSpacing(2);
  Texts->addStretch(1);
  Texts->addWidget(Label_Title);
  Texts->addSpacing(2);
  Texts->addWidget(Label_Version);
  Texts->addWidget(Label_Date);
  Texts->addStretch(1);
  auto* HeaderLayout = new QHBoxLayout(Panel_Header);
  HeaderLayout->setContentsMargins(8, 9, 16, 9);
  HeaderLayout->setSpacing(10);
  HeaderLayout->addWidget(Image_Icon, 0, Qt::AlignVCenter);
  HeaderLayout->addLayout(Texts, 1);

  Bevel_Header = new QFrame(this);
  Bevel_Header->setObjectName(QStringLiteral("Bevel_Header"));
  Bevel_Header->setFrameShape(QFrame::HLine);
  Bevel_Header->setFrameShadow(QFrame::Sunken);

  // Below the band: what the program is, whose it is and what it is built with.
  Label_Description = NewLabel(this, "Label_Description");
  Label_Algorithms = NewLabel(this, "Label_Algorithms");
  Label_Copyright = NewLabel(this, "Label_Copyright");
  Label_Qt = NewLabel(this, "Label_Qt");
  Label_CopyHint = NewLabel(this, "Label_CopyHint");
  for (QLabel* Label : {Label_Description, Label_Algorithms, Label_Qt, Label_CopyHint}) Label->setWordWrap(true);
  for (auto [Label, Amount] : {std::pair{Label_Algorithms, 0.35}, std::pair{Label_CopyHint, 0.45}}) {
    QPalette Quiet = Label->palette();
    Quiet.setColor(QPalette::WindowText, Muted(Quiet, Amount));
    Label->setPalette(Quiet);
  }
  for (QLabel* Label : {Label_Description, Label_Copyright, Label_Qt})
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* Body = new QVBoxLayout;
  Body->setContentsMargins(20, 14, 20, 14);
  Body->setSpacing(6);
  Body->addWidget(Label_Description);
  Body->addWidget(Label_Algorithms);
  Body->addSpacing(10);
  Body->addWidget(Label_Copyright);
  Body->addWidget(Label_Qt);
  Body->addStretch(1);
  Body->addWidget(Label_CopyHint);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Panel_Header);
  Layout->addWidget(Bevel_Header);
  Layout->addLayout(Body, 1);

  TranslateWindow();
  // The designed size, taller where the texts need it: the list of algorithms has grown,
  // and a translation may be longer than the English.
  setFixedSize(ClientWidth, std::max(ClientHeight, Layout->heightForWidth(ClientWidth)));
}

void FormAbout::TranslateWindow() {
  setWindowTitle(WindowText("TFormAbout.Caption", "About"));
  // The picture is drawn for the screen's scale factor, so it stays sharp at 200 %.
  Image_Icon->setPixmap(AppIcon().pixmap(QSize(IconSize, IconSize), devicePixelRatioF()));
  Label_Title->setText(WindowText("TFormAbout.Label_Title.Caption", "Digestor"));
  Label_Version->setText(WindowText("TFormAbout.Label_Version.Caption", "Version:") + QLatin1Char(' ') +
                         QString::fromStdString(VersionText()));
  Label_Date->setText(WindowText("TFormAbout.Label_Date.Caption", "Date:") + QLatin1Char(' ') +
                      QString::fromStdString(ReleaseDateText()));
  Label_Description->setText(WindowText(
      "TFormAbout.Label_Description.Caption",
      "Computes checksums and message digests of files, folders and typed text, and writes SFV and md5sum-style "
      "verification files."));
  // The English text lists the hash-type table's names.
  static const QByteArray Algorithms = QString::fromStdString(HashTypesToString(EveryHashType()))
                                           .replace(QLatin1Char(','), QStringLiteral(", "))
                                           .toLatin1();
  Label_Algorithms->setText(WindowText("TFormAbout.Label_Algorithms.Caption", Algorithms.constData()));
  Label_Copyright->setText(WindowText("TFormAbout.Label_Copyright.Caption", "Copyright \u00A9 2020 Quarnel"));
  Label_Qt->setText(FormatText(WindowText("TFormAbout.Label_Qt.Caption",
                                          "Built with Qt %s, used under the GNU Lesser General Public License "
                                          "version 3."),
                               {QString::fromLatin1(qVersion())}));
  Label_CopyHint->setText(
      WindowText("TFormAbout.Label_CopyHint.Caption", "Right-click the header to copy the version to the clipboard."));
}

QString FormAbout::VersionStatement() {
  return QString::fromStdString("Digestor " + VersionText() + " (" + ReleaseDateText() + ")");
}

void FormAbout::CopyVersionToClipboard() { QGuiApplication::clipboard()->setText(VersionStatement()); }

void FormAbout::HeaderReleased(Qt::MouseButton Button) {
  if (Button == Qt::RightButton) CopyVersionToClipboard();
}

bool FormAbout::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Panel_Header && Event->type() == QEvent::MouseButtonRelease) {
    HeaderReleased(static_cast<QMouseEvent*>(Event)->button());
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void FormAbout::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QDialog::keyPressEvent(Event);
}

void FormAbout::showEvent(QShowEvent* Event) {
  if (!Event->spontaneous() && !shown_before_) {
    shown_before_ = true;
    CenterOnMainWindow(*this);
  }
  QDialog::showEvent(Event);
}
