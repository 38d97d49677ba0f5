// Draws the small flag pictures of the language menu (Languages/Flags/<cc>.png, 16 x 11
// pixels) from simple geometric descriptions. Run by hand when a flag is added:
//   digestor-make-flags <folder>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The drawing functions below work in these pixels, and many of their fixed numbers fit only a 16
// x 11 picture.
constexpr int kWidth = 16;
constexpr int kHeight = 11;

using DrawFunction = std::function<void(QPainter&)>;

// The code becomes the file name without its extension. The draw function gets a painter on a
// transparent picture with antialiasing switched on.
struct FlagPicture {
  const char* code;
  DrawFunction draw;
};

QColor C(const char* name) { return QColor(QString::fromLatin1(name)); }

// Equal stripes, top to bottom.
DrawFunction Horizontal(std::vector<const char*> colors) {
  // The colours are captured by value because the function runs after this call has returned. Only
  // the pointers are copied, so the texts must live on, as string literals do.
  return [colors](QPainter& p) {
    // Kept fractional: three stripes are 11 / 3 = 3.67 pixels high each, and antialiasing blends
    // the rows where two of them meet.
    const qreal h = qreal(kHeight) / qreal(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) p.fillRect(QRectF(0, h * qreal(i), kWidth, h), C(colors[i]));
  };
}

// Equal stripes, left to right.
DrawFunction Vertical(std::vector<const char*> colors) {
  return [colors](QPainter& p) {
    const qreal w = qreal(kWidth) / qreal(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) p.fillRect(QRectF(w * qreal(i), 0, w, kHeight), C(colors[i]));
  };
}

// A cross set towards the hoist, as on the Nordic flags; Inner draws a second, narrower cross.
DrawFunction Nordic(const char* Field, const char* cross, const char* inner = nullptr) {
  return [=](QPainter& p) {
    p.fillRect(QRectF(0, 0, kWidth, kHeight), C(Field));
    // The centre of the cross: half of the height, but left of the middle, which is at 8. The bars
    // below are 4 wide and run from 3.5 to 7.5.
    const qreal x = 5.5, y = 5.5;
    p.fillRect(QRectF(x - 2, 0, 4, kHeight), C(cross));
    p.fillRect(QRectF(0, y - 2, kWidth, 4), C(cross));
    // The inner bars run from 4.5 to 6.5 and leave one pixel of the outer cross on either side.
    if (inner) {
      p.fillRect(QRectF(x - 1, 0, 2, kHeight), C(inner));
      p.fillRect(QRectF(0, y - 1, kWidth, 2), C(inner));
    }
  };
}

QPolygonF Star(QPointF centre, qreal outer, qreal inner, qreal rotation = -90) {
  QPolygonF s;
  // Ten corners 36 degrees apart, outer and inner by turns, make five points. As y grows
  // downwards, a rotation of -90 turns the first point up and 180 turns it left.
  for (int i = 0; i < 10; ++i) {
    const qreal a = qDegreesToRadians(rotation + 36.0 * i);
    const qreal r = i % 2 ? inner : outer;
    s << centre + QPointF(r * qCos(a), r * qSin(a));
  }
  return s;
}

