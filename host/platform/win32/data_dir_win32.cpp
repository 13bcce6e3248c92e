#include <windows.h>
// windows.h first: the shell's headers use its types.
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

#include "host/config.hpp"
#include "host/data_dir.hpp"
#include "host/platform/win32/win32_error.hpp"

namespace lockwell {

// The roaming application data folder follows the user to other machines of a domain, as the
// vault should; it is the user's own, so nothing here narrows its access.
Result<std::filesystem::path> default_data_dir() {
  wchar_t* folder = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(folder, CoTaskMemFree);
  if (FAILED(found))
    return fail("No data folder: the roaming application data folder is unknown (" +
                win32_message(static_cast<unsigned long>(found)) + ")");
  return std::filesystem::path(folder) / config::identifier;
}

}  // namespace lockwell
