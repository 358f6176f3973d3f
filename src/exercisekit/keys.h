// Key codes the handlers compare with: the view reports keys by their
// Windows codes.
#pragma once

namespace exercisekit {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;

}  // namespace exercisekit
