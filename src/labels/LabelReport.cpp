#include "labels/LabelReport.h"

#include "core/ErrorReporter.h"
#include "core/Tools.h"
#include "labels/LabelQueries.h"
#include "labels/LabelSource.h"
#include "merge/PatientFields.h"
#include "richtext/TablePlace.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace stelvan {

LabelReport::LabelReport(LabelJob job, QSqlDatabase db, LabelSource* source, ErrorReporter& reporter)
    : job_(std::move(job)), db_(std::move(db)), source_(source), reporter_(reporter) {}

LabelReport::~LabelReport() = default;

int LabelReport::firstLabelPosition(int r, int c, int n) {
  if (r < 2 && c < 2) return 1;
  if (r < 2) return c;
  return r * n - (n - c);
}

Recordset LabelReport::openList(const SqlStatement& statement) {
  ++queries_;
  // A whole list is read once, first to last, so only its current row need be held. The server's driver
  // drops the rest of a list still being read when another statement runs (as a template label's lookups
  // do), so there the list is read whole first.
  if (SqlDialect::of(db_).engine() == SqlDialect::Engine::SQLite) return Recordset::stream(db_, statement);
  return Recordset::open(db_, statement);
}

void LabelReport::dataInitialize() {
  // Each step of the set-up goes on whatever the one before it did.
  dateList_ = isDateList(job_.kind);
  geometry_ = getLabelGeometry(job_.appPath, job_.stock, reporter_);
  // A stock that cannot be laid out (a hand-edited catalogue) stops the job before any arithmetic on it.
  if (Outcome bad = checkStock(geometry_, job_.stock)) {
    reporter_.reportError(QStringLiteral("Stelvans"), QStringLiteral("ActiveReport_DataInitialize"), bad->reason);
    failure_ = std::move(bad);
    geometry_ = LabelGeometry{};
    return;
  }
  const LabelGeometry& g = geometry_;

  const PrinterArea& printer = job_.printer;
  const Length area = Length::twips(printer.printableWidth);
  Length width = g.across != 1 ? area - g.sideMargin * 2 + Length::twips(printer.left) + Length::twips(printer.right)
                               : g.acrossPitch;
  if (width > area) width = area;

  detailHeight = g.downPitch;
  columnCount = g.across;
  columnSpacing = g.acrossPitch - g.width;
  maxRowsPerPage = g.down;
  mainLabel.height = g.height;
  mainLabel.width = g.width;
  mainLabel.left = g.sideMargin;
  mainLabel.top = Length::twips(90);
  printWidth = width;
  marginLeft = g.sideMargin;
  marginTop = g.topMargin;
  marginRight = Length();
  marginBottom = Length();
  mainLabel.font = job_.font;
  // The report's font takes whole points; halves go to even.
  mainLabel.font.points = std::nearbyint(job_.font.points);
  content_ = labelContentFor(job_);
  if (!job_.templateFile.isEmpty()) {
    loadTemplate();
    if (failure_) return;
  }
  content_.blankFirstLine = g.height > Length::twips(720);
  if (dateList_) current_ = openDateListRecords();
  sourceRow_ = 1;
  firstPosition_ = firstLabelPosition(job_.startRow, job_.startColumn, g.across);
  position_ = 1;
}

std::optional<Recordset> LabelReport::openDateListRecords() {
  try {
    const SqlDialect dialect = SqlDialect::of(db_);
    SqlStatement s;
    if (job_.kind == ListKind::Birthday)
      s = birthdayListSQL(dialect, job_.birthdayMonth, job_.withinYears, job_.firstYear, job_.lastYear);
    else if (job_.kind == ListKind::Recall)
      s = recallListSQL(dialect, job_.recallMonth);
    else
      return std::nullopt;
    Recordset rs = openList(s);
    if (rs.isEmpty()) return std::nullopt;
    rs.moveFirst();
    return rs;
  } catch (const DatabaseError& e) {
    // A database that cannot give the list is no month without birthdays.
    fail(e, QStringLiteral("ActiveReport_DataInitialize"));
    return std::nullopt;
  }
}

void LabelReport::fail(const DatabaseError& e, const QString& procedure) {
  Failure f;
  f.reason = e.description();
  f.number = e.number();
  f.file = db_.databaseName();
  failure_ = f;
  reporter_.reportError(QStringLiteral("Stelvans"), procedure, errorText(e.number(), e.description()));
}

QString LabelReport::keyField() const {
  switch (job_.kind) {
    case ListKind::Carriers:
      return QStringLiteral("InsNum");
    case ListKind::Referrals:
      return QStringLiteral("Refnum");
    default:
      return QStringLiteral("PtNum");
  }
}

