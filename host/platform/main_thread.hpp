#pragma once
// Crossing to the main (UI) thread. The platform provides the one implementation; the core
// only ever sees this function type.
#include <functional>

namespace lockwell {

using Task = std::function<void()>;
using RunOnMain = std::function<void(Task)>;

}  // namespace lockwell
