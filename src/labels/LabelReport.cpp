#include "labels/LabelReport.h"

#include "core/ErrorReporter.h"
#include "core/Tools.h"
#include "labels/LabelQueries.h"
#include "labels/LabelSource.h"
#include "merge/PatientFields.h"
#include "richtext/TablePlace.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct LabelReportText {
  Q_DECLARE_TR_FUNCTIONS(LabelReport)
};
}  // namespace

LabelReport::LabelReport(LabelJob job, QSqlDatabase db, LabelSource* source, ErrorReporter& reporter)
    : job_(std::move(job)),
      db_(std::move(db)),
      source_(source),
      reporter_(reporter),
      byKeys_(db_, PatientFields::kLookupBatch) {}

LabelReport::~LabelReport() = default;

int LabelReport::firstLabelPosition(int r, int c, int n) {
  if (r < 2 && c < 2) return 1;
  if (r < 2) return c;
  return r * n - (n - c);
}

Length LabelReport::textInset(const LabelGeometry& stock) {
  // As far in as the common stocks' margins (3/16 in), so they print as they always have; a narrow
  // label (a divider tab, a mini label) gives up no more than an eighth of its width, so a name fits.
  constexpr Length kMostInset = Length::fromUnits(Length::kPerInch / 5);
  constexpr int kNarrowShare = 8;
  return std::min({stock.sideMargin, kMostInset, Length::fromUnits(stock.width.units() / kNarrowShare)});
}

QString LabelReport::whyNoLineFits(const LabelGeometry& stock, const QString& stockLine, const FontSpec& font) {
  FontSpec smallest = font;
  smallest.points = std::min(font.points, kSmallestPoints);
  const Length room = std::min(stock.height, stock.downPitch > Length() ? stock.downPitch : stock.height) - textTop();
  const Length across = stock.width - textInset(stock);
  const auto size = [&] {
    return LabelReportText::tr("%1 x %2 in")
        .arg(QLocale().toString(stock.width.toInches(), 'f', 2), QLocale().toString(stock.height.toInches(), 'f', 2));
  };
  if (room <= Length() || across <= Length() || linesThatFit(room, lineMetricsOf(smallest)) == 0)
    return LabelReportText::tr("The labels of stock %1 are %2: not even one line of %3 pt type fits on them")
        .arg(LabelCatalogue::keyOf(stockLine), size(), QString::number(kSmallestPoints));
  // A composed label starts with a name: a label that cannot hold a short one even in the smallest type
  // would print every name cut off.
  static const QString shortName = QStringLiteral("Mrs. Mary G Smith");
  if (widestLine(shortName, smallest) > across)
    return LabelReportText::tr(
               "The labels of stock %1 are %2: not even a short name (\"%3\") fits across them in %4 pt type")
        .arg(LabelCatalogue::keyOf(stockLine), size(), shortName, QString::number(kSmallestPoints));
  return {};
}

Recordset LabelReport::openList(const SqlStatement& statement) {
  ++queries_;
  // A whole list is read once, first to last, a batch at a time: only the batch being printed is held,
  // however large the practice.
  return Recordset::stream(db_, statement);
}

void LabelReport::dataInitialize() {
  // Each step of the set-up goes on whatever the one before it did.
  dateList_ = isDateList(job_.kind);
  geometry_ = getLabelGeometry(job_.appPath, job_.stock, reporter_, QStringLiteral("arLabels"), job_.stocksFile);
  // A stock that cannot be laid out (a hand-edited catalogue) stops the job before any arithmetic on it.
  if (Outcome bad = checkStock(geometry_, job_.stock); !bad) {
    reporter_.reportError(QStringLiteral("Stelvans"), QStringLiteral("ActiveReport_DataInitialize"), bad->reason);
    failure_ = std::move(bad);
    geometry_ = LabelGeometry{};
    return;
  }
  const LabelGeometry& g = geometry_;

  // The columns span the stock's own labels, from the first one's left edge to the last one's right edge, so
  // every column sits at the stock's pitch whatever the printer. A printer's margins say where it can put ink,
  // never where a label is: only a lone column is kept within the printable width, which moves nothing.
  Length width = g.across != 1 ? g.acrossPitch * (g.across - 1) + g.width : g.acrossPitch;
  if (const Length area = Length::twips(job_.printer.printableWidth); g.across == 1 && area > Length() && width > area)
    width = area;

  detailHeight = g.downPitch;
  columnCount = g.across;
  columnSpacing = g.acrossPitch - g.width;
  maxRowsPerPage = g.down;
  mainLabel.height = g.height;
  mainLabel.width = g.width;
  mainLabel.left = textInset(g);
  mainLabel.top = textTop();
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
    if (!failure_) return;
  }
  content_.blankFirstLine = g.height > Length::twips(720);
  // A month's list is read as the month selects it, unless only some of its patients were ticked.
  fromList_ = dateList_ ? !source_ || source_->wholeList() : source_ && source_->wholeList();
  if (dateList_ && fromList_) list_ = openDateListRecords();
  sourceRow_ = 0;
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
    if (rs.atEnd()) return std::nullopt;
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

