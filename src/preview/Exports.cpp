#include "preview/Exports.h"

#include "core/AtomicFile.h"
#include "report/ReportRenderer.h"
#include "richtext/RtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringConverter>
#include <QStringList>
#include <QTextDocument>

#include <xlsxwriter.h>

#include <filesystem>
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
QString richHtml(const QByteArray& rtf) {
  QTextDocument doc;
  doc.setDocumentMargin(0);
  readRtf(rtf, doc);
  const QString html = doc.toHtml();
  const qsizetype open = html.indexOf(QStringLiteral("<body"));
  const qsizetype start = open < 0 ? -1 : html.indexOf(QLatin1Char('>'), open);
  const qsizetype end = html.lastIndexOf(QStringLiteral("</body>"));
  return start < 0 || end < start ? htmlEscape(doc.toPlainText()) : html.mid(start + 1, end - start - 1);
}

Outcome writeOut(const QString& file, const QByteArray& bytes) {
  if (!writeFileAtomically(file, bytes))
    return cantWrite(file, QStringLiteral("the file or its folder cannot be written"));
  return std::nullopt;
}

}  // namespace

namespace {

// Passes writes on and remembers any that fell short: the PDF engine does not look.
class CheckedWrites final : public QIODevice {
 public:
  explicit CheckedWrites(QIODevice& inner) : inner_(inner) { open(QIODevice::WriteOnly); }
  bool allWritten() const { return allWritten_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 length) override {
    const qint64 written = inner_.write(data, length);
    if (written != length) allWritten_ = false;
    return length;  // the engine goes on; the PDF is refused once it ends
  }

 private:
  QIODevice& inner_;
  bool allWritten_ = true;
};

}  // namespace

bool writePdf(const ReportDocument& doc, QIODevice& out) {
  CheckedWrites checked(out);
  bool painted = false;
  {
    QPdfWriter writer(&checked);
    writer.setCreator(QStringLiteral("Stelvan"));
    writer.setTitle(QStringLiteral("Labels"));
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(doc.pageWidth.toPoints(), doc.pageHeight.toPoints()), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    painted = paintReport(writer, doc);
  }
  return painted && checked.allWritten();
}

Outcome exportPdf(const ReportDocument& doc, const QString& file) {
  // Written to a temporary file beside the target, which replaces it only when every write went through.
  if (!writeFileAtomically(file, [&doc](QIODevice& out) { return writePdf(doc, out); }))
    return cantWrite(file, QStringLiteral("the PDF could not be written whole (is the disk full?)"));
  return std::nullopt;
}

Outcome exportHtml(const ReportDocument& doc, const QString& file) {
  QString h;
  h += QStringLiteral(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>Labels</title>\n<style>\n");
  h += QStringLiteral("body{margin:0;background:#888}\n");
  h += QStringLiteral(
           ".page{position:relative;overflow:hidden;background:#fff;margin:12pt auto;width:%1;height:%2;"
           "page-break-after:always;break-after:page}\n")
           .arg(pt(doc.pageWidth), pt(doc.pageHeight));
  h += QStringLiteral(
      ".cell{position:absolute;overflow:hidden}\n.text{position:absolute;white-space:pre;line-height:1.15;margin:0}\n");
  h += QStringLiteral("@media print{body{background:none}.page{margin:0}}\n");
  for (size_t i = 0; i < doc.fonts.size(); ++i) {
    const FontSpec& f = doc.fonts[i];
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
  h += QStringLiteral("</style>\n</head>\n<body>\n");
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    h += QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(p + 1);
    for (const ReportItem& item : doc.pages[p].items) {
      h += QStringLiteral("<div class=\"cell\" style=\"left:%1;top:%2;width:%3;height:%4\">")
               .arg(pt(item.cellX), pt(item.cellY), pt(item.cellWidth), pt(item.cellHeight));
      h += QStringLiteral("<pre class=\"text f%1\" style=\"left:%2;top:%3;width:%4;height:%5\">")
               .arg(item.font)
               .arg(pt(item.textX - item.cellX), pt(item.textY - item.cellY), pt(item.textWidth), pt(item.textHeight));
      if (item.isRtf && !item.rtf.isEmpty())
        h += QStringLiteral("</pre><div class=\"rich\" style=\"position:absolute;left:%1;top:%2;width:%3\">")
                 .arg(pt(item.textX - item.cellX), pt(item.textY - item.cellY), pt(item.textWidth)) +
             richHtml(item.rtf) + QStringLiteral("</div></div>\n");
      else
        h += htmlEscape(item.text) + QStringLiteral("</pre></div>\n");
    }
    h += QStringLiteral("</div>\n");
  }
  h += QStringLiteral("</body>\n</html>\n");
  return writeOut(file, h.toUtf8());
}

namespace {

// What a worksheet can hold.
constexpr size_t kCellCharacters = 32767;
constexpr size_t kSheetRows = 1048576;

}  // namespace

Outcome exportXlsx(const ReportDocument& doc, const QString& file) {
  // The workbook is written to a hidden file beside the target and moved over it when complete; a file
  // left by a run that was killed is hidden, never taken for the workbook, and replaced by the next run.
  const QFileInfo target(file);
  const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
  QFile::remove(temp);
  lxw_workbook* book = workbook_new(temp.toLocal8Bit().constData());
  if (!book) return cantWrite(file, QStringLiteral("the workbook could not be created"));
  auto abandon = [&](const QString& why) {
    workbook_close(book);
    QFile::remove(temp);
    return cantWrite(file, why);
  };
  lxw_format* wrap = workbook_add_format(book);
  format_set_text_wrap(wrap);
  format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
  // Rows past the last a worksheet has go on to the next worksheet.
  std::vector<lxw_worksheet*> sheets;
  auto sheetFor = [&](size_t index) -> lxw_worksheet* {
    while (sheets.size() <= index) {
      const QByteArray name = sheets.empty() ? QByteArray("Labels") : "Labels " + QByteArray::number(sheets.size() + 1);
      lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
      if (!sheet) return nullptr;
      for (int c = 0; c < doc.columns; ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), 36, nullptr);
      sheets.push_back(sheet);
    }
    return sheets[index];
  };
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    for (const ReportItem& item : doc.pages[p].items) {
      const size_t row = p * static_cast<size_t>(doc.rowsPerPage) + static_cast<size_t>(item.row);
      lxw_worksheet* sheet = sheetFor(row / kSheetRows);
      if (!sheet) return abandon(QStringLiteral("another worksheet could not be added"));
      QString text = item.text;
      text.remove(QChar(0));  // a workbook cannot hold it, and it ends the text that follows
      if (static_cast<size_t>(text.size()) > kCellCharacters)
        return abandon(QStringLiteral("label %1 of sheet %2 holds %3 characters; a workbook cell holds 32,767")
                           .arg(item.row * doc.columns + item.column + 1)
                           .arg(p + 1)
                           .arg(text.size()));
      const QByteArray bytes = text.toUtf8();
      const lxw_error written = worksheet_write_string(sheet, static_cast<lxw_row_t>(row % kSheetRows),
                                                       static_cast<lxw_col_t>(item.column), bytes.constData(), wrap);
      if (written != LXW_NO_ERROR) return abandon(QString::fromUtf8(lxw_strerror(written)));
    }
  }
  const lxw_error result = workbook_close(book);
  if (result != LXW_NO_ERROR) {
    QFile::remove(temp);
    return cantWrite(file, QString::fromUtf8(lxw_strerror(result)));
  }
  std::error_code moved;
  std::filesystem::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData(), moved);
  if (moved) {
    QFile::remove(temp);
    return cantWrite(file, QStringLiteral("the finished workbook could not be moved into place"));
  }
  return std::nullopt;
}

