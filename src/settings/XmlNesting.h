#pragma once
// How deep elements nest in a file of ours that a person or another program
// may have written: far deeper than the format ever needs costs memory and
// time out of all proportion to the file when it is walked and written back.

#include <QString>

#include <pugixml.hpp>

namespace stelvan {

// The most levels a settings or registry file nests: sections hold keys, a few nest further.
inline constexpr int kMostXmlNesting = 64;

// Empty when no element below root lies more than `most` levels down; otherwise what is wrong.
// Walked without recursion, so no depth of file can exhaust the stack.
inline QString xmlNestingFault(pugi::xml_node root, int most = kMostXmlNesting) {
  int depth = 0;
  for (pugi::xml_node n = root; n;) {
    if (n.first_child()) {
      n = n.first_child();
      if (++depth > most) return QStringLiteral("Elements nested more than %1 levels deep").arg(most);
      continue;
    }
    while (n && n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return {};
}

}  // namespace stelvan
