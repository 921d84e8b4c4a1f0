/*
 * A modal form for one own stock: text fields, paper, units, six lengths and two counts, with a
 * to-scale drawing beside them. Every edit calls changed, which rebuilds the stock from the boxes
 * with stock() and asks checkOwnStock whether it can be printed. changed then shows the reason,
 * enables Save only when there is none, and redraws the sheet in blue or red. The length boxes
 * hold values in the chosen unit: lengthOf turns them into inches, and unitsChanged converts the
 * shown values when the unit changes. reject compares the current stock with shown_, the snapshot
 * taken once the form was first filled.
 */
#include "view/StockDialog.h"

#include "core/Failure.h"
#include "core/UserInterface.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <array>

namespace stelvan {

// The sheet as the measurements lay it out, to scale: the paper, and every label on it.
class StockDialog::SheetDrawing : public QWidget {
 public:
  explicit SheetDrawing(QWidget* parent) : QWidget(parent) {
    setMinimumSize(220, 280);
    setAccessibleName(StockDialog::tr("The sheet as measured"));
  }
  // Copies the stock so painting needs nothing from the dialog. update schedules a repaint.
  void show(const UserStock& stock, bool fits) {
    stock_ = stock;
    fits_ = fits;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PaperSize paper = paperOf(stock_);
    // Fits the paper inside a 4 px border on every side, at one scale for both axes. For US Letter
    // (8.5 by 11 in) in 220 by 280 px: min(212 / 8.5, 272 / 11) = min(24.9, 24.7), so about 24.7
    // px per inch.
    const double scale = std::min((width() - 8) / paper.width.toInches(), (height() - 8) / paper.height.toInches());
    const QRectF sheet(4, 4, paper.width.toInches() * scale, paper.height.toInches() * scale);
    p.fillRect(sheet, Qt::white);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    p.drawRect(sheet);
    const LabelGeometry& g = stock_.geometry;
    // Only the paper is drawn while either count is not positive, or while the sheet would hold
    // more than 2000 labels.
    if (g.across <= 0 || g.down <= 0 || g.across * g.down > 2000) return;
    // Labels are blue when the stock passes the check and red when it does not.
    p.setPen(QPen(fits_ ? QColor(0, 90, 160) : QColor(200, 0, 0), 1));
    p.setBrush(fits_ ? QColor(210, 230, 250) : QColor(250, 215, 215));
    for (int row = 0; row < g.down; ++row)
      for (int column = 0; column < g.across; ++column) {
        // Each label's place multiplied out from the sheet's corner.
        const double x = (g.sideMargin + g.acrossPitch * column).toInches();
        // Offsets are in inches from the sheet's corner. With a 0.1875 in side margin and a 2.75
        // in across pitch, column 2 starts 0.1875 + 5.5 = 5.6875 in from the left edge.
        const double y = (g.topMargin + g.downPitch * row).toInches();
        p.drawRoundedRect(QRectF(sheet.left() + x * scale, sheet.top() + y * scale, g.width.toInches() * scale,
                                 g.height.toInches() * scale),
                          2, 2);
      }
  }

