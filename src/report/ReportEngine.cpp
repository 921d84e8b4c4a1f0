#include "report/ReportEngine.h"

#include <algorithm>

namespace stelvan {

Report::~Report() = default;

namespace {

bool sameFont(const FontSpec& a, const FontSpec& b) {
  return a.name == b.name && a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
         a.underline == b.underline && a.strikeout == b.strikeout;
}

int fontIndex(ReportDocument& doc, const FontSpec& font) {
  for (size_t i = 0; i < doc.fonts.size(); ++i)
    if (sameFont(doc.fonts[i], font)) return static_cast<int>(i);
  doc.fonts.push_back(font);
  doc.lineMetrics.push_back(lineMetricsOf(font));
  return static_cast<int>(doc.fonts.size() - 1);
}

QString plainLines(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

// Keeps the lines that fit whole; returns false when some were left out.
bool keepWholeLines(QString& text, int fit) {
  qsizetype end = -1;
  for (int line = 0; line < fit; ++line) {
    end = text.indexOf(QLatin1Char('\n'), end + 1);
    if (end < 0) return true;
  }
  if (fit == 0) end = 0;
  // Trailing empty lines hold nothing to lose.
  if (QStringView(text).mid(end).trimmed().isEmpty()) return true;
  text.truncate(end);
  return false;
}

}  // namespace

ReportDocument runReport(Report& report, const ReportRunOptions& options) {
  ReportDocument doc;
  doc.pageWidth = options.pageWidth;
  doc.pageHeight = options.pageHeight;

  report.initialize();
  report.dataInitialize();

  const int columns = std::max(1, report.columnCount);
  // The print width is shared out among the columns after the spacing between them.
  const Length columnWidth =
      Length::fromUnits((report.printWidth - report.columnSpacing * (columns - 1)).units() / columns);
  const Length pitch = report.detailHeight;
  const Length top = report.marginTop + report.pageHeaderHeight;
  const Length bottom = doc.pageHeight - report.marginBottom - report.pageFooterHeight;
  // The label itself is what must fit: a last row whose pitch overhangs the
  // bottom edge still prints, so a stock with a thin bottom margin keeps it.
  const Length labelHeight =
      std::min(report.rtfMainLabel.height, pitch.units() > 0 ? pitch : report.rtfMainLabel.height);
  int rows = 1;
  if (pitch.units() > 0)
    while ((report.maxRowsPerPage <= 0 || rows < report.maxRowsPerPage) && top + pitch * rows + labelHeight <= bottom)
      ++rows;
  doc.columns = columns;
  doc.rowsPerPage = rows;
  const int perPage = rows * columns;
  doc.sheetPositions.reserve(static_cast<size_t>(perPage));
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      doc.sheetPositions.push_back({report.marginLeft + (columnWidth + report.columnSpacing) * column,
                                    top + pitch * row, columnWidth, labelHeight});

  int instance = 0;  // positions used so far, printed or skipped
  while (!(options.stop && options.stop->load())) {
    bool eof = false;
    report.fetchData(eof);
    if (eof) break;
    const Report::LayoutAction action = report.detailFormat();
    const int onPage = instance % perPage;
    const int page = instance / perPage;
    ++instance;
    if (static_cast<int>(doc.pages.size()) <= page) doc.pages.resize(page + 1);
    if (action == Report::LayoutAction::SkipPosition) {
      if (page == 0 && doc.pages[0].items.empty()) doc.skippedAtStart = onPage + 1;
      continue;
    }

    const int row = onPage / columns;
    const int column = onPage % columns;
    ReportItem item;
    item.row = row;
    item.column = column;
    item.cellX = report.marginLeft + (columnWidth + report.columnSpacing) * column;
    item.cellY = top + pitch * row;
    item.cellWidth = columnWidth;
    item.cellHeight = pitch.units() > 0 ? pitch : report.rtfMainLabel.height;
    const RichTextControl& c = report.rtfMainLabel;
    item.textX = item.cellX + c.left;
    item.textY = item.cellY + c.top;
    item.textWidth = c.width;
    item.textHeight = c.height;
    item.isRtf = c.isRtf;
    item.text = plainLines(c.text);
    item.rtf = c.rtf;
    item.font = fontIndex(doc, c.font);
    if (!c.isRtf) {
      const Length bottomEdge = std::min(item.textY + item.textHeight, item.cellY + item.cellHeight);
      const int fit = linesThatFit(bottomEdge - item.textY, doc.lineMetrics[static_cast<size_t>(item.font)]);
      if (!keepWholeLines(item.text, fit)) ++doc.labelsWithLinesLeftOut;
    }
    doc.pages[page].items.push_back(std::move(item));
    if (options.progress && instance % 500 == 0) options.progress(instance, static_cast<int>(doc.pages.size()));
  }
  doc.stopped = options.stop && options.stop->load();
  report.terminate();
  // Pages that hold only skipped positions after the last label are not sheets anyone prints.
  while (!doc.pages.empty() && doc.pages.back().items.empty()) doc.pages.pop_back();
  return doc;
}

}  // namespace stelvan
