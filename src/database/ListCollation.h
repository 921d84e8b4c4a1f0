#pragma once
// How lists sort and find text, the same in our own code and in either
// database: in the user's language, letter case ignored, accents beside
// their letters, numbers by their value; finding drops accents and case
// altogether, so "ines" finds "INÉS".

#include "core/Failure.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringView>

namespace stelvan {

// Compares two texts as a sorted list orders them: negative, zero or positive.
int compareListText(QStringView a, QStringView b);
// The same for UTF-8 text, as a database hands it over; most names never leave plain ASCII.
int compareListText(const char* a, int aSize, const char* b, int bSize);

// Where a plain ASCII character sorts (spaces, punctuation, digits, letters without case), or 0 when the
// collator itself must compare it; and whether the user's language keeps a to z in plain order, so that
// these places hold.
int asciiListRank(char c);
bool plainListAlphabet();

// Text as finding compares it: lower case, without accents.
QString foldedForFind(const QString& text);

// Text as a list shows a value: trimmed, and dates (and ISO dates kept as text) in the short date form.
QString listText(const QVariant& value);

// The SQL a list's statements use for ordering and finding on one connection.
class ListCollation {
 public:
  // Makes the list order and the find folding known to the connection: on SQLite a collation and a function
  // of this connection alone (nothing is stored in the file, so the host's own program never meets them);
  // on the server a collation of the session. Fails when the connection cannot take them.
  static Result<ListCollation> prepare(const QSqlDatabase& db);

  // A field's text (trimmed, an empty field as empty text) ordered and compared as lists order it.
  QString ordered(const QString& textExpression) const;
  // A condition that the field's text, folded, starts with (or holds) the folded value; the values its
  // placeholders take are added to `bound`. date: the server keeps the field as a date.
  QString matching(const QString& expression, bool date, bool anywhere, const QString& folded,
                   QVariantList& bound) const;
  // How many of the value's characters a text must have as they stand, before any folding: of two
  // conditions, the one with more is the cheaper to test first on the server.
  static int plainCharacters(const QString& folded);
  bool onServer() const { return server_; }

 private:
  // On the server, a date's text in the short date form; a value as LIKE reads it.
  QString foldedDate(const QString& dateExpression) const;
  QString likeValue(const QString& folded, bool anywhere) const;

  bool server_ = false;
  QString collation_;
  QString dateFormat_;  // the server's to_char picture of the short date form
};

}  // namespace stelvan
