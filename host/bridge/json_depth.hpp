#pragma once
// How deeply arrays and objects may nest in the JSON the host reads. The sync service accepts
// bodies up to max_value_depth, the page merges their items and seeds them back as a bridge call,
// and the bridge reads calls with room for that value plus the call's own envelope. One figure
// for both sides, so that nothing a phone sends can leave the page unable to call the host.
#include <cstddef>

namespace lockwell {

inline constexpr std::size_t max_value_depth = 32;

// The message object and its `args` around a value.
inline constexpr std::size_t max_call_depth = max_value_depth + 2;

}  // namespace lockwell
