// Typing reaches a text field the way a keyboard's does: SDL's text events through the input
// layer, Backspace as a key press; dropped files are kept until taken, once each.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

struct InputFrames final : engine::EngineSystem {
    void endFrame() override { engine::Input::instance().endFrame(); }
};

struct TextFieldTest : ::testing::Test {
    InputFrames frames;
    engine::Engine eng;
    engine::SdlInputEvents events;
    engine::TextField* field = nullptr;
    engine::Text* label = nullptr;

    void SetUp() override {
        engine::Input::instance().reset();
        eng.addSystem(&frames);
        engine::GameObject& go = eng.activeScene().createObject("Field");
        label = &go.addComponent<engine::Text>();
        field = &go.addComponent<engine::TextField>();
        field->label = engine::Ref<engine::Text>(label);
        field->maxBytes = 12;
        eng.frame();
    }
    void TearDown() override { engine::Input::instance().reset(); }

    void typeEvent(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        events.handle(e, engine::Input::instance());
        eng.frame();
    }
    void backspace() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
        events.handle(e, engine::Input::instance());
        eng.frame();
        e.type = SDL_KEYUP;
        events.handle(e, engine::Input::instance());
        eng.frame();
    }
};

} // namespace

TEST_F(TextFieldTest, TakesTypedTextOnceRubsOutWholeCharactersAndKeepsToItsLimit) {
    typeEvent("Pit");
    eng.frame(); // a frame without typing adds nothing
    EXPECT_EQ(field->value(), "Pit");
    EXPECT_EQ(label->text, "Pit|");
    typeEvent(" \xc3\xa9t\xc3\xa9"); // " été": two two-byte characters
    EXPECT_EQ(field->value(), "Pit \xc3\xa9t\xc3\xa9");
    backspace(); // the whole "é", not half of it
    EXPECT_EQ(field->value(), "Pit \xc3\xa9t");
    typeEvent("\t\x1b\x7f"); // control characters are never taken
    EXPECT_EQ(field->value(), "Pit \xc3\xa9t");
    typeEvent("abcdefgh\xc3\xa9"); // past 12 bytes, cut before the character that would not fit
    EXPECT_EQ(field->value(), "Pit \xc3\xa9tabcde");
    EXPECT_LE(field->value().size(), 12u);
    for (int i = 0; i < 20; ++i)
        backspace();
    EXPECT_EQ(field->value(), "");
    field->placeholder = "name";
    field->setValue("");
    EXPECT_EQ(label->text, "name|");
}

TEST_F(TextFieldTest, AnInactiveFieldTakesNothing) {
    field->gameObject().setActive(false);
    typeEvent("lost");
    field->gameObject().setActive(true);
    eng.frame();
    EXPECT_EQ(field->value(), "");
}

TEST_F(TextFieldTest, DroppedFilesAreKeptUntilTakenOnceEach) {
    engine::Input& in = engine::Input::instance();
    for (const char* path : {"/tmp/a level.json", "/tmp/b.json"}) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup(path); // the event's owner frees it, as SDL's own are
        events.handle(e, in);
    }
    eng.frame(); // a frame's end does not drop them
    const std::vector<std::string> taken = in.takeDroppedFiles();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], "/tmp/a level.json");
    EXPECT_EQ(taken[1], "/tmp/b.json");
    EXPECT_TRUE(in.takeDroppedFiles().empty());
}
