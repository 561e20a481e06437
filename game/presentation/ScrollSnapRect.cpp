/*
 * Turns a scroll view's content into evenly spaced pages and moves it between stored positions,
 * one per page. Start lays out the pages, jumps to the first one to show and sets up the icons and
 * buttons. Buttons, swipes and the screen methods all end in LerpToPage, which sets a target that
 * update eases towards. A drag cancels the glide, and its release picks a new target. The list of
 * page positions is the shared state: while it is empty, page requests do nothing.
 */
#include "game/presentation/ScrollSnapRect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

ENGINE_REGISTER_COMPONENT(ScrollSnapRect)

void ScrollSnapRect::reflect(engine::Fields& f) {
    f("startingPage", startingPage);
    f("fastSwipeThresholdTime", fastSwipeThresholdTime);
    f("fastSwipeThresholdDistance", fastSwipeThresholdDistance);
    f("decelerationRate", decelerationRate);
    f("prevButton", prevButton);
    f("nextButton", nextButton);
    f("unselectedPage", unselectedPage);
    f("selectedPage", selectedPage);
    f("pageSelectionIcons", pageSelectionIcons);
    f.handler("NextScreen", &ScrollSnapRect::NextScreen);
    f.handler("PreviousScreen", &ScrollSnapRect::PreviousScreen);
    f.handler("SetPage", &ScrollSnapRect::SetPage);
    f.handler("LerpToPage", &ScrollSnapRect::LerpToPage);
}

