#pragma once
// One painter path for screen, PDF and printer: a page of a laid-out report
// drawn at the device's resolution, measured from the paper's edge.

#include "report/ReportEngine.h"

class QPainter;
class QPagedPaintDevice;

namespace stelvan {

// Paints one page; dpi is the device's dots per inch, origin its (0,0).
void paintReportPage(QPainter& painter, const ReportDocument& doc, int page, double dpi);

// Paints every page on a paged device (a PDF writer or a printer set to full
// page), from page first to page last (0-based, inclusive). Returns false
// when the device could not be started.
bool paintReport(QPagedPaintDevice& device, const ReportDocument& doc, int first = 0, int last = -1,
                 const std::function<bool(int page)>& keepGoing = {});

}  // namespace stelvan
