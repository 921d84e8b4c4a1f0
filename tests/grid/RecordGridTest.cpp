// The record grid, finding records in it, and its option dialogs.

#include "grid/GridDialogs.h"
#include "grid/RecordGrid.h"
#include "practice/PracticeSchema.h"
#include "support/ScriptedUserInterface.h"
#include "view/FindRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;

namespace {

// Each test gets a fresh in-memory practice with five patients. The rows mix case (Smith, smith),
// a last name that starts with another (Smithers), a two-word first name and phones written in
// different ways.
struct Grid : ::testing::Test {
  QSqlDatabase db;
  RecordGrid grid;
  stelvan::testing::ScriptedUserInterface ui;

  void SetUp() override {
    // A count kept across tests gives each one its own connection name, grid1, grid2 and so on.
    static int n = 0;
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid%1").arg(++n));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    createPracticeSchema(db);
    const QList<QVariantList> rows = {{1, u"Smithers"_s, u"Ann"_s, u"NV"_s, u"(555) 100-2000"_s, u"7025550000"_s},
                                      {2, u"Adams"_s, u"John"_s, u"CA"_s, u"7025551111"_s, u"5551234"_s},
                                      {3, u"Smith"_s, u"John"_s, u"NV"_s, u"702-555-3333"_s, u""_s},
                                      {4, u"smith"_s, u"Joanne"_s, u"CA"_s, u""_s, u"555-9999"_s},
                                      {5, u"Jones"_s, u"John Q"_s, u"NV"_s, u"5550001111"_s, u""_s}};
    for (const QVariantList& r : rows)
      Recordset::execute(
          db, {QStringLiteral(
                   "INSERT INTO Identfil (PtNum, LastNam, FirstNam, State, HomPhone, BusPhone) VALUES (?,?,?,?,?,?)"),
               r});
    Recordset::execute(
        db, {QStringLiteral(
                 "INSERT INTO Ref (RefNum, Ref_Last, Ref_First) VALUES (1, 'Smithson', 'Joe'), (2, 'Smith', 'Bob')"),
             {}});
    // One column per field, its caption the field name itself.
    GridLayout l;
    l.recordSource = QStringLiteral("SELECT PtNum, LastNam, FirstNam, State, HomPhone, BusPhone FROM Identfil");
    for (const QString& f : {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s, u"State"_s, u"HomPhone"_s, u"BusPhone"_s})
      l.columns.push_back({f, f});
    ASSERT_TRUE(grid.loadLayout(l, db).ok());
  }
  // The PtNum of the current row.
  QString current() { return grid.fieldText(grid.currentRecord(), QStringLiteral("PtNum")); }
  // Header rows show as "-", so a list records both the order of the records and where the groups
  // fall.
  QStringList order() {
    QStringList out;
    for (int row = 0; row < grid.rowCount(); ++row)
      out << (grid.isRecordRow(row) ? grid.fieldText(grid.rowRecord(row), QStringLiteral("PtNum"))
                                    : QStringLiteral("-"));
    return out;
  }
  // Record rows shown ticked.
  int tickedRows() {
    int n = 0;
    // The bool adds 1 for each record row that is ticked, and 0 for header rows.
    for (int row = 0; row < grid.rowCount(); ++row) n += grid.isRecordRow(row) && grid.isTicked(grid.rowRecord(row));
    return n;
  }
};

}  // namespace

// The first field comes first and the second after it. A name in brackets loses its brackets and
// keeps its spaces, and with one field the second is empty.
TEST(FindCondition, BothTemplateForms) {
  EXPECT_EQ(parseFindCondition(QStringLiteral("ptnum = integer")), std::make_pair(QString(u"ptnum"_s), QString()));
  EXPECT_EQ(parseFindCondition(QStringLiteral("firstnam like string and lastnam like string")),
            std::make_pair(QString(u"firstnam"_s), QString(u"lastnam"_s)));
  EXPECT_EQ(parseFindCondition(QStringLiteral("[Last Name] like string and [First Name] like string")),
            std::make_pair(QString(u"Last Name"_s), QString(u"First Name"_s)));
  EXPECT_EQ(parseFindCondition(QStringLiteral("[Corp Name] like string")),
            std::make_pair(QString(u"Corp Name"_s), QString()));
}

