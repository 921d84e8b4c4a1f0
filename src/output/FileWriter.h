#pragma once
// What the file writers share: a writer whose bytes reach its target through a temporary file beside it,
// put in place only when every byte was written.

#include "core/AtomicFile.h"
#include "output/PageWriter.h"

#include <QString>

namespace stelvan {

// "Cannot write FILE: WHY", naming the file.
Failure cantWrite(const QString& file, const QString& why);

// A writer whose bytes go to the target through a temporary file beside it.
class FileWriter : public PageWriter {
 protected:
  explicit FileWriter(const QString& file) : file_(file), out_(file) {}
  bool put(const QString& text) { return put(text.toUtf8()); }
  bool put(const QByteArray& bytes) {
    if (!out_.isOpen()) written_ = false;
    if (written_) {
      whyNot_ = writeWhole(out_.device(), bytes);
      written_ = whyNot_.isEmpty();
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

}  // namespace stelvan
