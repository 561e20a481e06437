/*
 * Keeps the list of live cameras and converts points between world, viewport and screen. Enabling
 * appends a camera to the list, disabling or destroying removes it, and main() chooses from that
 * list. The conversions rest on halfHeight() and aspect(), and screen points pass through viewport
 * space. Sizes are read from Screen at each call, so results follow a resized window.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Camera*>& cameras() {
    // Built on first use, so it exists before a camera is added, whatever order static objects are
    // set up in.
    static std::vector<Camera*> list;
    return list;
}
constexpr float kMinSize = 0.01f;
} // namespace

Camera::~Camera() {
    // Takes a camera destroyed while enabled off the list, which would otherwise keep a dangling
    // pointer.
    onDisable();
}

void Camera::reflect(Fields& f) {
    f("orthographicSize", orthographicSize);
    f.range("orthographicSize", 0.01, 10000);
    f("minAspect", minAspect);
    f("backgroundColor", backgroundColor);
}

void Camera::onEnable() {
    // The index serves only as a listed flag here, not as a position; without this check a second
    // call would list the camera twice.
    if (m_slot.index >= 0) return;
    m_slot.index = 1;
    cameras().push_back(this);
}

void Camera::onDisable() {
    if (m_slot.index < 0) return;
    m_slot.index = -1;
    std::erase(cameras(), this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return cameras();
}

Camera* Camera::main() {
    const auto& list = cameras();
    for (Camera* c : list)
        if (c->hasGameObject() && c->gameObject().compareTag("MainCamera")) return c;
    return list.empty() ? nullptr : list.front();
}

int Camera::pixelWidth() const {
    // At least 1, because aspect() and the conversions divide by these sizes.
    return std::max(1, Screen::width);
}
int Camera::pixelHeight() const {
    return std::max(1, Screen::height);
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}
float Camera::halfHeight() const {
    const float size = std::max(kMinSize, orthographicSize);
    const float a = aspect();
    // A non-finite or negative setting counts as off rather than spoiling every conversion.
    if (!(minAspect > 0.f) || !std::isfinite(minAspect) || a >= minAspect) return size;
    // With size 5 and minAspect 1.5 on a 600 × 800 screen, the aspect is 0.75, so the half height
    // grows to 5 × 2 = 10 and the half width is 7.5, which is 5 × 1.5.
    return size * (minAspect / a);
}
float Camera::halfWidth() const {
    return halfHeight() * aspect();
}
float Camera::unitsPerPixel() const {
    return 2.f * halfHeight() / static_cast<float>(pixelHeight());
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    // A camera without an object converts as if it stood at the origin.
    const Vec3 c = hasGameObject() ? transform().position() : Vec3{};
    return {(world.x - c.x) / (2.f * halfWidth()) + 0.5f, (world.y - c.y) / (2.f * halfHeight()) + 0.5f,
            world.z - c.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 vp) const {
    const Vec3 c = hasGameObject() ? transform().position() : Vec3{};
    return {c.x + (vp.x - 0.5f) * 2.f * halfWidth(), c.y + (vp.y - 0.5f) * 2.f * halfHeight(), c.z + vp.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 vp = worldToViewportPoint(world);
    // Viewport y runs up and screen y down, hence the flip: 0.75 on a screen 800 high becomes 200.
    return {vp.x * static_cast<float>(pixelWidth()), (1.f - vp.y) * static_cast<float>(pixelHeight()), vp.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return viewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 1.f - screen.y / static_cast<float>(pixelHeight()), screen.z});
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Camera)