QString LabelReport::keyField() const { return keyFieldOf(job_.kind); }

bool LabelReport::nextRecord() {
  if (started_) batch_.moveNext();
  started_ = true;
  while (batch_.atEnd())
    if (!readBatch()) return false;
  return true;
}

bool LabelReport::readBatch() {
  if (fromList_) {
    if (!dateList_ && !listOpened_) {
      listOpened_ = true;
      list_ = openList(buildLabelSQL(job_.kind));
    }
    if (!list_ || list_->atEnd()) return false;
    batch_ = list_->take(batchSize_);
    if (source_) {
      // The whole list less the records unticked since Select All.
      const int column = batch_.fieldIndex(keyField());
      std::vector<int> kept;
      kept.reserve(static_cast<size_t>(batch_.recordCount()));
      for (int r = 0; r < batch_.recordCount(); ++r)
        if (column < 0 || !source_->leftOut(batch_.value(r, column).toLongLong())) kept.push_back(r);
      if (static_cast<int>(kept.size()) != batch_.recordCount()) batch_ = batch_.pick(kept);
    }
  } else {
    if (!source_ || sourceRow_ >= source_->selectedCount()) return false;
    // The next ticked records, read with one statement and put back in the order they were ticked.
    QVariantList keys;
    while (sourceRow_ < source_->selectedCount() && keys.size() < batchSize_) {
      const int row = source_->selectedRecord(sourceRow_);
      ++sourceRow_;
      bool ok = false;
      const qint64 key = source_->keyAt(row, keyField()).trimmed().toLongLong(&ok);
      if (ok) keys << key;  // a row without a record number has nothing to print
    }
    queries_ -= byKeys_.statementsRun();
    const Recordset found = byKeys_.open([this](const QVariantList& k) { return buildLabelSQL(job_.kind, k); }, keys);
    queries_ += byKeys_.statementsRun();
    const QHash<qint64, std::vector<int>> rowsOf = found.placesBy(keyField());
    std::vector<int> inOrder;
    for (const QVariant& key : keys) {
      const std::vector<int> rows = rowsOf.value(key.toLongLong());
      // A record picked but gone (deleted since, or a number mistyped) gets no label, and is named.
      if (rows.empty() && !missingKeys_.contains(key.toLongLong())) missingKeys_ << key.toLongLong();
      inOrder.insert(inOrder.end(), rows.begin(), rows.end());
    }
    batch_ = found.pick(inOrder);
  }
  // A template's lookups for the whole batch, one statement each.
  if (patientFields_ && lookups_ != 0 && !batch_.isEmpty()) {
    queries_ -= patientFields_->statementsRun();
    const Outcome failed = patientFields_->prefetch(batch_, lookups_);
    queries_ += patientFields_->statementsRun();
    if (!failed) {
      reporter_.reportError(QStringLiteral("Dictionary"), QStringLiteral("ProcessCustomPatientReport"), failed->reason);
      failure_ = failed;
      batch_ = Recordset();
      return false;
    }
  }
  return true;
}

