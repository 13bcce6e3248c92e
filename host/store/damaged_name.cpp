/*
 * Builds the file name for a backup from the original name, a UTC time to the second and, from the
 * second attempt on, a number. Nothing here looks at the disk, so the caller has to raise
 * `attempt` when a name is taken.
 */
#include "host/store/damaged_name.hpp"

#include <cstdio>
#include <string>

#include "host/path_text.hpp"

namespace lockwell {

namespace {

// "20250611T093000Z".
std::string utc_stamp(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Splits the time into whole days for the date and the rest for the clock; fractions are
  // floored, so 09:30:00.9 gives "093000".
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss time(floor<seconds>(now - day));
  char text[sizeof "20250611T093000Z" + 8];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace

std::filesystem::path damaged_backup_path(const std::filesystem::path& path,
                                          std::chrono::system_clock::time_point now, int attempt) {
  auto name = path_text(path.filename()) + ".damaged-" + utc_stamp(now);
  // Appended piece by piece: "-" + to_string(…) trips GCC 12's false -Wrestrict at -O3.
  if (attempt > 1) name.append("-").append(std::to_string(attempt));
  return path.parent_path() / text_path(name);
}

}  // namespace lockwell
