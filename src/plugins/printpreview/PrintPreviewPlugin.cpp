// The report's print preview: pages painted by the caller on Qt's printer, with the exports on
// the preview's own tool bar.
#include "PrintPreviewPlugin.h"

#include <QAction>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace zarvik {

void PrintPreviewPlugin::ShowPreview(QWidget* parent, const ReportPreviewRequest& request) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(request.title);
  printer.setCreator(QStringLiteral("Zarvik"));
  if (request.setUpPage) request.setUpPage(printer);
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("ReportPreviewDialog"));
  dialog.setWindowTitle(QStringLiteral("Raport – %1").arg(request.title));
  // As large as a page wants, but within the screen it opens on, a title bar and a panel left
  // over, so that the bottom of the preview stays on the screen.
  QSize size(900, 1000);
  if (const QScreen* screen =
          parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
    constexpr int kTitleAndPanel = 80;
    constexpr int kSides = 20;
    const QRect free = screen->availableGeometry();
    size = size.boundedTo(QSize(free.width() - kSides, free.height() - kTitleAndPanel));
    dialog.resize(size);
    dialog.move(
        free.left() + (free.width() - size.width()) / 2,
        free.top() + (free.height() - kTitleAndPanel - size.height()) / 2 + kTitleAndPanel / 2);
  } else {
    dialog.resize(size);
  }
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&request](QPrinter* target) {
                     if (request.paint) request.paint(*target);
                   });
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
  dialog.exec();
}

}  // namespace zarvik
