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

constexpr int Width = 16;
constexpr int Height = 11;

using TDraw = std::function<void(QPainter&)>;

struct TFlag {
  const char* Code;
  TDraw Draw;
};

QColor C(const char* Name) { return QColor(QString::fromLatin1(Name)); }

// Equal stripes, top to bottom.
TDraw Horizontal(std::vector<const char*> Colors) {
  return [Colors](QPainter& P) {
    const qreal H = qreal(Height) / qreal(Colors.size());
    for (size_t I = 0; I < Colors.size(); ++I) P.fillRect(QRectF(0, H * qreal(I), Width, H), C(Colors[I]));
  };
}

// Equal stripes, left to right.
TDraw Vertical(std::vector<const char*> Colors) {
  return [Colors](QPainter& P) {
    const qreal W = qreal(Width) / qreal(Colors.size());
    for (size_t I = 0; I < Colors.size(); ++I) P.fillRect(QRectF(W * qreal(I), 0, W, Height), C(Colors[I]));
  };
}

// A cross set towards the hoist, as on the Nordic flags; Inner draws a second, narrower cross.
TDraw Nordic(const char* Field, const char* Cross, const char* Inner = nullptr) {
  return [=](QPainter& P) {
    P.fillRect(QRectF(0, 0, Width, Height), C(Field));
    const qreal X = 5.5, Y = 5.5;
    P.fillRect(QRectF(X - 2, 0, 4, Height), C(Cross));
    P.fillRect(QRectF(0, Y - 2, Width, 4), C(Cross));
    if (Inner) {
      P.fillRect(QRectF(X - 1, 0, 2, Height), C(Inner));
      P.fillRect(QRectF(0, Y - 1, Width, 2), C(Inner));
    }
  };
}

QPolygonF Star(QPointF Centre, qreal Outer, qreal Inner, qreal Rotation = -90) {
  QPolygonF S;
  for (int I = 0; I < 10; ++I) {
    const qreal A = qDegreesToRadians(Rotation + 36.0 * I);
    const qreal R = I % 2 ? Inner : Outer;
    S << Centre + QPointF(R * qCos(A), R * qSin(A));
  }
  return S;
}

std::vector<TFlag> Flags() {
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
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, Width, Height), C("#aa151b"));
         P.fillRect(QRectF(0, Height / 4.0, Width, Height / 2.0), C("#f1bf00"));
       }},
      {"pt",
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, Width, Height), C("#da291c"));
         P.fillRect(QRectF(0, 0, Width * 0.4, Height), C("#046a38"));
         P.setPen(Qt::NoPen);
         P.setBrush(C("#ffe900"));
         P.drawEllipse(QPointF(Width * 0.4, Height / 2.0), 2.6, 2.6);
       }},
      {"ch",
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, Width, Height), C("#da291c"));
         P.fillRect(QRectF(7, 2, 2, 7), Qt::white);
         P.fillRect(QRectF(4.5, 4.5, 7, 2), Qt::white);
       }},
      {"jp",
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, Width, Height), Qt::white);
         P.setPen(Qt::NoPen);
         P.setBrush(C("#bc002d"));
         P.drawEllipse(QPointF(Width / 2.0, Height / 2.0), 3.3, 3.3);
       }},
      {"cz",
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, Width, Height / 2.0), Qt::white);
         P.fillRect(QRectF(0, Height / 2.0, Width, Height / 2.0), C("#d7141a"));
         P.setPen(Qt::NoPen);
         P.setBrush(C("#11457e"));
         P.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(Width / 2.0, Height / 2.0), QPointF(0, Height)}));
       }},
      {"gb",
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, Width, Height), C("#012169"));
         P.setPen(QPen(Qt::white, 2.6));
         P.drawLine(QPointF(0, 0), QPointF(Width, Height));
         P.drawLine(QPointF(Width, 0), QPointF(0, Height));
         P.setPen(QPen(C("#c8102e"), 1.0));
         P.drawLine(QPointF(0, 0), QPointF(Width, Height));
         P.drawLine(QPointF(Width, 0), QPointF(0, Height));
         P.fillRect(QRectF(Width / 2.0 - 2, 0, 4, Height), Qt::white);
         P.fillRect(QRectF(0, Height / 2.0 - 2, Width, 4), Qt::white);
         P.fillRect(QRectF(Width / 2.0 - 1, 0, 2, Height), C("#c8102e"));
         P.fillRect(QRectF(0, Height / 2.0 - 1, Width, 2), C("#c8102e"));
       }},
      {"br",
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, Width, Height), C("#009b3a"));
         P.setPen(Qt::NoPen);
         P.setBrush(C("#fedf00"));
         P.drawPolygon(QPolygonF({QPointF(Width / 2.0, 1.2), QPointF(Width - 1.5, Height / 2.0),
                                  QPointF(Width / 2.0, Height - 1.2), QPointF(1.5, Height / 2.0)}));
         P.setBrush(C("#002776"));
         P.drawEllipse(QPointF(Width / 2.0, Height / 2.0), 2.4, 2.4);
       }},
      {"tr",
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, Width, Height), C("#e30a17"));
         QPainterPath Crescent;
         Crescent.addEllipse(QPointF(6, Height / 2.0), 3.2, 3.2);
         QPainterPath Cut;
         Cut.addEllipse(QPointF(6.9, Height / 2.0), 2.6, 2.6);
         P.setPen(Qt::NoPen);
         P.setBrush(Qt::white);
         P.drawPath(Crescent.subtracted(Cut));
         P.drawPolygon(Star(QPointF(10.3, Height / 2.0), 1.6, 0.65, 180));
       }},
  };
}

}  // namespace

int main(int Argc, char** Argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication App(Argc, Argv);
  if (Argc != 2) {
    std::fprintf(stderr, "usage: digestor-make-flags <folder>\n");
    return 2;
  }
  const QDir Folder(QString::fromLocal8Bit(Argv[1]));
  if (!QDir().mkpath(Folder.path())) return 1;
  for (const TFlag& F : Flags()) {
    QImage Image(Width, Height, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    F.Draw(P);
    // A faint edge, so that white parts stand out from a white menu.
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(QColor(0, 0, 0, 60));
    P.setBrush(Qt::NoBrush);
    P.drawRect(0, 0, Width - 1, Height - 1);
    P.end();
    const QString File = Folder.filePath(QString::fromLatin1(F.Code) + QStringLiteral(".png"));
    if (!Image.save(File, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(File));
      return 1;
    }
  }
  return 0;
}