 private:
  UserStock stock_;
  bool fits_ = false;
};

namespace {

// Boxes start in inches: four decimals, 0 to 20, stepping by a sixteenth of an inch. unitsChanged
// rewrites all three settings for millimetres.
QDoubleSpinBox* lengthBox(const char* name, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setDecimals(4);
  box->setRange(0, 20);
  box->setSingleStep(0.0625);
  return box;
}

// Columns and rows run from 1 to 100.
QSpinBox* countBox(const char* name, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setRange(1, 100);
  return box;
}

}  // namespace

StockDialog::StockDialog(const UserStock& stock, UserInterface& ui, QWidget* parent)
    : QDialog(parent), original_(stock), ui_(ui) {
  setObjectName(QStringLiteral("frmStock"));
  // A stock without a key is titled as new.
  setWindowTitle(stock.key.isEmpty() ? tr("New Stock") : tr("Edit Stock"));
  brand_ = new QLineEdit(stock.brand, this);
  brand_->setObjectName(QStringLiteral("txtBrand"));
  number_ = new QLineEdit(stock.number, this);
  number_->setObjectName(QStringLiteral("txtNumber"));
  description_ = new QLineEdit(stock.description, this);
  description_->setObjectName(QStringLiteral("txtDescription"));
  paper_ = new QComboBox(this);
  paper_->setObjectName(QStringLiteral("cboPaper"));
  paper_->addItems({tr("US Letter"), tr("A4")});
  // Index 1 is A4, and stock() reads it back the same way.
  paper_->setCurrentIndex(stock.a4 ? 1 : 0);
  units_ = new QComboBox(this);
  units_->setObjectName(QStringLiteral("cboUnits"));
  // Inches is index 0, matching millimetres_ starting false, so the values set below are taken as
  // inches.
  units_->addItems({tr("Inches"), tr("Millimetres")});
  width_ = lengthBox("spnWidth", this);
  height_ = lengthBox("spnHeight", this);
  acrossPitch_ = lengthBox("spnAcrossPitch", this);
  downPitch_ = lengthBox("spnDownPitch", this);
  sideMargin_ = lengthBox("spnSideMargin", this);
  topMargin_ = lengthBox("spnTopMargin", this);
  across_ = countBox("spnAcross", this);
  down_ = countBox("spnDown", this);
  const LabelGeometry& g = stock.geometry;
  const std::array<std::pair<QDoubleSpinBox*, Length>, 6> lengths = {{{width_, g.width},
                                                                      {height_, g.height},
                                                                      {acrossPitch_, g.acrossPitch},
                                                                      {downPitch_, g.downPitch},
                                                                      {sideMargin_, g.sideMargin},
                                                                      {topMargin_, g.topMargin}}};
  // The boxes are filled in inches. The connections to changed are made further down, so no
  // changed call runs here.
  for (const auto& [box, value] : lengths) box->setValue(value.toInches());
  // The count boxes start at 1 at least, matching their range.
  across_->setValue(std::max(1, g.across));
  down_->setValue(std::max(1, g.down));

  drawing_ = new SheetDrawing(this);
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("lblProblem"));
  problem_->setWordWrap(true);
  problem_->setStyleSheet(QStringLiteral("color: #b00000"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  // Save is the only accept button added here, so enabling or disabling it in changed decides
  // whether the form can be accepted.
  save_ = buttons->addButton(tr("&Save"), QDialogButtonBox::AcceptRole);
  save_->setObjectName(QStringLiteral("cmdSaveStock"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(tr("&Maker:"), brand_);
  form->addRow(tr("N&umber:"), number_);
  form->addRow(tr("&Description:"), description_);
  form->addRow(tr("&Paper:"), paper_);
  form->addRow(tr("Un&its:"), units_);
  form->addRow(tr("Label &width:"), width_);
  form->addRow(tr("Label &height:"), height_);
  form->addRow(tr("Colum&ns:"), across_);
  form->addRow(tr("&Rows:"), down_);
  form->addRow(tr("&Across pitch:"), acrossPitch_);
  form->addRow(tr("D&own pitch:"), downPitch_);
  form->addRow(tr("Sid&e margin:"), sideMargin_);
  form->addRow(tr("&Top margin:"), topMargin_);
  auto* row = new QHBoxLayout;
  row->addLayout(form);
  row->addWidget(drawing_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(problem_);
  layout->addWidget(buttons);

  // Every box reaches changed. The units box goes instead to unitsChanged, which ends by calling
  // changed.
  for (QDoubleSpinBox* box : {width_, height_, acrossPitch_, downPitch_, sideMargin_, topMargin_})
    connect(box, &QDoubleSpinBox::valueChanged, this, &StockDialog::changed);
  for (QSpinBox* box : {across_, down_}) connect(box, &QSpinBox::valueChanged, this, &StockDialog::changed);
  for (QLineEdit* edit : {brand_, number_, description_})
    connect(edit, &QLineEdit::textChanged, this, &StockDialog::changed);
  connect(paper_, &QComboBox::currentIndexChanged, this, &StockDialog::changed);
  connect(units_, &QComboBox::currentIndexChanged, this, &StockDialog::unitsChanged);
  // Run once so the problem text, Save and the drawing match the starting values.
  changed();
  // Taken after the boxes have rounded the given lengths, so a value shown with four decimals does
  // not count as an edit when Cancel compares.
  shown_ = this->stock();
}

void StockDialog::reject() {
  // An unchanged form closes at once. Otherwise only a Yes to the question, whose default is No,
  // drops the edits.
  if (stock() != shown_ && ui_.message({tr("Drop the changes to this stock?"), windowTitle(), MsgIcon::Question,
                                        MsgButtons::YesNo, MsgAnswer::No}) != MsgAnswer::Yes)
    return;
  QDialog::reject();
}

Length StockDialog::lengthOf(const QDoubleSpinBox* box) const {
  // Millimetres are divided by 25.4 to give inches, so 66.68 mm becomes about 2.6252 in.
  return Length::inches(millimetres_ ? box->value() / 25.4 : box->value());
}

UserStock StockDialog::stock() const {
  UserStock s = original_;
  // Text fields are trimmed, so spaces typed around them are not kept.
  s.brand = brand_->text().trimmed();
  s.number = number_->text().trimmed();
  s.description = description_->text().trimmed();
  s.a4 = paper_->currentIndex() == 1;
  LabelGeometry& g = s.geometry;
  g.width = lengthOf(width_);
  g.height = lengthOf(height_);
  g.acrossPitch = lengthOf(acrossPitch_);
  g.downPitch = lengthOf(downPitch_);
  g.sideMargin = lengthOf(sideMargin_);
  g.topMargin = lengthOf(topMargin_);
  g.across = across_->value();
  g.down = down_->value();
  return s;
}

QString StockDialog::problem() const {
  const Outcome bad = checkOwnStock(stock());
  // An Outcome tests false on failure, and its reason is the text shown. An empty string means the
  // stock passes.
  return !bad ? bad->reason : QString();
}

void StockDialog::changed() {
  const QString why = problem();
  problem_->setText(why);
  save_->setEnabled(why.isEmpty());
  drawing_->show(stock(), why.isEmpty());
}

void StockDialog::unitsChanged() {
  // The same measurements in the other unit.
  const bool toMillimetres = units_->currentIndex() == 1;
  // Nothing to do when the chosen unit is already in use.
  if (toMillimetres == millimetres_) return;
  std::array<Length, 6> held;
  const std::array<QDoubleSpinBox*, 6> boxes = {width_, height_, acrossPitch_, downPitch_, sideMargin_, topMargin_};
  // Read in the old unit before millimetres_ flips, since lengthOf reads the flag.
  for (size_t i = 0; i < boxes.size(); ++i) held[i] = lengthOf(boxes[i]);
  millimetres_ = toMillimetres;
  for (size_t i = 0; i < boxes.size(); ++i) {
    // Blocked so that changing decimals, range and value does not run changed for each box while
    // values are half converted. changed runs once at the end.
    const QSignalBlocker quiet(boxes[i]);
    boxes[i]->setDecimals(millimetres_ ? 2 : 4);
    // The millimetre range of 0 to 508 is the inch range of 0 to 20 times 25.4.
    boxes[i]->setRange(0, millimetres_ ? 508 : 20);
    boxes[i]->setSingleStep(millimetres_ ? 0.5 : 0.0625);
    // 2.625 in becomes 66.675 mm, shown as 66.68 with two decimals. Switching back gives 2.6252 in
    // with four decimals.
    boxes[i]->setValue(millimetres_ ? held[i].toInches() * 25.4 : held[i].toInches());
  }
  changed();
}

}  // namespace stelvan
