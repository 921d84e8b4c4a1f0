#include "core/Translations.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // Texts, dates and numbers are checked as an American English host shows them, whatever the machine's LANG.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  stelvan::Translations::install();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
