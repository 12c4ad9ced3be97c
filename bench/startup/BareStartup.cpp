// The toolkit's floor: a bare window with as many widgets of each kind as the main window,
// no settings, no painting of its own, no calculation.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "FirstFrame.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(600, 400);
  int y = 0;
  auto place = [&y](QWidget* w, int x) {
    w->move(x, (y++ % 20) * 19);
    return w;
  };
  for (int i = 0; i < 14; ++i) {
    place(new QLabel(QStringLiteral("T wew"), &window), 0);
    place(new QLineEdit(QStringLiteral("24,0"), &window), 60);
    auto* box = new QComboBox(&window);
    box->addItems({QStringLiteral("°C"), QStringLiteral("°K"), QStringLiteral("°F")});
    place(box, 130);
  }
  for (int i = 0; i < 21; ++i) place(new QLabel(QStringLiteral("Q = 302,500 [kW]"), &window), 220);
  for (int i = 0; i < 4; ++i) place(new QCheckBox(QStringLiteral("ISO"), &window), 400);
  zarvik::bench::FirstFrameProbe probe(window);
  window.show();
  return QApplication::exec();
}
