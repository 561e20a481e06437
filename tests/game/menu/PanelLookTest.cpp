// How the menu's panels and the pause panel look and answer: opaque cards, labels clear of the
// pictures beside them, the gift's glow behind its label, the roll's popup clear of the digits,
// the daily reward's collected card and the tap that goes on, the shop's way to the booster shop
// and back, the question before a mode is bought, and the keys of the two-player arenas.
#include "MenuFixture.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/platform/Device.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPlay.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/ButtonMode.h"
#include "game/menu/ConfirmUnlock.h"
#include "game/menu/EventAnimBuyCompleted.h"
#include "game/menu/PanelWatchVideo.h"
#include "game/menu/WatchVideoGetCoin.h"
#include "support/TextBox.h"

#include <functional>
#include <vector>

using namespace menu;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::UiRect;
using testing_ui::overlapArea;
using testing_ui::textBox;

namespace {

const char* kDaily = "/Canvas/winDaily";

UiRect rectOf(const GameObject& go) {
    const auto* rt = go.getComponent<engine::RectTransform>();
    return rt ? rt->canvasRect() : UiRect{};
}

/// Every active object below `root` (itself included), in drawing order.
void walk(GameObject& root, const std::function<void(GameObject&)>& visit) {
    if (!root.activeInHierarchy()) return;
    visit(root);
    for (engine::Transform* c : root.transform().children())
        walk(c->gameObject(), visit);
}

/// The colour a graphic is drawn with, its tint and its canvas groups included.
float drawnAlpha(const engine::Graphic& g) {
    return g.color.a * g.tint().a * engine::CanvasGroup::alphaFor(g.gameObject());
}

/// Screen size for the canvases (pixels); restored by the fixture's screen guard.
void setScreen(int w, int h) {
    engine::Screen::width = w;
    engine::Screen::height = h;
    engine::Canvas::setScreenSize({static_cast<float>(w), static_cast<float>(h)});
}

} // namespace

struct PanelLook : MenuTest {
    std::unique_ptr<engine::UiSystem> ui; ///< pointers reach the buttons as in the game

    void SetUp() override {
        MenuTest::SetUp();
        ui = std::make_unique<engine::UiSystem>();
        eng->addSystem(ui.get());
        setScreen(1280, 720);
    }
    void TearDown() override {
        eng->removeSystem(ui.get());
        setScreen(1280, 720);
        engine::Input::instance().reset();
        engine::Input::instance().endFrame();
        MenuTest::TearDown();
    }
    /// A tap (press and release) at a screen point, as a finger or the mouse gives it.
    void tap(engine::Vec2 screenPx) {
        engine::Input& in = engine::Input::instance();
        in.pointerDown(1, screenPx);
        eng->stepFrames(1);
        in.endFrame();
        in.pointerUp(1, screenPx);
        eng->stepFrames(1);
        in.endFrame();
        eng->stepFrames(1);
    }
    void collectToday() {
        ASSERT_TRUE(press("/Canvas/winDaily/Card/Days/Day1"));
        eng->stepRealSeconds(1.6);
    }
    /// The card of each panel named: one image covering the whole card, drawn fully opaque.
    void expectOpaqueCard(const std::string& card) {
        SCOPED_TRACE(card);
        GameObject* c = object(card);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->activeInHierarchy());
        const UiRect cardRect = rectOf(*c);
        bool covered = false;
        auto consider = [&](GameObject& g) {
            const Image* img = g.getComponent<Image>();
            if (img && img->enabled() && testing_ui::inside(cardRect, rectOf(g), 1.f) && drawnAlpha(*img) >= 0.999f)
                covered = true;
        };
        consider(*c);
        for (engine::Transform* ch : c->transform().children())
            if (ch->gameObject().activeInHierarchy()) consider(ch->gameObject());
        EXPECT_TRUE(covered) << "nothing opaque covers the whole card: what is behind shows through";
    }
};

