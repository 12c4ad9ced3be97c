// The entry points of libzarvik_window.so, which holds the windows and what paints, and links the
// window libraries (Qt Widgets, Qt Gui). The program loads it only for the window or a subcommand
// that paints, so that the other subcommands start without them.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include "ApplicationTitle.h"
#include "CommandOutput.h"
#include "Commands.h"
#include "EditPanelStyle.h"
#include "FontSupport.h"
#include "Translations.h"
#include "uZarvikForm.h"

namespace {

// The fonts shipped in lib/fonts beside the program: the Windows folder brings the Liberation
// fonts the window's texts are measured in, which Windows lacks. Elsewhere there is no such
// folder and the system's fonts serve.
void AddShippedFonts() {
  const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/lib/fonts"));
  if (!folder.exists()) return;
  for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
    QFontDatabase::addApplicationFont(folder.filePath(name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ZarvikRunWindow(int* argc, char** argv) {
  QApplication app(*argc, argv);
  zarvik::InstallPolishTranslations();
  AddShippedFonts();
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
