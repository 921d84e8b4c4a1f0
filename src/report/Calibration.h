#pragma once
// A printer's calibration: how far it moves (and stretches) what it prints,
// put right by moving every label the other way before it is printed. It is
// applied to print jobs only; files keep the stock's exact geometry.

#include "report/ReportEngine.h"

#include <QString>

namespace stelvan {

struct PrinterCalibration {
  double offsetXmm = 0;  // positive moves every label right
  double offsetYmm = 0;  // positive moves every label down
  double scaleX = 1;     // about the sheet's top-left corner
  double scaleY = 1;

  bool isIdentity() const { return offsetXmm == 0 && offsetYmm == 0 && scaleX == 1 && scaleY == 1; }
  // Scales far from 1 are a typing slip, not a printer.
  bool isPlausible() const;
  // "x;y;sx;sy" as kept in the settings store; empty when the text is not one.
  QString toText() const;
  static std::optional<PrinterCalibration> fromText(const QString& text);

  // Where a position measured from the sheet's top-left corner goes.
  Length placeX(Length x) const;
  Length placeY(Length y) const;
  // The page with every label's cell and text box moved; their sizes are kept.
  ReportPage apply(const ReportPage& page) const;
};

// Moves the pages it passes on to another sink.
class CalibratedPages final : public PageSink {
 public:
  CalibratedPages(PageSink& inner, const PrinterCalibration& calibration) : inner_(inner), calibration_(calibration) {}
  bool begin(const ReportDocument& layout) override { return inner_.begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return inner_.page(layout, index, calibration_.isIdentity() ? page : calibration_.apply(page));
  }

 private:
  PageSink& inner_;
  PrinterCalibration calibration_;
};

class SettingsStore;

// The correction kept for a printer in the user's settings; none (no movement) when it has none.
PrinterCalibration storedCalibration(SettingsStore& settings, const QString& printerName);
void storeCalibration(SettingsStore& settings, const QString& printerName, const PrinterCalibration& calibration);

}  // namespace stelvan
