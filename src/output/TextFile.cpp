#include "output/FileWriter.h"

#include <QFileInfo>
#include <QStringConverter>
#include <QStringList>

namespace stelvan {
namespace {

// A field that holds the delimiter, a quote or a line break is quoted, its quotes doubled (RFC 4180).
QString quoted(const QString& field, const QString& delimiter) {
  if (!field.contains(delimiter) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\r')) &&
      !field.contains(QLatin1Char('\n')))
    return field;
  return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

class TextWriter final : public FileWriter {
 public:
  TextWriter(const QString& file, const TextExportOptions& options)
      : FileWriter(file), options_(options), utf16_(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom) {
    // A file named .csv is comma-separated unless another spreadsheet delimiter was chosen.
    if (QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 &&
        !isDataDelimiter(options_.fieldDelimiter))
      options_.fieldDelimiter = QStringLiteral(",");
  }

  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    const QString& delimiter = options_.fieldDelimiter;
    // A comma, semicolon or tab makes the file one a spreadsheet reads: a row per label, the same columns
    // on every row, no rows between sheets.
    const bool data = isDataDelimiter(delimiter);
    QString t;
    if (data && index == 0 && options_.headerRow) {
      const QStringList names = layout.fieldNames.isEmpty() ? QStringList{QStringLiteral("Label")} : layout.fieldNames;
      QStringList header;
      for (const QString& name : names) header << quoted(name, delimiter);
      t += header.join(delimiter) + QStringLiteral("\r\n");
    }
    if (index > 0 && !data) t += options_.pageDelimiter + QStringLiteral("\r\n");
    for (const ReportItem& item : page.items) {
      QStringList lines = item.text.split(QLatin1Char('\n'));
      if (options_.suppressBlankLines) lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
      // Blank lines above a label's first line (a tall label's top margin) and below its last are no fields.
      while (!lines.isEmpty() && lines.front().trimmed().isEmpty()) lines.removeFirst();
      while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
      if (lines.isEmpty()) continue;
      if (data) {
        // A composed label's fields in their columns; a template's label, which has no columns, whole.
        QStringList fields = layout.fieldNames.isEmpty() ? QStringList{lines.join(QLatin1Char('\n'))} : item.fields;
        for (QString& field : fields) field = quoted(field, delimiter);
        t += fields.join(delimiter) + QStringLiteral("\r\n");
      } else if (delimiter.isEmpty()) {
        // No delimiter: the label as it reads, a line a line, and one blank line before the next label.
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

bool isDataDelimiter(const QString& delimiter) {
  return delimiter == QLatin1String(",") || delimiter == QLatin1String(";") || delimiter == QLatin1String("\t");
}

std::unique_ptr<PageWriter> textWriter(const QString& file, const TextExportOptions& options) {
  return std::make_unique<TextWriter>(file, options);
}

}  // namespace stelvan
