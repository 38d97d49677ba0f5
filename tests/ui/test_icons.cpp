// The pictures: every name the windows use is in the resources and draws something at the
// small and large sizes (and at 200 %), the resources hold nothing else, the small-icon
// numbers of the status bar map to their pictures, and a missing name gives an empty icon.
#include "icons.h"
#include "palette_scheme.h"
#include "verdict_colors.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <cstdlib>

namespace {

// Pixels that are not fully transparent.
int PaintedPixels(const QImage& Image) {
  int Count = 0;
  const QImage I = Image.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < I.height(); ++Y)
    for (int X = 0; X < I.width(); ++X) Count += qAlpha(I.pixel(X, Y)) > 0;
  return Count;
}

TEST(Icons, EveryNameIsAValidSquareSvgThatDrawsAtEverySize) {
  ASSERT_FALSE(IconNames().isEmpty());
  for (const QString& Name : IconNames()) {
    SCOPED_TRACE(Name.toStdString());
    const QString Path = QStringLiteral(":/icons/") + Name + QStringLiteral(".svg");
    const QIcon Icon = GetIcon(Name);
    ASSERT_FALSE(Icon.isNull());
    QSvgRenderer Renderer(Path);
    ASSERT_TRUE(Renderer.isValid());
    EXPECT_EQ(Renderer.viewBoxF(), QRectF(0, 0, 24, 24));
    for (int Size : {16, 24, 48}) {
      const QPixmap Pixmap = Icon.pixmap(QSize(Size, Size));
      ASSERT_EQ(Pixmap.size(), QSize(Size, Size)) << Size;
      // Something is drawn, and not a full square: the pictures have shapes.
      const int Painted = PaintedPixels(Pixmap.toImage());
      EXPECT_GT(Painted, Size * Size / 20) << Size;
      EXPECT_LT(Painted, Size * Size) << Size;
    }
    const QPixmap Sharp = Icon.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(Sharp.size(), QSize(32, 32));
  }
}

TEST(Icons, TheResourcesHoldExactlyTheNamedPictures) {
  // GetIcon registers the resources on first use.
  GetIcon(QStringLiteral("digestor"));
  QSet<QString> InResources;
  for (const QString& File : QDir(QStringLiteral(":/icons")).entryList(QDir::Files)) InResources.insert(File);
  QSet<QString> Named;
  for (const QString& Name : IconNames()) Named.insert(Name + QStringLiteral(".svg"));
  EXPECT_EQ(InResources, Named);
  EXPECT_EQ(Named.size(), IconNames().size()) << "a name is listed twice";
}

// The dark variants are only of named pictures, and each differs from its light one.
TEST(Icons, TheDarkVariantsAreOfNamedPictures) {
  GetIcon(QStringLiteral("digestor"));
  const QStringList Dark = QDir(QStringLiteral(":/icons-dark")).entryList(QDir::Files);
  EXPECT_TRUE(Dark.contains(QStringLiteral("compare.svg")));
  for (const QString& File : Dark) {
    SCOPED_TRACE(File.toStdString());
    EXPECT_TRUE(IconNames().contains(File.chopped(4)));
    QFile DarkFile(QStringLiteral(":/icons-dark/") + File), LightFile(QStringLiteral(":/icons/") + File);
    ASSERT_TRUE(DarkFile.open(QIODevice::ReadOnly) && LightFile.open(QIODevice::ReadOnly));
    EXPECT_NE(DarkFile.readAll(), LightFile.readAll());
  }
}

// The pictures of the hash rows and of the compare results stand out from the window's
// colour on the light and on the dark palette: some of their pixels reach the 3:1 that
// WCAG asks of graphics.
TEST(Icons, TheCompareAndResultPicturesStayVisibleOnADarkWindow) {
  const QColor LightWindow(0xEF, 0xEF, 0xEF);
  const QColor DarkWindow = DarkPalette().color(QPalette::Window);
  for (const char* Name : {"compare", "match", "mismatch", "copy", "select"}) {
    for (const auto& [Scheme, Window] :
         {std::pair{ColorScheme::kLight, LightWindow}, std::pair{ColorScheme::kDark, DarkWindow}}) {
      SCOPED_TRACE(std::string(Name) + (Scheme == ColorScheme::kDark ? " dark" : " light"));
      QImage Image(48, 48, QImage::Format_ARGB32);
      Image.fill(Window);
      QPainter Painter(&Image);
      GetIcon(QLatin1String(Name), Scheme).paint(&Painter, Image.rect());
      Painter.end();
      // The share of the picture's area that stands out at 3:1 from the window.
      int Standing = 0;
      for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) Standing += ContrastRatio(Image.pixelColor(X, Y), Window) >= 3.0;
      EXPECT_GT(Standing, 48 * 48 / 20);
    }
  }
}

TEST(Icons, SmallIconsOfTheStatusBarAreTheirNamedPictures) {
  const struct {
    SmallIcon icon;
    const char* name;
  } kCases[] = {{SmallIcon::kIdle, "idle"},
                {SmallIcon::kBusy, "busy"},
                {SmallIcon::kMessagesOk, "messages-ok"},
                {SmallIcon::kMessagesWarning, "messages-warning"},
                {SmallIcon::kMessagesError, "messages-error"},
                {SmallIcon::kCopyToClipboard, "copy-to-clipboard"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(IconName(c.icon), QLatin1String(c.name));
    const QImage from_enum = GetIcon(c.icon).pixmap(16, 16).toImage();
    const QImage from_name = GetIcon(QLatin1String(c.name)).pixmap(16, 16).toImage();
    EXPECT_FALSE(from_enum.isNull()) << c.name;
    EXPECT_EQ(from_enum, from_name) << c.name;
  }
}

TEST(Icons, AMissingNameGivesAnEmptyIcon) {
  EXPECT_TRUE(GetIcon(QStringLiteral("no-such-picture")).isNull());
  EXPECT_TRUE(GetIcon(QString()).isNull());
  EXPECT_FALSE(AppIcon().isNull());
}

TEST(Icons, TheDesktopPictureIsTheAppIconAt256Pixels) {
  const QImage Png(QStringLiteral(DIGESTOR_UI_RESOURCES "/digestor-256.png"));
  ASSERT_FALSE(Png.isNull());
  EXPECT_EQ(Png.size(), QSize(256, 256));
  // Rendered from the same drawing: the centre and a corner agree with a fresh rendering.
  QImage Fresh(256, 256, QImage::Format_ARGB32);
  Fresh.fill(Qt::transparent);
  {
    QPainter Painter(&Fresh);
    QSvgRenderer(QStringLiteral(":/icons/digestor.svg")).render(&Painter);
  }
  for (const QPoint P : {QPoint(128, 128), QPoint(2, 2), QPoint(30, 128), QPoint(128, 60)}) {
    const QColor A = Png.pixelColor(P), B = Fresh.pixelColor(P);
    EXPECT_LE(std::abs(A.red() - B.red()) + std::abs(A.green() - B.green()) + std::abs(A.blue() - B.blue()) +
                  std::abs(A.alpha() - B.alpha()),
              24)
        << P.x() << "," << P.y();
  }
}

}  // namespace
