/*
 * A test component turns each of its hooks into an "id.hook" line in one log shared by all its
 * instances, so the order of hooks across objects can be compared as a list.
 */
#pragma once
// A component that records its hooks into a shared log, for lifecycle tests.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

namespace test {

inline std::vector<std::string>& probeLog() {
    // One log for the whole program, which lasts from test to test until someone clears it.
    static std::vector<std::string> log;
    return log;
}

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
public:
    std::string id;
    std::function<void(Probe&)> onUpdate;
    explicit Probe(std::string i = "p") : id(std::move(i)) {}
    void put(const char* what) { probeLog().push_back(id + "." + what); }
    void awake() override { put("awake"); }
    void onEnable() override { put("onEnable"); }
    void start() override { put("start"); }
    void update() override {
        put("update");
        // Runs after the entry is written, so whatever the callback logs comes after "id.update".
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { put("lateUpdate"); }
    void onDisable() override { put("onDisable"); }
    void onDestroy() override { put("onDestroy"); }
};

} // namespace test
