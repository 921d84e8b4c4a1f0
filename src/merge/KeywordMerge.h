#pragma once
// Replaces the bracketed keywords of merge fields in a template by the
// fields' values, keeping the template's formatting:
//   [F]  [F ]  [F. ]  [F, ]  [F\n]  [FRFn]  [FRn]  [FLFn]  [FLn]
// The template's own keywords are found in one reading before anything is
// replaced: a value is inserted as it stands and never read for keywords
// again, so a record holding "[SSN]" in its name prints that text, not the
// patient's number.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace stelvan {

class ErrorReporter;
class RichTextDocument;
struct RichLines;

// The value of the field with exactly this name, or null when there is no such field.
using FieldValues = std::function<const QString*(const QString& name)>;
// Whether a field has exactly this name.
using IsField = std::function<bool(const QString& name)>;

// A bracketed text of a template and the field it names, read as the merge reads it: "[LastNameRF3]" names
// LastName as "[LastName]" does.
struct TemplateKeyword {
  qsizetype at = 0;  // in the plain text
  QString text;      // with its brackets
  QString field;     // empty when it names no field
};
// Every bracketed text of the template's plain text, first to last.
std::vector<TemplateKeyword> keywordsIn(const QString& plain, const IsField& isField);

// A template's keywords read once, each with the place of the field it names: a template printed for
// thousands of records is read for its keywords once, not for every label.
class KeywordPlan {
 public:
  // The place of the field with exactly this name, or -1 when there is no such field.
  using FieldAt = std::function<int(const QString& name)>;
  // The current value of the field at a place FieldAt gave.
  using ValueAt = std::function<const QString&(int field)>;

  KeywordPlan();
  KeywordPlan(const QString& plain, const FieldAt& fieldAt);
  ~KeywordPlan();
  KeywordPlan(KeywordPlan&&) noexcept;
  KeywordPlan& operator=(KeywordPlan&&) noexcept;

  // Merges the values into a copy of the template planned (as mergeKeywords does).
  QStringList merge(RichTextDocument& document, const ValueAt& valueAt, ErrorReporter& reporter) const;
  QStringList merge(RichLines& lines, const ValueAt& valueAt, ErrorReporter& reporter) const;

 private:
  struct Planned;
  struct Replacement;
  std::vector<Replacement> replacements(const ValueAt& valueAt, ErrorReporter& reporter,
                                        QStringList& leftAsTyped) const;
  std::vector<Planned> keywords_;
};

// Merges every keyword of the template in one pass. Gives back the keywords left as typed because their
// width could not be applied (each also reported); every other keyword of the same field is still merged.
QStringList mergeKeywords(RichTextDocument& document, const FieldValues& valueOf, ErrorReporter& reporter);
// The same for a template held as paragraphs, whose plain text (paragraphs as "\n") is given: the same
// keywords are merged the same way.
QStringList mergeKeywords(RichLines& lines, const QString& plain, const FieldValues& valueOf, ErrorReporter& reporter);

// The keywords of one field.
QStringList processKeyword(RichTextDocument& document, const QString& fieldName, const QString& value,
                           ErrorReporter& reporter);

}  // namespace stelvan