// FREE COINS and LUCKY GIFT over the title screen, the daily reward and the unlock question:
// each card hides what is behind it (the title's letters showed through at 95 %).
TEST_F(PanelLook, MenuPanelCardsHideWhatIsBehindThem) {
    store.setInt("FirstTimePlayGame", 1);
    openMenu();
    ASSERT_TRUE(shown(kDaily));
    eng->stepRealSeconds(0.5); // the cards' entry animations fade them in
    expectOpaqueCard("/Canvas/winDaily/Card");
    collectToday();
    ASSERT_TRUE(press("/Canvas/TopBar/BtnMoreCoins"));
    eng->stepRealSeconds(0.5);
    expectOpaqueCard("/Canvas/GUIInApp/Card");
    ASSERT_TRUE(press("/Canvas/GUIInApp/Card/BtnClose"));
    ASSERT_TRUE(press("/Canvas/GUIStart/BtnGift"));
    eng->stepRealSeconds(0.5);
    expectOpaqueCard("/Canvas/GUIGift/Card");
    ASSERT_TRUE(press("/Canvas/GUIGift/Card/BtnClose"));
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnExit"));
    eng->stepRealSeconds(0.5);
    expectOpaqueCard("/Canvas/GUIExit/Card");
}

// Options opened from the pause panel: the pause panel does not show through the options card
// or around it, and the pause panel's own card is opaque over the fight.
TEST_F(PanelLook, OptionsInPauseCoverThePausePanel) {
    store.setInt("NEVERSHOWAGAIN", 1);
    RAMMode::nameMode = "Classic";
    RAMMode::nameLevel = "1";
    ASSERT_TRUE(eng->loadSceneNow("Classic_1"));
    eng->stepFrames(3);
    GameObject* pause = object("/GUIManager/CanvasPanels/PausePanel");
    ASSERT_NE(pause, nullptr);
    pause->setActive(true);
    eng->stepRealSeconds(0.5);
    expectOpaqueCard("/GUIManager/CanvasPanels/PausePanel/Card");
    GameObject* options = object("/GUIManager/CanvasPanels/PausePanel/OptionsPanel");
    ASSERT_NE(options, nullptr);
    options->setActive(true);
    eng->stepRealSeconds(0.5);
    expectOpaqueCard("/GUIManager/CanvasPanels/PausePanel/OptionsPanel/Card");
    const Image* veil = object("/GUIManager/CanvasPanels/PausePanel/OptionsPanel/Veil")->getComponent<Image>();
    EXPECT_GE(drawnAlpha(*veil), 0.999f) << "the pause panel shows around the options card";
}

// The pause panel's OPTIONS button and the PAUSED band over the card's top edge, on a wide and
// on a tall screen: they do not overlap, and the button's word stays inside the button.
TEST_F(PanelLook, OptionsSitsClearOfThePausedBand) {
    store.setInt("NEVERSHOWAGAIN", 1);
    RAMMode::nameMode = "Classic";
    RAMMode::nameLevel = "1";
    ASSERT_TRUE(eng->loadSceneNow("Classic_1"));
    const std::string card = "/GUIManager/CanvasPanels/PausePanel/Card";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        setScreen(w, h);
        object("/GUIManager/CanvasPanels/PausePanel")->setActive(true);
        eng->stepRealSeconds(0.5);
        const UiRect band = rectOf(*object(card + "/Title/Band"));
        const UiRect options = rectOf(*object(card + "/BtnOptions"));
        EXPECT_EQ(overlapArea(band, options), 0.f);
        const UiRect word = textBox(*object(card + "/BtnOptions/Label")->getComponent<Text>());
        EXPECT_TRUE(testing_ui::inside(word, options))
            << word.x << "," << word.y << " " << word.w << "x" << word.h << " in " << options.x << "," << options.y
            << " " << options.w << "x" << options.h;
        EXPECT_TRUE(testing_ui::inside(options, rectOf(*object(card))));
    }
}

