#include "output/FileWriter.h"
#include "report/BarcodeText.h"
#include "richtext/RtfReader.h"
#include "richtext/TablePlace.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <xlsxwriter.h>

#include <vector>

namespace stelvan {
namespace {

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

}  // namespace

std::unique_ptr<PageWriter> xlsxWriter(const QString& file) { return std::make_unique<XlsxWriter>(file); }

}  // namespace stelvan
