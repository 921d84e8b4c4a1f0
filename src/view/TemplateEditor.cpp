/*
 * A modal template editor: a rich-text QTextEdit with a format bar and menus, a FieldPicker of
 * merge fields with the sample record's values, a list of bracketed names that are no field, and a
 * preview of the label as it prints. Each change to the document restarts a single-shot timer.
 * When typing pauses, refreshPreview lists unknown names, writes the text to a TemplateScratch
 * file, lays it out through setup_.layOut, gives the picker the sample's values and draws the
 * first label. Saving goes to the path that setup_.folders.writableFor gives, which may differ
 * from the one opened, and savedPath_ records where the template was last written for the caller.
 * Every way of closing passes through mayLeave.
 */
#include "view/TemplateEditor.h"

#include "core/AtomicFile.h"
#include "core/Failure.h"
#include "core/Masked.h"
#include "core/Tools.h"
#include "core/UserFolders.h"
#include "core/UserInterface.h"
#include "merge/FieldDictionary.h"
#include "merge/FieldGuide.h"
#include "merge/KeywordMerge.h"
#include "merge/TemplateCheck.h"
#include "report/ReportRenderer.h"
#include "richtext/RichTextDocument.h"
#include "richtext/RtfWriter.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace stelvan {

namespace {

// Used by both the picker's field items and the unknown-name list to hold the bare field or
// keyword. Group headings carry none, which is how the picker tells them from fields.
constexpr int kFieldRole = Qt::UserRole;
// What a field is, in English beside the user's language: a search for either finds it.
constexpr int kMeaningRole = Qt::UserRole + 2;
// Held on unknown-name items: the suggested field, which may be empty.
constexpr int kSuggestionRole = Qt::UserRole + 1;
// The pause in typing after which the label is laid out again.
constexpr int kTypingPauseMs = 300;
// Single, one and a half and double spacing, as a word processor offers them.
constexpr double kSpacings[] = {1.0, 1.5, 2.0};

// Bracketed names that are no field are underlined as a spelling checker underlines a word.
class UnknownFieldMarks final : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  // Runs per paragraph. Each unknown name found by unknownFieldsAt gets the red wavy underline,
  // from where it starts for the length of its keyword.
  void highlightBlock(const QString& text) override {
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    mark.setUnderlineColor(Qt::red);
    for (const PlacedUnknownField& place : unknownFieldsAt(text))
      setFormat(static_cast<int>(place.at), static_cast<int>(place.field.keyword.size()), mark);
  }
};

// The label as the job drew it, at the screen's resolution, with the label's edge around it.
QPixmap drawnLabel(const SampleLabel& sample, double dpi, qreal ratio) {
  // Only the first item of the first page is drawn, so callers must make sure both exist.
  const ReportPage& page = sample.layout.pages.front();
  const ReportItem& item = page.items.front();
  // Device pixels per inch: at 96 dpi and a ratio of 2, this is 192.
  const double dots = dpi * ratio;
  // The cell in device pixels, plus one pixel on each side for the border. A 2.625 in cell at 192
  // dots gives 504 + 2 = 506 px.
  const QSize size(qCeil(item.cellWidth.toPixels(dots)) + 2, qCeil(item.cellHeight.toPixels(dots)) + 2);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  // A metre is 1 / 0.0254 inches, so 192 dots per inch is about 7559 per metre. This records the
  // image's resolution.
  const int dotsPerMeter = qRound(dots / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Moves the cell's corner to (1, 1), just inside the border.
  painter.translate(1 - item.cellX.toPixels(dots), 1 - item.cellY.toPixels(dots));
  PagePainter drawing;
  // A page holding only this item, so the painter draws the one label.
  ReportPage one;
  one.items.push_back(item);
  drawing.paint(painter, sample.layout, one, dots);
  painter.resetTransform();
  painter.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1));
  painter.setBrush(Qt::NoBrush);
  // At half-pixel coordinates a 1 px pen covers whole pixels along the image's edge.
  painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
  painter.end();
  // Set after drawing, so the pixmap shows at the cell's logical size on a high-density screen.
  image.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(image);
}

// The largest type a paragraph holds: single spacing is as high as its lines of that type.
double largestPoints(const QTextBlock& block) {
  // Starts from the block's own character format, so an empty paragraph still has a size.
  double points = block.charFormat().font().pointSizeF();
  for (auto it = block.begin(); !it.atEnd(); ++it)
    points = std::max(points, it.fragment().charFormat().font().pointSizeF());
  // A paragraph holding 10 pt and 14 pt text gives 14.
  return points;
}

// A single line of type of that size, in twips: the size and a fifth for the space between lines.
double singleLineTwips(double points) { return points * 1.2 * 20; }

QString oneLine(QString value) {
  // Windows line ends are replaced first, so a CR LF pair becomes one separator and no stray CR is
  // left: "A\r\nB" shows as "A / B".
  value.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
  value.replace(QLatin1Char('\n'), QStringLiteral(" / "));
  return value;
}

}  // namespace

