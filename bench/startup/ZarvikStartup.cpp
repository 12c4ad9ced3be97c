// Start-up probe of the program: the same steps as main, then the first painted frame.
#include "ApplicationTitle.h"
#include "FirstFrame.h"
#include "FontSupport.h"
#include "NumberText.h"
#include "uZarvikForm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  zarvik::InstallWindowFonts();
  zarvik::SetDecimalSeparator(',');
  zarvik::SetApplicationTitle();
  zarvik::TZarvikForm form;
  zarvik::bench::FirstFrameProbe probe(form);
  form.show();
  return QApplication::exec();
}
