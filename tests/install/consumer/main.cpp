// A host that embeds the label view through the installed package.
#include <stelvan/Stelvan.h>

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget host;
  stelvan::Stelvan labels(&host);
  labels.setAppPath(QStringLiteral("/nonexistent"));
  try {
    labels.Display(QSqlDatabase(), QString(), nullptr);
    return 1;  // a host window is required
  } catch (const stelvan::HostFormError&) {
  }
  return labels.labelType() == 0 ? 0 : 1;
}