// The merged label is laid out from a file, as every job's is: the editor's text is written to this
// private folder first, under the template's own name so that what the job says names it.
class TemplateScratch {
 public:
  explicit TemplateScratch(const QString& name) : name_(name) {}
  Result<QString> write(const QByteArray& content) {
    // QTemporaryDir makes its folder when constructed, and isValid is false when that failed.
    if (!folder_.isValid())
      return Failure::because(TemplateEditor::tr("No temporary folder: %1").arg(folder_.errorString()));
    // Each write replaces the same file, so the folder holds one copy however many times the
    // preview refreshes. QTemporaryDir removes the folder when the scratch is destroyed.
    const QString path = folder_.filePath(name_);
    // replaceFileContent reports a failure as a non-empty reason.
    if (const QString why = replaceFileContent(path, content); !why.isEmpty()) return Failure::because(why, path);
    return path;
  }

 private:
  QTemporaryDir folder_;
  QString name_;
};

FieldPicker::FieldPicker(QWidget* parent)
    : QWidget(parent), find_(new QLineEdit(this)), list_(new QTreeWidget(this)), description_(new QLabel(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* heading = new QLabel(tr("&Fields"), this);
  // The heading's mnemonic focuses the search box, not the list.
  heading->setBuddy(find_);
  column->addWidget(heading);
  find_->setObjectName(QStringLiteral("txtFindField"));
  find_->setPlaceholderText(tr("Find a field by name or meaning"));
  find_->setClearButtonEnabled(true);
  column->addWidget(find_);
  list_->setObjectName(QStringLiteral("lstFields"));
  list_->setHeaderLabels({tr("Field"), tr("Value")});
  list_->setRootIsDecorated(true);
  list_->setUniformRowHeights(true);
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->header()->setStretchLastSection(true);
  column->addWidget(list_, 1);
  description_->setObjectName(QStringLiteral("lblFieldDescription"));
  description_->setWordWrap(true);
  description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * 2);
  column->addWidget(description_);

  // Headings are made first so that each entry can be hung under its group by the untranslated
  // group name.
  QHash<QString, QTreeWidgetItem*> groups;
  for (const QString& group : fieldGroups()) {
    // Headings show the translated group name, while the hash is keyed by the untranslated one.
    auto* item = new QTreeWidgetItem(list_, {QCoreApplication::translate("FieldGuide", group.toUtf8().constData())});
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setFirstColumnSpanned(true);
    groups.insert(group, item);
  }
  for (const FieldGuideEntry& entry : fieldGuide()) {
    // Shown in brackets, as it is typed in a template. kFieldRole keeps the bare name, which
    // insertField brackets.
    auto* item = new QTreeWidgetItem(groups.value(QLatin1String(entry.group)),
                                     {QLatin1Char('[') + QLatin1String(entry.name) + QLatin1Char(']')});
    item->setData(0, kFieldRole, QLatin1String(entry.name));
    item->setToolTip(0, QCoreApplication::translate("FieldGuide", entry.description));
    // English group and description, so a search in either language finds the field.
    item->setData(0, kMeaningRole, QLatin1String(entry.group) + QLatin1Char(' ') + QLatin1String(entry.description));
  }
  list_->expandAll();

  connect(find_, &QLineEdit::textChanged, this, &FieldPicker::narrow);
  // Activating a field inserts it, and activating a heading folds or unfolds it.
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    if (item->data(0, kFieldRole).isValid())
      chooseCurrent();
    else
      item->setExpanded(!item->isExpanded());
  });
  connect(list_, &QTreeWidget::currentItemChanged, this, &FieldPicker::describeCurrent);
  // Both widgets are filtered for key presses; see eventFilter.
  find_->installEventFilter(this);
  list_->installEventFilter(this);
}

void FieldPicker::setValues(const std::vector<MergeField>& fields, const QString& record, bool fullSsn) {
  QHash<QString, QString> values;
  // When a name appears twice, the later field's value is kept.
  for (const MergeField& field : fields)
    values.insert(field.name,
                  !fullSsn && field.name == QLatin1String("SSN") ? masked::maskedSsn(field.data) : field.data);
  // The Value heading names the record when there is one.
  list_->headerItem()->setText(1, record.isEmpty() ? tr("Value") : tr("Value for %1").arg(record));
  for (int g = 0; g < list_->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = list_->topLevelItem(g);
    for (int f = 0; f < group->childCount(); ++f) {
      QTreeWidgetItem* item = group->child(f);
      const QString value = values.value(item->data(0, kFieldRole).toString());
      // The column shows one line and the tooltip the whole value. Fields the sample has no value
      // for show empty.
      item->setText(1, oneLine(value));
      item->setToolTip(1, value);
    }
  }
  describeCurrent();
}

