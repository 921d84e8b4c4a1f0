#include "output/FileWriter.h"
#include "report/BarcodeText.h"
#include "report/LineFit.h"
#include "richtext/RtfReader.h"
#include "richtext/TablePlace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

#include <vector>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct WorkbookFileText {
  Q_DECLARE_TR_FUNCTIONS(Output)
};
}  // namespace
namespace {

// What a worksheet can hold.
constexpr size_t kCellCharacters = 32767;
constexpr size_t kSheetRows = 1048576;
// Where a spreadsheet begins a cell's text inside the cell, in points, and what is kept off a page's sums.
constexpr double kCellPaddingLeft = 1.0;
constexpr double kCellPaddingTop = 0.5;
constexpr double kSlack = 2.0;
constexpr double kStandardFontPoints = 9;
constexpr double kStandardDigitPoints = kStandardFontPoints * 1139 / 2048;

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
    if (!folder_.isValid()) return refuse(WorkbookFileText::tr("no temporary folder: %1").arg(folder_.errorString()));
    const QByteArray folder = QFile::encodeName(folder_.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.constData());
    book_ = workbook_new_opt(QFile::encodeName(workbookPath()).constData(), &options);
    if (!book_) return refuse(WorkbookFileText::tr("the workbook could not be created"));
    // Column widths count the standard font's digits. Arial's (and Liberation Sans's, which stands in for
    // it) are 1139/2048 em, which Calc takes as they are at a size of whole pixels; no cell is drawn in it.
    if (lxw_format* standard = STAILQ_FIRST(book_->formats)) {
      std::snprintf(standard->font_name, sizeof standard->font_name, "%s", "Arial");
      standard->font_size = kStandardFontPoints;
    }
    wrap_ = workbook_add_format(book_);
    format_set_text_wrap(wrap_);
    format_set_align(wrap_, LXW_ALIGN_VERTICAL_TOP);
    columns_ = std::max(1, layout.columns);
    rowsPerSheet_ = std::max(1, layout.rowsPerPage);
    pageWidth_ = layout.pageWidth.toPoints();
    pageHeight_ = layout.pageHeight.toPoints();
    if (!layout.sheetPositions.empty()) {
      // The stock's grid: the first label's corner, its size, and the step to the next label across and down.
      const auto& positions = layout.sheetPositions;
      const SheetPosition& first = positions.front();
      firstX_ = first.x.toPoints();
      firstY_ = first.y.toPoints();
      labelWidth_ = first.width.toPoints();
      labelHeight_ = first.height.toPoints();
      const auto columns = static_cast<size_t>(columns_);
      across_ = columns > 1 && positions.size() > 1 ? (positions[1].x - first.x).toPoints() : labelWidth_;
      down_ = positions.size() > columns ? (positions[columns].y - first.y).toPoints() : labelHeight_;
    }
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
      QString text = item.text;
      text.remove(QChar(0));  // a workbook cannot hold it, and it ends the text that follows
      // A cell holds the label's lines without the blank ones around them; the first label's leading blank
      // lines and the label's own inset move the whole grid instead, so the text lands where it prints.
      qsizetype leading = 0;
      while (!item.isRtf && leading < text.size() && text[leading] == QLatin1Char('\n')) ++leading;
      if (!insetKnown_) {
        const auto font = static_cast<size_t>(item.font);
        const double lineSpacing =
            (font < layout.lineMetrics.size() ? layout.lineMetrics[font] : lineMetricsOf(layout.fonts[font]))
                .lineSpacing.toPoints();
        insetX_ = (item.textX - item.cellX).toPoints();
        insetY_ = (item.textY - item.cellY).toPoints() + static_cast<double>(leading) * lineSpacing;
        insetKnown_ = true;
      }
      if (!item.isRtf) {
        text.remove(0, leading);
        while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
      }
      lxw_worksheet* sheet = sheetFor(row / kSheetRows);
      if (!sheet) return refuse(WorkbookFileText::tr("another worksheet could not be added"));
      if (static_cast<size_t>(text.size()) > kCellCharacters)
        return refuse(WorkbookFileText::tr("label %1 of sheet %2 holds %3 characters; a workbook cell holds 32,767")
                          .arg(item.row * layout.columns + item.column + 1)
                          .arg(index + 1)
                          .arg(text.size()));
      const auto cellRow = static_cast<lxw_row_t>(row % kSheetRows);
      const auto cellColumn = static_cast<lxw_col_t>(item.column);
      // Every row up to this one at the stock's pitch, empty ones too (the used part of a sheet), set
      // before its cells: rows are written in order.
      if (const auto upTo = static_cast<qint64>(row); upTo > lastRow_) {
        for (qint64 r = lastRow_ + 1; r <= upTo; ++r) {
          lxw_worksheet* rowSheet = sheetFor(static_cast<size_t>(r) / kSheetRows);
          if (!rowSheet) return refuse(WorkbookFileText::tr("another worksheet could not be added"));
          worksheet_set_row(rowSheet, static_cast<lxw_row_t>(static_cast<size_t>(r) % kSheetRows),
                            std::clamp(rowHeight(static_cast<size_t>(r)), 1.0, 409.0), nullptr);
          rowsInSheet_[static_cast<size_t>(r) / kSheetRows] = static_cast<size_t>(r) % kSheetRows + 1;
        }
        lastRow_ = upTo;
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
      return cantWrite(file_, why_.isEmpty() ? WorkbookFileText::tr("the workbook could not be created") : why_);
    }
    if (sheets_.empty()) sheetFor(0);  // a workbook holds at least one worksheet
    // A page break before every sheet of labels after the first, and nowhere else.
    for (size_t s = 0; s < sheets_.size(); ++s) {
      std::vector<lxw_row_t>& breaks = breaks_[s];
      const size_t firstRow = s * kSheetRows;
      const size_t step = static_cast<size_t>(rowsPerSheet_);
      for (size_t local = 1; local < rowsInSheet_[s] && breaks.size() < LXW_BREAKS_MAX; ++local)
        if ((firstRow + local) % step == 0) breaks.push_back(static_cast<lxw_row_t>(local));
      if (breaks.empty()) continue;
      breaks.push_back(0);
      worksheet_set_h_pagebreaks(sheets_[s], breaks.data());
    }
    errno = 0;
    const lxw_error result = workbook_close(book_);
    const int systemError = errno;
    book_ = nullptr;
    // A full disk under the workbook's own file is told in the system's words, as every other file's is.
    const bool fileFailed = result >= LXW_ERROR_CREATING_XLSX_FILE && result <= LXW_ERROR_ZIP_CLOSE;
    if (result != LXW_NO_ERROR)
      return cantWrite(file_, fileFailed && systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError))
                                                             : QString::fromUtf8(lxw_strerror(result)));
    QFile made(workbookPath());
    if (!made.open(QIODevice::ReadOnly)) return cantWrite(file_, made.errorString());
    QIODevice& out = out_->device();
    while (!made.atEnd()) {
      const QByteArray chunk = made.read(1 << 16);
      if (chunk.isEmpty()) return cantWrite(file_, made.errorString());
      if (const QString why = writeWhole(out, chunk); !why.isEmpty()) return cantWrite(file_, why);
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

  // A row's height: the step down to the next label, but the last row of a sheet of labels ends with its
  // label, so the page's rows never reach past the paper.
  double rowHeight(size_t row) const {
    const bool lastOnSheet = row % static_cast<size_t>(rowsPerSheet_) == static_cast<size_t>(rowsPerSheet_ - 1);
    return lastOnSheet ? labelHeight_ - insetY_ + kCellPaddingTop : down_;
  }

  // Rows past the last a worksheet has go on to the next worksheet. Printed, a worksheet is the stock at its
  // own size: the margins put the first label's text where the label puts it, each column is the step across
  // to the next label and each row the step down, at 100 %.
  lxw_worksheet* sheetFor(size_t index) {
    while (sheets_.size() <= index) {
      const QByteArray name =
          sheets_.empty() ? QByteArray("Labels") : "Labels " + QByteArray::number(sheets_.size() + 1);
      lxw_worksheet* sheet = workbook_add_worksheet(book_, name.constData());
      if (!sheet) return nullptr;
      const double lastWidth = labelWidth_ - insetX_ + kCellPaddingLeft;
      for (int c = 0; c < columns_; ++c) {
        const double points = c + 1 < columns_ ? across_ : lastWidth;
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), columnCharacters(points),
                             nullptr);
      }
      if (paper_ != 0) worksheet_set_paper(sheet, paper_);
      const double left = std::max(0.0, firstX_ + insetX_ - kCellPaddingLeft);
      const double top = std::max(0.0, firstY_ + insetY_ - kCellPaddingTop);
      // What is left of the paper past the last column and row, less a little so rounding never pushes
      // the last of them onto a page of its own.
      const double right = std::max(0.0, pageWidth_ - left - (columns_ - 1) * across_ - lastWidth - kSlack);
      const double bottom =
          std::max(0.0, pageHeight_ - top - (rowsPerSheet_ - 1) * down_ - rowHeight(rowsPerSheet_ - 1) - kSlack);
      worksheet_set_margins(sheet, left / 72, right / 72, top / 72, bottom / 72);
      sheets_.push_back(sheet);
      breaks_.emplace_back();
      rowsInSheet_.push_back(0);
    }
    return sheets_[index];
  }

  // A column width in the workbook's unit: digits of the standard font. The library adds the 5/7 of a digit a
  // column's padding takes, so that is taken off here.
  static double columnCharacters(double points) { return std::max(0.0, points / kStandardDigitPoints - 5.0 / 7); }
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
  // The sheet in points: the paper, the first label's corner and size, the steps across and down, and where
  // a label's text begins inside it (known from the first label).
  double pageWidth_ = 612;
  double pageHeight_ = 792;
  double firstX_ = 0;
  double firstY_ = 0;
  double labelWidth_ = 189;
  double labelHeight_ = 72;
  double across_ = 189;
  double down_ = 72;
  double insetX_ = 0;
  double insetY_ = 0;
  bool insetKnown_ = false;
  uint8_t paper_ = 0;
  qint64 lastRow_ = -1;
  std::vector<size_t> rowsInSheet_;
  std::vector<std::vector<lxw_row_t>> breaks_;  // kept until the workbook is closed, which reads them
  QHash<QString, lxw_format*> fonts_;
  QHash<lxw_format*, lxw_format*> cells_;
};

}  // namespace

std::unique_ptr<PageWriter> xlsxWriter(const QString& file) { return std::make_unique<XlsxWriter>(file); }

}  // namespace stelvan
