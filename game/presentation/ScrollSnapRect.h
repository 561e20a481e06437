#pragma once
// A paged scroll view: every child of the scroll view's content is one page the size of the
// viewport. A short fast swipe moves one page, a slow drag settles on the nearest page; optional
// previous/next buttons and page indicator icons (one child image of pageSelectionIcons per page,
// the current one in selectedPage, the others in unselectedPage).
//
// Pages are laid out once, before the first frame, in whole canvas units. With no pages the view
// stays inert.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace engine

class ScrollSnapRect : public engine::Component, public engine::PointerHandler {
    ENGINE_COMPONENT(ScrollSnapRect)
public:
    void reflect(engine::Fields& f) override;
    void start() override;
    void update() override;

    int startingPage = 0;
    /// A drag shorter than this many real seconds can be a fast swipe...
    float fastSwipeThresholdTime = 0.3f;
    /// ...if it moved the content more than this (and less than one page).
    int fastSwipeThresholdDistance = 100;
    /// Speed of the glide to the target page.
    float decelerationRate = 10.f;
    engine::Ref<engine::GameObject> prevButton;
    engine::Ref<engine::GameObject> nextButton;
    engine::SpritePtr unselectedPage;
    engine::SpritePtr selectedPage;
    engine::Ref<engine::Transform> pageSelectionIcons;

    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    int GetNearestPage() const;
    void SetPagePositions();
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);

    bool handlesDrag() const override { return true; }
    void onBeginDrag(const engine::PointerEventData&) override;
    void onDrag(const engine::PointerEventData&) override;
    void onEndDrag(const engine::PointerEventData&) override;

    int pageCount() const { return _pageCount; }
    int currentPage() const { return _currentPage; }
    bool gliding() const { return _lerp; }
    const std::vector<engine::Vec2>& pagePositions() const { return _pagePositions; }
    /// The indicator currently marked (-1: none yet).
    int markedIndicator() const { return _previousPageSelectionIndex; }

private:
    engine::Vec2 contentPosition() const;
    void setContentPosition(engine::Vec2 p);

    int _fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::RectTransform> _scrollRectRect;
    engine::Ref<engine::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo{};
    std::vector<engine::Vec2> _pagePositions;
    bool _dragging = false;
    double _timeStamp = 0;
    engine::Vec2 _startPosition{};
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = 0;
    std::vector<engine::Ref<engine::Image>> _pageSelectionImages;
};
