# One policy for every target the build makes: the library, the tools, the
# tests, the benchmarks and the fuzz targets. Linked through link_libraries so
# a target added later cannot be left without it.
option(STELVAN_WERROR "Treat every compiler warning as an error" OFF)

add_library(stelvan_build_policy INTERFACE)
target_compile_options(stelvan_build_policy INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${STELVAN_WERROR}>:-Werror>)
# Text from C strings is converted where the code says which encoding it is in.
target_compile_definitions(stelvan_build_policy INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
link_libraries($<BUILD_INTERFACE:stelvan_build_policy>)

# Qt's and the standard library's headers are most of what each file compiles: a target that
# compiles many files parses them once, precompiled, instead of once per file. A file still
# includes what it uses; the fuzz targets, built without these, show a missing include.
set(STELVAN_PRECOMPILED_HEADERS
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QFont> <QHash> <QList> <QObject>
  <QPainter> <QPointer> <QSqlDatabase> <QSqlQuery> <QString> <QStringList> <QTextDocument>
  <QVariant> <QWidget>
  <algorithm> <array> <functional> <memory> <optional> <string> <utility> <vector>)