bool LabelReport::getNextLabelRecord() {
  if (!source_) return false;
  if (current_) {
    current_->moveNext();
    if (!current_->atEnd()) return true;
  }
  if (source_->wholeList()) {
    if (current_) return false;
    current_ = openList(buildLabelSQL(job_.kind));
    current_->moveFirst();
    return !current_->atEnd();
  }
  while (sourceRow_ <= source_->selectedCount()) {
    const int row = source_->selectedRow(sourceRow_);
    ++sourceRow_;
    bool ok = false;
    const qint64 key = source_->keyAt(row, keyField()).trimmed().toLongLong(&ok);
    if (!ok) continue;  // a row without a record number has nothing to print
    // One statement for the run, given each key in turn: no SQL is parsed per label.
    if (!byKey_) byKey_ = std::make_unique<PreparedStatement>(db_, buildLabelSQL(job_.kind, key).text);
    ++queries_;
    current_ = byKey_->open({key});
    if (!current_->isEmpty()) {
      current_->moveFirst();
      return true;
    }
  }
  return false;
}

void LabelReport::fetchData(bool& eof) {
  // A record source that failed once ends the run rather than failing on every fetch.
  if (failure_) {
    eof = true;
    return;
  }
  try {
    if (position_ < firstPosition_) {
      labelText_.clear();
      ++position_;
      eof = false;
      return;
    }
    if (copy_ != 0 && copy_ < job_.copies) {
      ++copy_;
      ++position_;
      eof = false;
      return;
    }
    copy_ = 1;
    if (dateList_) {
      if (!current_ || current_->atEnd()) {
        eof = true;
        return;
      }
    } else {
      eof = false;
      if (!getNextLabelRecord()) {
        eof = true;
        return;
      }
    }
    composeLabel();
    if (failure_) {
      eof = true;
      return;
    }
    if (dateList_) {
      eof = false;
      current_->moveNext();
    }
  } catch (const DatabaseError& e) {
    eof = true;
    fail(e, QStringLiteral("ActiveReport_FetchData"));
  }
}

namespace {

// What a label can show at the most; a template far beyond it (a document pasted in by mistake) would be
// laid out whole for every label, taking minutes each, to show its first few lines.
constexpr qsizetype kMostTemplateCharacters = 10000;
constexpr int kMostTemplateCells = 1000;

Outcome checkTemplateSize(RichTextDocument& templ, const QString& file) {
  const QLocale english(QLocale::English);
  auto tooLarge = [&](const QString& what) {
    return Failure{
        file + QStringLiteral(": the template holds %1, far more than a label can show").arg(what), file, {}, {}, {}};
  };
  if (templ.plainText().size() > kMostTemplateCharacters)
    return tooLarge(QStringLiteral("%1 characters (a label template holds at most %2)")
                        .arg(english.toString(templ.plainText().size()), english.toString(kMostTemplateCharacters)));
  int cells = 0;
  for (QTextBlock b = templ.document().begin(); b.isValid(); b = b.next())
    if (tablePlaceOf(b).endsCell && ++cells > kMostTemplateCells)
      return tooLarge(QStringLiteral("tables of more than %1 cells").arg(english.toString(kMostTemplateCells)));
  return std::nullopt;
}

}  // namespace

void LabelReport::loadTemplate() {
  // Read once for the run; every label starts from this unmerged copy.
  RichTextDocument& pristine = pristine_;
  Outcome failed = pristine.loadFile(job_.templateFile);
  if (!failed && pristine.plainText().trimmed().isEmpty())
    failed = Failure{job_.templateFile + QStringLiteral(": the template is empty"), job_.templateFile, {}, {}, {}};
  if (!failed) failed = checkTemplateSize(pristine, job_.templateFile);
  if (failed) {
    failed->reason = QStringLiteral("The label template could not be read: ") + failed->reason;
    reporter_.reportError(QStringLiteral("Stelvans"), QStringLiteral("ActiveReport_DataInitialize"), failed->reason);
    failure_ = std::move(failed);
    return;
  }
  useTemplate_ = true;
  namedFields_ = PatientFields::fieldsNamedIn(pristine.plainText());
  lookups_ = PatientFields::lookupsFor(namedFields_);
  fields_.buildDictionary();
  if (isPatientList(job_.kind)) patientFields_ = std::make_unique<PatientFields>(db_, QDate::currentDate());
}

