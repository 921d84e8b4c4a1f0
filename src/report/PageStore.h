#pragma once
// A run's pages kept small, for a preview of any size: for each label only its
// place on the sheet, its font, its frame and its text. A page is laid out
// again, exactly as the run laid it out, when it is shown or written.

#include "report/ReportEngine.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stelvan {

class PageStore final : public PageSink {
 public:
  bool begin(const ReportDocument& layout) override;
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override;
  // The run's final counts, once it has ended.
  void finish(const ReportDocument& laidOut);

  // The sheet, its positions, fonts and counts; its pages are kept here, not there.
  const ReportDocument& layout() const { return layout_; }

  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Page n (from 0) laid out again; an empty page when n is out of range.
  ReportPage pageAt(int n) const;
  // The labels on page n, without laying it out again.
  int labelsOn(int n) const;
  // Hands every page to another sink, as the run did.
  bool replay(PageSink& sink) const;
  void clear();

  // Called after each page is kept.
  std::function<void(int pages)> pageKept;

 private:
  // Where a label's text box lies in its cell, and the cell's height; few in any run.
  struct Frame {
    Length cellHeight, textLeft, textTop, textWidth, textHeight;
    bool operator==(const Frame&) const = default;
  };
  struct Label {
    std::int32_t position;    // on the sheet, across then down
    std::int32_t rtf;         // into rtf_, or -1
    std::uint32_t textEnd;    // in the page's text
    std::uint32_t fieldsEnd;  // the label's data-file fields after its text, each after a separator
    std::uint16_t font;
    std::uint16_t frame;
    bool linesLeftOut;
    std::int32_t barcode = -1;  // into the page's barcodes, or -1
  };
  // A label's barcode, kept as what it encodes: it is made again when its page is drawn.
  struct KeptBarcode {
    BarcodeKind kind;
    QString data;
    BarcodePlace place;
  };
  struct Page {
    std::vector<Label> labels;
    QByteArray text;  // every label's text, UTF-8, one after another
    std::vector<KeptBarcode> barcodes;
  };

  std::uint16_t frameOf(const ReportItem& item);

  ReportDocument layout_;
  std::vector<Frame> frames_;
  struct RichLabel {
    QByteArray rtf;
    std::shared_ptr<const RichLines> lines;  // instead of the RTF, when the label is held as paragraphs
  };
  std::vector<RichLabel> rtf_;  // rich labels; copies share one
  std::vector<Page> pages_;
};

}  // namespace stelvan
