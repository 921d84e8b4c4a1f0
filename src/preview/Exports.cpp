#include "preview/Exports.h"

#include "core/AtomicFile.h"
#include "preview/PrinterMargins.h"
#include "report/BarcodeText.h"
#include "report/DrawingThread.h"
#include "report/ReportRenderer.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/TablePlace.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringConverter>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <xlsxwriter.h>

#include <vector>

namespace stelvan {
namespace {

Failure cantWrite(const QString& file, const QString& why) {
  Failure f;
  f.reason = QStringLiteral("Cannot write ") + file + QStringLiteral(": ") + why;
  f.file = file;
  return f;
}

QString pt(Length l) { return QString::number(l.toPoints(), 'f', 2) + QStringLiteral("pt"); }

QString htmlEscape(const QString& s) { return s.toHtmlEscaped(); }

// A rich label as HTML: the body of what the rich-text document writes, its fonts and alignment kept.
// A rich label as a block placed by `place`, in the label's own default font and size: the document's body
// style (where those are) goes onto the block, so the browser's 12 pt never stands in for them.
QString richHtml(const QByteArray& rtf, const QString& place) {
  QTextDocument doc;
  doc.setDocumentMargin(0);
  readRtf(rtf, doc);
  QString html = doc.toHtml();
  // A template's barcode, as inline SVG where its field stood.
  const std::vector<BarcodeMarker> markers = barcodeMarkers(html);
  for (auto m = markers.rbegin(); m != markers.rend(); ++m) {
    const auto symbol = encodeBarcode(m->kind, m->data);
    html.replace(m->at, m->length, symbol ? barcodeSvg(**symbol, inlineBarcodePlace(**symbol)) : QString());
  }
  const qsizetype open = html.indexOf(QStringLiteral("<body"));
  const qsizetype start = open < 0 ? -1 : html.indexOf(QLatin1Char('>'), open);
  const qsizetype end = html.lastIndexOf(QStringLiteral("</body>"));
  if (start < 0 || end < start)
    return QStringLiteral("<div class=\"rich\" style=\"%1\">").arg(place) + htmlEscape(doc.toPlainText()) +
           QStringLiteral("</div>");
  QString bodyStyle;
  const QString tag = html.mid(open, start - open);
  if (const qsizetype at = tag.indexOf(QStringLiteral("style=\"")); at >= 0) {
    const qsizetype from = at + 7;
    bodyStyle = tag.mid(from, tag.indexOf(QLatin1Char('"'), from) - from);
  }
  return QStringLiteral("<div class=\"rich\" style=\"%1%2\">").arg(place, bodyStyle) +
         html.mid(start + 1, end - start - 1) + QStringLiteral("</div>");
}

QString fontStyles(const std::vector<FontSpec>& fonts, size_t from) {
  QString h;
  for (size_t i = from; i < fonts.size(); ++i) {
    const FontSpec& f = fonts[i];
    h += QStringLiteral(".f%1{font-family:'%2';font-size:%3pt;font-weight:%4;font-style:%5;text-decoration:%6}\n")
             .arg(i)
             .arg(QString(f.name).remove(QLatin1Char('\'')).remove(QLatin1Char('<')))
             .arg(f.points)
             .arg(f.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
             .arg(f.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
             .arg(f.underline   ? QStringLiteral("underline")
                  : f.strikeout ? QStringLiteral("line-through")
                                : QStringLiteral("none"));
  }
  return h;
}

// A PDF drawn page by page into a device, each page written out as it is finished.
class PdfPages final : public PageSink {
 public:
  explicit PdfPages(QIODevice& out) : checked_(out), pdf_(&checked_), pages_(pdf_) {
    pdf_.setCreator(QStringLiteral("Stelvan"));
    pdf_.setTitle(QStringLiteral("Labels"));
    pdf_.setResolution(1200);
  }
  bool begin(const ReportDocument& layout) override {
    pdf_.setPageLayout(
        QPageLayout(QPageSize(QSizeF(layout.pageWidth.toPoints(), layout.pageHeight.toPoints()), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    begun_ = pages_.begin(layout);
    return begun_;
  }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return checked_.allWritten() && pages_.page(layout, index, page);
  }
  bool finish() { return begun_ && pages_.finish() && checked_.allWritten(); }
  const QString& whyNot() const { return checked_.whyNot(); }

 private:
  CheckedDevice checked_;
  QPdfWriter pdf_;
  DevicePageWriter pages_;
  bool begun_ = false;
};

// A writer whose bytes go to the target through a temporary file beside it.
class FileWriter : public PageWriter {
 protected:
  explicit FileWriter(const QString& file) : file_(file), out_(file) {}
  bool put(const QString& text) { return put(text.toUtf8()); }
  bool put(const QByteArray& bytes) {
    if (!out_.isOpen()) written_ = false;
    if (written_ && out_.device().write(bytes) != bytes.size()) {
      written_ = false;
      whyNot_ = out_.device().errorString();
    }
    return written_;
  }
  Outcome commit() {
    if (written_ && out_.isOpen() && out_.commit()) return std::nullopt;
    return cantWrite(file_, reason());
  }
  // Why the file could not be written, as the system said it.
  QString reason(const QString& alsoKnown = {}) const {
    for (const QString& why : {whyNot_, alsoKnown, out_.errorString()})
      if (!why.isEmpty()) return why;
    return QStringLiteral("the file could not be written whole");
  }

  QString file_;
  AtomicFileWriter out_;
  bool written_ = true;
  QString whyNot_;
};

class PdfWriter final : public FileWriter {
 public:
  explicit PdfWriter(const QString& file) : FileWriter(file) {
    if (out_.isOpen()) pdf_ = std::make_unique<PdfPages>(out_.device());
  }
  bool begin(const ReportDocument& layout) override { return pdf_ && pdf_->begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return pdf_ && pdf_->page(layout, index, page);
  }
  Outcome finish() override {
    const bool whole = pdf_ && pdf_->finish();
    const QString whyNot = pdf_ ? pdf_->whyNot() : QString();
    pdf_.reset();
    if (!whole || !out_.commit()) return cantWrite(file_, reason(whyNot));
    return std::nullopt;
  }

 private:
  std::unique_ptr<PdfPages> pdf_;
};

// A label's barcode as inline SVG, where the label has it.
QString barcodeHtml(const ReportItem& item) {
  if (!item.barcode) return {};
  const auto pt = [](Length l) { return QString::number(l.toPoints(), 'f', 2) + QStringLiteral("pt"); };
  return QStringLiteral("<div style=\"position:absolute;left:%1;top:%2;line-height:0\">")
             .arg(pt(item.barcodePlace.left), pt(item.barcodePlace.top)) +
         barcodeSvg(*item.barcode, item.barcodePlace) + QStringLiteral("</div>");
}

class HtmlWriter final : public FileWriter {
 public:
  explicit HtmlWriter(const QString& file) : FileWriter(file) {}
  bool begin(const ReportDocument& layout) override {
    QString h = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>Labels</title>\n<style>\n");
    h += QStringLiteral("body{margin:0;background:#888}\n");
    h += QStringLiteral(
             ".page{position:relative;overflow:hidden;background:#fff;margin:12pt auto;width:%1;height:%2;"
             "page-break-after:always;break-after:page}\n")
             .arg(pt(layout.pageWidth), pt(layout.pageHeight));
    h += QStringLiteral(
        ".cell{position:absolute;overflow:hidden}\n.text{position:absolute;white-space:pre;line-height:1.15;"
        "margin:0}\n");
    // Printed, a sheet is a page of the stock's own size with nothing added around it.
    h += QStringLiteral("@page{size:%1 %2;margin:0}\n").arg(pt(layout.pageWidth), pt(layout.pageHeight));
    h += QStringLiteral("@media print{body{background:none}.page{margin:0}}\n");
    h += fontStyles(layout.fonts, 0);
    fonts_ = layout.fonts.size();
    h += QStringLiteral("</style>\n</head>\n<body>\n");
    return put(h);
  }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    QString h;
    // A font first met on this page is styled before the page uses it.
    if (layout.fonts.size() > fonts_) {
      h += QStringLiteral("<style>\n") + fontStyles(layout.fonts, fonts_) + QStringLiteral("</style>\n");
      fonts_ = layout.fonts.size();
    }
    h += QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(index + 1);
    for (const ReportItem& item : page.items) {
      h += QStringLiteral("<div class=\"cell\" style=\"left:%1;top:%2;width:%3;height:%4\">")
               .arg(pt(item.cellX), pt(item.cellY), pt(item.cellWidth), pt(item.cellHeight));
      // The newline after the tag is the one a parser drops, so a label's own first line, blank or not, stays.
      h += QStringLiteral("<pre class=\"text f%1\" style=\"left:%2;top:%3;width:%4;height:%5\">\n")
               .arg(item.font)
               .arg(pt(item.textX - item.cellX), pt(item.textY - item.cellY), pt(item.textWidth), pt(item.textHeight));
      if (const QByteArray rtf = item.isRtf ? richTextOf(item) : QByteArray(); !rtf.isEmpty())
        h += QStringLiteral("</pre>") +
             richHtml(rtf, QStringLiteral("position:absolute;left:%1;top:%2;width:%3;")
                               .arg(pt(item.textX - item.cellX), pt(item.textY - item.cellY), pt(item.textWidth))) +
             QStringLiteral("</div>\n");
      else
        h += htmlEscape(item.text) + QStringLiteral("</pre>") + barcodeHtml(item) + QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</div>\n");
    return put(h);
  }
  Outcome finish() override {
    put(QStringLiteral("</body>\n</html>\n"));
    return commit();
  }

 private:
  size_t fonts_ = 0;
};

// What a worksheet can hold.
constexpr size_t kCellCharacters = 32767;
constexpr size_t kSheetRows = 1048576;

// The workbook library writes to a file it names itself, so it is made in a private folder of its own and
// then copied to the target through the same checked, all-or-nothing write every other export uses: a
// read-only target or one behind a link is treated as they treat it, an existing file keeps its mode, and a
// killed run leaves nothing beside the target. Rows go out as they are written (the library's
// constant-memory mode), which suits labels written row by row.
class XlsxWriter final : public PageWriter {
 public:
  explicit XlsxWriter(const QString& file) : file_(file) {}
  ~XlsxWriter() override { abandon(); }

  bool begin(const ReportDocument& layout) override {
    // Earlier versions built the workbook in a hidden file beside the target; one left by a killed run goes.
    const QFileInfo target(file_);
    QFile::remove(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part"));
    out_ = std::make_unique<AtomicFileWriter>(file_);
    if (!out_->isOpen()) return refuse(out_->errorString());
    if (!folder_.isValid()) return refuse(QStringLiteral("no temporary folder: ") + folder_.errorString());
    const QByteArray folder = QFile::encodeName(folder_.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.constData());
    book_ = workbook_new_opt(QFile::encodeName(workbookPath()).constData(), &options);
    if (!book_) return refuse(QStringLiteral("the workbook could not be created"));
    wrap_ = workbook_add_format(book_);
    format_set_text_wrap(wrap_);
    format_set_align(wrap_, LXW_ALIGN_VERTICAL_TOP);
    columns_ = layout.columns;
    rowsPerSheet_ = std::max(1, layout.rowsPerPage);
    // As wide as a label, in the default font's characters: 7 pixels each at 96 dpi, less 5 pixels of padding.
    if (!layout.sheetPositions.empty())
      columnWidth_ = std::max(1.0, (layout.sheetPositions.front().width.toPoints() * 96 / 72 - 5) / 7);
    // The stock's paper when it is one a spreadsheet names; otherwise the printer's own.
    auto near = [](Length a, double inches) { return std::abs(a.toInches() - inches) < 0.05; };
    if (near(layout.pageWidth, 8.5) && near(layout.pageHeight, 11))
      paper_ = 1;
    else if (near(layout.pageWidth, 8.2677) && near(layout.pageHeight, 11.6929))
      paper_ = 9;
    return true;
  }

  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    if (!book_) return false;
    for (const ReportItem& item : page.items) {
      const size_t row =
          static_cast<size_t>(index) * static_cast<size_t>(layout.rowsPerPage) + static_cast<size_t>(item.row);
      lxw_worksheet* sheet = sheetFor(row / kSheetRows);
      if (!sheet) return refuse(QStringLiteral("another worksheet could not be added"));
      QString text = item.text;
      text.remove(QChar(0));  // a workbook cannot hold it, and it ends the text that follows
      if (static_cast<size_t>(text.size()) > kCellCharacters)
        return refuse(QStringLiteral("label %1 of sheet %2 holds %3 characters; a workbook cell holds 32,767")
                          .arg(item.row * layout.columns + item.column + 1)
                          .arg(index + 1)
                          .arg(text.size()));
      const auto cellRow = static_cast<lxw_row_t>(row % kSheetRows);
      const auto cellColumn = static_cast<lxw_col_t>(item.column);
      // A row of labels as tall as a label, or as its lines when they need more; set before its cells.
      if (row != lastRow_) {
        const FontSpec& font = layout.fonts[static_cast<size_t>(item.font)];
        double points = item.cellHeight.toPoints();
        for (const ReportItem& other : page.items)
          if (other.row == item.row)
            points = std::max(points, (other.text.count(QLatin1Char('\n')) + 1) * font.points * 1.25);
        worksheet_set_row(sheet, cellRow, std::min(points, 409.0), nullptr);
        lastRow_ = row;
      }
      lxw_error written = LXW_NO_ERROR;
      if (const QByteArray rtf = item.isRtf ? richTextOf(item) : QByteArray(); !rtf.isEmpty()) {
        written = writeRich(sheet, cellRow, cellColumn, rtf);
      } else {
        const QByteArray bytes = text.toUtf8();
        written = worksheet_write_string(sheet, cellRow, cellColumn, bytes.constData(),
                                         labelFormat(layout.fonts[static_cast<size_t>(item.font)]));
      }
      if (written != LXW_NO_ERROR) return refuse(QString::fromUtf8(lxw_strerror(written)));
    }
    return true;
  }

  Outcome finish() override {
    if (!book_) {
      abandon();
      return cantWrite(file_, why_.isEmpty() ? QStringLiteral("the workbook could not be created") : why_);
    }
    if (sheets_.empty()) sheetFor(0);  // a workbook holds at least one worksheet
    // A page break before every sheet of labels, as many as a worksheet takes.
    for (size_t s = 0; s < sheets_.size(); ++s) {
      std::vector<lxw_row_t>& breaks = breaks_[s];
      for (size_t r = static_cast<size_t>(rowsPerSheet_); r < kSheetRows && breaks.size() < LXW_BREAKS_MAX;
           r += static_cast<size_t>(rowsPerSheet_))
        breaks.push_back(static_cast<lxw_row_t>(r));
      breaks.push_back(0);
      worksheet_set_h_pagebreaks(sheets_[s], breaks.data());
    }
    const lxw_error result = workbook_close(book_);
    book_ = nullptr;
    if (result != LXW_NO_ERROR) return cantWrite(file_, QString::fromUtf8(lxw_strerror(result)));
    QFile made(workbookPath());
    if (!made.open(QIODevice::ReadOnly)) return cantWrite(file_, made.errorString());
    QIODevice& out = out_->device();
    while (!made.atEnd()) {
      const QByteArray chunk = made.read(1 << 16);
      if (chunk.isEmpty() || out.write(chunk) != chunk.size())
        return cantWrite(file_, chunk.isEmpty() ? made.errorString() : out.errorString());
    }
    if (!out_->commit()) return cantWrite(file_, out_->errorString());
    return std::nullopt;
  }

 private:
  // A rich label as a cell of runs, each in its own font, size, style and colour; its paragraphs on
  // lines of their own, a table row's cells a tab apart.
  lxw_error writeRich(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QByteArray& rtf) {
    QTextDocument label;
    readRtf(rtf, label);
    BarcodeText::dropMarkers(label);  // a cell holds no barcode
    struct Run {
      lxw_format* format;
      QByteArray text;
    };
    std::vector<Run> runs;
    auto add = [&runs](lxw_format* format, const QString& text) {
      QString clean = text;
      clean.remove(QChar(0));
      clean.replace(QChar::LineSeparator, QLatin1Char('\n'));
      if (clean.isEmpty()) return;
      if (!runs.empty() && runs.back().format == format)
        runs.back().text += clean.toUtf8();
      else
        runs.push_back({format, clean.toUtf8()});
    };
    for (QTextBlock b = label.begin(); b.isValid(); b = b.next()) {
      const TablePlace place = tablePlaceOf(b);
      if (place.structure) continue;
      for (auto it = b.begin(); !it.atEnd(); ++it) add(fontFormat(it.fragment().charFormat()), it.fragment().text());
      if (b.next().isValid() && !runs.empty()) runs.back().text += place.endsCell && !place.endsRow ? '\t' : '\n';
    }
    while (!runs.empty() && runs.back().text.endsWith('\n')) {
      runs.back().text.chop(1);
      if (runs.back().text.isEmpty()) runs.pop_back();
    }
    if (runs.size() < 2) {
      // One run is a plain cell in that run's font.
      const QByteArray text = runs.empty() ? QByteArray() : runs.front().text;
      return worksheet_write_string(sheet, row, column, text.constData(),
                                    runs.empty() ? wrap_ : cellFormat(runs.front().format));
    }
    std::vector<lxw_rich_string_tuple> pieces(runs.size());
    std::vector<lxw_rich_string_tuple*> list;
    for (size_t i = 0; i < runs.size(); ++i) {
      pieces[i].format = runs[i].format;
      pieces[i].string = const_cast<char*>(runs[i].text.constData());
      list.push_back(&pieces[i]);
    }
    list.push_back(nullptr);
    return worksheet_write_rich_string(sheet, row, column, list.data(), wrap_);
  }

  // One format for each look the labels use, made once.
  lxw_format* fontFormat(const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? QString() : families.first();
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : 10;
    const QColor color = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
    const QString key = QStringLiteral("%1|%2|%3%4%5%6|%7")
                            .arg(family)
                            .arg(size)
                            .arg(f.fontWeight() >= QFont::DemiBold)
                            .arg(f.fontItalic())
                            .arg(f.fontUnderline())
                            .arg(f.fontStrikeOut())
                            .arg(color.rgb());
    if (lxw_format* known = fonts_.value(key)) return known;
    lxw_format* format = workbook_add_format(book_);
    if (!family.isEmpty()) format_set_font_name(format, family.toUtf8().constData());
    format_set_font_size(format, size);
    if (f.fontWeight() >= QFont::DemiBold) format_set_bold(format);
    if (f.fontItalic()) format_set_italic(format);
    if (f.fontUnderline()) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (f.fontStrikeOut()) format_set_font_strikeout(format);
    format_set_font_color(format, static_cast<lxw_color_t>(color.rgb() & 0xffffff));
    fonts_.insert(key, format);
    return format;
  }

  // A composed label's cell in the label's own font, wrapped and at the top.
  lxw_format* labelFormat(const FontSpec& font) {
    const QString key = QStringLiteral("label|%1|%2|%3%4%5%6")
                            .arg(font.name)
                            .arg(font.points)
                            .arg(font.bold)
                            .arg(font.italic)
                            .arg(font.underline)
                            .arg(font.strikeout);
    if (lxw_format* known = fonts_.value(key)) return known;
    lxw_format* format = workbook_add_format(book_);
    format_set_font_name(format, font.name.toUtf8().constData());
    format_set_font_size(format, font.points);
    if (font.bold) format_set_bold(format);
    if (font.italic) format_set_italic(format);
    if (font.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (font.strikeout) format_set_font_strikeout(format);
    format_set_text_wrap(format);
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    fonts_.insert(key, format);
    return format;
  }

  // A run's font as a whole cell's, wrapped and at the top like every label cell.
  lxw_format* cellFormat(lxw_format* font) {
    if (lxw_format* known = cells_.value(font)) return known;
    lxw_format* format = workbook_add_format(book_);
    format_set_font_name(format, font->font_name);
    format_set_font_size(format, font->font_size);
    if (font->bold) format_set_bold(format);
    if (font->italic) format_set_italic(format);
    if (font->underline) format_set_underline(format, font->underline);
    if (font->font_strikeout) format_set_font_strikeout(format);
    format_set_font_color(format, font->font_color);
    format_set_text_wrap(format);
    format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    cells_.insert(font, format);
    return format;
  }

  // Rows past the last a worksheet has go on to the next worksheet.
  lxw_worksheet* sheetFor(size_t index) {
    while (sheets_.size() <= index) {
      const QByteArray name =
          sheets_.empty() ? QByteArray("Labels") : "Labels " + QByteArray::number(sheets_.size() + 1);
      lxw_worksheet* sheet = workbook_add_worksheet(book_, name.constData());
      if (!sheet) return nullptr;
      for (int c = 0; c < columns_; ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), columnWidth_, nullptr);
      if (paper_ != 0) worksheet_set_paper(sheet, paper_);
      worksheet_set_margins(sheet, 0.25, 0.25, 0.25, 0.25);
      worksheet_fit_to_pages(sheet, 1, 0);  // a sheet's columns side by side on one page, as on the stock
      sheets_.push_back(sheet);
      breaks_.emplace_back();
    }
    return sheets_[index];
  }
  bool refuse(const QString& why) {
    why_ = why;
    abandon();
    return false;
  }
  void abandon() {
    if (book_) {
      workbook_close(book_);
      book_ = nullptr;
    }
    out_.reset();  // the target stays as it was
  }
  QString workbookPath() const { return folder_.filePath(QStringLiteral("labels.xlsx")); }

  QString file_;
  QTemporaryDir folder_;
  std::unique_ptr<AtomicFileWriter> out_;
  QString why_;
  lxw_workbook* book_ = nullptr;
  lxw_format* wrap_ = nullptr;
  std::vector<lxw_worksheet*> sheets_;
  int columns_ = 1;
  int rowsPerSheet_ = 1;
  double columnWidth_ = 36;
  uint8_t paper_ = 0;
  size_t lastRow_ = static_cast<size_t>(-1);
  std::vector<std::vector<lxw_row_t>> breaks_;  // kept until the workbook is closed, which reads them
  QHash<QString, lxw_format*> fonts_;
  QHash<lxw_format*, lxw_format*> cells_;
};

QString rtfText(const QString& s) {
  QString out;
  for (const QChar ch : s) {
    const ushort u = ch.unicode();
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
      out += QLatin1Char('\\');
      out += ch;
    } else if (ch == QLatin1Char('\n')) {
      out += QStringLiteral("\\line ");
    } else if (u < 0x80) {
      out += ch;
    } else {
      // Unicode with a plain fallback for readers that lack it.
      out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
  }
  return out;
}

qint64 tw(Length l) { return qRound64(l.toTwips()); }

// The font table heads the file but a later page may bring a font, so the pages are written to a
// temporary file first and follow the header when the run ends. A rich label keeps its fonts, sizes,
// styles, colours and alignment; its paragraphs share its frame.
class RtfWriter final : public FileWriter {
 public:
  explicit RtfWriter(const QString& file) : FileWriter(file) {}
  bool begin(const ReportDocument& layout) override {
    pageWidth_ = layout.pageWidth;
    pageHeight_ = layout.pageHeight;
    for (const FontSpec& f : layout.fonts) tables_.fontIndex(f.name);
    return body_.open();
  }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    QByteArray r;
    // A section per sheet: every word processor starts a section on a page of its own, where a page break
    // between frames placed from the paper's edge is passed over by some.
    if (index > 0) r += "\\sect\\sectd\\sbkpage\n";
    for (const ReportItem& item : page.items) {
      const FontSpec& f = layout.fonts[static_cast<size_t>(item.font)];
      // The text box, kept inside its cell, as a frame placed from the paper's edge.
      const Length right = std::min(item.textX + item.textWidth, item.cellX + item.cellWidth);
      const Length bottom = std::min(item.textY + item.textHeight, item.cellY + item.cellHeight);
      const QByteArray frame = "\\pvpg\\phpg\\posx" + QByteArray::number(tw(item.textX)) + "\\posy" +
                               QByteArray::number(tw(item.textY)) + "\\absw" +
                               QByteArray::number(tw(right - item.textX)) + "\\absh-" +
                               QByteArray::number(tw(bottom - item.textY));
      if (const QByteArray rtf = item.isRtf ? richTextOf(item) : QByteArray(); !rtf.isEmpty()) {
        QTextDocument label;
        readRtf(rtf, label);
        BarcodeText::dropMarkers(label);  // an RTF label holds no barcode
        r += "{" + tables_.body(label, frame, RtfComposer::Tables::AsTabs) + "}\n";
        continue;
      }
      r += "{\\pard\\plain" + frame + "\\f" + QByteArray::number(tables_.fontIndex(f.name)) + "\\fs" +
           QByteArray::number(qRound(f.points * 2)) + (f.bold ? "\\b" : "") + (f.italic ? "\\i" : "") +
           (f.underline ? "\\ul" : "") + (f.strikeout ? "\\strike" : "") + " ";
      r += rtfText(item.text).toLatin1() + "\\par}\n";
    }
    return body_.write(r) == r.size();
  }
  Outcome finish() override {
    QByteArray r = tables_.header();
    r += "\\paperw" + QByteArray::number(tw(pageWidth_)) + "\\paperh" + QByteArray::number(tw(pageHeight_)) +
         "\\margl0\\margr0\\margt0\\margb0\n";
    put(r);
    if (!body_.isOpen() || !body_.seek(0)) written_ = false;
    while (written_ && !body_.atEnd()) {
      const QByteArray chunk = body_.read(1 << 16);
      if (chunk.isEmpty()) written_ = false;
      put(chunk);
    }
    put(QByteArrayLiteral("}\n"));
    return commit();
  }

 private:
  QTemporaryFile body_;
  Length pageWidth_, pageHeight_;
  RtfComposer tables_;
};

class TextWriter final : public FileWriter {
 public:
  TextWriter(const QString& file, const TextExportOptions& options)
      : FileWriter(file), options_(options), utf16_(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom) {}
  bool page(const ReportDocument&, int index, const ReportPage& page) override {
    QString t;
    if (index > 0) t += options_.pageDelimiter + QStringLiteral("\r\n");
    // A comma, semicolon or tab makes the file one a spreadsheet reads: a field that holds the delimiter, a
    // quote or a line break is quoted, its quotes doubled (RFC 4180).
    const QString& delimiter = options_.fieldDelimiter;
    const bool quoting =
        delimiter == QLatin1String(",") || delimiter == QLatin1String(";") || delimiter == QLatin1String("\t");
    for (const ReportItem& item : page.items) {
      QStringList lines = item.text.split(QLatin1Char('\n'));
      if (options_.suppressBlankLines) lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
      // Blank lines above a label's first line (a tall label's top margin) are no fields.
      while (!lines.isEmpty() && lines.front().trimmed().isEmpty()) lines.removeFirst();
      if (lines.isEmpty()) continue;
      if (quoting)
        for (QString& field : lines)
          if (field.contains(delimiter) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\r')))
            field =
                QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
      t += lines.join(delimiter) + QStringLiteral("\r\n");
    }
    return put(encode(t));
  }
  Outcome finish() override {
    // An empty file in UTF-16 still says so.
    if (options_.unicode && !started_) put(encode(QString()));
    return commit();
  }

 private:
  QByteArray encode(const QString& t) {
    started_ = true;
    if (!options_.unicode) return t.toUtf8();
    QByteArray bytes = utf16_(t);
    return bytes;
  }

  TextExportOptions options_;
  QStringEncoder utf16_;
  bool started_ = false;
};

class PrinterWriter final : public PageWriter {
 public:
  PrinterWriter(const QString& queue, Length width, Length height) : printer_(QPrinter::HighResolution) {
    printer_.setPrinterName(queue);
    printer_.setDocName(QStringLiteral("Labels"));
    useSheet(printer_, width, height);
    printer_.setFullPage(true);
    writer_ = std::make_unique<DevicePageWriter>(printer_);
  }
  ~PrinterWriter() override {
    // Withdrawn before the painter ends, which would hand the job over.
    if (!finished_) printer_.abort();
  }
  bool begin(const ReportDocument& layout) override { return writer_->begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return writer_->page(layout, index, page);
  }
  Outcome finish() override {
    finished_ = true;
    if (writer_->finish() && printer_.printerState() != QPrinter::Error) return std::nullopt;
    Failure f;
    f.reason = QStringLiteral("The print queue %1 did not take the job").arg(printer_.printerName());
    return f;
  }

 private:
  QPrinter printer_;
  std::unique_ptr<DevicePageWriter> writer_;
  bool finished_ = false;
};

Outcome writeHeld(std::unique_ptr<PageWriter> writer, const ReportDocument& doc) {
  return writePages(*writer, [&doc](PageSink& sink) {
    replayPages(doc, sink);
    return true;
  });
}

}  // namespace

// Every call of the writer inside it is made on the drawing thread.
class WriterBeside final : public PageWriter {
 public:
  WriterBeside(std::unique_ptr<DrawingThread> thread, std::unique_ptr<PageWriter> inner)
      : thread_(std::move(thread)), inner_(std::move(inner)) {
    thread_->setTarget(inner_.get());
  }
  ~WriterBeside() override {
    thread_->finish();
    thread_->call([this] { inner_.reset(); });
  }
  bool begin(const ReportDocument& layout) override { return thread_->begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return thread_->page(layout, index, page);
  }
  Outcome finish() override {
    // A page the file refused is told by the file itself.
    thread_->finish();
    Outcome written;
    thread_->call([this, &written] { written = inner_->finish(); });
    return written;
  }

 private:
  std::unique_ptr<DrawingThread> thread_;
  std::unique_ptr<PageWriter> inner_;
};

std::unique_ptr<PageWriter> pdfWriter(const QString& file) { return std::make_unique<PdfWriter>(file); }
std::unique_ptr<PageWriter> htmlWriter(const QString& file) { return std::make_unique<HtmlWriter>(file); }
std::unique_ptr<PageWriter> xlsxWriter(const QString& file) { return std::make_unique<XlsxWriter>(file); }
std::unique_ptr<PageWriter> rtfWriter(const QString& file) { return std::make_unique<RtfWriter>(file); }
std::unique_ptr<PageWriter> textWriter(const QString& file, const TextExportOptions& options) {
  return std::make_unique<TextWriter>(file, options);
}

Result<std::unique_ptr<PageWriter>> printerWriter(const QString& queue, Length paperWidth, Length paperHeight) {
  if (queue.trimmed().isEmpty() || QPrinterInfo::printerInfo(queue).isNull()) {
    Failure f;
    f.reason = QStringLiteral("There is no print queue named \"%1\" (--list-printers lists them)").arg(queue);
    return f;
  }
  return std::unique_ptr<PageWriter>(std::make_unique<PrinterWriter>(queue, paperWidth, paperHeight));
}

QStringList printQueues() { return QPrinterInfo::availablePrinterNames(); }

Result<std::unique_ptr<PageWriter>> drawnBeside(const std::function<Result<std::unique_ptr<PageWriter>>()>& make) {
  auto thread = std::make_unique<DrawingThread>();
  std::optional<Result<std::unique_ptr<PageWriter>>> made;
  thread->call([&] { made.emplace(make()); });
  if (!*made) return made->failure();
  return std::unique_ptr<PageWriter>(std::make_unique<WriterBeside>(std::move(thread), std::move(**made)));
}

bool holdsBarcodes(const QString& file) {
  const QString ext = QFileInfo(file).suffix().toLower();
  return ext == QLatin1String("pdf") || ext == QLatin1String("html") || ext == QLatin1String("htm");
}

Result<std::unique_ptr<PageWriter>> writerByExtension(const QString& file, const TextExportOptions& text) {
  const QString ext = QFileInfo(file).suffix().toLower();
  if (ext == QLatin1String("pdf")) return pdfWriter(file);
  if (ext == QLatin1String("html") || ext == QLatin1String("htm")) return htmlWriter(file);
  if (ext == QLatin1String("xlsx")) return xlsxWriter(file);
  if (ext == QLatin1String("rtf")) return rtfWriter(file);
  if (ext == QLatin1String("txt")) return textWriter(file, text);
  Failure f;
  f.reason =
      QStringLiteral("Unknown export format: ") + file + QStringLiteral(" (use .pdf, .html, .xlsx, .rtf or .txt)");
  f.file = file;
  return f;
}

Outcome writePages(PageWriter& writer, const std::function<bool(PageSink&)>& produce) {
  if (!produce(writer)) return std::nullopt;  // the writer goes unfinished: the old file stays
  return writer.finish();
}

bool writePdf(const ReportDocument& doc, QIODevice& out) {
  PdfPages pdf(out);
  const bool taken = replayPages(doc, pdf);
  return pdf.finish() && taken;
}

Outcome exportPdf(const ReportDocument& doc, const QString& file) { return writeHeld(pdfWriter(file), doc); }
Outcome exportHtml(const ReportDocument& doc, const QString& file) { return writeHeld(htmlWriter(file), doc); }
Outcome exportXlsx(const ReportDocument& doc, const QString& file) { return writeHeld(xlsxWriter(file), doc); }
Outcome exportRtf(const ReportDocument& doc, const QString& file) { return writeHeld(rtfWriter(file), doc); }
Outcome exportText(const ReportDocument& doc, const QString& file, const TextExportOptions& options) {
  return writeHeld(textWriter(file, options), doc);
}

Outcome exportByExtension(const ReportDocument& doc, const QString& file, const TextExportOptions& text) {
  Result<std::unique_ptr<PageWriter>> writer = writerByExtension(file, text);
  if (!writer) return writer.failure();
  return writeHeld(std::move(*writer), doc);
}

}  // namespace stelvan
