#pragma once
// Our report engine: a report supplies detail instances through its events;
// the engine lays them out in columns across then down, page after page,
// and hands each finished page, a short list of positioned texts, to a page
// sink. Preview, printer and every export walk the same pages; none of them
// needs the whole run in memory.

#include "core/Failure.h"
#include "core/FontSpec.h"
#include "core/Length.h"
#include "report/Barcode.h"
#include "report/LineFit.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace stelvan {

struct RichLines;

// The rich-text control of the detail section.
struct RichTextControl {
  Length left;
  Length top;
  Length width;
  Length height;
  FontSpec font;
  QString text;        // what the label says, as plain text
  QStringList fields;  // the same as a data file's row, when the report names its fields
  bool isRtf = false;
  QByteArray rtf;  // rich labels: the label as RTF, drawn with its own fonts, sizes and alignment
  // The same label as a document, when the report has it: drawn as it is, without reading its RTF again.
  std::shared_ptr<QTextDocument> document;
  // Or as its paragraphs, when that is all it is: then the RTF is left to whatever asks for it.
  std::shared_ptr<const RichLines> lines;
  // A barcode the label carries in its free space beside or below its text (composed labels).
  std::shared_ptr<const BarcodeSymbol> barcode;
};

// One printed detail instance: where its cell lies on the page, where its
// text box lies, and what it shows. Text never leaves the cell.
struct ReportItem {
  Length cellX, cellY, cellWidth, cellHeight;
  Length textX, textY, textWidth, textHeight;
  int row = 0;         // row of the cell on its page, from 0
  int column = 0;      // column of the cell, from 0
  QString text;        // plain text, lines separated by "\n": only the whole lines that fit
  QStringList fields;  // the label as a data file's row, one field per ReportDocument::fieldNames
  bool isRtf = false;
  QByteArray rtf;  // a rich label as RTF (shared by its copies); its text is then the plain form
  std::shared_ptr<QTextDocument> document;       // the same, ready to draw, while the page is on its way
  std::shared_ptr<const RichLines> lines;        // or the same as paragraphs, when that is all it is
  int font = 0;                                  // index into ReportDocument::fonts
  bool linesLeftOut = false;                     // even at the smallest size some lines did not fit
  std::shared_ptr<const BarcodeSymbol> barcode;  // drawn at barcodePlace, from the cell's corner
  BarcodePlace barcodePlace;
};

// A rich label's RTF, whether the report gave it or it is held as paragraphs.
QByteArray richTextOf(const ReportItem& item);

// Where a label sits on every sheet, used or not.
struct SheetPosition {
  Length x, y, width, height;
};

// What a run's labels are drawn from, the same for all of them.
enum class LabelForm {
  Composed,    // lines of text in one font, perhaps with a barcode
  Paragraphs,  // rich labels held as their paragraphs
  Documents,   // rich labels drawn as whole documents (tables, pictures, barcodes in the text)
};

struct ReportPage {
  std::vector<ReportItem> items;
};

struct ReportDocument {
  Length pageWidth;
  Length pageHeight;
  int columns = 1;
  int rowsPerPage = 1;
  std::vector<FontSpec> fonts;
  std::vector<LineMetrics> lineMetrics;       // of each font, measured once
  QStringList fieldNames;                     // of the labels' rows in a data file; none: their lines
  std::vector<SheetPosition> sheetPositions;  // every label of a sheet, across then down
  int skippedAtStart = 0;         // positions of the first sheet passed over before the first label (a used sheet)
  std::vector<ReportPage> pages;  // when the run kept its pages; a streamed run leaves it empty
  int labelCount = 0;             // labels laid out, on every page
  int pageCount = 0;              // pages handed on
  // Labels whose last lines were left out because the label could not hold them even in the smallest type,
  // and the first few of their records, by name.
  int labelsWithLinesLeftOut = 0;
  QStringList recordsWithLinesLeftOut;
  // Labels printed without their barcode because it could not be read in the room they had, and why for
  // the first of them.
  bool carriesBarcodes = false;  // the report draws barcodes, which some files cannot hold
  LabelForm labelForm = LabelForm::Composed;
  int labelsWithoutBarcode = 0;
  QString whyNoBarcode;
  bool stopped = false;      // the run was stopped before the data ended
  bool sinkRefused = false;  // the pages' sink could take no more (its output failed)
};

// The smallest type a composed label shrinks to so that its lines fit: below it a label is not read.
inline constexpr double kSmallestPoints = 6;

// Takes a run's pages as they are finished.
class PageSink {
 public:
  virtual ~PageSink();
  // Before the first page: the sheet, its label positions and the fonts known so far. Later pages may add
  // fonts (at the end of layout.fonts). False ends the run before it starts.
  virtual bool begin(const ReportDocument& layout);
  // A finished page, numbered from 0 without gaps. False ends the run: the output can take no more.
  virtual bool page(const ReportDocument& layout, int index, const ReportPage& page) = 0;
};

// Hands every page of a held document to a sink, as the run did.
bool replayPages(const ReportDocument& doc, PageSink& sink);

class Report {
 public:
  enum class LayoutAction { PrintAndMoveOn, SkipPosition };

  virtual ~Report();

  // Events, in the order the engine raises them.
  virtual void initialize() {}
  virtual void dataInitialize() {}
  virtual void fetchData(bool& eof) = 0;
  virtual LayoutAction detailFormat() = 0;
  virtual void terminate() {}
  // Why the run could not read its data, once it could not; its pages are then not the report.
  virtual Outcome failure() const { return std::nullopt; }
  // The record the label just formatted stands for, as a person names it; asked only when it is told.
  virtual QString recordName() const { return {}; }
  // Whether the labels carry barcodes, known once the data is initialized.
  virtual bool carriesBarcodes() const { return false; }
  // What the labels are drawn from, known once the data is initialized.
  virtual LabelForm labelForm() const { return mainLabel.isRtf ? LabelForm::Documents : LabelForm::Composed; }
  // The names of the fields each label's row holds in a data file (mainLabel.fields); none when the labels
  // are read as their lines.
  virtual QStringList fieldNames() const { return {}; }

  // Page set-up, as the report leaves it after DataInitialize.
  Length marginLeft, marginTop, marginRight, marginBottom;
  Length printWidth;
  Length detailHeight;
  int columnCount = 1;
  Length columnSpacing;
  // The most detail rows a page may hold (a sheet's rows); 0: as many as fit.
  int maxRowsPerPage = 0;
  Length pageHeaderHeight;
  Length pageFooterHeight;
  RichTextControl mainLabel;
};

struct ReportRunOptions {
  Length pageWidth = Length::inches(8.5);
  Length pageHeight = Length::inches(11);
  const std::atomic<bool>* stop = nullptr;              // set from elsewhere to end the run cleanly
  std::function<void(int labels, int pages)> progress;  // every 500 positions
};

// Runs the report and keeps every page in the document.
ReportDocument runReport(Report& report, const ReportRunOptions& options = {});
// Runs the report and hands each page to the sink as soon as it is full; the document returned holds the
// layout and the counts, not the pages.
ReportDocument runReport(Report& report, const ReportRunOptions& options, PageSink& sink);

}  // namespace stelvan
