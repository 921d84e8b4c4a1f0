#pragma once
// The view's lists of records: the three grids with their layouts, menus and find bars, and the
// birthday and recall months' lists. The layouts each grid was given, and whether its trouble was
// told, are this class's own.

#include "grid/Ticks.h"
#include "labels/LabelJob.h"
#include "view/StelvanView.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QDateEdit;
class QObject;
class QPoint;

namespace stelvan {

class ErrorReporter;
class FindBar;
class RecordGrid;
class UserInterface;

// What the host gave the view: the suite's data folder and the practice; and the user's own data folder.
struct HostPractice {
  QString appPath;
  QSqlDatabase connection;
  QString userFolder;
};

class GridSlots {
  Q_DECLARE_TR_FUNCTIONS(GridSlots)

 public:
  static constexpr int kSlots = 3;  // patients, carriers, referral sources

  GridSlots(StelvanView& view, UserInterface& ui, ErrorReporter& reporter, const HostPractice& practice);

  // The grid slot of a list kind; none for the date lists.
  static std::optional<int> slotOf(ListKind kind);

  // The kind's grid; a month's list grid for the date lists.
  RecordGrid* gridOf(ListKind kind) const;
  RecordGrid* gridInSlot(int slot) const;
  FindBar* findBarInSlot(int slot) const;

  enum class Reload { No, Refresh, Layout };
  // Shows the kind's records: a grid's layout read on its first showing (or when asked), its rows read again
  // when asked; a month's patients read as the month selects them.
  void show(ListKind kind, Reload reload);
  // The layouts the user changed, written back over their working copies.
  void saveLayouts();
  void restoreDefaultLayout(ListKind kind);
  // Menus, find bars and Select All of every list; the month lists follow their month and years.
  void wire(QObject* context);
  // The ticks of the kind's grid have had their labels printed: they are not asked about on closing.
  void notePrinted(ListKind kind);
  // How many ticked records of the grids have not had their labels printed.
  int unprintedTicks() const;

 private:
  StelvanView::MonthList* monthListOf(ListKind kind) const;
  void showMonthList(ListKind kind);
  void loadGridLayout(int slot);
  void saveLayoutFile(RecordGrid& grid, const QString& file, const QByteArray* snapshot);
  // The working copy of a layout the grid reads: the user's own when there is one, else the suite's.
  QString workingLayout(const QString& name) const;
  // Where a changed layout is written: the working copy read, when it may be written; otherwise the user's
  // own copy. Empty when there is no working copy at all and none is to be made.
  enum class Missing { Left, Made };
  QString layoutTarget(const QString& name, Missing missing) const;
  QString userLayout(const QString& name) const;
  void popUpGridMenu(RecordGrid* grid, const QPoint& at);
  void findNow(int slot);
  void selectAll(RecordGrid* grid);
  void clearSelection(RecordGrid* grid);
  ListKind shownKind() const;
  // The birth years' range kept in order: the year not changed follows the one that was.
  void validateYearRange(QDateEdit* changed);

  StelvanView& view_;
  UserInterface& ui_;
  ErrorReporter& reporter_;
  const HostPractice& practice_;
  QString layoutConnection_;  // the practice the layouts were read for
  std::array<bool, kSlots> layoutLoaded_{};
  std::array<QByteArray, kSlots> layoutSnapshot_;  // as read: an unchanged layout is not written back
  std::array<bool, kSlots> layoutTroubleTold_{};
  RecordGrid* popupSource_ = nullptr;       // the grid the grid menu was opened over
  std::array<Ticks, kSlots> printedTicks_;  // each grid's ticks when its labels were last printed
};

}  // namespace stelvan