TEST_F(Grid, FindsByNameNumberAndPhone) {
  struct Case {
    const char* templ;
    const char* text;
    const char* found;
  };
  // "smith" first finds Smithers (1) by its start. "smith, jo" is the last-name, first-name form
  // and finds 3. For the phone case, record 2 is the first whose number begins with 555 (its
  // BusPhone), while record 1's home number begins with a parenthesis. The "in" form finds text
  // anywhere in the field, so "ith" finds Smithers.
  const Case cases[] = {
      {"lastnam like string", "smith", "1"},
      {"firstnam like string and lastnam like string", "john smith", "3"},
      {"firstnam like string and lastnam like string", "smith, jo", "3"},
      {"firstnam like string and lastnam like string", "smith", "1"},
      {"firstnam like string and lastnam like string", "john q smith", "2"},
      {"homphone like string Or busphone like string", "555", "2"},
      {"ptnum = integer", "4", "4"},
      {"lastnam in string", "ith", "1"},
  };
  for (const Case& c : cases) {
    int last = 0;
    bool fresh = true;
    EXPECT_GT(findInGrid(grid, QString::fromLatin1(c.templ), QString::fromLatin1(c.text), last, fresh), 0) << c.text;
    EXPECT_EQ(current(), QString::fromLatin1(c.found)) << c.templ << " / " << c.text;
    // A successful find clears fresh, so the next call goes on from the record just found.
    EXPECT_FALSE(fresh);
  }
  int last = 0;
  bool fresh = true;
  // With no match the call returns 0.
  EXPECT_EQ(findInGrid(grid, QStringLiteral("lastnam like string"), QStringLiteral("zzz"), last, fresh), 0);
}

// Names are found as people type them: without their accents or case.
TEST_F(Grid, FindsNamesWhateverTheirAccents) {
  // Record 6 has an acute accent on both names, and record 7 has a sharp s and a ring.
  Recordset::execute(db, {u"INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (?,?,?), (?,?,?)"_s,
                          {6, u"B\u00E1ker"_s, u"In\u00E9s"_s, 7, u"STRA\u00DFE"_s, u"\u00C5sa"_s}});
  GridLayout l;
  l.recordSource = u"SELECT PtNum, LastNam, FirstNam FROM Identfil"_s;
  for (const QString& f : {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s}) l.columns.push_back({f, f});
  ASSERT_TRUE(grid.loadLayout(l, db).ok());
  const char* const names = "firstnam like string and lastnam like string";
  // Each order is found: last then first with a comma, first then last, and all in capitals with
  // the accents kept. "asa stra" finds Åsa STRAẞE by the start of each name.
  const std::pair<QString, const char*> cases[] = {{u"Baker, Ines"_s, "6"},
                                                   {u"ines baker"_s, "6"},
                                                   {u"B\u00C1KER, IN\u00C9S"_s, "6"},

                                                   {u"asa stra"_s, "7"}};
  for (const auto& [text, found] : cases) {
    int last = 0;
    bool fresh = true;
    EXPECT_GT(findInGrid(grid, QString::fromLatin1(names), text, last, fresh), 0) << text.toStdString();
    EXPECT_EQ(current(), QString::fromLatin1(found)) << text.toStdString();
  }
}

// The navigator gives the current record's place, or only the count while there is none.
TEST_F(Grid, TheNavigatorCountsRecords) {
  auto* navigator = grid.findChild<QLabel*>(u"lblRecordNavigator"_s);
  ASSERT_NE(navigator, nullptr);
  // A freshly loaded grid has no current record, so the label shows only the count.
  ASSERT_LT(grid.currentRecord(), 0);  // as loaded
  EXPECT_EQ(navigator->text(), u"5 records"_s);
  int last = 0;
  bool fresh = true;
  ASSERT_GT(findInGrid(grid, u"ptnum = integer"_s, u"4"_s, last, fresh), 0);
  // The place shown is the same value findInGrid left in last.
  EXPECT_EQ(navigator->text(), u"Record %1 of 5"_s.arg(last));
}

