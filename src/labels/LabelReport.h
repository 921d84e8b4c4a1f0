#pragma once
// The label report: pulls its records from the practice database one label
// at a time and lays them out on the chosen sheet stock.

#include "database/Recordset.h"
#include "labels/LabelCatalogue.h"
#include "labels/LabelComposer.h"
#include "labels/LabelJob.h"
#include "labels/LabelQueries.h"
#include "labels/PrintedKeys.h"
#include "merge/FieldDictionary.h"
#include "merge/PatientFields.h"
#include "report/ReportEngine.h"
#include "richtext/RichLines.h"
#include "richtext/RichTextDocument.h"

#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

namespace stelvan {

class ErrorReporter;
class LabelSource;

class LabelReport final : public Report {
 public:
  // source: the picked records of a patient, carrier or referral job; date
  // lists need none. Both it and the reporter outlive the report.
  LabelReport(LabelJob job, QSqlDatabase db, LabelSource* source, ErrorReporter& reporter);
  ~LabelReport() override;

  // The position of the first label on the sheet (from 1, across then down).
  static int firstLabelPosition(int startRow, int startCol, int across);
  // Where a label's text starts inside it: the stock's side margin, but never so far in that a label set far
  // from the sheet's edge has its text start past its own edge; and a sixteenth of an inch down.
  static Length textInset(const LabelGeometry& stock);
  static Length textTop() { return Length::twips(90); }
  // Why the stock's labels cannot hold one line of composed text even in the smallest type; empty when they
  // can.
  static QString whyNoLineFits(const LabelGeometry& stock, const QString& stockLine, const FontSpec& font);

  void dataInitialize() override;
  void fetchData(bool& eof) override;
  LayoutAction detailFormat() override;

  const LabelGeometry& geometry() const { return geometry_; }
  // The job's barcode choice, or a template naming [AccountBarcode], on patients' labels.
  QStringList fieldNames() const override;
  bool carriesBarcodes() const override {
    return (useTemplate_ ? namedFields_.contains(QStringLiteral("AccountBarcode"))
                         : job_.print.barcode != BarcodeKind::None) &&
           isPatientList(job_.kind);
  }
  LabelForm labelForm() const override {
    if (!useTemplate_) return LabelForm::Composed;
    return pristineLines_ ? LabelForm::Paragraphs : LabelForm::Documents;
  }
  // How many records are read, and their lookups, with one statement (1: each record on its own).
  void setBatchSize(int records) { batchSize_ = std::max(1, records); }
  int queriesRun() const { return queries_; }
  // Every field is worked out for every label, named in the template or not, and the last label's values
  // kept: what a template's editor shows beside each field.
  void keepAllFields() { allFields_ = true; }
  // The fields as the last template label was merged.
  const FieldDictionary& mergedFields() const { return fields_; }
  // Why the records could not be read, when they could not: the run then ended
  // early and its pages are not the job's labels.
  Outcome failure() const override { return failure_; }
  QString recordName() const override;

  // A record printed with fields left blank because its data could not be read: the record, and each
  // field with why ("Ins1Type: carrier 12 has the insurance type \"X\", which is no number").
  struct DamagedRecord {
    QString record;
    QStringList fields;
  };
  // In the order the records were printed, each record once.
  const QList<DamagedRecord>& damagedRecords() const { return damaged_; }
  // The records picked by their numbers that the database does not hold, each once, in the order picked.
  const QList<qint64>& missingKeys() const { return missingKeys_; }
  // The recall labels laid out: each patient with the recall date it had when read, in print order.
  const QList<PrintedRecall>& printedRecalls() const { return printedRecalls_; }
  // Every record given a label, by number, in print order, with its copies and where they went.
  const PrintedKeys& printedKeys() const { return printedKeys_; }

 private:
  // Moves to the next record to print, reading the next batch when this one is done.
  bool nextRecord();
  // Reads the next batch of records, and a template's lookups for them; false when none are left.
  bool readBatch();
  std::optional<Recordset> openDateListRecords();
  void fail(const DatabaseError& e, const QString& procedure);
  // A list walked once from first to last.
  Recordset openList(const SqlStatement& statement);
  void composeLabel();
  // A template label: the record's fields merged into a fresh copy of the template.
  void mergeTemplate();
  void loadTemplate();
  QString keyField() const;
  // Names the current record among the damaged ones, when it lost any field.
  void noteDamage(const QStringList& lostFields);

  LabelJob job_;
  QSqlDatabase db_;
  LabelSource* source_;
  ErrorReporter& reporter_;
  LabelContent content_;
  LabelGeometry geometry_;
  bool dateList_ = false;
  int firstPosition_ = 1;
  int position_ = 1;
  int copy_ = 0;
  int sourceRow_ = 0;
  int positionsLaid_ = 0;          // positions the engine was given so far, printed or passed over
  bool passingOver_ = false;       // the position is one of a partly used sheet's used ones
  Recordset batch_;                // the records being printed, at the current one
  std::optional<Recordset> list_;  // a whole or date list, read as it is printed
  bool fromList_ = false;          // the records are a list read whole (all of it picked), not picked ones
  bool listOpened_ = false;
  bool started_ = false;
  bool newRecord_ = false;  // the label laid out next is a record's first copy
  int batchSize_ = PatientFields::kLookupBatch;
  KeyedStatements byKeys_;  // ticked records, read by their numbers
  QList<PrintedRecall> printedRecalls_;
  PrintedKeys printedKeys_;
  Outcome failure_;
  int queries_ = 0;
  QString labelText_;
  // Template labels: the template as read once, the fields, and the last merged label.
  RichTextDocument pristine_;
  bool useTemplate_ = false;
  unsigned lookups_ = 0;       // the field lookups the template needs
  QSet<QString> namedFields_;  // the fields the template names
  FieldDictionary fields_;
  bool allFields_ = false;
  std::unique_ptr<PatientFields> patientFields_;
  RichTextDocument merged_;
  QByteArray mergedRtf_;
  std::shared_ptr<QTextDocument> mergedDocument_;
  // A template of plain paragraphs is merged as paragraphs: no document is made for each label.
  std::optional<RichLines> pristineLines_;
  KeywordPlan keywordPlan_;  // the template's keywords, for either kind of label
  std::shared_ptr<const RichLines> mergedLines_;
  QList<DamagedRecord> damaged_;
  QList<qint64> missingKeys_;
  QSet<QString> damagedNames_;
};

}  // namespace stelvan