void FieldPicker::narrow(const QString& text) {
  // Brackets are dropped, so "[Name]" searches as "Name".
  const QString bare = text.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  // The field made current: one of that very name, else the first whose name holds the text, else the
  // first shown.
  QTreeWidgetItem* first = nullptr;
  QTreeWidgetItem* firstNamed = nullptr;
  QTreeWidgetItem* exact = nullptr;
  for (int g = 0; g < list_->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = list_->topLevelItem(g);
    // A heading that matches shows all its fields.
    const bool groupMatches = group->text(0).contains(bare, Qt::CaseInsensitive);
    int shown = 0;
    for (int f = 0; f < group->childCount(); ++f) {
      QTreeWidgetItem* item = group->child(f);
      const QString name = item->data(0, kFieldRole).toString();
      const bool named = name.contains(bare, Qt::CaseInsensitive);
      // Empty text shows everything. Otherwise a field shows when the text, ignoring case, is in
      // its group, its name, its translated description or its English meaning.
      const bool match = bare.isEmpty() || groupMatches || named ||
                         item->toolTip(0).contains(bare, Qt::CaseInsensitive) ||
                         item->data(0, kMeaningRole).toString().contains(bare, Qt::CaseInsensitive);
      item->setHidden(!match);
      if (match) {
        ++shown;
        if (!first) first = item;
        if (named && !firstNamed) firstNamed = item;
        // The first exact name wins. Typing "ab" with "ABC" listed before "AB" makes "AB" current,
        // although both contain the text.
        if (!exact && !bare.isEmpty() && name.compare(bare, Qt::CaseInsensitive) == 0) exact = item;
      }
    }
    // A heading with no field shown is hidden, and the headings left showing stay expanded.
    group->setHidden(shown == 0);
    group->setExpanded(true);
  }
  // When nothing matches, the current item is left as it was; it is hidden, so describeCurrent
  // shows the hint.
  if (QTreeWidgetItem* chosen = exact ? exact : firstNamed ? firstNamed : first) list_->setCurrentItem(chosen);
  describeCurrent();
}

void FieldPicker::chooseCurrent() {
  const QTreeWidgetItem* item = list_->currentItem();
  // Headings and hidden items are never emitted, so Enter with nothing found does nothing.
  if (item && !item->isHidden() && item->data(0, kFieldRole).isValid())
    emit fieldChosen(item->data(0, kFieldRole).toString());
}

void FieldPicker::describeCurrent() {
  const QTreeWidgetItem* item = list_->currentItem();
  if (!item || !item->data(0, kFieldRole).isValid() || item->isHidden()) {
    description_->setText(tr("Enter inserts the field chosen."));
    return;
  }
  description_->setText(tr("%1: %2").arg(item->text(0), item->toolTip(0)));
}

bool FieldPicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == find_) {
    // Enter in the search box inserts the current field instead of reaching the line edit.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      chooseCurrent();
      return true;
    }
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
      // The search keeps the keyboard: the arrows walk the fields it found.
      // Group headings are passed over: only a field can be chosen.
      QTreeWidgetItem* before = nullptr;
      // Each pass sends a fresh copy of the key to the list. The loop stops on a field, or when
      // the current item did not move, as at either end of the list.
      do {
        before = list_->currentItem();
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(list_, &copy);
      } while (list_->currentItem() && list_->currentItem() != before &&
               !list_->currentItem()->data(0, kFieldRole).isValid());
      describeCurrent();
      return true;
    }
  }
  // Other keys go on to the watched widget.
  return QWidget::eventFilter(watched, event);
}

