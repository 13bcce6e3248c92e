#pragma once
// "plugin:window|…", "plugin:webview|…" and "plugin:app|…": window operations and the read-only
// queries about the window and the application. Main thread only.
#include "host/bridge/plugin_service.hpp"
#include "host/platform/app_window.hpp"

namespace lockwell {

class WindowCommands : public PluginService {
 public:
  explicit WindowCommands(AppWindow& window) : window_(window) {}
  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;

 private:
  AppWindow& window_;
};

class WebviewCommands : public PluginService {
 public:
  explicit WebviewCommands(AppWindow& window) : window_(window) {}
  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;

 private:
  AppWindow& window_;
};

class AppCommands : public PluginService {
 public:
  bool call(std::string_view command, std::string_view operation, const boost::json::object& args,
            Reply reply) override;
};

}  // namespace lockwell
