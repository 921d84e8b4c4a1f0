#pragma once
// Replaces the bracketed keywords of one merge field in a template by the
// field's value, keeping the template's formatting:
//   [F]  [F ]  [F. ]  [F, ]  [F\n]  [FRFn]  [FRn]  [FLFn]  [FLn]

#include <QString>

namespace stelvan {

class ErrorReporter;
class RichTextDocument;

void processKeyword(RichTextDocument& document, const QString& fieldName, const QString& value,
                    ErrorReporter& reporter);

}  // namespace stelvan