void LabelReport::mergeTemplate() {
  const Recordset& rs = *current_;
  fields_.clearData();
  merged_.copyFrom(pristine_);
  if (patientFields_) {
    const Result<QList<PatientFields::Damage>> filled = patientFields_->fill(rs, fields_, lookups_);
    if (!filled) {
      // The database failed: the labels would be wrong, so the job stops and says why, once.
      reporter_.reportError(QStringLiteral("Dictionary"), QStringLiteral("ProcessCustomPatientReport"),
                            filled.failure().reason);
      failure_ = filled.failure();
      return;
    }
    // Damaged data is told only for the fields this template prints.
    QStringList lost;
    for (const PatientFields::Damage& damage : *filled)
      if (namedFields_.contains(damage.field) || (damage.lookup & lookups_))
        lost << damage.field + QStringLiteral(": ") + damage.why;
    noteDamage(lost);
  } else if (job_.kind == ListKind::Carriers) {
    PatientFields::fillCarrier(rs, fields_);
  } else {
    PatientFields::fillReferral(rs, fields_);
  }
  // A NUL byte in a damaged row ends the text that follows it in most programs: no output carries one.
  for (MergeField& field : fields_.entries()) field.data.remove(QChar(0));
  fields_.processDictionary(merged_, reporter_);
  mergedRtf_ = merged_.textRTF();
  labelText_ = merged_.readableText();
  // The merged label is drawn as it stands; its copies share it.
  mergedDocument_ = std::shared_ptr<QTextDocument>(merged_.releaseDocument());
}

void LabelReport::composeLabel() {
  if (useTemplate_) return mergeTemplate();
  const Recordset& rs = *current_;
  // A column the label prints that the practice's table lacks is a database the job cannot print from,
  // not a label without that line.
  QString missing, damagedDate;
  labelText_ = stelvan::composeLabel(
      content_,
      [&rs, &missing](const QString& field) {
        if (rs.hasField(field)) return rs.text(field);
        if (missing.isEmpty()) missing = field;
        return QString();
      },
      [&rs, &missing, &damagedDate](const QString& field) {
        if (!rs.hasField(field)) {
          if (missing.isEmpty()) missing = field;
          return QString();
        }
        const auto d = rs.date(field);
        // A date that is no date prints as none, and the record is named.
        if (!d && !rs.isNull(field) && !rs.text(field).isEmpty())
          damagedDate = QStringLiteral("%1: \"%2\" is no date").arg(field, rs.text(field));
        return d ? Tools::shortDate(*d) : QString();
      });
  if (!damagedDate.isEmpty()) noteDamage({damagedDate});
  labelText_.remove(QChar(0));  // as for template labels: no output carries one
  if (!missing.isEmpty()) {
    Failure f;
    f.reason = QStringLiteral("The practice database has no column %1 in its table %2, which the labels print")
                   .arg(missing, labelTableOf(job_.kind));
    reporter_.reportError(QStringLiteral("Stelvans"), QStringLiteral("ActiveReport_FetchData"), f.reason);
    failure_ = std::move(f);
  }
}

QString LabelReport::recordName() const {
  if (!current_) return {};
  const Recordset& rs = *current_;
  auto column = [&rs](const char* name) {
    const QString field = QLatin1String(name);
    return rs.hasField(field) ? rs.text(field) : QString();
  };
  switch (job_.kind) {
    case ListKind::Carriers:
      return QStringLiteral("carrier %1").arg(column("CorpName"));
    case ListKind::Referrals:
      return QStringLiteral("referral source %1 %2").arg(column("Ref_First"), column("Ref_Last")).simplified();
    default:
      return QStringLiteral("patient %1 (%2, %3)").arg(column("PtNum"), column("LastNam"), column("FirstNam"));
  }
}

void LabelReport::noteDamage(const QStringList& lostFields) {
  if (lostFields.isEmpty()) return;
  const QString record = recordName();
  if (damagedNames_.contains(record)) return;
  damagedNames_.insert(record);
  damaged_.push_back({record, lostFields});
}

Report::LayoutAction LabelReport::detailFormat() {
  // A composed label with nothing on it takes no place; a template label is the record's label even when
  // its fields are all blank, so it takes its place and is counted.
  if (!useTemplate_ && labelText_.trimmed().isEmpty()) return LayoutAction::SkipPosition;
  mainLabel.text = labelText_;
  mainLabel.isRtf = useTemplate_;
  mainLabel.rtf = mainLabel.isRtf ? mergedRtf_ : QByteArray();
  mainLabel.document = mainLabel.isRtf ? mergedDocument_ : nullptr;
  return LayoutAction::PrintAndMoveOn;
}

}  // namespace stelvan
