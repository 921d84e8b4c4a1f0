/*
 * Declares the label report: public properties the caller sets before the run, the three Report
 * overrides the engine calls, and private cursor state. DataInitialize resets the cursor state and
 * FetchData advances it. The counters track where the run is on the sheet and which copy of a
 * label is printing.
 */
#pragma once
// The label report: pulls its records from the practice database one label
// at a time and lays them out on the chosen sheet stock.

#include "components/Recordset.h"
#include "components/ReportEngine.h"
#include "sheets/LabelCatalogue.h"
#include "sheets/LabelComposer.h"

#include <QDate>
#include <QSqlDatabase>

#include <optional>

namespace stelvan {

class ErrorReporter;
class LabelGrid;

class arLabels final : public Report {
 public:
  explicit arLabels(ErrorReporter& reporter) : reporter_(reporter) {}

  // Properties the label job sets before the run.
  QString arFontName = QStringLiteral("Arial");
  short arFontsize = 10;
  bool arFontBold = false, arFontItalic = false, arFontUnderline = false, arFontStrikethru = false;
  double PrintHArea = 0, PrintLeftOffset = 0, PrintRightOffset = 0, PrintTopOffset = 0, PrintBottomOffset = 0;  // twips
  QSqlDatabase Connection;
  QString AppPath;
  QString SelectedLabel;
  short MlLabelType = 0;
  int AvLabelStartRow = 1, AvLabelStartCol = 1;
  int Copies = 1;
  bool PrintPhone = false, LastNameFirst = false, PrintDOB = false, PrintAcctNum = false, ExcludeAddress = false;
  bool WithinYears = false;
  QDate DOBMonth, StartDate, EndDate;
  // Not deleted by the report, so it must outlive the run; when it is null, the non-date kinds
  // print nothing.
  LabelGrid* labelGrid = nullptr;

  static int FirstLabelPosition(int startRow, int startCol, int across);

  void DataInitialize() override;
  void FetchData(bool& eof) override;
  LayoutAction DetailFormat() override;

  const LabelGeometry& geometry() const { return geometry_; }
  const QString& labelText() const { return labelText_; }
  int queriesRun() const { return queries_; }

 private:
  bool GetNextLabelRecord();
  std::optional<Recordset> OpenDateListRecords();
  Recordset open(const SqlStatement& statement);
  void composeLabel();
  QString keyField() const;

  ErrorReporter& reporter_;
  LabelGeometry geometry_;
  bool dateList_ = false;
  // Sheet position of the first label, from FirstLabelPosition.
  int firstPosition_ = 1;
  int position_ = 1;
  // Copies printed of the current label; 0 until the first record is fetched.
  int copy_ = 0;
  // 1-based index of the next ticked row to read.
  int gridRow_ = 1;
  std::optional<Recordset> current_;
  // Set by the first database error, after which every fetch ends the run at once.
  bool failed_ = false;
  int queries_ = 0;
  QString labelText_;
};

}  // namespace stelvan