void LabelReport::fetchData(bool& eof) {
  // A record source that failed once ends the run rather than failing on every fetch.
  if (!failure_) {
    eof = true;
    return;
  }
  try {
    passingOver_ = position_ < firstPosition_;
    if (passingOver_) {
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
    eof = false;
    if (!nextRecord()) {
      eof = true;
      return;
    }
    composeLabel();
    if (!failure_) {
      eof = true;
      return;
    }
    newRecord_ = true;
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
  const QLocale locale;
  auto tooLarge = [&](const QString& what) {
    return Failure::because(
        LabelReportText::tr("%1: the template holds %2, far more than a label can show").arg(file, what), file);
  };
  if (templ.plainText().size() > kMostTemplateCharacters)
    return tooLarge(LabelReportText::tr("%1 characters (a label template holds at most %2)")
                        .arg(locale.toString(templ.plainText().size()), locale.toString(kMostTemplateCharacters)));
  int cells = 0;
  for (QTextBlock b = templ.document().begin(); b.isValid(); b = b.next())
    if (tablePlaceOf(b).endsCell && ++cells > kMostTemplateCells)
      return tooLarge(LabelReportText::tr("tables of more than %1 cells").arg(locale.toString(kMostTemplateCells)));
  return std::nullopt;
}

}  // namespace

void LabelReport::loadTemplate() {
  // Read once for the run; every label starts from this unmerged copy.
  RichTextDocument& pristine = pristine_;
  Outcome failed = pristine.loadFile(job_.templateFile);
  if (failed.ok() && pristine.plainText().trimmed().isEmpty())
    failed =
        Failure::because(LabelReportText::tr("%1: the template is empty").arg(job_.templateFile), job_.templateFile);
  if (failed.ok()) failed = checkTemplateSize(pristine, job_.templateFile);
  if (!failed) {
    failed->reason = LabelReportText::tr("The label template could not be read: %1").arg(failed->reason);
    reporter_.reportError(QStringLiteral("Stelvans"), QStringLiteral("ActiveReport_DataInitialize"), failed->reason);
    failure_ = std::move(failed);
    return;
  }
  useTemplate_ = true;
  namedFields_ = PatientFields::fieldsNamedIn(pristine.plainText());
  // A barcode is an object in the label's document, which paragraphs do not hold.
  if (holdsAsRichLines(pristine.document()) && !namedFields_.contains(QStringLiteral("AccountBarcode")))
    pristineLines_ = richLinesOf(pristine.document());
  lookups_ = allFields_ ? PatientFields::AllLookups : PatientFields::lookupsFor(namedFields_);
  fields_.buildDictionary();
  // Every label is a copy of the template: its keywords are read once, for all of them.
  keywordPlan_ = fields_.planFor(pristine.plainText());
  if (isPatientList(job_.kind)) {
    patientFields_ = std::make_unique<PatientFields>(db_, QDate::currentDate());
    // A field the template does not name is never shown: its value is not worked out for every label.
    if (!allFields_) patientFields_->setFieldsWanted(namedFields_);
    patientFields_->setBarcodeKind(job_.print.barcode);
  }
}

void LabelReport::mergeTemplate() {
  const Recordset& rs = batch_;
  fields_.clearData();
  if (!pristineLines_) merged_.copyFrom(pristine_);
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
  // Data never becomes markup: only the barcode field itself carries a barcode's marker. A NUL byte in a
  // damaged row ends the text that follows it in most programs: no output carries one.
  QStringList tooLong;
  for (MergeField& field : fields_.entries()) {
    if (holdsPrivateCharacters(field.data) &&
        field.name.compare(QLatin1String("AccountBarcode"), Qt::CaseInsensitive) != 0)
      field.data = withoutPrivateCharacters(std::move(field.data));
    // A value no label can show (a document pasted into a note, a run of line feeds) is cut to what a
    // template may hold, as the template itself is, rather than laid out whole for every label.
    if (field.data.size() > kMostTemplateCharacters && namedFields_.contains(field.name)) {
      tooLong << LabelReportText::tr("%1: %2 characters, more than a label shows; the first %3 are printed")
                     .arg(field.name)
                     .arg(field.data.size())
                     .arg(kMostTemplateCharacters);
      qsizetype cut = kMostTemplateCharacters;
      if (field.data[cut - 1].isHighSurrogate()) --cut;  // never half a character
      field.data.truncate(cut);
    }
  }
  noteDamage(tooLong);
  if (pristineLines_) {
    RichLines merged = *pristineLines_;
    fields_.processDictionary(merged, keywordPlan_, reporter_);
    labelText_ = plainTextOf(merged);
    mergedLines_ = std::make_shared<const RichLines>(std::move(merged));
    return;
  }
  fields_.processDictionary(merged_, keywordPlan_, reporter_);
  mergedRtf_ = merged_.textRTF();
  // A template's barcode is drawn, not read: the label's plain text leaves it out.
  labelText_ = withoutBarcodeMarkers(merged_.readableText());
  // The merged label is drawn as it stands; its copies share it.
  mergedDocument_ = std::shared_ptr<QTextDocument>(merged_.releaseDocument());
}

QStringList LabelReport::fieldNames() const { return useTemplate_ ? QStringList() : composedColumns(content_); }

void LabelReport::composeLabel() {
  if (useTemplate_) return mergeTemplate();
  const Recordset& rs = batch_;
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
          damagedDate = LabelReportText::tr("%1: \"%2\" is no date").arg(field, rs.text(field));
        return d ? Tools::shortDate(*d) : QString();
      },
      &mainLabel.fields);
  for (QString& field : mainLabel.fields) field = withoutPrivateCharacters(std::move(field));
  if (!damagedDate.isEmpty()) noteDamage({damagedDate});
  labelText_ = withoutPrivateCharacters(std::move(labelText_));  // as for template labels
  // A patient's account number as a barcode, placed by the layout in the label's free space.
  mainLabel.barcode.reset();
  if (job_.print.barcode != BarcodeKind::None && isPatientList(job_.kind) && rs.hasField(QStringLiteral("PtNum"))) {
    if (const auto symbol = encodeBarcode(job_.print.barcode, rs.text(QStringLiteral("PtNum"))))
      mainLabel.barcode = *symbol;
    else
      qCWarning(lcStelvan) << "A label is printed without its barcode:" << symbol.failure().reason;
  }
  if (!missing.isEmpty()) {
    Failure f;
    f.reason = LabelReportText::tr("The practice database has no column %1 in its table %2, which the labels print")
                   .arg(missing, labelTableOf(job_.kind));
    reporter_.reportError(QStringLiteral("Stelvans"), QStringLiteral("ActiveReport_FetchData"), f.reason);
    failure_ = std::move(f);
  }
}

