#include "view/SavedOptions.h"

#include "core/Failure.h"
#include "settings/SettingsStore.h"
#include "view/StelvanPrivate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

#include <algorithm>
#include <variant>

namespace stelvan {

using namespace view;

namespace {

// Far beyond any label; a saved size past it is a damaged file, not a choice.
constexpr double kLargestFontPoints = 500;
// Where a saved option lives: a list's choice, a tick, a month or year, or a part of the label font.
using OptionPlace = std::variant<QComboBox * StelvanView::*, QCheckBox * StelvanView::*, QDateEdit * StelvanView::*,
                                 QString FontSpec::*, double FontSpec::*, bool FontSpec::*>;

struct SavedOption {
  const char* key;  // as the settings file names it
  OptionPlace place;
  bool restored = true;  // the list kind is restored on its own, before everything else, and the years as a pair
};

// Every option the view keeps between sessions, in the order the settings file has always held them.
const SavedOption kSavedOptions[] = {
    {"LabelType", &StelvanView::labelTypeCombo, false},
    {"LabelSize", &StelvanView::labelSizeCombo},
    {"PrintPhone", &StelvanView::printPhoneCheck},
    {"PrintLastNameFirst", &StelvanView::lastNameFirstCheck},
    {"PrintAcct", &StelvanView::printAccountCheck},
    {"PrintDOB", &StelvanView::printBirthDateCheck},
    {"LabelFontName", &FontSpec::name},
    {"LabelFontSize", &FontSpec::points},
    {"LabelFontBold", &FontSpec::bold},
    {"LabelFontItalic", &FontSpec::italic},
    {"LabelFontUnderLine", &FontSpec::underline},
    {"LabelFontStrikeThru", &FontSpec::strikeout},
    {"FindBy", &StelvanView::findMethodCombo},
    {"WithinYears", &StelvanView::withinYearsCheck},
    {"ClearRecallDate", &StelvanView::clearRecallCheck},
    {"Month", &StelvanView::birthdayMonthEdit},
    {"Year1", &StelvanView::firstYearEdit, false},
    {"Year2", &StelvanView::lastYearEdit, false},
    {"RecallDate", &StelvanView::recallMonthEdit},
    {"PrintMnemonic", &StelvanView::printMnemonicCheck},
    {"Barcode", &StelvanView::barcodeCombo},
};

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

SavedOptions::SavedOptions(StelvanView& view, SettingsStore& settings, FontSpec& labelFont)
    : view_(view), settings_(settings), labelFont_(labelFont) {}

void SavedOptions::restore(const std::function<void()>& stockRestored) {
  StelvanView& v = view_;
  SettingsStore& s = settings_;
  for (const SavedOption& option : kSavedOptions) {
    if (!option.restored) continue;
    const QString key = QLatin1String(option.key);
    // A value that does not parse, or is out of range, leaves the option as it was.
    ignoringFailure("restoreOptions", [&] {
      std::visit(Overloaded{
                     [&](QComboBox* StelvanView::*combo) {
                       QComboBox* box = v.*combo;
                       const auto n = toInt(s.getSetting(kSection, key, box->currentIndex()));
                       if (n && *n >= 0 && *n < box->count()) box->setCurrentIndex(*n);
                     },
                     [&](QCheckBox* StelvanView::*check) {
                       QCheckBox* box = v.*check;
                       const auto n = toInt(s.getSetting(kSection, key, box->isChecked() ? 1 : 0));
                       if (n && (*n == 0 || *n == 1)) box->setChecked(*n == 1);
                     },
                     [&](QDateEdit* StelvanView::*date) {
                       QDateEdit* picker = v.*date;
                       const auto saved = toDate(s.getSetting(kSection, key, picker->date().toString(Qt::ISODate)));
                       if (saved && *saved >= picker->minimumDate() && *saved <= picker->maximumDate())
                         picker->setDate(*saved);
                     },
                     [&](QString FontSpec::*text) {
                       labelFont_.*text = s.getSetting(kSection, key, QStringLiteral("Arial")).toString();
                     },
                     [&](double FontSpec::*number) {
                       bool ok = false;
                       const double size = s.getSetting(kSection, key, 10).toString().toDouble(&ok);
                       if (ok && size > 0 && size <= kLargestFontPoints) labelFont_.*number = size;
                     },
                     [&](bool FontSpec::*flag) {
                       if (const auto b = toBool(s.getSetting(kSection, key, boolText(false)))) labelFont_.*flag = *b;
                     },
                 },
                 option.place);
    });
    // The stock's rows and columns bound the start position restored after it.
    if (std::holds_alternative<QComboBox * StelvanView::*>(option.place) &&
        std::get<QComboBox * StelvanView::*>(option.place) == &StelvanView::labelSizeCombo)
      ignoringFailure("getLabelDims", stockRestored);
  }
  restoreYears();
}

void SavedOptions::restoreYears() {
  QDateEdit* first = view_.firstYearEdit;
  QDateEdit* last = view_.lastYearEdit;
  auto saved = [&](const QString& key, QDateEdit* picker) {
    const auto date = toDate(settings_.getSetting(kSection, key, picker->date().toString(Qt::ISODate)));
    return date && *date >= picker->minimumDate() && *date <= picker->maximumDate() ? *date : picker->date();
  };
  const QDate from = saved(QStringLiteral("Year1"), first);
  // A saved pair out of order (an older version or a hand edit) is put right quietly: nobody is there to answer.
  const QDate to = std::max(saved(QStringLiteral("Year2"), last), from);
  // Set in the order that never passes through a range out of order, which would be questioned.
  if (from > last->date()) {
    last->setDate(to);
    first->setDate(from);
  } else {
    first->setDate(from);
    last->setDate(to);
  }
}

void SavedOptions::save() {
  StelvanView& v = view_;
  SettingsStore& s = settings_;
  const SettingsBatch batch(s);
  for (const SavedOption& option : kSavedOptions) {
    const QVariant value =
        std::visit(Overloaded{
                       [&](QComboBox* StelvanView::*combo) { return QVariant((v.*combo)->currentIndex()); },
                       [&](QCheckBox* StelvanView::*check) { return QVariant((v.*check)->isChecked() ? 1 : 0); },
                       [&](QDateEdit* StelvanView::*date) { return QVariant((v.*date)->date()); },
                       [&](QString FontSpec::*text) { return QVariant(labelFont_.*text); },
                       [&](double FontSpec::*number) { return QVariant(labelFont_.*number); },
                       [&](bool FontSpec::*flag) { return QVariant(labelFont_.*flag); },
                   },
                   option.place);
    ignoringFailure("saveOptions", [&] { s.saveSetting(kSection, QLatin1String(option.key), value); });
  }
}

}  // namespace stelvan
