#pragma once
// Holds a component's runtime state (what a press, a drag or a playing clip has done so far)
// so that a copy made by instantiate starts fresh while the settings around it are copied.
namespace engine {

template <class T> class RuntimeState {
public:
    RuntimeState() = default;
    RuntimeState(const RuntimeState&) {}
    RuntimeState& operator=(const RuntimeState&) {
        m_value = T{};
        return *this;
    }
    T* operator->() { return &m_value; }
    const T* operator->() const { return &m_value; }
    T& operator*() { return m_value; }
    const T& operator*() const { return m_value; }

private:
    T m_value{};
};

} // namespace engine