TEST_F(Grid, FindNextContinuesThenWrapsOnce) {
  int last = 0;
  bool fresh = true;
  const QString templ = QStringLiteral("lastnam like string");
  QStringList found;
  for (int i = 0; i < 5; ++i) {
    findInGrid(grid, templ, QStringLiteral("smith"), last, fresh);
    found << current();
  }
  // Rows 1, 3 and 4 (Smithers, Smith, smith) match. The fourth call wraps back to 1 and the fifth
  // goes on to 3.
  EXPECT_EQ(found, (QStringList{u"1"_s, u"3"_s, u"4"_s, u"1"_s, u"3"_s}));
}

TEST_F(Grid, GroupHeadersAreNeverFoundNorTicked) {
  grid.setGroupKeys({{QStringLiteral("State"), 1}}, false);
  grid.setSortKeys({{QStringLiteral("LastNam"), 1}});
  // The CA group holds Adams (2) and smith (4), and the NV group holds Jones (5), Smith (3) and
  // Smithers (1), each sorted by last name.
  EXPECT_EQ(order(), (QStringList{u"-"_s, u"2"_s, u"4"_s, u"-"_s, u"5"_s, u"3"_s, u"1"_s}));
  int last = 0;
  bool fresh = true;
  // In NV, Jones (5) is the first record below the group header, so the header itself is passed
  // over.
  findInGrid(grid, QStringLiteral("State like string"), QStringLiteral("nv"), last, fresh);
  EXPECT_EQ(current(), QStringLiteral("5"));
  grid.selectAllRows();
  EXPECT_EQ(grid.selectedCount(), 5);
  EXPECT_EQ(tickedRows(), 5);
  // Row 0 is the CA header, which cannot be selected.
  EXPECT_FALSE(grid.view()->model()->flags(grid.view()->model()->index(0, 0)) & Qt::ItemIsSelectable);
  grid.collapseAll();
  EXPECT_EQ(order(), (QStringList{u"-"_s, u"-"_s}));
  EXPECT_EQ(grid.selectedCount(), 5);  // ticked records stay ticked while their group is closed
  grid.expandAll();
  EXPECT_EQ(grid.rowCount(), 7);
}

TEST_F(Grid, FindAndSelectAllReachCollapsedGroups) {
  grid.setGroupKeys({{QStringLiteral("State"), 1}}, true);
  grid.setSortKeys({{QStringLiteral("LastNam"), 1}});
  // With groups starting collapsed, only the two headers show.
  ASSERT_EQ(order(), (QStringList{u"-"_s, u"-"_s}));
  grid.selectAllRows();
  EXPECT_EQ(grid.selectedCount(), 5);
  grid.clearRowSelection();

  int last = 0;
  bool fresh = true;
  EXPECT_GT(findInGrid(grid, QStringLiteral("lastnam like string"), QStringLiteral("jones"), last, fresh), 0);
  EXPECT_EQ(current(), QStringLiteral("5"));
  // Finding Jones opens NV alone. CA stays shut, above NV.
  EXPECT_EQ(order(), (QStringList{u"-"_s, u"-"_s, u"5"_s, u"3"_s, u"1"_s}));  // only the found record's group opened
  QStringList found;
  for (int i = 0; i < 3; ++i) {
    findInGrid(grid, QStringLiteral("lastnam like string"), QStringLiteral("smith"), last, fresh);
    found << current();
  }
  // From Jones, the next smith matches are 3 and 1 in NV, and then 4 in CA, which opens too. That
  // gives 7 rows.
  EXPECT_EQ(found, (QStringList{u"3"_s, u"1"_s, u"4"_s}));  // Find Next goes on into the closed CA group
  EXPECT_EQ(grid.rowCount(), 7);
}

