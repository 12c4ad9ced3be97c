// What the lazily loaded print-preview module offers the window: a modal preview of a report
// with printing and the exports the caller provides.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace zarvik {

struct ReportPreviewRequest {
  QString title;
  // Sets the page layout of a fresh device, then paints every page on it.
  std::function<void(QPagedPaintDevice&)> setUpPage;
  std::function<void(QPagedPaintDevice&)> paint;
  // The exports offered beside printing; each asks for its file itself.
  std::function<void(QWidget* parent)> exportPdf;
  std::function<void(QWidget* parent)> exportCsv;
};

class ReportPreviewInterface {
 public:
  ReportPreviewInterface() = default;
  virtual ~ReportPreviewInterface() = default;
  ReportPreviewInterface(const ReportPreviewInterface&) = delete;
  ReportPreviewInterface& operator=(const ReportPreviewInterface&) = delete;
  ReportPreviewInterface(ReportPreviewInterface&&) = delete;
  ReportPreviewInterface& operator=(ReportPreviewInterface&&) = delete;

  // Shows the preview modally over `parent` until the user closes it.
  virtual void ShowPreview(QWidget* parent, const ReportPreviewRequest& request) = 0;
};

}  // namespace zarvik

#define ZarvikReportPreviewInterface_iid "zarvik.ReportPreviewInterface/1.0"
Q_DECLARE_INTERFACE(zarvik::ReportPreviewInterface, ZarvikReportPreviewInterface_iid)
