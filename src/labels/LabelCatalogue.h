#pragma once
// The catalogue of sheet label stocks (Labels.xml in the application folder):
// the label-size list lines, the across/down counts and the full geometry.

#include "core/Failure.h"
#include "core/Length.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace stelvan {

class ErrorReporter;

struct LabelGeometry {
  Length height;
  Length width;
  Length acrossPitch;
  Length downPitch;
  Length sideMargin;
  Length topMargin;
  int across = 0;
  int down = 0;
  bool operator==(const LabelGeometry&) const = default;
};

// The items of the label-size list, or where building them stopped.
struct CatalogueList {
  QStringList items;
  bool noLabels = false;  // the file holds no Data/Label element
  QString stoppedAt;      // a Label without one of its listed children
  QString stoppedIn;      // and the file it is in
};

// How many labels a sheet holds across and down.
struct SheetCounts {
  int across = 0;
  int down = 0;
};

class LabelCatalogue {
 public:
  static constexpr int kItemWidth = 80;

  ~LabelCatalogue();
  LabelCatalogue(LabelCatalogue&&) noexcept;
  LabelCatalogue& operator=(LabelCatalogue&&) noexcept;

  // Reads <appPath>/Labels.xml. A missing file is an error like a malformed one; the failure's reason names
  // the file, the parser's reason, the line and its text, CR LF between the parts.
  // userFile: the user's own stocks (see UserStocks), added after the shipped ones when it exists. A user
  // file that cannot be read leaves the shipped stocks usable: see userStocksFailure().
  static Result<LabelCatalogue> load(const QString& appPath, const QString& userFile = {});
  // Why the user's own stocks are not in the catalogue, when their file could not be read.
  const std::optional<Failure>& userStocksFailure() const;
  static QString fileName(const QString& appPath);
  // The user's own catalogue in a folder (beside the settings file), never the shipped one.
  static QString userFileIn(const QString& folder);
  // A user stock's key: "u" and one more character; shipped keys are digits and capitals.
  static bool isUserKey(const QString& key);

  CatalogueList listItems() const;
  // Counts of the stock keyed by the list item's first two characters (a missing one 0); none when no
  // stock matches.
  std::optional<SheetCounts> sheetCounts(const QString& itemText) const;
  // Geometry of the keyed stock (a missing length or count 0); none when no stock matches.
  std::optional<LabelGeometry> geometry(const QString& itemText) const;

  // The maker's number of the keyed stock, whole (the list line may cut it short).
  QString number(const QString& itemText) const;

  // The key of a list item: its first two characters, trimmed.
  static QString keyOf(const QString& itemText);

 private:
  struct Doc;
  explicit LabelCatalogue(std::unique_ptr<Doc> doc);
  std::unique_ptr<Doc> doc_;
};

// The sheet a stock is made on, when no printer says otherwise: A4 when its
// list line says so or its labels cannot lie on a Letter sheet, else Letter.
struct PaperSize {
  Length width;
  Length height;
};
PaperSize paperFor(const LabelGeometry& geometry, const QString& itemText);
PaperSize letterPaper();
PaperSize a4Paper();

// Whether a stock can be printed on a sheet (by default the one paperFor gives): sizes and pitches
// positive and no larger than any sheet, counts a sheet can hold, every label on the sheet. The
// failure names the stock's key and what is wrong with it.
Outcome checkStock(const LabelGeometry& geometry, const QString& itemText,
                   const std::optional<PaperSize>& sheet = std::nullopt);

// One stock's line in the label-size list: an 80-column line with fixed places.
QString formatLabelItem(const QString& id, const QString& brand, const QString& number, const QString& width,
                        const QString& height, const QString& numAcross, const QString& type);

// Loads a fresh copy of the catalogue and returns the selected stock's
// geometry (all 0 when unreadable or not found). A parse error is reported
// to the user under the given owner and procedure name.
LabelGeometry getLabelGeometry(const QString& appPath, const QString& selectedLabel, ErrorReporter& reporter,
                               const QString& owner = QStringLiteral("arLabels"), const QString& userFile = {});

}  // namespace stelvan
