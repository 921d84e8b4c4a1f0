/*
 * Keeps a run's pages in compact form, with the layout held once, a shared table of frames and
 * rich texts, and for each page one UTF-8 byte array with every label's text and fields, where
 * each label records its end offsets. begin resets the store and takes the layout, page appends
 * one page, and finish takes the run's final layout. pageAt rebuilds the ReportItems from each
 * label's sheet position, frame and slice of text, and replay hands those rebuilt pages to another
 * sink in order.
 */
#include "report/PageStore.h"

#include <algorithm>

namespace stelvan {

namespace {

constexpr char kFieldSeparator = '\x1f';  // the unit separator

// Copies the sheet, fonts and counts but drops the pages, which this store keeps in its own form.
void takeLayout(ReportDocument& into, const ReportDocument& from) {
  into = from;
  into.pages.clear();
}

}  // namespace

bool PageStore::begin(const ReportDocument& layout) {
  clear();
  takeLayout(layout_, layout);
  return true;
}

void PageStore::clear() {
  layout_ = ReportDocument();
  frames_.clear();
  rtf_.clear();
  pages_.clear();
}

// A linear search is enough because a run has few distinct frames. The offsets are relative to the
// cell, so one frame serves every sheet position, and an equal frame reuses its earlier index.
std::uint16_t PageStore::frameOf(const ReportItem& item) {
  const Frame frame{item.cellHeight, item.textX - item.cellX, item.textY - item.cellY, item.textWidth, item.textHeight};
  const auto found = std::find(frames_.begin(), frames_.end(), frame);
  if (found != frames_.end()) return static_cast<std::uint16_t>(found - frames_.begin());
  frames_.push_back(frame);
  return static_cast<std::uint16_t>(frames_.size() - 1);
}

bool PageStore::page(const ReportDocument& layout, int, const ReportPage& page) {
  // Fonts met for the first time on this page.
  for (size_t f = layout_.fonts.size(); f < layout.fonts.size(); ++f) {
    // Fonts and their line metrics grow in step and in the order the run met them, so a label's
    // font index reads the same entry in both.
    layout_.fonts.push_back(layout.fonts[f]);
    layout_.lineMetrics.push_back(layout.lineMetrics[f]);
  }
  // A label stores its position as row * columns + column, and columns is at least 1 so pageAt's
  // division and remainder give them back: row 2, column 1 on 3 columns is 7.
  const int columns = std::max(1, layout_.columns);
  Page kept;
  kept.labels.reserve(page.items.size());
  for (const ReportItem& item : page.items) {
    kept.text += item.text.toUtf8();
    // The label's text ends at this offset, its fields run on to fieldsEnd, and the next label's
    // text starts there.
    const auto textEnd = static_cast<std::uint32_t>(kept.text.size());
    // A data file's fields, when the report names them, follow the text, each after a separator no
    // field holds.
    for (const QString& field : item.fields)
      kept.text += kFieldSeparator + QString(field).replace(QLatin1Char(kFieldSeparator), QLatin1Char(' ')).toUtf8();
    std::int32_t rtf = -1;
    if (item.isRtf) {
      // Copies of a label share one merged text; keep it once.
      const bool copy =
          !rtf_.empty() && (item.lines ? rtf_.back().lines == item.lines
                                       : !rtf_.back().lines && rtf_.back().rtf.constData() == item.rtf.constData());
      // A label held as paragraphs keeps only its lines pointer, otherwise its RTF bytes. Only the
      // last rich entry is compared, so a copy is shared only when it follows the label it copies.
      if (!copy) rtf_.push_back({item.lines ? QByteArray() : item.rtf, item.lines});
      rtf = static_cast<std::int32_t>(rtf_.size() - 1);
    }
    if (frames_.size() >= 0xffff) return false;  // a run of that many frames is no label run
    std::int32_t barcode = -1;
    if (item.barcode) {
      barcode = static_cast<std::int32_t>(kept.barcodes.size());
      kept.barcodes.push_back({item.barcode->kind, item.barcode->data, item.barcodePlace});
    }
    kept.labels.push_back({item.row * columns + item.column, rtf, textEnd, static_cast<std::uint32_t>(kept.text.size()),
                           static_cast<std::uint16_t>(item.font), frameOf(item), item.linesLeftOut, barcode});
  }
  // Frees the spare capacity left over from appending, since the page is kept for the rest of the
  // run.
  kept.text.squeeze();
  pages_.push_back(std::move(kept));
  // The page is already counted, so the first call passes 1.
  if (pageKept) pageKept(pageCount());
  return true;
}

// The run's final layout replaces the one gathered page by page, fonts included.
void PageStore::finish(const ReportDocument& laidOut) { takeLayout(layout_, laidOut); }

int PageStore::labelsOn(int n) const {
  if (n < 0 || n >= pageCount()) return 0;
  return static_cast<int>(pages_[static_cast<size_t>(n)].labels.size());
}

ReportPage PageStore::pageAt(int n) const {
  ReportPage page;
  if (n < 0 || n >= pageCount()) return page;
  const Page& kept = pages_[static_cast<size_t>(n)];
  const int columns = std::max(1, layout_.columns);
  page.items.reserve(kept.labels.size());
  std::uint32_t start = 0;
  for (const Label& label : kept.labels) {
    // The position indexes the sheet's positions, so layout_ must hold the sheet the page was kept
    // under.
    const SheetPosition& at = layout_.sheetPositions[static_cast<size_t>(label.position)];
    const Frame& frame = frames_[label.frame];
    ReportItem item;
    item.row = label.position / columns;
    item.column = label.position % columns;
    item.cellX = at.x;
    item.cellY = at.y;
    item.cellWidth = at.width;
    item.cellHeight = frame.cellHeight;
    // The text box is put back by adding the frame's offsets to this position's corner.
    item.textX = at.x + frame.textLeft;
    item.textY = at.y + frame.textTop;
    item.textWidth = frame.textWidth;
    item.textHeight = frame.textHeight;
    item.font = label.font;
    item.linesLeftOut = label.linesLeftOut;
    item.text = QString::fromUtf8(kept.text.constData() + start, static_cast<qsizetype>(label.textEnd - start));
    if (label.fieldsEnd > label.textEnd) {
      // Fields a and b are stored as separator, a, separator, b, and the split yields an empty
      // part, then a, then b.
      item.fields = QString::fromUtf8(kept.text.constData() + label.textEnd,
                                      static_cast<qsizetype>(label.fieldsEnd - label.textEnd))
                        .split(QLatin1Char(kFieldSeparator));
      item.fields.removeFirst();  // what comes before the first separator
    }
    if (label.rtf >= 0) {
      item.isRtf = true;
      item.rtf = rtf_[static_cast<size_t>(label.rtf)].rtf;
      item.lines = rtf_[static_cast<size_t>(label.rtf)].lines;
    }
    if (label.barcode >= 0) {
      const KeptBarcode& b = kept.barcodes[static_cast<size_t>(label.barcode)];
      // The barcode is encoded again from its kind and data; when that gives nothing, the label
      // comes back without a barcode.
      if (const auto symbol = encodeBarcode(b.kind, b.data)) {
        item.barcode = *symbol;
        item.barcodePlace = b.place;
      }
    }
    // The next label's text begins right after this label's fields.
    start = label.fieldsEnd;
    page.items.push_back(std::move(item));
  }
  return page;
}

bool PageStore::replay(PageSink& sink) const {
  // A refusal from the sink, at begin or on any page, ends the replay with false.
  if (!sink.begin(layout_)) return false;
  for (int n = 0; n < pageCount(); ++n)
    if (!sink.page(layout_, n, pageAt(n))) return false;
  return true;
}

}  // namespace stelvan
