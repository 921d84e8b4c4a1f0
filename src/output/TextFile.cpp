#include "output/FileWriter.h"

#include <QStringConverter>
#include <QStringList>

namespace stelvan {
namespace {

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
      // No delimiter: the label as it reads, a line a line, and a blank line before the next label.
      if (delimiter.isEmpty()) {
        // One blank line between labels, whatever blank lines a label ends in.
        while (lines.back().trimmed().isEmpty()) lines.removeLast();
        t += lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
      } else {
        t += lines.join(delimiter) + QStringLiteral("\r\n");
      }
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

}  // namespace

std::unique_ptr<PageWriter> textWriter(const QString& file, const TextExportOptions& options) {
  return std::make_unique<TextWriter>(file, options);
}

}  // namespace stelvan