// The mode list: no label covers or touches a coin (UNLOCK ran into the coin icon in its
// button), and the price keeps its coin beside it.
TEST_F(PanelLook, NoLabelOnTheModeListRunsIntoACoin) {
    store.setInt("FirstTimePlayGame", 1);
    openMenu();
    ASSERT_TRUE(press("/Canvas/winDaily/Card/BtnClose"));
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnPlay"));
    ASSERT_TRUE(press("/Canvas/GUIContinue/Card/BtnCampaign"));
    eng->stepRealSeconds(0.5);
    int coins = 0;
    for (const char* mode : {"Hazard", "Brawl", "Boss"}) {
        SCOPED_TRACE(mode);
        GameObject* card = object(std::string("/Canvas/GUISelectMode/Modes/Mode_") + mode);
        ASSERT_NE(card, nullptr);
        std::vector<UiRect> circles, labels;
        walk(*card, [&](GameObject& g) {
            if (const Image* img = g.getComponent<Image>(); img && img->shape == engine::SpriteShape::Circle)
                circles.push_back(rectOf(g));
            if (const Text* t = g.getComponent<Text>(); t && !t->text.empty()) labels.push_back(textBox(*t));
        });
        coins += static_cast<int>(circles.size());
        // A word that touches the coin reads as run into it: keep a gap of a few units.
        constexpr float kGap = 10.f;
        for (const UiRect& l : labels)
            for (const UiRect& c : circles)
                EXPECT_EQ(overlapArea(l, {c.x - kGap, c.y - kGap, c.w + 2 * kGap, c.h + 2 * kGap}), 0.f);
        const UiRect word = textBox(*object(std::string("/Canvas/GUISelectMode/Modes/Mode_") + mode + "/bttnUnlock/Word")
                                        ->getComponent<Text>());
        EXPECT_TRUE(testing_ui::inside(
            word, rectOf(*object(std::string("/Canvas/GUISelectMode/Modes/Mode_") + mode + "/bttnUnlock"))));
    }
    EXPECT_GT(coins, 0) << "the locked modes show their price with a coin";
}

// While the gift glows, nothing drawn after its GIFT label covers it (the glow lay over the
// label, yellow on yellow at its brightest).
TEST_F(PanelLook, TheGiftsGlowStaysBehindItsLabel) {
    openMenu();
    collectToday();
    ASSERT_TRUE(shown("/Canvas/GUIStart/BtnGift/effetQua"));
    GameObject* gift = object("/Canvas/GUIStart/BtnGift");
    const UiRect label = textBox(*object("/Canvas/GUIStart/BtnGift/Label")->getComponent<Text>());
    for (double t : {0.0, 0.3, 0.6, 0.9}) {
        SCOPED_TRACE(t);
        eng->stepRealSeconds(0.3);
        bool after = false;
        walk(*gift, [&](GameObject& g) {
            if (g.name() == "Label") after = true;
            const Image* img = g.getComponent<Image>();
            if (after && img && img->enabled() && drawnAlpha(*img) > 0.05f) {
                EXPECT_EQ(overlapArea(rectOf(g), label), 0.f) << g.name() << " is drawn over the GIFT label";
            }
        });
    }
}

