// The entry points of libzarvik_window.so, which holds the windows and what paints, and links the
// window libraries (Qt Widgets, Qt Gui). The program loads it only for the window or a subcommand
// that paints, so that the other subcommands start without them.
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "ApplicationTitle.h"
#include "CommandOutput.h"
#include "Commands.h"
#include "EditPanelStyle.h"
#include "FontSupport.h"
#include "Translations.h"
#include "uZarvikForm.h"

extern "C" __attribute__((visibility("default"))) int ZarvikRunWindow(int* argc, char** argv) {
  QApplication app(*argc, argv);
  zarvik::InstallPolishTranslations();
  zarvik::InstallWindowFonts();
  zarvik::InstallWindowStyle();
  zarvik::SetApplicationTitle();
  zarvik::TZarvikForm form;  // its creation loads the settings and computes the first results
  form.show();
  // A case file named on the command line (checked there: one existing file), once the toolkit
  // has taken its own options out of the arguments.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1 && QFileInfo(arguments.last()).isFile())
    zarvik::OpenCaseFile(form, arguments.last());
  return QApplication::exec();
}

// The report: fonts and PDF painting need a GUI application, but never a display. What it printed
// is checked here, where it was written.
extern "C" __attribute__((visibility("default"))) int ZarvikRunPaintingCommand(
    int* argc, char** argv, const QStringList* arguments) {
  zarvik::InstallQuietMessageHandler();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(*argc, argv);
  zarvik::LoadPolishToolkitTexts(app);
  return zarvik::FinishOutput(zarvik::RunReportCommand(arguments->mid(1)));
}