// The scratch file takes the opened template's file name.
TemplateEditor::TemplateEditor(UserInterface& ui, TemplateEditorSetup setup, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      setup_(std::move(setup)),
      scratch_(std::make_unique<TemplateScratch>(QFileInfo(setup_.path).fileName())),
      editor_(new QTextEdit(this)),
      picker_(new FieldPicker(this)),
      unknown_(new QListWidget(this)),
      unknownHeading_(new QLabel(this)),
      preview_(new QLabel(this)),
      previewCaption_(new QLabel(this)),
      status_(new QLabel(this)),
      typingPause_(new QTimer(this)) {
  setObjectName(QStringLiteral("frmTemplateEditor"));
  setSizeGripEnabled(true);
  auto* root = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  root->setMenuBar(bar);
  // Built before buildMenus, which puts these toolbar actions into the Format menu.
  root->addWidget(buildFormatBar());

  auto* split = new QSplitter(Qt::Horizontal, this);
  auto* left = new QWidget(split);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  auto* bodyHeading = new QLabel(tr("&Label text"), left);
  bodyHeading->setBuddy(editor_);
  leftColumn->addWidget(bodyHeading);
  editor_->setObjectName(QStringLiteral("rtfTemplate"));
  editor_->setAcceptRichText(true);
  editor_->setTabChangesFocus(true);
  // The context menu is built by editorMenu, which adds corrections for unknown names.
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  leftColumn->addWidget(editor_, 3);
  unknownHeading_->setText(tr("Names that are no fields print as typed; click one to correct it:"));
  unknownHeading_->setWordWrap(true);
  leftColumn->addWidget(unknownHeading_);
  unknown_->setObjectName(QStringLiteral("lstUnknownFields"));
  // At most about five lines tall.
  unknown_->setMaximumHeight(unknown_->fontMetrics().lineSpacing() * 5);
  leftColumn->addWidget(unknown_, 1);
  auto* previewBox = new QGroupBox(tr("Preview"), left);
  auto* previewColumn = new QVBoxLayout(previewBox);
  previewCaption_->setObjectName(QStringLiteral("lblPreviewRecord"));
  previewCaption_->setWordWrap(true);
  previewColumn->addWidget(previewCaption_);
  preview_->setObjectName(QStringLiteral("imgPreview"));
  preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  preview_->setMinimumHeight(60);
  previewColumn->addWidget(preview_, 1);
  leftColumn->addWidget(previewBox, 2);
  split->addWidget(left);
  split->addWidget(picker_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  root->addWidget(split, 1);
  status_->setObjectName(QStringLiteral("lblStatus"));
  root->addWidget(status_);
  buildMenus(bar);

  // Single-shot, and restarted by each contentsChanged, so the preview runs once, 300 ms after the
  // last change.
  typingPause_->setSingleShot(true);
  typingPause_->setInterval(kTypingPauseMs);
  connect(typingPause_, &QTimer::timeout, this, &TemplateEditor::refreshPreview);
  connect(editor_, &QTextEdit::currentCharFormatChanged, this, &TemplateEditor::showFormat);
  connect(editor_, &QTextEdit::customContextMenuRequested, this, &TemplateEditor::editorMenu);
  connect(picker_, &FieldPicker::fieldChosen, this, &TemplateEditor::insertField);
  // A click on an unknown name replaces it everywhere with its suggestion. With no suggestion, the
  // status says it prints as typed.
  auto correct = [this](QListWidgetItem* item) {
    const QString suggestion = item->data(kSuggestionRole).toString();
    if (suggestion.isEmpty())
      setStatus(tr("%1 is near no field; it prints as typed.").arg(item->data(kFieldRole).toString()));
    else
      replaceKeyword(item->data(kFieldRole).toString(), suggestion);
  };
  connect(unknown_, &QListWidget::itemClicked, this, correct);
  connect(unknown_, &QListWidget::itemActivated, this, correct);

  // Loaded last: load shows the format in the bar and lays out the preview, so every widget must
  // already exist.
  load(setup_.path);
  // 1000 by 660, unless the screen's free area is smaller in either direction.
  if (const QScreen* screen = this->screen()) resize(QSize(1000, 660).boundedTo(screen->availableSize()));
  editor_->setFocus();
}

TemplateEditor::~TemplateEditor() = default;

QWidget* TemplateEditor::buildFormatBar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbFormat"));
  fontCombo_ = new QFontComboBox(bar);
  fontCombo_->setObjectName(QStringLiteral("cboFont"));
  fontCombo_->setToolTip(tr("Font (Ctrl+D)"));
  bar->addWidget(fontCombo_);
  sizeCombo_ = new QComboBox(bar);
  sizeCombo_->setObjectName(QStringLiteral("cboFontSize"));
  sizeCombo_->setEditable(true);
  sizeCombo_->setToolTip(tr("Size (Ctrl+Shift+P)"));
  // Other sizes may be typed, since the box is editable.
  for (int points : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36}) sizeCombo_->addItem(QString::number(points));
  bar->addWidget(sizeCombo_);
  connect(fontCombo_, &QFontComboBox::textActivated, this, [this](const QString& family) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeFormat(f);
  });
  connect(sizeCombo_, &QComboBox::textActivated, this, [this](const QString& text) {
    bool ok = false;
    const double points = text.toDouble(&ok);
    // Typed sizes that are not numbers, or that lie outside 1 to 400 points, are ignored.
    if (!ok || points < 1 || points > 400) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(f);
  });
  bar->addSeparator();
  // Makes a checkable toolbar action. Its tooltip drops the mnemonic sign and adds the shortcut,
  // so "&Bold" reads "Bold (" followed by the native text of the bold key and ")".
  auto toggle = [this, bar](const QString& text, const QKeySequence& keys, auto apply) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    action->setCheckable(true);
    action->setToolTip(
        tr("%1 (%2)").arg(QString(text).remove(QLatin1Char('&')), keys.toString(QKeySequence::NativeText)));
    connect(action, &QAction::triggered, this, apply);
    bar->addAction(action);
    return action;
  };
  boldAction_ = toggle(tr("&Bold"), QKeySequence::Bold, [this](bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
  });
  italicAction_ = toggle(tr("&Italic"), QKeySequence::Italic, [this](bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
  });
  underlineAction_ = toggle(tr("&Underline"), QKeySequence::Underline, [this](bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
  });
  bar->addSeparator();
  // A QActionGroup is exclusive by default, so only one alignment is checked at a time.
  auto* aligns = new QActionGroup(this);
  const struct {
    const char* text;
    const char* keys;
    Qt::Alignment alignment;
  } kAligns[] = {{QT_TR_NOOP("Align &Left"), "Ctrl+L", Qt::AlignLeft},
                 {QT_TR_NOOP("&Centre"), "Ctrl+E", Qt::AlignHCenter},
                 {QT_TR_NOOP("Align &Right"), "Ctrl+R", Qt::AlignRight}};
  // The order left, centre, right is the index showFormat uses to check one.
  for (int i = 0; i < 3; ++i) {
    const auto& a = kAligns[i];
    alignActions_[i] = toggle(tr(a.text), QKeySequence(QLatin1String(a.keys)),
                              [this, alignment = a.alignment] { setAlignment(alignment); });
    aligns->addAction(alignActions_[i]);
  }
  bar->addSeparator();
  spacingCombo_ = new QComboBox(bar);
  spacingCombo_->setObjectName(QStringLiteral("cboLineSpacing"));
  spacingCombo_->setToolTip(tr("Line spacing (Ctrl+1, Ctrl+5, Ctrl+2)"));
  spacingCombo_->addItems({tr("Single"), tr("1.5 lines"), tr("Double")});
  // The combo index picks from kSpacings, so its three items must stay in that order.
  connect(spacingCombo_, &QComboBox::activated, this, [this](int index) { setLineSpacing(kSpacings[index]); });
  bar->addWidget(spacingCombo_);
  return bar;
}