TEST_F(Grid, ARightClickLeavesTheTickedRowsAlone) {
  grid.show();
  grid.selectRecord(0);
  grid.selectRecord(1);
  QSignalSpy menu(&grid, &RecordGrid::rightClicked);
  QWidget* rows = grid.view()->viewport();
  // The centre of row 4's cell in column 1, the fifth row and the record with PtNum 5.
  const QPoint onFifth = grid.view()->visualRect(grid.view()->model()->index(4, 1)).center();
  QTest::mousePress(rows, Qt::RightButton, {}, onFifth);
  QTest::mouseRelease(rows, Qt::RightButton, {}, onFifth);
  EXPECT_EQ(menu.size(), 1);
  // Records in rows 0 and 1 have PtNum 1 and 2, and they are still the only ones ticked.
  EXPECT_EQ(grid.ticks().keys(), (std::vector<qint64>{1, 2}));
  EXPECT_EQ(tickedRows(), 2);
}

TEST_F(Grid, HeaderClicksSortAndTheLayoutKeepsIt) {
  grid.show();
  QHeaderView* header = grid.view()->horizontalHeader();
  // A click 5 pixels inside the section's left edge, at the header's mid-height.
  auto click = [&](int section, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
  };
  struct Step {
    int section;
    bool shift;
    QStringList order;
    std::vector<std::pair<QString, int>> keys;
  };
  // A plain click on LastNam sorts ascending, and a second click reverses it. State gives CA (2,
  // 4) and then NV (1, 3, 5) as read. Shift+click adds FirstNam as a second key: Joanne before
  // John in CA, and Ann, John, John Q in NV. A second Shift+click reverses only that key.
  const Step steps[] = {
      {1,
       false,
       {u"2"_s, u"5"_s, u"3"_s, u"4"_s, u"1"_s},
       {{u"LastNam"_s, 1}}},  // Smith and smith are equal: kept as read
      {1, false, {u"1"_s, u"3"_s, u"4"_s, u"5"_s, u"2"_s}, {{u"LastNam"_s, -1}}},
      {3, false, {u"2"_s, u"4"_s, u"1"_s, u"3"_s, u"5"_s}, {{u"State"_s, 1}}},
      {2, true, {u"4"_s, u"2"_s, u"1"_s, u"3"_s, u"5"_s}, {{u"State"_s, 1}, {u"FirstNam"_s, 1}}},
      {2, true, {u"2"_s, u"4"_s, u"5"_s, u"3"_s, u"1"_s}, {{u"State"_s, 1}, {u"FirstNam"_s, -1}}},
  };
  for (const Step& step : steps) {
    click(step.section, step.shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(order(), step.order) << step.section;
    std::vector<std::pair<QString, int>> keys;
    for (const GridKey& k : grid.layout().sortKeys) keys.emplace_back(k.field, k.order);
    EXPECT_EQ(keys, step.keys) << step.section;
  }
  EXPECT_TRUE(header->isSortIndicatorShown());
  // The indicator stays on section 3 (State), the first key, though section 2 was clicked last.
  EXPECT_EQ(header->sortIndicatorSection(), 3);
  EXPECT_TRUE(QString::fromUtf8(grid.layoutText()).contains(QStringLiteral("field=\"FirstNam\" order=\"-1\"")));
}

TEST_F(Grid, CountsShowUnderTheGrid) {
  // The function turns the count into the text shown before the ticked count.
  grid.setRecordNouns(QStringLiteral("Patients"), [](int n) { return QStringLiteral("%1 patients").arg(n); });
  auto* counts = grid.findChild<QLabel*>(QStringLiteral("recordCounts"));
  ASSERT_NE(counts, nullptr);
  EXPECT_EQ(counts->text(), QStringLiteral("5 patients  \u00B7  0 ticked"));
  grid.selectRecord(2);
  grid.selectRecord(4);
  EXPECT_EQ(counts->text(), QStringLiteral("5 patients  \u00B7  2 ticked"));
  grid.clearRowSelection();
  EXPECT_EQ(counts->text(), QStringLiteral("5 patients  \u00B7  0 ticked"));
}

// Moving about the grid never changes what is ticked: a click or an arrow key moves the current row only.
// Space ticks or unticks it, Ctrl+click one row, Shift+click a range from the row clicked before.
TEST_F(Grid, ClicksAndArrowsMoveTheCurrentRowAndTickNothing) {
  grid.show();
  QTableView* view = grid.view();
  QWidget* rows = view->viewport();
  // The centre of the given row's cell in column 1.
  auto at = [view](int row) { return view->visualRect(view->model()->index(row, 1)).center(); };
  grid.selectAllRows();
  ASSERT_EQ(grid.selectedCount(), 5);
  // A plain click makes row 2 current without unticking the four others.
  QTest::mouseClick(rows, Qt::LeftButton, {}, at(2));
  EXPECT_EQ(grid.rowOfRecord(grid.currentRecord()), 2);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ(grid.selectedCount(), 5);
  EXPECT_TRUE(grid.wholeListSelected());

  // Unticking one of five leaves 4.
  QTest::keyClick(view, Qt::Key_Space);  // the last row, current after End
  EXPECT_EQ(grid.selectedCount(), 4);
  grid.clearRowSelection();
  // Ctrl+click toggles: rows 0 and 3 give 2, and a second click on 3 leaves 1.
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, at(0));
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, at(3));
  EXPECT_EQ(grid.selectedCount(), 2);
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, at(3));
  EXPECT_EQ(grid.selectedCount(), 1);
  QTest::mouseClick(rows, Qt::LeftButton, {}, at(1));
  // The range runs from row 1, clicked just before, to row 3. With row 0 still ticked that makes
  // 4.
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, at(3));
  EXPECT_EQ(grid.selectedCount(), 4);  // the first row, and the second to the fourth
  EXPECT_EQ(tickedRows(), 4);

  // The tick column: a click on a row's box ticks or unticks that row alone.
  QHeaderView* ticks = view->verticalHeader();
  ASSERT_TRUE(ticks->isVisible());
  // The centre of the tick box for the row, in the vertical header.
  auto box = [ticks](int row) {
    return QPoint(ticks->width() / 2, ticks->sectionViewportPosition(row) + ticks->sectionSize(row) / 2);
  };
  grid.clearRowSelection();
  QTest::mouseClick(ticks->viewport(), Qt::LeftButton, {}, box(2));
  QTest::mouseClick(ticks->viewport(), Qt::LeftButton, {}, box(4));
  EXPECT_EQ(grid.selectedCount(), 2);
  QTest::mouseClick(ticks->viewport(), Qt::LeftButton, {}, box(2));
  ASSERT_EQ(grid.selectedCount(), 1);
  // Of rows 2 and 4, only 4 is left after row 2's box is clicked a second time.
  EXPECT_EQ(grid.tickedKey(0), grid.keyOf(grid.rowRecord(4)));
}