void ScrollSnapRect::start() {
    _scrollRectComponent = getComponent<engine::ScrollRect>();
    _scrollRectRect = getComponent<engine::RectTransform>();
    // Returning here leaves the container and the page positions empty, which the other methods
    // check, so later calls have no effect.
    if (!_scrollRectComponent || !_scrollRectRect || !_scrollRectComponent->content) {
        engine::log::info("ScrollSnapRect on {}: no scroll view with a content rectangle here; paging is off",
                          gameObject().name());
        return;
    }
    _container = _scrollRectComponent->content;
    _pageCount = _container->transform().childCount();

    const bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
    if (h && !v) {
        _horizontal = true;
    } else if (!h && v) {
        _horizontal = false;
    } else {
        // Reached when both directions are on as well as when neither is.
        engine::log::warn("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }

    _lerp = false;
    // The order matters: SetPage needs the positions filled here, and InitPageSelection must
    // decide whether icons are shown before one is marked.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    if (_showPageSelection) SetPageSelection(startingPage);

    // The listeners read the current page when clicked, not when added. On the last page the clamp
    // in LerpToPage makes a click glide to that same page.
    if (nextButton) {
        if (auto* b = nextButton->getComponent<engine::Button>())
            b->onClick.addListener([this] { LerpToPage(_currentPage + 1); });
        else
            engine::log::info("ScrollSnapRect: the next button {} has no Button", nextButton->name());
    }
    if (prevButton) {
        if (auto* b = prevButton->getComponent<engine::Button>())
            b->onClick.addListener([this] { LerpToPage(_currentPage - 1); });
        else
            engine::log::info("ScrollSnapRect: the previous button {} has no Button", prevButton->name());
    }
}

engine::Vec2 ScrollSnapRect::contentPosition() const {
    return _container ? _container->anchoredPosition : engine::Vec2{};
}

void ScrollSnapRect::setContentPosition(engine::Vec2 p) {
    if (_container) _container->anchoredPosition = p;
}

void ScrollSnapRect::SetPagePositions() {
    if (!_container || !_scrollRectRect) return;
    const engine::Vec2 view = _scrollRectRect->size();
    int width = 0, height = 0;
    int containerWidth = 0, containerHeight = 0;
    if (_horizontal) {
        // Cutting to an integer keeps every page offset on whole units.
        width = static_cast<int>(view.x);
        containerWidth = width * _pageCount;
        // One page length is also the upper bound of a fast swipe, which onEndDrag checks.
        _fastSwipeThresholdMaxLimit = width;
    } else {
        height = static_cast<int>(view.y);
        containerHeight = height * _pageCount;
        _fastSwipeThresholdMaxLimit = height;
    }
    _container->setSize({static_cast<float>(containerWidth), static_cast<float>(containerHeight)});
    // In start this position lasts only until SetPage puts the content on a page.
    _container->anchoredPosition = {static_cast<float>(containerWidth / 2),
                                    static_cast<float>(containerHeight / 2)};

    _pagePositions.clear();
    const auto& pages = _container->transform().children();
    for (int i = 0; i < _pageCount && i < static_cast<int>(pages.size()); ++i) {
        // Three pages 400 wide make a 1200-wide container, with pages at -400, 0 and 400.
        // Vertically the sign is flipped, so the first page is on top at 400 and the last at -400.
        engine::Vec2 pos{};
        if (_horizontal)
            pos = {static_cast<float>(i * width - containerWidth / 2 + width / 2), 0};
        else
            pos = {0, static_cast<float>(-(i * height - containerHeight / 2 + height / 2))};
        if (auto* rt = pages[static_cast<size_t>(i)]->gameObject().getComponent<engine::RectTransform>())
            rt->anchoredPosition = pos;
        // The content must move opposite to a page's offset to show it, so a page at -400 is
        // stored as 400. An entry is added even for a child without a rectangle, which keeps
        // indexes equal to child order.
        _pagePositions.push_back({-pos.x, -pos.y});
    }
}

void ScrollSnapRect::SetPage(int aPageIndex) {
    // This test must also come before the clamp, whose upper bound would be -1 for an empty list.
    if (_pagePositions.empty()) return; // no pages: nothing to show
    aPageIndex = std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
    setContentPosition(_pagePositions[static_cast<size_t>(aPageIndex)]);
    _currentPage = aPageIndex;
}

void ScrollSnapRect::LerpToPage(int aPageIndex) {
    if (_pagePositions.empty()) return;
    aPageIndex = std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
    _lerpTo = _pagePositions[static_cast<size_t>(aPageIndex)];
    _lerp = true;
    // The current page changes at once, not on arrival, so two quick NextScreen calls from page 0
    // lead to page 2.
    _currentPage = aPageIndex;
}

void ScrollSnapRect::NextScreen() {
    LerpToPage(_currentPage + 1);
}

void ScrollSnapRect::PreviousScreen() {
    LerpToPage(_currentPage - 1);
}

int ScrollSnapRect::GetNearestPage() const {
    const engine::Vec2 p = contentPosition();
    // The fallback when there are no pages to compare.
    int nearest = _currentPage;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < _pagePositions.size(); ++i) {
        const float dx = p.x - _pagePositions[i].x, dy = p.y - _pagePositions[i].y;
        // Squared distances are enough for ranking. With pages at 400, 0 and -400 and the content
        // at 150, they are 62500, 22500 and 302500, so page 1 wins. On a tie the lower index
        // stays.
        const float d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ScrollSnapRect::InitPageSelection() {
    // Icons are optional: without both sprites the feature stays off with no warning.
    _showPageSelection = unselectedPage != nullptr && selectedPage != nullptr;
    if (!_showPageSelection) return;
    // Icon i stands for page i, so the counts have to match.
    if (!pageSelectionIcons || pageSelectionIcons->childCount() != _pageCount) {
        engine::log::warn("Different count of pages and selection icons - will not show page selection");
        _showPageSelection = false;
        return;
    }
    // The field starts at 0, which would make SetPageSelection skip the first marking of page 0 as
    // unchanged.
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    const auto& icons = pageSelectionIcons->children();
    for (size_t i = 0; i < icons.size(); ++i) {
        auto* image = icons[i]->gameObject().getComponent<engine::Image>();
        if (!image) engine::log::warn("Page selection icon at position {} is missing Image component", i);
        // An icon without an image still takes its slot, so later icons keep their page index;
        // SetPageSelection skips the empty entry.
        _pageSelectionImages.emplace_back(image);
    }
}

void ScrollSnapRect::SetPageSelection(int aPageIndex) {
    // Called on every frame of a glide or drag, so an unchanged page returns early. Otherwise only
    // the old and the new icon are touched.
    if (aPageIndex == _previousPageSelectionIndex) return;
    const int n = static_cast<int>(_pageSelectionImages.size());
    if (_previousPageSelectionIndex >= 0 && _previousPageSelectionIndex < n)
        if (engine::Image* prev =
                _pageSelectionImages[static_cast<size_t>(_previousPageSelectionIndex)].get()) {
            prev->sprite = unselectedPage;
            prev->setNativeSize();
        }
    if (aPageIndex >= 0 && aPageIndex < n)
        if (engine::Image* cur = _pageSelectionImages[static_cast<size_t>(aPageIndex)].get()) {
            // The sprite is set before the size because the native size comes from the sprite.
            cur->sprite = selectedPage;
            cur->setNativeSize();
        }
    _previousPageSelectionIndex = aPageIndex;
}

void ScrollSnapRect::update() {
    if (!_lerp || !_container) return;
    // Menus glide on real time, so a paged view works while the game is paused.
    const float t = std::min(decelerationRate * engine::Time::unscaledDeltaTime, 1.f);
    const engine::Vec2 p = contentPosition();
    const engine::Vec2 next{engine::lerpf(p.x, _lerpTo.x, t), engine::lerpf(p.y, _lerpTo.y, t)};
    setContentPosition(next);
    const float dx = next.x - _lerpTo.x, dy = next.y - _lerpTo.y;
    // The limit is 0.5 units squared. Easing alone only creeps closer, so the last bit is set
    // exactly, which ends the glide.
    if (dx * dx + dy * dy < 0.25f) {
        setContentPosition(_lerpTo);
        _lerp = false;
        if (_scrollRectComponent) _scrollRectComponent->stopMovement();
    }
    // The mark follows the content's position, not the current page, so a long glide marks the
    // pages it passes. Running after the final placement, it ends on the target page.
    if (_showPageSelection) SetPageSelection(GetNearestPage());
}

void ScrollSnapRect::onBeginDrag(const engine::PointerEventData&) {
    // Otherwise update would keep pulling the content towards the old page against the drag.
    _lerp = false;
    // Cleared so that the first onDrag records a fresh start.
    _dragging = false;
}

void ScrollSnapRect::onDrag(const engine::PointerEventData&) {
    if (!_dragging) {
        _dragging = true;
        // Time and position are taken at the first drag event, so the swipe is measured from there
        // and not from onBeginDrag.
        _timeStamp = engine::Time::realtimeSinceStartup;
        _startPosition = contentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::onEndDrag(const engine::PointerEventData&) {
    const engine::Vec2 p = contentPosition();
    // Positive means forward in both directions. Horizontally, content going from 0 to -150 gives
    // 150; vertically, going from -400 to -250 also gives 150, since later pages lie lower.
    const float difference = _horizontal ? _startPosition.x - p.x : -(_startPosition.y - p.y);
    const double took = engine::Time::realtimeSinceStartup - _timeStamp;
    const float size = std::abs(difference);
    // A move of 150 units in 0.2 seconds turns the page with the default thresholds, even if the
    // old page is still nearest. Slow, tiny or page-long drags fall through to the nearest page.
    if (took < fastSwipeThresholdTime && size > static_cast<float>(fastSwipeThresholdDistance) &&
        size < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (difference > 0)
            NextScreen();
        else
            PreviousScreen();
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
    // The glide takes over from the scroll view's own inertia.
    if (_scrollRectComponent) _scrollRectComponent->stopMovement();
}