namespace {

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

}  // namespace

Outcome exportRtf(const ReportDocument& doc, const QString& file) {
  QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
  for (size_t i = 0; i < doc.fonts.size(); ++i)
    r += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(rtfText(doc.fonts[i].name));
  r += QStringLiteral("}\n");
  r += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0\n")
           .arg(tw(doc.pageWidth))
           .arg(tw(doc.pageHeight));
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    if (p > 0) r += QStringLiteral("\\page\n");
    for (const ReportItem& item : doc.pages[p].items) {
      const FontSpec& f = doc.fonts[static_cast<size_t>(item.font)];
      // The text box, kept inside its cell, as a frame placed from the paper's edge.
      const Length right = std::min(item.textX + item.textWidth, item.cellX + item.cellWidth);
      const Length bottom = std::min(item.textY + item.textHeight, item.cellY + item.cellHeight);
      r += QStringLiteral("{\\pard\\plain\\pvpg\\phpg\\posx%1\\posy%2\\absw%3\\absh-%4\\f%5\\fs%6%7%8%9%10 ")
               .arg(tw(item.textX))
               .arg(tw(item.textY))
               .arg(tw(right - item.textX))
               .arg(tw(bottom - item.textY))
               .arg(item.font)
               .arg(qRound(f.points * 2))
               .arg(f.bold ? QStringLiteral("\\b") : QString())
               .arg(f.italic ? QStringLiteral("\\i") : QString())
               .arg(f.underline ? QStringLiteral("\\ul") : QString())
               .arg(f.strikeout ? QStringLiteral("\\strike") : QString());
      r += rtfText(item.text) + QStringLiteral("\\par}\n");
    }
  }
  r += QStringLiteral("}\n");
  return writeOut(file, r.toLatin1());
}

Outcome exportText(const ReportDocument& doc, const QString& file, const TextExportOptions& o) {
  QString t;
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    if (p > 0) t += o.pageDelimiter + QStringLiteral("\r\n");
    for (const ReportItem& item : doc.pages[p].items) {
      QStringList lines = item.text.split(QLatin1Char('\n'));
      if (o.suppressBlankLines) lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
      if (lines.isEmpty()) continue;
      t += lines.join(o.fieldDelimiter) + QStringLiteral("\r\n");
    }
  }
  QByteArray bytes;
  if (o.unicode) {
    auto encode = QStringEncoder(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom);
    bytes = encode(t);
  } else {
    bytes = t.toUtf8();
  }
  return writeOut(file, bytes);
}

Outcome exportByExtension(const ReportDocument& doc, const QString& file, const TextExportOptions& text) {
  const QString ext = QFileInfo(file).suffix().toLower();
  if (ext == QLatin1String("pdf")) return exportPdf(doc, file);
  if (ext == QLatin1String("html") || ext == QLatin1String("htm")) return exportHtml(doc, file);
  if (ext == QLatin1String("xlsx")) return exportXlsx(doc, file);
  if (ext == QLatin1String("rtf")) return exportRtf(doc, file);
  if (ext == QLatin1String("txt")) return exportText(doc, file, text);
  Failure f;
  f.reason =
      QStringLiteral("Unknown export format: ") + file + QStringLiteral(" (use .pdf, .html, .xlsx, .rtf or .txt)");
  f.file = file;
  return f;
}

}  // namespace stelvan