TEST_F(Grid, TickedRowsKeepTheOrderTheyWereTicked) {
  grid.show();
  // Row 3 holds PtNum 4 and row 0 holds PtNum 1. Ticking row 3 again keeps its first place, so the
  // keys stay in order 4, 1.
  grid.selectRecord(3);
  grid.selectRecord(0);
  grid.selectRecord(3);
  EXPECT_EQ(grid.ticks().keys(), (std::vector<qint64>{4, 1}));
  EXPECT_EQ(grid.tickedKey(1), grid.keyOf(grid.rowRecord(0)));  // the record in the first row was ticked second
  // untickAt takes a place among the ticks, not a row: place 0 here is key 4. Ticking 4 again puts
  // it at the end.
  grid.untickAt(0);
  grid.selectRecord(grid.rowRecord(3));
  EXPECT_EQ(grid.ticks().keys(), (std::vector<qint64>{1, 4}));
  // A Ctrl+click in the view adds to the end.
  QTableView* view = grid.view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    view->visualRect(view->model()->index(1, 1)).center());
  EXPECT_EQ(grid.ticks().keys(), (std::vector<qint64>{1, 4, 2}));
  grid.selectAllRows();
  EXPECT_EQ(grid.selectedCount(), 5);
  EXPECT_TRUE(grid.wholeListSelected());
  // Select All holds no row: the whole list, less those unticked since, in the list's order.
  grid.untickAt(0);
  EXPECT_TRUE(grid.wholeListSelected());
  EXPECT_EQ(grid.selectedCount(), 4);
  EXPECT_EQ(grid.ticks().unticked(), (std::unordered_set<qint64>{1}));
  EXPECT_EQ(grid.tickedKey(0), 2);
  EXPECT_FALSE(grid.isTicked(0));
  // Ticking record 0 again empties the unticked set and brings the count back to 5.
  grid.selectRecord(0);
  EXPECT_EQ(grid.selectedCount(), 5);
  EXPECT_TRUE(grid.ticks().unticked().empty());
  grid.clearRowSelection();
  EXPECT_EQ(grid.selectedCount(), 0);
  EXPECT_FALSE(grid.wholeListSelected());
  // Clearing the ticks also leaves no current record.
  EXPECT_EQ(grid.currentRecord(), -1);
}

