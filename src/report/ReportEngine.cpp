#include "report/ReportEngine.h"

#include "report/Typesetter.h"
#include "richtext/RichLines.h"
#include "richtext/RtfWriter.h"

#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>

namespace stelvan {

Report::~Report() = default;

namespace {

int fontIndex(ReportDocument& doc, const FontSpec& font) {
  for (size_t i = 0; i < doc.fonts.size(); ++i)
    if (doc.fonts[i] == font) return static_cast<int>(i);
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

constexpr double kShrinkStep = 0.5;
constexpr qsizetype kRecordsNamed = 5;

// The lines a label's text holds, trailing empty ones not counted: they hold nothing to lose.
int linesOf(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == QLatin1Char('\n') || text[end - 1].isSpace())) --end;
  return end == 0 ? 0 : static_cast<int>(QStringView(text).left(end).count(QLatin1Char('\n'))) + 1;
}

// The fonts a run's labels are set in and shrunk to, measured once each for the run.
class ShrunkFonts {
 public:
  const LineMetrics& metrics(const FontSpec& font) {
    for (const auto& [known, metrics] : measured_)
      if (known == font) return metrics;
    measured_.emplace_back(font, lineMetricsOf(font));
    return measured_.back().second;
  }
  // Whether every line of the text is set within the width in the font. Most labels' lines are far inside
  // it: their characters' own advances, summed, say so without shaping them; a line near the edge, or of
  // characters past Latin-1, is set to be sure.
  bool fits(QStringView text, const FontSpec& font, Length width) {
    Widths& w = widthsOf(font);
    const double most = width.toInches() * kFineDpi;
    for (const QStringView line : text.tokenize(u'\n')) {
      double sum = 0;
      bool plain = true;
      for (const QChar c : line) {
        if (c.unicode() >= w.advance.size()) {
          plain = false;
          break;
        }
        sum += w.advance[c.unicode()];
      }
      // Kerning and shaping move a line by far less than this slack.
      if (plain && sum * 1.05 + w.overhang <= most) continue;
      if (w.metrics.horizontalAdvance(line.toString()) > most) return false;
    }
    return true;
  }
  // The widest line's advance, as the label's lines are set when drawn: words shaped once for the run,
  // where a font's metrics would shape every line again.
  Length widestLine(QStringView text, const FontSpec& font) {
    Typesetter* setter = nullptr;
    for (auto& [known, s] : setters_)
      if (known == font) setter = s.get();
    if (!setter) setter = setters_.emplace_back(font, std::make_unique<Typesetter>(font.toQFont())).second.get();
    return Length::inches(setter->set(text, 0, 0).widest / kFineDpi);
  }

 private:
  std::vector<std::pair<FontSpec, std::unique_ptr<Typesetter>>> setters_;
  std::vector<std::pair<FontSpec, LineMetrics>> measured_;
  struct Widths {
    explicit Widths(const FontSpec& font) : metrics(font.toQFont(), &fineDevice()) {
      for (char16_t c = 0; c < advance.size(); ++c) advance[c] = metrics.horizontalAdvance(QChar(c));
      overhang = metrics.maxWidth() / 4;
    }
    QFontMetricsF metrics;
    std::array<double, 256> advance{};  // of each Latin-1 character
    double overhang = 0;
  };
  Widths& widthsOf(const FontSpec& font) {
    for (auto& [known, widths] : widths_)
      if (known == font) return *widths;
    return *widths_.emplace_back(font, std::make_unique<Widths>(font)).second;
  }
  std::vector<std::pair<FontSpec, std::unique_ptr<Widths>>> widths_;
};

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

PageSink::~PageSink() = default;

QByteArray richTextOf(const ReportItem& item) {
  if (!item.rtf.isEmpty() || !item.lines) return item.rtf;
  return writeRtf(*documentOf(*item.lines));
}

bool PageSink::begin(const ReportDocument&) { return true; }

bool replayPages(const ReportDocument& doc, PageSink& sink) {
  if (!sink.begin(doc)) return false;
  for (size_t p = 0; p < doc.pages.size(); ++p)
    if (!sink.page(doc, static_cast<int>(p), doc.pages[p])) return false;
  return true;
}

namespace {

class HoldPages final : public PageSink {
 public:
  explicit HoldPages(std::vector<ReportPage>& pages) : pages_(pages) {}
  bool page(const ReportDocument&, int, const ReportPage& page) override {
    pages_.push_back(page);
    // A kept page keeps its rich labels as RTF only: a document for each label of a long run is too much.
    for (ReportItem& item : pages_.back().items) item.document.reset();
    return true;
  }

