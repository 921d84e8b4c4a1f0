#pragma once
// The rest of a partly used sheet, per stock: where the last printed job left off, offered as the next
// job's start until the user dismisses it. What is remembered lives in the settings file.

#include <QCoreApplication>

class QObject;

namespace stelvan {

class SettingsStore;
struct StelvanView;
struct ReportDocument;
struct ReportPage;

class NextFreeLabels {
  Q_DECLARE_TR_FUNCTIONS(NextFreeLabels)

 public:
  NextFreeLabels(StelvanView& view, SettingsStore& settings);
  // The dismiss button.
  void wire(QObject* context);
  // After a job reached the printer: the label after its last one, on its last sheet.
  void remember(const ReportDocument& layout, const ReportPage& lastPage);
  // The chosen stock's next free label as the start position, with a note saying so.
  void offer();
  void forget();
  // A job's start position and copies are for that job: after it prints, and for another list, the sheet
  // starts at its first label with one copy (the next free label still offered).
  void startAfresh();

 private:
  StelvanView& view_;
  SettingsStore& settings_;
};

}  // namespace stelvan