// The roll's "+ amount" popup, all through its animation, stays clear of the three digits it
// pays; once the rolls are spent ROLL! is faded and takes no tap, and a new daily reward lights
// it again.
TEST_F(PanelLook, TheRollsPopupLeavesTheDigitsInViewAndASpentRollIsFaded) {
    openMenu();
    collectToday();
    ASSERT_TRUE(press("/Canvas/GUIStart/BtnGift"));
    eng->stepRealSeconds(0.5); // the card's entry animation
    auto* gift = WatchVideoGetCoin::Instance.get();
    ASSERT_NE(gift, nullptr);
    EventAnimBuyCompleted* popup = gift->buy.get();
    ASSERT_NE(popup, nullptr);
    std::vector<UiRect> digits;
    for (int i = 0; i < 3; ++i)
        digits.push_back(rectOf(*object("/Canvas/GUIGift/Card/Digits/Digit" + std::to_string(i))));
    const std::string roll = "/Canvas/GUIGift/Card/BtnRoll";
    for (int r = 0; r < gift->videoTime; ++r) {
        SCOPED_TRACE(r);
        EXPECT_GE(engine::CanvasGroup::alphaFor(*object(roll)), 0.999f);
        ASSERT_TRUE(press(roll));
        eng->stepRealSeconds(1.4); // 21 steps of 0.06 s
        ASSERT_FALSE(PanelWatchVideo::Instance->rolling());
        GameObject* toast = popup->anim.get() ? &popup->anim.get()->gameObject() : nullptr;
        ASSERT_NE(toast, nullptr);
        int seen = 0;
        for (int f = 0; f < 12 && toast->activeInHierarchy(); ++f) {
            ++seen;
            for (const UiRect& d : digits)
                EXPECT_EQ(overlapArea(rectOf(*toast), d), 0.f) << "the popup hides the digits";
            eng->stepRealSeconds(0.15);
        }
        EXPECT_GT(seen, 0) << "the popup shows the amount";
        eng->stepRealSeconds(1.0);
    }
    EXPECT_EQ(engine::scripted::pressableButton(roll), nullptr) << "no rolls left: ROLL! takes no press";
    EXPECT_LT(engine::CanvasGroup::alphaFor(*object(roll)), 0.6f) << "and looks spent";
    gift->choxemvideo(); // the next daily reward
    EXPECT_NE(engine::scripted::pressableButton(roll), nullptr);
    EXPECT_GE(engine::CanvasGroup::alphaFor(*object(roll)), 0.999f);
}

// After today's card is collected it shows its tick with its lit face, not the cover of a day
// still to come; the first tap anywhere on the panel goes on at once (unlocking the gift)
// instead of being swallowed for 1.5 s.
TEST_F(PanelLook, ACollectedCardLooksCollectedAndTheNextTapGoesOnAtOnce) {
    const auto [w, h] = std::pair{1280, 720};
    setScreen(w, h);
    openMenu();
    eng->stepRealSeconds(1.1); // the menu's opening fade takes no taps
    const std::string day1 = "/Canvas/winDaily/Card/Days/Day1";
    ASSERT_TRUE(press(day1));
    EXPECT_TRUE(shown(day1 + "/Collected"));
    EXPECT_FALSE(shown(day1 + "/block")) << "a collected day is not covered like a locked one";
    EXPECT_TRUE(shown("/Canvas/winDaily/Card/Days/Day2/block"));
    eng->stepRealSeconds(0.3);
    const Image* face = object(day1 + "/Face")->getComponent<Image>();
    EXPECT_EQ(face->color.a, 1.f);
    EXPECT_EQ(face->tint(), engine::Color::white()) << "the card keeps its lit face, not a greyed one";
    EXPECT_EQ(store.getInt("Day 1"), 1);

    ASSERT_TRUE(shown(kDaily));
    tap({40.f, 40.f}); // a corner of the screen, on the dimmed title
    EXPECT_FALSE(shown(kDaily)) << "the tap closes the panel at once";
    EXPECT_TRUE(WatchVideoGetCoin::Instance->canOpen()) << "and unlocks the gift as the delay would";
    EXPECT_EQ(CoinManager::coin, 50) << "paid once";
    eng->stepRealSeconds(2.0);
    EXPECT_FALSE(shown(kDaily));

    // The panel's X after a collect goes on the same way.
    today.day = 23;
    reopenMenu();
    eng->stepRealSeconds(1.1);
    ASSERT_TRUE(shown(kDaily));
    ASSERT_TRUE(press("/Canvas/winDaily/Card/Days/Day2"));
    // A finger on the X: the tap-to-go-on cover over the panel takes it, to the same end.
    const std::optional<engine::Vec2> x = engine::scripted::tapPoint(*object("/Canvas/winDaily/Card/BtnClose"));
    ASSERT_TRUE(x.has_value());
    tap(*x);
    EXPECT_FALSE(shown(kDaily));
    EXPECT_TRUE(WatchVideoGetCoin::Instance->canOpen());
}

