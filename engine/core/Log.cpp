/*
 * Routes all engine logging through one spdlog logger, whose distributing sink passes each message
 * to the console and to every live LogCapture. A capture adds its own sink when built and removes
 * it when destroyed, so it sees only what is logged in between. The shared state is created on
 * first use.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine::log {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> captured;
    // Guards captured between logging threads and readers, because the base sink's own mutex is
    // not held by the LogCapture methods.
    mutable std::mutex readMutex;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(readMutex);
        // The payload is only a view into the message, so the text must be copied to outlive the
        // call.
        captured.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

namespace {
struct State {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    State() {
        console->set_pattern("[%l] %v");
        dist->add_sink(console);
        logger = std::make_shared<spdlog::logger>("ragfight", dist);
        logger->set_level(spdlog::level::debug);
        // The logger passes debug lines but the console starts at info, so captures receive debug
        // text that the console drops.
        console->set_level(spdlog::level::info);
    }
};
State& state() {
    static State s;
    return s;
}
} // namespace

spdlog::logger& logger() { return *state().logger; }

void setConsoleLevel(spdlog::level::level_enum level) { state().console->set_level(level); }

LogCapture::LogCapture() : m_sink(std::make_shared<Sink>()) { state().dist->add_sink(m_sink); }
LogCapture::~LogCapture() { state().dist->remove_sink(m_sink); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(m_sink->readMutex);
    return m_sink->captured;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard lock(m_sink->readMutex);
    // Lines are searched one by one, so text split over two messages is not found.
    return std::any_of(m_sink->captured.begin(), m_sink->captured.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard lock(m_sink->readMutex);
    m_sink->captured.clear();
}

} // namespace engine::log