TEST_F(Grid, LayoutTextIsStable) {
  const QByteArray text = grid.layoutText();
  // The loaded layout's text reads back byte for byte.
  EXPECT_EQ(parseGridLayout(text)->toText(), text);
  grid.setSortKeys({{QStringLiteral("LastNam"), -1}});
  EXPECT_NE(grid.layoutText(), text);
  grid.setSortKeys({});
  // Setting empty keys gives back exactly the text of the layout as loaded.
  EXPECT_EQ(grid.layoutText(), text);
  const Result<GridLayout> notOurs = parseGridLayout("<NotOurs/>");
  ASSERT_FALSE(notOurs);
  EXPECT_EQ(notOurs.failure().reason, QStringLiteral("not a grid layout"));
  // Text cut off mid-element is refused, not read in part.
  EXPECT_FALSE(parseGridLayout("<GridLayout><Colu"));
}

TEST_F(Grid, ShowFieldsArrangesColumns) {
  // In the dialog, PtNum at row 0 is removed. Row 2 of what is left (LastNam, FirstNam, State, …)
  // is State, which is moved up above FirstNam.
  ui.onModal = [](QDialog& d) {
    auto& f = static_cast<ColumnsDialog&>(d);
    f.visibleList->setCurrentRow(0);  // PtNum
    f.removeButton->click();
    f.visibleList->setCurrentRow(2);  // State
    f.upButton->click();
    f.okButton->click();
    return 1;
  };
  EXPECT_TRUE(showFields(ui, grid));
  QStringList visible;
  for (const GridColumn& c : grid.layout().columns)
    if (c.visible) visible << c.field;
  EXPECT_EQ(visible, (QStringList{u"LastNam"_s, u"State"_s, u"FirstNam"_s, u"HomPhone"_s, u"BusPhone"_s}));
  ui.onModal = [](QDialog& d) {
    auto& f = static_cast<ColumnsDialog&>(d);
    // Removes from the top until the visible list is empty, which leaves the grid with no columns.
    while (f.visibleList->count()) {
      f.visibleList->setCurrentRow(0);
      f.removeButton->click();
    }
    f.okButton->click();
    return 1;
  };
  EXPECT_TRUE(showFields(ui, grid));
  EXPECT_EQ(grid.view()->model()->columnCount(), 0);
  // With no handler the dialog counts as cancelled, and showFields returns false.
  ui.onModal = nullptr;  // cancelled
  EXPECT_FALSE(showFields(ui, grid));
}

TEST_F(Grid, SortAndGroupTouchTheGridOnlyOnAChange) {
  grid.setSortKeys({{QStringLiteral("LastNam"), 1}});
  // Builds a dialog handler. Each level has two radios, ascending at level * 2 and descending at
  // level * 2 + 1. For example, level 1 descending is radio 3.
  auto choose = [](int level, const QString& caption, bool descending) {
    return [=](QDialog& d) {
      auto& f = static_cast<SortGroupDialog&>(d);
      f.groupCombos[static_cast<size_t>(level)]->setCurrentIndex(
          f.groupCombos[static_cast<size_t>(level)]->findText(caption));
      f.orderRadios[static_cast<size_t>(level * 2 + (descending ? 1 : 0))]->setChecked(true);
      f.okButton->click();
      return 1;
    };
  };
  ui.onModal = choose(0, QStringLiteral("LastNam"), false);
  sortGrid(ui, grid);
  // Choosing LastNam ascending again matches the keys already set, so busyCalls stays 0.
  EXPECT_EQ(ui.busyCalls, 0);  // same keys: the grid is not touched
  ui.onModal = choose(0, QStringLiteral("LastNam"), true);
  sortGrid(ui, grid);
  EXPECT_EQ(grid.layout().sortKeys, (std::vector<GridKey>{{u"LastNam"_s, -1}}));

  grid.setGroupKeys({{QStringLiteral("State"), 1}, {QStringLiteral("LastNam"), 1}}, false);
  ui.onModal = [](QDialog& d) {
    auto& f = static_cast<SortGroupDialog&>(d);
    // Index 1 chooses All Collapsed.
    f.expandCombo->setCurrentIndex(1);  // All Collapsed alone changes nothing
    f.okButton->click();
    return 1;
  };
  groupGrid(ui, grid);
  EXPECT_FALSE(grid.layout().groupsCollapsed);
  ui.onModal = choose(1, QStringLiteral("(None)"), false);
  groupGrid(ui, grid);
  // Setting level 1 to (None) drops the second group key and keeps State.
  EXPECT_EQ(grid.layout().groupKeys, (std::vector<GridKey>{{u"State"_s, 1}}));
}