void TemplateEditor::buildMenus(QWidget* barWidget) {
  // The caller passes the dialog's QMenuBar.
  auto* bar = static_cast<QMenuBar*>(barWidget);
  auto command = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto run) {
    QAction* action = menu->addAction(text);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  QMenu* file = bar->addMenu(tr("&File"));
  command(file, tr("&Save"), QKeySequence::Save, [this] { save(); });
  command(file, tr("Save &As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] { saveAs(); });
  command(file, tr("Re&vert to Saved"), QKeySequence(QStringLiteral("Ctrl+Shift+R")), [this] { revert(); });
  command(file, tr("Reset to &Factory Copy..."), QKeySequence(QStringLiteral("Ctrl+Shift+D")),
          [this] { resetToFactory(); });
  file->addSeparator();
  command(file, tr("Open in &Word Processor"), QKeySequence(QStringLiteral("Ctrl+Shift+O")), [this] {
    // Unsaved text is saved first, so the word processor opens what is shown, at path_, which
    // saving may have moved to another file. A failed or cancelled save stops here.
    if (editor_->document()->isModified() && !save()) return;
    if (setup_.openInWordProcessor) setup_.openInWordProcessor(path_);
  });
  file->addSeparator();
  command(file, tr("&Close"), QKeySequence(QStringLiteral("Ctrl+W")), [this] { close(); });

  QMenu* edit = bar->addMenu(tr("&Edit"));
  command(edit, tr("&Undo"), QKeySequence::Undo, [this] { editor_->undo(); });
  command(edit, tr("&Redo"), QKeySequence::Redo, [this] { editor_->redo(); });
  edit->addSeparator();
  // Sends the keyboard to the picker's search box, where Enter inserts the chosen field.
  command(edit, tr("Insert &Field..."), QKeySequence(QStringLiteral("Ctrl+K")), [this] {
    picker_->findEdit()->setFocus();
    picker_->findEdit()->selectAll();
  });
  command(edit, tr("Refresh &Preview"), QKeySequence(QStringLiteral("F5")), [this] { refreshPreview(); });

  QMenu* format = bar->addMenu(tr("F&ormat"));
  format->addActions({boldAction_, italicAction_, underlineAction_});
  format->addSeparator();
  format->addActions({alignActions_[0], alignActions_[1], alignActions_[2]});
  format->addSeparator();
  const char* spacingKeys[] = {"Ctrl+1", "Ctrl+5", "Ctrl+2"};
  // Menu entries reuse the combo's item texts, giving for example "Single Spacing".
  for (int i = 0; i < 3; ++i)
    command(format, tr("%1 Spacing").arg(spacingCombo_->itemText(i)), QKeySequence(QLatin1String(spacingKeys[i])),
            [this, i] { setLineSpacing(kSpacings[i]); });
  format->addSeparator();
  command(format, tr("&Font..."), QKeySequence(QStringLiteral("Ctrl+D")), [this] {
    fontCombo_->setFocus();
    fontCombo_->showPopup();
  });
  command(format, tr("&Size..."), QKeySequence(QStringLiteral("Ctrl+Shift+P")), [this] {
    sizeCombo_->setFocus();
    sizeCombo_->lineEdit()->selectAll();
  });
  command(format, tr("&Larger Type"), QKeySequence(QStringLiteral("Ctrl+]")), [this] {
    QTextCharFormat f;
    // Unlike the size box, this has no upper bound.
    f.setFontPointSize(editor_->currentCharFormat().font().pointSizeF() + 1);
    mergeFormat(f);
  });
  command(format, tr("S&maller Type"), QKeySequence(QStringLiteral("Ctrl+[")), [this] {
    QTextCharFormat f;
    // Never goes below 1 point.
    f.setFontPointSize(std::max(1.0, editor_->currentCharFormat().font().pointSizeF() - 1));
    mergeFormat(f);
  });
  // The size and font boxes hand the keyboard back to the text once a choice is made.
  connect(sizeCombo_, &QComboBox::textActivated, editor_, qOverload<>(&QWidget::setFocus));
  connect(fontCombo_, &QFontComboBox::textActivated, editor_, qOverload<>(&QWidget::setFocus));
}

bool TemplateEditor::load(const QString& path) {
  RichTextDocument read;
  // A file that cannot be read leaves the current document and path as they were.
  if (const Outcome failed = read.loadFile(path); !failed) {
    ui_.message({tr("The template could not be opened:\n%1").arg(failed->reason), tr("Edit Template"),
                 MsgIcon::Exclamation, MsgButtons::Ok});
    return false;
  }
  std::unique_ptr<QTextDocument> document = read.releaseDocument();
  // The editor deletes a document of its own when given another; one this editor gave it is deleted here.
  const QPointer<QTextDocument> old = editor_->document();
  document->setParent(editor_);
  editor_->setDocument(document.release());
  (new UnknownFieldMarks(editor_->document()))->rehighlight();
  if (old && old->parent() == editor_) old->deleteLater();
  // Cleared after the highlighter is attached, so a freshly loaded file counts as unchanged.
  editor_->document()->setModified(false);
  // Made for each document loaded, since a new document has no connections.
  connect(editor_->document(), &QTextDocument::contentsChanged, typingPause_, qOverload<>(&QTimer::start));
  connect(editor_->document(), &QTextDocument::modificationChanged, this, &TemplateEditor::updateTitle);
  // path_ is set before updateTitle and refreshPreview, which both read it.
  path_ = path;
  updateTitle();
  showFormat(editor_->currentCharFormat());
  refreshPreview();
  return true;
}

void TemplateEditor::updateTitle() {
  // A * before the name marks unsaved changes.
  setWindowTitle(
      tr("%1%2 - Edit Template")
          .arg(editor_->document()->isModified() ? QStringLiteral("*") : QString(), QFileInfo(path_).fileName()));
}

void TemplateEditor::setStatus(const QString& text) { status_->setText(text); }

bool TemplateEditor::writeTo(const QString& target) {
  // The target's extension picks the form. A .txt file, in any case, is written as UTF-8 plain
  // text with CR LF line ends; anything else is written as RTF.
  const bool plain = QFileInfo(target).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
  const QByteArray content =
      plain ? editor_->document()->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8()
            : writeRtf(*editor_->document());
  // Creates the target's folder first, so a first save into a new folder can succeed.
  UserFolders::makeFolders(QFileInfo(target).absolutePath());
  if (const QString why = replaceFileContent(target, content); !why.isEmpty()) {
    ui_.message({tr("The template could not be saved:\n%1").arg(why), tr("Edit Template"), MsgIcon::Exclamation,
                 MsgButtons::Ok});
    return false;
  }
  // On success the editor follows the file written, and savedPath_ tells the caller which file now
  // holds the template.
  path_ = target;
  savedPath_ = target;
  editor_->document()->setModified(false);
  updateTitle();
  return true;
}

bool TemplateEditor::save() {
  // writableFor gives where a save of path_ may go: the same file, another file, or empty, which
  // asks for a name.
  const QString target = setup_.folders.writableFor(path_);
  if (target.isEmpty()) return saveAs();
  const QString before = path_;
  if (!writeTo(target)) return false;
  // The status says so when the save went somewhere other than the file opened.
  setStatus(target == before ? tr("Saved %1.").arg(QDir::toNativeSeparators(target))
                             : tr("Saved as %1: %2 may not be changed, so your copy is the one used.")
                                   .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(before)));
  return true;
}

bool TemplateEditor::saveAs() {
  FileDialogRequest request;
  request.title = tr("Save Template As");
  request.initialPath = setup_.folders.writableFor(path_);
  request.filter = tr("Rich Text (*.rtf)|*.rtf|Text (*.txt)|*.txt");
  request.defaultExtension = QStringLiteral("rtf");
  const std::optional<SavedFile> chosen = ui_.saveFile(request);
  if (!chosen) return false;
  // A factory copy is never overwritten from here.
  if (setup_.folders.isFactoryCopy(chosen->path)) {
    ui_.message({tr("The factory copy %1 stays as it was shipped; please choose another name.")
                     .arg(QDir::toNativeSeparators(chosen->path)),
                 tr("Edit Template"), MsgIcon::Exclamation, MsgButtons::Ok});
    return false;
  }
  if (!writeTo(chosen->path)) return false;
  setStatus(tr("Saved %1.").arg(QDir::toNativeSeparators(chosen->path)));
  return true;
}

void TemplateEditor::revert() {
  // Asked only when there are unsaved changes, with No as the default.
  if (editor_->document()->isModified() &&
      ui_.message({tr("Discard the changes made since %1 was saved?").arg(QFileInfo(path_).fileName()), tr("Revert"),
                   MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No}) != MsgAnswer::Yes)
    return;
  // Re-reads path_, dropping the document's undo history with it.
  if (load(path_)) setStatus(tr("The template is as it was saved."));
}

void TemplateEditor::resetToFactory() {
  if (ui_.message(
          {tr("Replace the template with the factory copy of %1? Your changes to it are lost.").arg(setup_.factoryFile),
           tr("Reset to Factory Copy"), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No}) != MsgAnswer::Yes)
    return;
  const Result<QString> reset = setup_.folders.resetToFactory(setup_.factoryFile);
  if (!reset) {
    ui_.message({tr("The factory copy could not be put in place:\n%1").arg(reset.failure().reason),
                 tr("Reset to Factory Copy"), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  if (load(*reset)) {
    // The editor now shows the factory copy, and savedPath_ tells the caller to use it.
    savedPath_ = *reset;
    setStatus(tr("%1 is the factory copy again.").arg(QDir::toNativeSeparators(*reset)));
  }
}

void TemplateEditor::insertField(const QString& field) {
  // insertText replaces any selection with the bracketed field.
  editor_->textCursor().insertText(QLatin1Char('[') + field + QLatin1Char(']'));
  editor_->setFocus();
}

void TemplateEditor::replaceKeyword(const QString& keyword, const QString& with) {
  QTextDocument* document = editor_->document();
  QTextCursor edit(document);
  // One edit block, so a single Undo restores every place replaced.
  edit.beginEditBlock();
  int replaced = 0;
  // The search is case-sensitive, and each one starts from the cursor just past the last
  // replacement, so inserted text is not searched again.
  for (QTextCursor found = document->find(keyword, 0, QTextDocument::FindCaseSensitively); !found.isNull();
       found = document->find(keyword, found, QTextDocument::FindCaseSensitively)) {
    // The replacement keeps the format of the name it replaces.
    const QTextCharFormat format = found.charFormat();
    found.insertText(with, format);
    ++replaced;
  }
  edit.endEditBlock();
  // %n counts the places: three replacements read "(3 place(s))", or the translation's plural.
  setStatus(tr("%1 replaced with %2 (%n place(s)).", nullptr, replaced).arg(keyword, with));
  // Refreshed at once, so the unknown list drops the corrected name.
  refreshPreview();
}

void TemplateEditor::showFormat(const QTextCharFormat& format) {
  const QFont font = format.font();
  // Blocked so that showing the format is not taken as a choice to apply.
  const QSignalBlocker blockFont(fontCombo_), blockSize(sizeCombo_), blockSpacing(spacingCombo_);
  fontCombo_->setCurrentFont(font);
  // The family as the template names it, even one this desktop lacks and draws with another.
  if (!format.fontFamilies().toStringList().isEmpty())
    fontCombo_->setEditText(format.fontFamilies().toStringList().constFirst());
  // The point size of the format at the cursor.
  sizeCombo_->setEditText(QString::number(font.pointSizeF()));
  boldAction_->setChecked(font.bold());
  italicAction_->setChecked(font.italic());
  underlineAction_->setChecked(font.underline());
  const Qt::Alignment a = editor_->alignment() & Qt::AlignHorizontal_Mask;
  // Centre if set, else right, else left. Justified text shows as left.
  alignActions_[a & Qt::AlignHCenter ? 1 : a & Qt::AlignRight ? 2 : 0]->setChecked(true);
  const QTextBlock block = editor_->textCursor().block();
  // The twips stored by setLineSpacing; 0 or absent means single.
  const int twips = block.blockFormat().property(QTextFormat::UserProperty).toInt();
  const double single = singleLineTwips(largestPoints(block));
  // For example, 504 twips over a 14 pt paragraph: single is 14 × 1.2 × 20 = 336, so 1.5 lines.
  const double lines = twips > 0 && single > 0 ? twips / single : 1.0;
  // Cut at the midpoints between 1, 1.5 and 2.
  spacingCombo_->setCurrentIndex(lines > 1.75 ? 2 : lines > 1.25 ? 1 : 0);
}

void TemplateEditor::mergeFormat(const QTextCharFormat& format) {
  // Without a selection, the word the cursor stands in takes the format, as in a word processor; the
  // editor's own merge covers a selection and what is typed next.
  if (QTextCursor cursor = editor_->textCursor(); !cursor.hasSelection()) {
    cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
  }
  editor_->mergeCurrentCharFormat(format);
}

void TemplateEditor::setAlignment(Qt::Alignment alignment) {
  editor_->setAlignment(alignment);
  showFormat(editor_->currentCharFormat());
}

void TemplateEditor::setLineSpacing(double lines) {
  // Kept as a word processor keeps "at least" spacing, in twips: the height of that many lines of the
  // paragraph's type, so the file reads the same in Word, Writer and here.
  QTextCursor cursor = editor_->textCursor();
  cursor.beginEditBlock();
  // Covers the paragraphs from the selection's start to its end, or only the cursor's paragraph
  // when nothing is selected.
  const QTextBlock last = editor_->document()->findBlock(cursor.selectionEnd());
  for (QTextBlock block = editor_->document()->findBlock(cursor.selectionStart()); block.isValid();
       block = block.next()) {
    QTextCursor in(block);
    QTextBlockFormat format = block.blockFormat();
    // Double spacing of a 12 pt paragraph is 12 × 1.2 × 20 = 288 twips a line, 576 in all. Single
    // spacing stores 0.
    const int twips = lines > 1.0 ? qRound(singleLineTwips(largestPoints(block)) * lines) : 0;
    // Stored in the block so that showFormat can read back the spacing chosen.
    format.setProperty(QTextFormat::UserProperty, twips);
    if (twips > 0)
      format.setLineHeight(twips / 15.0, QTextBlockFormat::MinimumHeight);
    else
      format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    in.setBlockFormat(format);
    // Stops after the selection's last paragraph.
    if (block == last) break;
  }
  cursor.endEditBlock();
  // Updates the spacing box to what was applied.
  showFormat(editor_->currentCharFormat());
}

void TemplateEditor::listUnknownFields() {
  unknown_->clear();
  for (const UnknownField& unknown : unknownFieldsIn(editor_->document()->toPlainText())) {
    auto* item = new QListWidgetItem(unknownFieldText(unknown), unknown_);
    item->setData(kFieldRole, unknown.keyword);
    item->setData(kSuggestionRole, unknown.suggestion);
    item->setForeground(QColor(0xb0, 0x00, 0x20));
  }
  // The heading and list show only when there is a name to correct.
  unknownHeading_->setVisible(unknown_->count() > 0);
  unknown_->setVisible(unknown_->count() > 0);
}

void TemplateEditor::editorMenu(const QPoint& at) {
  std::unique_ptr<QMenu> menu(editor_->createStandardContextMenu(at));
  const QTextCursor under = editor_->cursorForPosition(at);
  const QTextBlock block = under.block();
  // The click's offset within its paragraph, compared with each unknown name's span.
  const qsizetype inBlock = under.position() - block.position();
  for (const PlacedUnknownField& place : unknownFieldsAt(block.text())) {
    // The span includes the position just after the name, so a click right after its last
    // character still offers the correction.
    if (inBlock < place.at || inBlock > place.at + place.field.keyword.size()) continue;
    // The correction goes above the standard entries, followed by a separator.
    QAction* first = menu->actions().value(0);
    QAction* replace = new QAction(place.field.suggestion.isEmpty() ? tr("%1 is near no field").arg(place.field.keyword)
                                                                    : tr("Replace with %1").arg(place.field.suggestion),
                                   menu.get());
    // With no near field it is shown disabled, as a note.
    replace->setEnabled(!place.field.suggestion.isEmpty());
    connect(replace, &QAction::triggered, this,
            [this, field = place.field] { replaceKeyword(field.keyword, field.suggestion); });
    menu->insertAction(first, replace);
    menu->insertSeparator(first);
    // Only the first name under the click is offered.
    break;
  }
  // exec blocks until the menu closes. The unique_ptr then deletes the menu, together with the
  // action it parents.
  menu->exec(editor_->viewport()->mapToGlobal(at));
}

void TemplateEditor::refreshPreview() {
  // Stopped so that a refresh run by F5 or by a correction is not followed by another one when the
  // timer fires.
  typingPause_->stop();
  listUnknownFields();
  const bool plain = QFileInfo(path_).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
  // The scratch file is written in the template's own form, chosen by path_'s extension.
  const QByteArray content = plain ? editor_->document()->toPlainText().toUtf8() : writeRtf(*editor_->document());
  const Result<QString> written = scratch_->write(content);
  if (!written) {
    previewCaption_->setText(tr("No preview: %1").arg(written.failure().reason));
    preview_->clear();
    return;
  }
  // Without a layout callback the sample is empty, and the caption shows why no label appears.
  sample_ = setup_.layOut ? setup_.layOut(*written) : TemplateSample{};
  // Values reach the picker even when no label was laid out.
  picker_->setValues(sample_.label.fields, sample_.record, sample_.fullSsn);
  // drawnLabel needs a first page holding a first item.
  if (!sample_.label.found || sample_.label.layout.pages.empty() || sample_.label.layout.pages.front().items.empty()) {
    previewCaption_->setText(sample_.whyNone.isEmpty() ? tr("No label to show.") : sample_.whyNone);
    preview_->clear();
    return;
  }
  const ReportItem& item = sample_.label.layout.pages.front().items.front();
  previewCaption_->setText(tr("The label for %1, as it prints:").arg(sample_.record));
  const double dpi = logicalDpiX();
  preview_->setPixmap(drawnLabel(sample_.label, dpi, devicePixelRatioF()));
  // The text is written at the width the label gives it, so it breaks where the label breaks it.
  editor_->setLineWrapMode(QTextEdit::FixedPixelWidth);
  // The editor wraps at the label's text width, in screen pixels.
  editor_->setLineWrapColumnOrWidth(qCeil(item.textWidth.toPixels(dpi)));
}

bool TemplateEditor::mayLeave() {
  if (!editor_->document()->isModified()) return true;
  switch (ui_.message({tr("Save the changes to %1?").arg(QFileInfo(path_).fileName()), tr("Edit Template"),
                       MsgIcon::Question, MsgButtons::YesNoCancel})) {
    case MsgAnswer::Yes:
      // The editor closes only when the save succeeds, so a cancelled Save As keeps it open.
      return save();
    case MsgAnswer::No:
      return true;
    default:
      // Cancel, or closing the question, keeps the editor open.
      return false;
  }
}

void TemplateEditor::closeEvent(QCloseEvent* event) {
  if (!mayLeave()) {
    event->ignore();
    return;
  }
  // Cleared so that QDialog::closeEvent, which calls reject, does not ask a second time.
  editor_->document()->setModified(false);
  QDialog::closeEvent(event);
}

void TemplateEditor::reject() {
  if (mayLeave()) {
    // Cleared so the dialog closes without asking again.
    editor_->document()->setModified(false);
    QDialog::reject();
  }
}

}  // namespace stelvan
