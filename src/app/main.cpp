// Program entry: the decimal separator, the application title, the main window, the event loop.
#include <QApplication>

#include "ApplicationTitle.h"
#include "FontSupport.h"
#include "NumberText.h"
#include "uZarvikForm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  zarvik::InstallWindowFonts();
  zarvik::SetDecimalSeparator(',');
  zarvik::SetApplicationTitle();
  zarvik::TZarvikForm form;  // its creation loads the settings and computes the first results
  form.show();
  return QApplication::exec();
}
