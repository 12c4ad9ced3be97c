// The window's start: the only code of libzarvik_window.so, which holds the windows and links the
// window libraries (Qt Widgets). The program loads it only when the window is wanted, so that the
// subcommands start without them.
#include <QApplication>

#include "ApplicationTitle.h"
#include "EditPanelStyle.h"
#include "FontSupport.h"
#include "NumberText.h"
#include "Translations.h"
#include "uZarvikForm.h"

extern "C" __attribute__((visibility("default"))) int ZarvikRunWindow(int* argc, char** argv) {
  QApplication app(*argc, argv);
  zarvik::InstallPolishTranslations();
  zarvik::InstallWindowFonts();
  zarvik::InstallWindowStyle();
  zarvik::SetDecimalSeparator(',');
  zarvik::SetApplicationTitle();
  zarvik::TZarvikForm form;  // its creation loads the settings and computes the first results
  form.show();
  return QApplication::exec();
}
