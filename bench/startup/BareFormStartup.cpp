// The main window's own widgets, bare: the form as declared (the same widgets with their fonts,
// pixel sizes, texts and places) on a plain widget, with no settings, no painting of its own, no
// calculation, no window shape, no menu entries and no input handling.
#include "FirstFrame.h"
#include "FontSupport.h"
#include "ui_uZarvikForm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  zarvik::InstallWindowFonts();
  QWidget window;
  Ui_ZarvikForm form;
  form.setupUi(&window);
  zarvik::ApplyPixelSizes(&window);
  zarvik::NarrowEditMargins(&window);
  zarvik::bench::FirstFrameProbe probe(window);
  window.show();
  return QApplication::exec();
}