// A new flag needs just an entry here, as main writes one picture for each of them.
std::vector<FlagPicture> Flags() {
  return {
      {"de", Horizontal({"#000000", "#dd0000", "#ffce00"})},
      {"at", Horizontal({"#c8102e", "#ffffff", "#c8102e"})},
      {"nl", Horizontal({"#ae1c28", "#ffffff", "#21468b"})},
      {"ru", Horizontal({"#ffffff", "#0039a6", "#d52b1e"})},
      {"hu", Horizontal({"#ce2939", "#ffffff", "#477050"})},
      {"bg", Horizontal({"#ffffff", "#00966e", "#d62612"})},
      {"ee", Horizontal({"#0072ce", "#000000", "#ffffff"})},
      {"lt", Horizontal({"#fdb913", "#006a44", "#c1272d"})},
      {"pl", Horizontal({"#ffffff", "#dc143c"})},
      {"ua", Horizontal({"#0057b7", "#ffd700"})},
      {"fr", Vertical({"#002395", "#ffffff", "#ed2939"})},
      {"it", Vertical({"#009246", "#ffffff", "#ce2b37"})},
      {"be", Vertical({"#000000", "#fdda24", "#ef3340"})},
      {"ie", Vertical({"#169b62", "#ffffff", "#ff883e"})},
      {"ro", Vertical({"#002b7f", "#fcd116", "#ce1126"})},
      {"se", Nordic("#006aa7", "#fecc00")},
      {"fi", Nordic("#ffffff", "#002f6c")},
      {"dk", Nordic("#c8102e", "#ffffff")},
      {"no", Nordic("#ba0c2f", "#ffffff", "#00205b")},
      {"es",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, kWidth, kHeight), C("#aa151b"));
         // Painted over the full red ground, from 11 / 4 = 2.75 down to 8.25, so the red stripes
         // are each half as high as the yellow one.
         p.fillRect(QRectF(0, kHeight / 4.0, kWidth, kHeight / 2.0), C("#f1bf00"));
       }},
      {"pt",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, kWidth, kHeight), C("#da291c"));
         p.fillRect(QRectF(0, 0, kWidth * 0.4, kHeight), C("#046a38"));
         // Without this the default pen would draw an outline around the disc.
         p.setPen(Qt::NoPen);
         p.setBrush(C("#ffe900"));
         // The centre lies on the seam between the colours, at 16 * 0.4 = 6.4, so the disc has to
         // be drawn after both fields.
         p.drawEllipse(QPointF(kWidth * 0.4, kHeight / 2.0), 2.6, 2.6);
       }},
      {"ch",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, kWidth, kHeight), C("#da291c"));
         // Both bars are 7 long and 2 wide and share the centre (8, 5.5).
         p.fillRect(QRectF(7, 2, 2, 7), Qt::white);
         p.fillRect(QRectF(4.5, 4.5, 7, 2), Qt::white);
       }},
      {"jp",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
         p.setPen(Qt::NoPen);
         p.setBrush(C("#bc002d"));
         p.drawEllipse(QPointF(kWidth / 2.0, kHeight / 2.0), 3.3, 3.3);
       }},
      {"cz",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, kWidth, kHeight / 2.0), Qt::white);
         p.fillRect(QRectF(0, kHeight / 2.0, kWidth, kHeight / 2.0), C("#d7141a"));
         p.setPen(Qt::NoPen);
         p.setBrush(C("#11457e"));
         // Drawn last, over both halves, with its tip in the middle of the picture at (8, 5.5).
         p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(kWidth / 2.0, kHeight / 2.0), QPointF(0, kHeight)}));
       }},
      {"gb",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, kWidth, kHeight), C("#012169"));
         // The layers go from back to front. The red diagonals are 1.0 wide on white ones of 2.6,
         // which leaves 0.8 of white on either side.
         p.setPen(QPen(Qt::white, 2.6));
         p.drawLine(QPointF(0, 0), QPointF(kWidth, kHeight));
         p.drawLine(QPointF(kWidth, 0), QPointF(0, kHeight));
         p.setPen(QPen(C("#c8102e"), 1.0));
         p.drawLine(QPointF(0, 0), QPointF(kWidth, kHeight));
         p.drawLine(QPointF(kWidth, 0), QPointF(0, kHeight));
         // The upright cross follows the diagonals so that it covers their crossing: white from 6
         // to 10, then red from 7 to 9.
         p.fillRect(QRectF(kWidth / 2.0 - 2, 0, 4, kHeight), Qt::white);
         p.fillRect(QRectF(0, kHeight / 2.0 - 2, kWidth, 4), Qt::white);
         p.fillRect(QRectF(kWidth / 2.0 - 1, 0, 2, kHeight), C("#c8102e"));
         p.fillRect(QRectF(0, kHeight / 2.0 - 1, kWidth, 2), C("#c8102e"));
       }},
      {"br",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, kWidth, kHeight), C("#009b3a"));
         p.setPen(Qt::NoPen);
         p.setBrush(C("#fedf00"));
         p.drawPolygon(QPolygonF({QPointF(kWidth / 2.0, 1.2), QPointF(kWidth - 1.5, kHeight / 2.0),
                                  QPointF(kWidth / 2.0, kHeight - 1.2), QPointF(1.5, kHeight / 2.0)}));
         p.setBrush(C("#002776"));
         p.drawEllipse(QPointF(kWidth / 2.0, kHeight / 2.0), 2.4, 2.4);
       }},
      {"tr",
       [](QPainter& p) {
         p.fillRect(QRectF(0, 0, kWidth, kHeight), C("#e30a17"));
         QPainterPath crescent;
         crescent.addEllipse(QPointF(6, kHeight / 2.0), 3.2, 3.2);
         QPainterPath cut;
         // The cut is smaller but moved to the right. On the left the crescent reaches from 2.8 to
         // 4.3; on the right the cut ends at 9.5, beyond the disc's edge at 9.2, so the shape is
         // open there.
         cut.addEllipse(QPointF(6.9, kHeight / 2.0), 2.6, 2.6);
         p.setPen(Qt::NoPen);
         p.setBrush(Qt::white);
         p.drawPath(crescent.subtracted(cut));
         // Turned by 180 degrees, the first point looks towards the crescent and ends at 10.3 -
         // 1.6 = 8.7.
         p.drawPolygon(Star(QPointF(10.3, kHeight / 2.0), 1.6, 0.65, 180));
       }},
  };
}

}  // namespace

int main(int Argc, char** Argv) {
  // Has to be set before the application object exists, because that object loads the platform
  // plugin. "offscreen" needs no display; a value already in the environment is kept.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(Argc, Argv);
  // Tested after the application was created, since Qt removes the options it recognises from Argc
  // and Argv.
  if (Argc != 2) {
    std::fprintf(stderr, "usage: digestor-make-flags <folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(Argv[1]));
  // Also succeeds when the folder already exists.
  if (!QDir().mkpath(folder.path())) return 1;
  for (const FlagPicture& f : Flags()) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    f.draw(p);
    // A faint edge, so that white parts stand out from a white menu.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0, 60));
    p.setBrush(Qt::NoBrush);
    // A one pixel pen draws an outline one pixel larger than the given size, hence the - 1: it
    // covers columns 0 to 15 and rows 0 to 10.
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    // Ends painting before the image is saved and before it goes out of scope.
    p.end();
    const QString file = folder.filePath(QString::fromLatin1(f.code) + QStringLiteral(".png"));
    // The first failure stops the run; pictures written before it stay in the folder.
    if (!image.save(file, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
