/*
 * Writes message and balloon text to standard error unless quiet, turning CRLF breaks into LF for
 * messages and trimming balloons; every message answers Ok.
 */
#include "batch/ConsoleUserInterface.h"

#include <cstdio>

namespace stelvan {

MsgAnswer ConsoleUserInterface::message(const MessageRequest& request) {
  if (!quiet_)
    std::fprintf(stderr, "%s\n",
                 qPrintable(QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
  return MsgAnswer::Ok;
}

void ConsoleUserInterface::balloon(const BalloonRequest& request) {
  if (!quiet_) std::fprintf(stderr, "%s\n", qPrintable(request.text.trimmed()));
}

}  // namespace stelvan