// The shop's BOOSTERS tab lists each booster's stock, its BOOSTER SHOP leads to the booster shop
// and that shop's back button returns to the shop's boosters tab with the new stock.
TEST_F(PanelLook, TheBoosterShopOpenedFromTheShopGoesBackToIt) {
    store.setInt("FirstTimePlayGame", 1);
    store.setInt("BOOSTER_HEALTH", 3);
    store.setInt("BOOSTER_STRENGH", 0);
    store.setInt("BOOSTER_KILL", 7);
    openMenu();
    closeDaily();
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnShop"));
    ASSERT_TRUE(press("/Canvas/GUIShop/Tab1"));
    const std::string stock = "/Canvas/GUIShop/Boosters/Card/Stock/";
    EXPECT_EQ(label(stock + "Health/Count/Label"), "X 3");
    EXPECT_EQ(label(stock + "Strength/Count/Label"), "X 0");
    EXPECT_EQ(label(stock + "Kill/Count/Label"), "X 7");
    ASSERT_TRUE(press("/Canvas/GUIShop/Boosters/Card/BtnOpen"));
    ASSERT_TRUE(shown("/Canvas/GUIBoosters"));
    EXPECT_FALSE(shown("/Canvas/GUIShop"));
    CoinManager::coin = 10000;
    ASSERT_TRUE(press("/Canvas/GUIBoosters/Card/Items/Strength/BtnBuy"));
    ASSERT_TRUE(press("/Canvas/GUIBoosters/BtnBack"));
    EXPECT_FALSE(shown("/Canvas/GUIBoosters"));
    EXPECT_TRUE(shown("/Canvas/GUIShop")) << "back to the shop, not the title screen";
    EXPECT_TRUE(shown("/Canvas/GUIShop/Boosters")) << "on its boosters tab";
    EXPECT_EQ(label(stock + "Strength/Count/Label"), "X 1");

    // From the title screen the booster shop still goes back to the title screen.
    ASSERT_TRUE(press("/Canvas/GUIShop/BtnBack"));
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnBoosters"));
    ASSERT_TRUE(press("/Canvas/GUIBoosters/BtnBack"));
    EXPECT_FALSE(shown("/Canvas/GUIShop"));
    EXPECT_TRUE(shown("/Canvas/GUIStart"));
}

