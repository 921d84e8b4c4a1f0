#pragma once
// The print dialog as the preview uses it.

#include <QString>

class QPrinter;

namespace stelvan {

class UserInterface;

// A page range for the print dialog that keeps Min <= FromPage <= ToPage <= Max.
class PrintRange {
 public:
  int min() const { return min_; }
  int max() const { return max_; }
  int fromPage() const { return from_; }
  int toPage() const { return to_; }
  void setMin(int v);
  void setMax(int v);
  void setFromPage(int v);
  void setToPage(int v);

  // The print dialog on this printer; true when the user pressed Print.
  bool showPrinter(UserInterface& ui, QPrinter& printer);

 private:
  int min_ = 0, max_ = 0, from_ = 0, to_ = 0;
};

}  // namespace stelvan