 private:
  std::vector<ReportPage>& pages_;
};

// Gathers one page at a time. Sheets that hold only passed-over positions are handed on only when a label
// follows them: those after the last label are no sheets anyone prints.
class PageAssembly {
 public:
  PageAssembly(ReportDocument& doc, PageSink& sink) : doc_(doc), sink_(sink) {}

  bool add(int page, ReportItem&& item) {
    while (index_ < page)
      if (!finishPage()) return false;
    current_.items.push_back(std::move(item));
    return true;
  }
  bool finish() { return finishPage(); }

 private:
  bool finishPage() {
    ++index_;
    if (current_.items.empty()) {
      ++blankPending_;
      return true;
    }
    const ReportPage blank;
    for (; blankPending_ > 0; --blankPending_)
      if (!handOn(blank)) return false;
    const bool taken = handOn(current_);
    current_.items.clear();
    return taken;
  }
  bool handOn(const ReportPage& page) {
    doc_.labelCount += static_cast<int>(page.items.size());
    if (sink_.page(doc_, doc_.pageCount, page)) {
      ++doc_.pageCount;
      return true;
    }
    doc_.sinkRefused = true;
    return false;
  }

  ReportDocument& doc_;
  PageSink& sink_;
  ReportPage current_;
  int index_ = 0;
  int blankPending_ = 0;
};

}  // namespace

ReportDocument runReport(Report& report, const ReportRunOptions& options) {
  std::vector<ReportPage> pages;
  HoldPages hold(pages);
  ReportDocument doc = runReport(report, options, hold);
  doc.pages = std::move(pages);
  return doc;
}

namespace {

// The barcode goes in the label's free space, beside or below the lines it shows; a label without room for
// one a scanner reads is printed without it and counted.
void placeLabelBarcode(ReportDocument& doc, ReportItem& item, const std::shared_ptr<const BarcodeSymbol>& symbol,
                       Length labelHeight, ShrunkFonts& fonts) {
  const LineMetrics& m = doc.lineMetrics[static_cast<size_t>(item.font)];
  const int lines = linesOf(item.text);
  const Length textHeight = lines > 0 ? m.lineSpacing * (lines - 1) + m.height : Length();
  // The label's own box from where its text starts: the text box as far as the label reaches.
  const Length boxWidth = std::min(item.textX + item.textWidth, item.cellX + item.cellWidth) - item.textX;
  const Length boxHeight = std::min(item.cellY + labelHeight, item.textY + item.textHeight) - item.textY;
  QString why;
  if (const auto place =
          placeBarcode(*symbol, boxWidth, boxHeight,
                       fonts.widestLine(item.text, doc.fonts[static_cast<size_t>(item.font)]), textHeight, &why)) {
    item.barcode = symbol;
    item.barcodePlace = *place;
    // The symbol starts on a whole printer dot of the page, as its modules are whole dots.
    auto onDot = [](Length at) {
      const double dots = std::ceil(at.toInches() * kPrinterDots - 1e-9);
      return Length::inches(dots / kPrinterDots);
    };
    item.barcodePlace.left = onDot(item.textX + place->left) - item.cellX;
    item.barcodePlace.top = onDot(item.textY + place->top) - item.cellY;
    return;
  }
  if (doc.labelsWithoutBarcode++ == 0) doc.whyNoBarcode = why;
}

}  // namespace

ReportDocument runReport(Report& report, const ReportRunOptions& options, PageSink& sink) {
  ReportDocument doc;
  doc.pageWidth = options.pageWidth;
  doc.pageHeight = options.pageHeight;

  report.initialize();
  report.dataInitialize();
  doc.carriesBarcodes = report.carriesBarcodes();
  doc.labelForm = report.labelForm();
  doc.fieldNames = report.fieldNames();

  const int columns = std::max(1, report.columnCount);
  // The print width is shared out among the columns after the spacing between them.
  const Length columnWidth =
      Length::fromUnits((report.printWidth - report.columnSpacing * (columns - 1)).units() / columns);
  const Length pitch = report.detailHeight;
  const Length top = report.marginTop + report.pageHeaderHeight;
  const Length bottom = doc.pageHeight - report.marginBottom - report.pageFooterHeight;
  // The label itself is what must fit: a last row whose pitch overhangs the
  // bottom edge still prints, so a stock with a thin bottom margin keeps it.
  const Length labelHeight = std::min(report.mainLabel.height, pitch.units() > 0 ? pitch : report.mainLabel.height);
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
  // The report's own font is known before any page, so a sink can name it in its header.
  fontIndex(doc, report.mainLabel.font);

  ShrunkFonts shrunk;
  PageAssembly assembly(doc, sink);
  bool taking = sink.begin(doc);
  if (!taking) doc.sinkRefused = true;
  int instance = 0;  // positions used so far, printed or skipped
  int laidOut = 0;
  while (taking && !(options.stop && options.stop->load())) {
    bool eof = false;
    report.fetchData(eof);
    if (eof) break;
    const Report::LayoutAction action = report.detailFormat();
    const int onPage = instance % perPage;
    const int page = instance / perPage;
    ++instance;
    if (action == Report::LayoutAction::SkipPosition) {
      if (page == 0 && laidOut == 0) doc.skippedAtStart = onPage + 1;
      if (options.progress && instance % 500 == 0) options.progress(laidOut, page + 1);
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
    item.cellHeight = pitch.units() > 0 ? pitch : report.mainLabel.height;
    const RichTextControl& c = report.mainLabel;
    item.textX = item.cellX + c.left;
    item.textY = item.cellY + c.top;
    item.textWidth = c.width;
    item.textHeight = c.height;
    item.isRtf = c.isRtf;
    item.text = plainLines(c.text);
    if (!doc.fieldNames.isEmpty()) item.fields = c.fields;
    if (c.isRtf) {
      item.rtf = c.rtf;
      item.document = c.document;
      item.lines = c.lines;
    }
    item.font = fontIndex(doc, c.font);
    if (!c.isRtf) {
      const Length bottomEdge = std::min(item.textY + item.textHeight, item.cellY + item.cellHeight);
      const Length available = bottomEdge - item.textY;
      int fit = linesThatFit(available, doc.lineMetrics[static_cast<size_t>(item.font)]);
      // Lines that do not fit, in number or in width, shrink the type half a point at a time to no less than
      // the smallest size a label is read at; only a label that still cannot hold them loses what is past
      // its edge, and is named.
      const Length across = std::min(item.textX + item.textWidth, item.cellX + item.cellWidth) - item.textX;
      const int needed = linesOf(item.text);
      FontSpec smaller = c.font;
      bool tooWide = !shrunk.fits(item.text, smaller, across);
      while ((fit < needed || tooWide) && smaller.points - kShrinkStep >= kSmallestPoints) {
        smaller.points -= kShrinkStep;
        fit = linesThatFit(available, shrunk.metrics(smaller));
        tooWide = !shrunk.fits(item.text, smaller, across);
      }
      if (smaller.points != c.font.points) item.font = fontIndex(doc, smaller);
      if (!keepWholeLines(item.text, fit) || tooWide) {
        item.linesLeftOut = true;
        ++doc.labelsWithLinesLeftOut;
        if (doc.recordsWithLinesLeftOut.size() < kRecordsNamed)
          if (const QString name = report.recordName(); !name.isEmpty()) doc.recordsWithLinesLeftOut << name;
      }
      if (c.barcode) placeLabelBarcode(doc, item, c.barcode, c.height, shrunk);
    }
    taking = assembly.add(page, std::move(item));
    ++laidOut;
    if (options.progress && instance % 500 == 0) options.progress(laidOut, page + 1);
  }
  if (taking) assembly.finish();
  doc.stopped = options.stop && options.stop->load();
  report.terminate();
  return doc;
}

}  // namespace stelvan