TEST_F(Grid, FormatViewCancelKeepsOnlyTheLiveSwitches) {
  const GridAppearance before = grid.layout().look;
  // The handler toggles group-by, resets the colours, changes grid lines and then cancels.
  ui.onModal = [](QDialog& d) {
    auto& f = static_cast<GridLookDialog&>(d);
    f.groupByCheck->setChecked(!f.groupByCheck->isChecked());
    f.defaultColorsButton->click();
    f.gridLinesCombo->setCurrentIndex(1);
    f.cancelButton->click();
    return 0;
  };
  GridAppearance changed = before;
  changed.colors[FgCellArea] = 0x0000FF;
  grid.setAppearance(changed);
  formatGrid(ui, grid);
  EXPECT_EQ(grid.layout().look.groupByBox, !before.groupByBox);
  // The cancel keeps the group-by toggle. The colour comes back to the 0x0000FF set before the
  // dialog opened, and grid lines come back on.
  EXPECT_EQ(grid.layout().look.colors[FgCellArea], 0x0000FFu);  // restored, not the default
  EXPECT_TRUE(grid.layout().look.gridLines);
  // The size 8.25 is shown as 8 pt.
  EXPECT_EQ(GridLookDialog::fontSample(QStringLiteral("MS Sans Serif,8.25,0,0,0,0")),
            QStringLiteral("8 pt. MS Sans Serif"));
}

TEST(SingleSelect, OnlyOneSelectRuns) {
  struct Case {
    const char* sql;
    bool allowed;
  };
  // A semicolon inside quotes, brackets or comments does not end the statement. Trailing
  // semicolons are allowed, and a second statement, an unclosed quote or empty text is refused.
  const Case cases[] = {
      {"SELECT * FROM Identfil", true},
      {"  select PtNum from Identfil;  ", true},
      {"WITH t AS (SELECT 1 AS x) SELECT x FROM t", true},
      {"SELECT * FROM Identfil WHERE LastNam = 'a;b' -- note; here", true},
      {"SELECT [Last;Name] FROM x /* a ; b */", true},
      {"DELETE FROM Identfil", false},
      {"SELECT 1; DELETE FROM Identfil", false},
      {"SELECT 1;;", true},
      {"UPDATE Identfil SET LastNam = 'x'", false},
      {"SELECT 'unclosed", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSingleSelect(QString::fromLatin1(c.sql)), c.allowed) << c.sql;
}

TEST_F(Grid, ALayoutsRecordSourceOnlyReads) {
  GridLayout l = grid.layout();
  l.recordSource = QStringLiteral("DELETE FROM Identfil");
  const Outcome refused = grid.loadLayout(l, db);
  ASSERT_FALSE(refused.ok());
  // A source that is not one SELECT is refused, the table keeps its 5 rows, and the grid keeps
  // showing what it had.
  EXPECT_TRUE(refused->reason.contains(QStringLiteral("single SELECT")));
  EXPECT_EQ(Recordset::open(db, {QStringLiteral("SELECT * FROM Identfil"), {}}).recordCount(), 5);
  EXPECT_EQ(grid.recordCount(), 5);  // the grid keeps what it showed
  // The connection goes back to taking changes once the query has run.
  EXPECT_EQ(Recordset::execute(db, {QStringLiteral("UPDATE Identfil SET State = 'NV' WHERE PtNum = 2"), {}}), 1);
}

TEST(LayoutFile, ColumnsBeyondAnyScreenAreLeftOut) {
  QByteArray text = "<GridLayout version=\"1\"><RecordSource>SELECT 1</RecordSource><Columns>";
  for (int i = 0; i < 100000; ++i) text += "<Column field=\"F" + QByteArray::number(i) + "\"/>";
  text += "</Columns></GridLayout>";
  const auto layout = parseGridLayout(text);
  ASSERT_TRUE(layout);
  // Columns past kMostGridColumns are dropped. Those kept are the first ones, ending at F999.
  EXPECT_EQ(layout->columns.size(), kMostGridColumns);
  EXPECT_EQ(layout->columns.back().field, QStringLiteral("F999"));
}

TEST(LayoutFile, ARecordSourceHoldingTheCDataEndReadsBackWhole) {
  GridLayout l;
  // "]]>" would end a CDATA section, yet the whole query must come back.
  l.recordSource = QStringLiteral("SELECT * FROM Identfil WHERE LastNam <> ']]>'");
  const auto again = parseGridLayout(l.toText());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->recordSource, l.recordSource);
}

