#pragma once
// The save-file and print dialogs as the preview uses them.

#include <QString>

class QPrinter;

namespace stelvan {

class UserInterface;

// Asks for a file to write. Filter: descriptions and patterns separated by
// "|". After OK the outputs hold the chosen path, its file name, the chosen
// filter entry ("description", NUL, "pattern") and its 1-based index; after
// Cancel they are emptied and the index and flags are 0.
bool showSaveDialog(UserInterface& ui, QString& fileName, QString& fileTitle, bool overwritePrompt, QString& filter,
                    int& filterIndex, const QString& initialFolder, const QString& dialogTitle,
                    const QString& defaultExtension, int& flags);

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