// UNLOCK with the coins there asks first, naming the mode and its price; CANCEL spends nothing,
// UNLOCK in the question buys the mode.
TEST_F(PanelLook, AModeIsBoughtOnlyAfterTheQuestionIsAnswered) {
    store.setInt("FirstTimePlayGame", 1);
    openMenu();
    ASSERT_TRUE(press("/Canvas/winDaily/Card/BtnClose"));
    ASSERT_TRUE(press("/Canvas/GUIStart/Buttons/BtnPlay"));
    ASSERT_TRUE(press("/Canvas/GUIContinue/Card/BtnCampaign"));
    const std::string hazard = "/Canvas/GUISelectMode/Modes/Mode_Hazard";
    ButtonMode* mode = object(hazard)->getComponent<ButtonMode>();
    CoinManager::coin = 350;
    ASSERT_TRUE(press(hazard + "/bttnUnlock"));
    EXPECT_FALSE(mode->isUnlocked()) << "nothing is spent before the answer";
    EXPECT_EQ(CoinManager::coin, 350);
    ASSERT_TRUE(shown("/Canvas/GUIConfirmUnlock"));
    EXPECT_EQ(label("/Canvas/GUIConfirmUnlock/Card/Title"), "UNLOCK HAZARD ZONE?");
    EXPECT_NE(label("/Canvas/GUIConfirmUnlock/Card/Message").find("300 coins"), std::string::npos);
    eng->stepRealSeconds(0.5);
    expectOpaqueCard("/Canvas/GUIConfirmUnlock/Card");
    // Whichever mode is asked about, its question fits the card on one line of title.
    auto* ask = object("/Menu")->getComponent<ConfirmUnlock>();
    ASSERT_NE(ask, nullptr);
    const UiRect card = rectOf(*object("/Canvas/GUIConfirmUnlock/Card"));
    for (const char* other : {"Brawl", "Boss", "Hazard"}) {
        SCOPED_TRACE(other);
        ask->ask(*object(std::string("/Canvas/GUISelectMode/Modes/Mode_") + other)->getComponent<ButtonMode>());
        eng->stepFrames(1);
        const Text& title = *object("/Canvas/GUIConfirmUnlock/Card/Title")->getComponent<Text>();
        const UiRect titleBox = textBox(title);
        EXPECT_TRUE(testing_ui::inside(titleBox, card));
        EXPECT_TRUE(testing_ui::inside(titleBox, rectOf(title.gameObject()))) << "one line: " << title.text;
        EXPECT_EQ(overlapArea(titleBox, textBox(*object("/Canvas/GUIConfirmUnlock/Card/Message")->getComponent<Text>())),
                  0.f);
    }

    ASSERT_TRUE(press("/Canvas/GUIConfirmUnlock/Card/BtnNo"));
    EXPECT_FALSE(shown("/Canvas/GUIConfirmUnlock"));
    EXPECT_FALSE(mode->isUnlocked());
    EXPECT_EQ(CoinManager::coin, 350);
    EXPECT_EQ(store.getInt("Hazardunlocked"), 0);

    ASSERT_TRUE(press(hazard + "/bttnUnlock"));
    ASSERT_TRUE(press("/Canvas/GUIConfirmUnlock/Card/BtnYes"));
    EXPECT_FALSE(shown("/Canvas/GUIConfirmUnlock"));
    EXPECT_TRUE(mode->isUnlocked());
    EXPECT_EQ(CoinManager::coin, 50);
    EXPECT_EQ(store.getInt("Hazardunlocked"), 1);
    EXPECT_EQ(store.getInt("Hazard1"), 4);
}

// In the two-player arenas the keyboard is shared: WASD steers player one, the arrows player
// two; back in one-player play the arrows steer player one again.
TEST_F(PanelLook, InTheTwoPlayerArenasTheArrowsSteerPlayerTwo) {
    engine::Input& in = engine::Input::instance();
    for (const char* arena : {"2 Player", "2PlayerBoxer"}) {
        SCOPED_TRACE(arena);
        ASSERT_TRUE(eng->loadSceneNow(arena));
        eng->stepFrames(3);
        in.keyDown(engine::key::Left);
        in.keyDown(engine::key::W);
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal2"), -1.f);
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.f) << "the arrows are not player one's here";
        EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1.f);
        EXPECT_FLOAT_EQ(in.getAxis("Vertical2"), 0.f);
        in.keyUp(engine::key::Left);
        in.keyUp(engine::key::W);
    }
    // The screen says so on desktop, where the joysticks are shown; a touch screen keeps its
    // joysticks alone.
    for (const bool touch : {false, true}) {
        engine::Device::setTouchScreen(touch);
        for (const char* arena : {"2 Player", "2PlayerBoxer"}) {
            SCOPED_TRACE(std::string(arena) + (touch ? " on a touch screen" : " on desktop"));
            ASSERT_TRUE(eng->loadSceneNow(arena));
            eng->stepFrames(3);
            engine::GameObject* hint = object("/CanvasPlayer2/KeysHint");
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->activeSelf(), !touch) << "shown with player two's joystick canvas on desktop";
            if (!touch) {
                EXPECT_EQ(label("/CanvasPlayer2/KeysHint"), "Player 1: WASD    Player 2: arrow keys    Esc: pause");
            }
        }
    }
    engine::Device::setTouchScreen(std::nullopt);
    ASSERT_TRUE(eng->loadSceneNow("Arena"));
    eng->stepFrames(3);
    in.keyDown(engine::key::Left);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.f) << "one-player play: the arrows are player one's";
    in.keyUp(engine::key::Left);
}