TEST_F(Grid, TheSsnShowsItsLastFourDigitsUntilTheWholeNumberIsAskedFor) {
  Recordset::execute(db, {QStringLiteral("UPDATE Identfil SET SSN = '123456789' WHERE PtNum = 1"), {}});
  Recordset::execute(db, {QStringLiteral("UPDATE Identfil SET SSN = '987-65-4321' WHERE PtNum = 2"), {}});
  GridLayout l;
  l.recordSource = QStringLiteral("SELECT PtNum, SSN FROM Identfil ORDER BY PtNum");
  for (const QString& f : {u"PtNum"_s, u"SSN"_s}) l.columns.push_back({f, f});
  ASSERT_TRUE(grid.loadLayout(l, db).ok());
  QAbstractItemModel* model = grid.view()->model();
  auto shownSsn = [model](int row) { return model->index(row, 1).data().toString(); };
  EXPECT_FALSE(grid.showsFullSsn());
  // Only the last four digits show, behind bullets, whether the number was stored with dashes or
  // without.
  EXPECT_EQ(shownSsn(0), u"\u2022\u2022\u2022-\u2022\u2022-6789"_s);
  EXPECT_EQ(shownSsn(1), u"\u2022\u2022\u2022-\u2022\u2022-4321"_s);
  EXPECT_EQ(shownSsn(2), QString());  // none is none
  // fieldText, which finding uses, still gives every digit.
  EXPECT_EQ(grid.fieldText(grid.rowRecord(0), QStringLiteral("SSN")),
            QStringLiteral("123456789"));  // finding reads it whole
  grid.setShowFullSsn(true);
  EXPECT_EQ(shownSsn(0), QStringLiteral("123456789"));
}

TEST_F(Grid, NamesWithAccentsSortBesideTheirLetter) {
  Recordset::execute(db,
                     {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam) VALUES (10, 'Zeller'), (11, '\u00D6berg'), "
                                     "(12, 'Anderson'), (13, '\u00C5ngstr\u00F6m'), (14, 'Oakley')"),
                      {}});
  GridLayout l;
  l.recordSource = QStringLiteral("SELECT PtNum, LastNam FROM Identfil WHERE PtNum >= 10");
  for (const QString& f : {u"PtNum"_s, u"LastNam"_s}) l.columns.push_back({f, f});
  ASSERT_TRUE(grid.loadLayout(l, db).ok());
  grid.setSortKeys({{QStringLiteral("LastNam"), 1}});
  // The ascending order is Anderson, Ångström, Oakley, Öberg, Zeller. Å sorts among the A names
  // and Ö among the O names, after Oakley.
  EXPECT_EQ(order(), (QStringList{u"12"_s, u"13"_s, u"14"_s, u"11"_s, u"10"_s}));
}
