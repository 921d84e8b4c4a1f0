#pragma once
// The recall dates printed labels were for: cleared after a recall job when the user says so, each
// clearing kept in the journal beside the settings file, and put back from it on request.

#include "view/GridSlots.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace stelvan {

class SettingsStore;
class UserInterface;
struct PrintedRecall;

class RecallDates {
  Q_DECLARE_TR_FUNCTIONS(RecallDates)

 public:
  // changed runs when the practice's recall dates changed; failed is told a step's error number and why.
  RecallDates(UserInterface& ui, const SettingsStore& settings, const HostPractice& practice, QWidget* parent,
              std::function<void()> changed, std::function<void(int, const QString&)> failed);
  // Asks, naming the month and how many dates, before the recall dates the labels were printed for are cleared.
  void offerClearing(const QDate& month, const QList<PrintedRecall>& printed);
  // Puts back the recall dates of a clearing the user picks from the journal.
  void restore();

 private:
  UserInterface& ui_;
  const SettingsStore& settings_;
  const HostPractice& practice_;
  QWidget* parent_;
  std::function<void()> changed_;
  std::function<void(int, const QString&)> failed_;
};

}  // namespace stelvan
