/*
 * Feeds the label report one label at a time. DataInitialize lays out the detail band from the
 * stock's geometry and resets the cursor. Each FetchData then yields a blank position before the
 * chosen start, repeats the last label for further copies, or moves to the next record and
 * composes its text into labelText_, which DetailFormat hands to the label box. Birthday and
 * recall lists read one record set opened at set-up; the other kinds go through the grid, with one
 * whole-table query when every row is ticked and one query per ticked key otherwise.
 */
#include "sheets/arLabels.h"

#include "sheets/LabelGrid.h"
#include "sheets/LabelQueries.h"
#include "util/ErrorReporter.h"
#include "util/Tools.h"


namespace stelvan {

// Labels are numbered across each row from 1: row 3, column 2 on a sheet 4 across gives 3*4-(4-2)
// = 10, the same as (3-1)*4+2.
int arLabels::FirstLabelPosition(int r, int c, int n) {
  if (r < 2 && c < 2) return 1;
  if (r < 2) return c;
  return r * n - (n - c);
}

// Every query goes through here, so queries_ counts them for the batch result.
Recordset arLabels::open(const SqlStatement& statement) {
  ++queries_;
  return Recordset::open(Connection, statement);
}

void arLabels::DataInitialize() {
  // Each step of the set-up goes on whatever the one before it did.
  dateList_ = MlLabelType == 1 || MlLabelType == 2;
  geometry_ = GetLabelGeometry(AppPath, SelectedLabel, reporter_);
  const LabelGeometry& g = geometry_;

  const Length area = Length::twips(PrintHArea);
  // Several columns span the printable width less both side margins, adjusted by the offsets; a
  // single column is one pitch wide. For example, an area of 12240 with margins of 270 gives
  // 11700.
  Length width = g.across != 1 ? area - g.sideMargin * 2 + Length::twips(PrintLeftOffset) + Length::twips(PrintRightOffset)
                               : g.hPitch;
  if (width > area) width = area;

  detailHeight = g.vPitch;
  columnCount = g.across;
  columnSpacing = g.hPitch - g.width;
  maxRowsPerPage = g.down;
  rtfMainLabel.height = g.height;
  rtfMainLabel.width = g.width;
  rtfMainLabel.left = g.sideMargin;
  rtfMainLabel.top = Length::twips(90);
  printWidth = width;
  marginLeft = g.sideMargin;
  marginTop = g.topMargin;
  marginRight = Length();
  marginBottom = Length();
  rtfMainLabel.font = FontSpec{arFontName, static_cast<double>(arFontsize), arFontBold, arFontItalic, arFontUnderline,
                               arFontStrikethru};
  if (dateList_) current_ = OpenDateListRecords();
  gridRow_ = 1;
  firstPosition_ = FirstLabelPosition(AvLabelStartRow, AvLabelStartCol, g.across);
  position_ = 1;
}

// An empty result or a database error gives no record set, which FetchData takes as the end of the
// list; the error is not reported here.
std::optional<Recordset> arLabels::OpenDateListRecords() {
  try {
    const SqlDialect dialect = SqlDialect::of(Connection);
    SqlStatement s;
    if (MlLabelType == 1) s = BirthdayListSQL(dialect, DOBMonth, WithinYears, StartDate, EndDate);
    else if (MlLabelType == 2) s = RecallListSQL(dialect, StartDate);
    else return std::nullopt;
    Recordset rs = open(s);
    if (rs.isEmpty()) return std::nullopt;
    rs.MoveFirst();
    return rs;
  } catch (const DatabaseError&) {
    return std::nullopt;
  }
}

QString arLabels::keyField() const {
  switch (MlLabelType) {
    case 3: return QStringLiteral("InsNum");
    case 4: return QStringLiteral("Refnum");
    default: return QStringLiteral("PtNum");
  }
}

// Steps the open record set first, so a key whose query returns several records prints each of
// them. Once that set runs out, the whole-table case ends because it was the only set; otherwise
// the next ticked row's key is queried.
bool arLabels::GetNextLabelRecord() {
  if (!labelGrid) return false;
  if (current_) {
    current_->MoveNext();
    if (!current_->EOF_()) return true;
  }
  if (labelGrid->SelectedCount() == labelGrid->RecordCount()) {
    if (current_) return false;
    current_ = open(BuildLabelSQL(MlLabelType));
    current_->MoveFirst();
    return !current_->EOF_();
  }
  while (gridRow_ <= labelGrid->SelectedCount()) {
    const int row = labelGrid->SelectedRow(gridRow_);
    ++gridRow_;
    bool ok = false;
    const qint64 key = labelGrid->KeyAt(row, keyField()).trimmed().toLongLong(&ok);
    if (!ok) continue;  // a row without a record number has nothing to print
    current_ = open(BuildLabelSQL(MlLabelType, key));
    // A key with no record is passed over rather than ending the run.
    if (!current_->isEmpty()) {
      current_->MoveFirst();
      return true;
    }
  }
  return false;
}

void arLabels::FetchData(bool& eof) {
  // A record source that failed once ends the run rather than failing on every fetch.
  if (failed_) {
    eof = true;
    return;
  }
  try {
    // Positions before the first chosen label get blank text, which DetailFormat skips.
    if (position_ < firstPosition_) {
      labelText_.clear();
      ++position_;
      eof = false;
      return;
    }
    // copy_ is 0 before the first record. With Copies 3, the fetch that composes a record sets
    // copy_ to 1, and the next two fetches return the same text with copy_ at 2 and then 3.
    if (copy_ != 0 && copy_ < Copies) {
      ++copy_;
      ++position_;
      eof = false;
      return;
    }
    copy_ = 1;
    if (dateList_) {
      if (!current_ || current_->EOF_()) {
        eof = true;
        return;
      }
    } else {
      eof = false;
      if (!GetNextLabelRecord()) {
        eof = true;
        return;
      }
    }
    composeLabel();
    // Date lists compose from the current row and then step past it, so the next fetch finds the
    // cursor already on its record or at the end.
    if (dateList_) {
      eof = false;
      current_->MoveNext();
    }
  } catch (const DatabaseError& e) {
    failed_ = true;
    eof = true;
    reporter_.ReportError(QStringLiteral("Stelvans"), QStringLiteral("ActiveReport_FetchData"),
                          errorText(e.number(), e.description()));
  }
}

void arLabels::composeLabel() {
  LabelOptions o;
  o.kind = MlLabelType;
  o.lastNameFirst = LastNameFirst;
  o.excludeAddress = ExcludeAddress;
  o.printDOB = PrintDOB;
  o.printAcctNum = PrintAcctNum;
  o.printPhone = PrintPhone;
  // Labels taller than half an inch (720 twips) begin with a blank line.
  o.blankFirstLine = geometry_.height > Length::twips(720);
  const Recordset& rs = *current_;
  // Fields the record set lacks read as empty, so one composer serves every kind.
  labelText_ = ComposeLabel(
      o, [&rs](const QString& field) { return rs.hasField(field) ? rs.text(field) : QString(); },
      [&rs](const QString& field) {
        const auto d = rs.hasField(field) ? rs.date(field) : std::nullopt;
        return d ? Tools::ShortDate(*d) : QString();
      });
}

Report::LayoutAction arLabels::DetailFormat() {
  // Blank text, whether from a leading skipped position or from a record that composes to nothing,
  // yields SkipPosition.
  if (labelText_.trimmed().isEmpty()) return LayoutAction::SkipPosition;
  rtfMainLabel.text = labelText_;
  rtfMainLabel.isRtf = false;
  return LayoutAction::PrintAndMoveOn;
}

}  // namespace stelvan
