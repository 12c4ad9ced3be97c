// The print-preview module: Qt's preview dialog with printing, plus the report's exports.
#pragma once

#include <QObject>

#include "ReportPreviewInterface.h"

namespace zarvik {

class PrintPreviewPlugin : public QObject, public ReportPreviewInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZarvikReportPreviewInterface_iid)
  Q_INTERFACES(zarvik::ReportPreviewInterface)
 public:
  void ShowPreview(QWidget* parent, const ReportPreviewRequest& request) override;
};

}  // namespace zarvik
