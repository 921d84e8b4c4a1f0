#pragma once
// What the host's mouse events carry of the keys held: Shift 1, Ctrl 2, Alt 4.

#include <Qt>

namespace stelvan {

// Qt keeps the same keys in the same order from bit 25 of its modifiers up.
inline short hostShiftState(Qt::KeyboardModifiers modifiers) {
  constexpr int kFirstModifierBit = 25;
  static_assert(Qt::ShiftModifier == 1 << kFirstModifierBit && Qt::ControlModifier == 2 << kFirstModifierBit &&
                Qt::AltModifier == 4 << kFirstModifierBit);
  return static_cast<short>(modifiers.toInt() >> kFirstModifierBit);
}

}  // namespace stelvan
