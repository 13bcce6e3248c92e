#pragma once
#include "host/platform/uri_launcher.hpp"

namespace lockwell::gtk {

// GIO's default-handler launch: the browser, mail or telephony program; never a shell.
class GioUriLauncher : public UriLauncher {
 public:
  Status launch(const std::string& uri) override;
};

}  // namespace lockwell::gtk
