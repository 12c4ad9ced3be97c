// The report's print preview: pages painted by the caller on Qt's printer, with the exports on
// the preview's own tool bar.
#include "PrintPreviewPlugin.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace zarvik {

void PrintPreviewPlugin::ShowPreview(QWidget* parent, const ReportPreviewRequest& request) {
  // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
  // dialog.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(request.title);
  printer.setCreator(QStringLiteral("Zarvik"));
  // Runs before the dialog exists, so the first preview already has the report's page layout.
  if (request.setUpPage) request.setUpPage(printer);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("ReportPreviewDialog"));
  dialog.setWindowTitle(QStringLiteral("Raport – %1").arg(request.title));
  dialog.resize(900, 1000);
  // May be emitted repeatedly, as the preview is rebuilt or printed, so the paint callback must be
  // able to run more than once.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&request](QPrinter* target) {
                     if (request.paint) request.paint(*target);
                   });
  // The tool bar is internal to Qt's dialog; if none is found, the preview opens without the
  // exports.
  if (auto* toolBar = dialog.findChild<QToolBar*>()) {
    toolBar->addSeparator();
    const auto addExport = [&](const char* name, const QString& text,
                               const std::function<void(QWidget*)>& run) {
      if (!run) return;
      QAction* action = toolBar->addAction(text);
      action->setObjectName(QLatin1String(name));
      QObject::connect(action, &QAction::triggered, &dialog, [&dialog, run] { run(&dialog); });
    };
    addExport("actExportPdf", QStringLiteral("Zapisz PDF ..."), request.exportPdf);
    addExport("actExportCsv", QStringLiteral("Zapisz CSV ..."), request.exportCsv);
  }
  // Blocks until the dialog closes, which keeps the references captured above valid.
  dialog.exec();
}

}  // namespace zarvik
