// The report of a case: inputs, the worked formulas and the results of each season on A4 pages
// with a page-number footer, as PDF/A with embedded fonts, on a printer, or as a CSV table.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTextDocument>
#include <memory>

#include "CaseFile.h"
#include "ToolSections.h"

class QPagedPaintDevice;

namespace zarvik {

// The report's document text for a case, dated `when`. Numbers are written with the windows' comma.
// What the case lacks comes from `defaults`.
std::unique_ptr<QTextDocument> BuildReportDocument(const Case& value,
                                                   const ReportDefaults& defaults,
                                                   const QDateTime& when);

// Lays the document out on the device's pages and paints them, each with "Strona n z m" below.
// The device must be fresh (no page begun); its page layout and resolution are used as set.
void PaintReport(QTextDocument& document, QPagedPaintDevice& device);

// Sets A4 portrait with 20 mm margins.
void UseReportPageLayout(QPagedPaintDevice& device);

// The whole report as a PDF/A-1b file written through the safe replacement of files.
bool WriteReportPdf(const Case& value, const ReportDefaults& defaults, const QDateTime& when,
                    const QString& path, QString* error);

// The CSV table: one row per input and result of each season, semicolon-separated, UTF-8.
std::string ReportCsv(const Case& value, const ReportDefaults& defaults);
bool WriteReportCsv(const Case& value, const ReportDefaults& defaults, const QString& path,
                    QString* error);

}  // namespace zarvik
