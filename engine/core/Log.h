#pragma once
// Engine log on spdlog. Tests can capture what is written with LogCapture.
#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::log {

/// The engine's logger (created on first use).
spdlog::logger& logger();

template <class... Args> void info(fmt::format_string<Args...> f, Args&&... args) {
    logger().info(f, std::forward<Args>(args)...);
}
template <class... Args> void warn(fmt::format_string<Args...> f, Args&&... args) {
    logger().warn(f, std::forward<Args>(args)...);
}
template <class... Args> void error(fmt::format_string<Args...> f, Args&&... args) {
    logger().error(f, std::forward<Args>(args)...);
}
template <class... Args> void debug(fmt::format_string<Args...> f, Args&&... args) {
    logger().debug(f, std::forward<Args>(args)...);
}

/// Silences the console sink (captures still receive everything). Used by headless tools and tests.
void setConsoleLevel(spdlog::level::level_enum level);

/// While alive, records every log line (message text only) so a test can assert on it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const;
    /// True if any captured line contains `text`.
    bool contains(const std::string& text) const;
    void clear();

    struct Sink;

private:
    std::shared_ptr<Sink> m_sink;
};

} // namespace engine::log