QString LabelReport::recordName() const {
  if (batch_.atEnd()) return {};
  const Recordset& rs = batch_;
  auto column = [&rs](const char* name) {
    const QString field = QLatin1String(name);
    return rs.hasField(field) ? rs.text(field) : QString();
  };
  switch (job_.kind) {
    case ListKind::Carriers:
      return LabelReportText::tr("carrier %1").arg(column("CorpName"));
    case ListKind::Referrals:
      return LabelReportText::tr("referral source %1 %2").arg(column("Ref_First"), column("Ref_Last")).simplified();
    default:
      return LabelReportText::tr("patient %1 (%2, %3)").arg(column("PtNum"), column("LastNam"), column("FirstNam"));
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
  // The used positions of a partly used sheet are passed over, whatever the labels are made from.
  if (passingOver_ || (!useTemplate_ && labelText_.trimmed().isEmpty())) {
    ++positionsLaid_;
    return LayoutAction::SkipPosition;
  }
  // A recall printed is one the view may clear: the patient, and the date the label was printed for.
  const int position = positionsLaid_++;
  // Every record given a label, by number, for the label log.
  if (newRecord_ && !batch_.atEnd())
    printedKeys_.add(batch_.integer(keyFieldOf(job_.kind)).value_or(0), position, std::max(1, job_.copies));
  if (newRecord_ && job_.kind == ListKind::Recall && !batch_.atEnd()) {
    printedRecalls_.push_back({batch_.integer(QStringLiteral("PtNum")).value_or(0),
                               batch_.value(QStringLiteral("Recall")), position, std::max(1, job_.copies)});
  }
  newRecord_ = false;
  mainLabel.text = labelText_;
  mainLabel.isRtf = useTemplate_;
  mainLabel.rtf = mainLabel.isRtf ? mergedRtf_ : QByteArray();
  mainLabel.document = mainLabel.isRtf ? mergedDocument_ : nullptr;
  mainLabel.lines = mainLabel.isRtf ? mergedLines_ : nullptr;
  return LayoutAction::PrintAndMoveOn;
}

}  // namespace stelvan
