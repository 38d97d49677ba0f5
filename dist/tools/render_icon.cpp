// Renders the program's SVG icon as a square PNG of one size, for the hicolor icon theme
// (share/icons/hicolor/<size>x<size>/apps/). Run by the build:
//   digestor-render-icon <icon.svg> <size> <out.png>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  // The build has no display; the renderer needs none.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  const QStringList Arguments = App.arguments();
  bool SizeOk = false;
  const int Size = Arguments.size() == 4 ? Arguments[2].toInt(&SizeOk) : 0;
  if (!SizeOk || Size < 1 || Size > 4096) {
    std::fputs("usage: digestor-render-icon <icon.svg> <size> <out.png>\n", stderr);
    return 2;
  }
  QSvgRenderer Renderer(Arguments[1]);
  if (!Renderer.isValid()) {
    std::fprintf(stderr, "digestor-render-icon: cannot read %s\n", qPrintable(Arguments[1]));
    return 1;
  }
  QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  {
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Renderer.render(&Painter, QRectF(0, 0, Size, Size));
  }
  // No time stamp or other varying chunk: the same icon gives the same bytes.
  if (!Image.convertToFormat(QImage::Format_ARGB32).save(Arguments[3], "PNG")) {
    std::fprintf(stderr, "digestor-render-icon: cannot write %s\n", qPrintable(Arguments[3]));
    return 1;
  }
  return 0;
}
