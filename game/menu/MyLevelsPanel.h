#pragma once
// MY LEVELS, opened by CREATE on the play panel: the player's own levels from the data folder, a
// page of rows at a time (picture, name, best stars, last edited), and what can be done with the
// selected one: EDIT (the level editor scene), PLAY (with the match rig, as scene "MyLevel"),
// DUPLICATE, RENAME, DELETE (after asking), EXPORT (to a path typed in the game; a download in a
// browser) and IMPORT (from a typed path or a file dropped onto the window; the file chooser in a
// browser). NEW opens the editor on a new level. A line at
// the bottom says what the last action did, or why it could not.
#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/state/CustomLevelStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class Text;
class TextField;
} // namespace engine

class MyLevelRow;

class MyLevelsPanel : public engine::Component {
    ENGINE_COMPONENT(MyLevelsPanel)
public:
    static inline engine::Ref<MyLevelsPanel> Instance;

    /// The panel's screen (shown by open, hidden by back).
    engine::Ref<engine::GameObject> panel;
    /// One row, copied per level shown.
    engine::Prefab rowTemplate;
    /// Where the rows go, one under the other from its top.
    engine::Ref<engine::RectTransform> list;
    int rowsPerPage = 4;
    /// Canvas units from one row's top to the next's.
    float rowStep = 150;
    engine::Ref<engine::Text> txtStatus;
    engine::Ref<engine::Text> txtPage;
    /// Shown when there are no levels.
    engine::Ref<engine::GameObject> emptyHint;
    /// Need a selected level.
    engine::Ref<engine::Button> btnEdit, btnPlay, btnDuplicate, btnRename, btnDelete, btnExport;
    engine::Ref<engine::Button> btnPrev, btnNext;
    /// The card that asks before DELETE, and its question.
    engine::Ref<engine::GameObject> confirmCard;
    engine::Ref<engine::Text> txtConfirm;
    /// The card that takes a typed line: a new name (RENAME) or a file path (EXPORT, IMPORT).
    engine::Ref<engine::GameObject> entryCard;
    engine::Ref<engine::Text> txtEntryTitle;
    engine::Ref<engine::TextField> entryField;
    /// The scene NEW and EDIT open.
    std::string editorScene = "LevelEditor";
    /// The thumbnails' colours.
    engine::Color wallColor, hazardColor, weaponColor, playerColor, enemyColor, spawnColor;

    void reflect(engine::Fields& f) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    // ---- the buttons ----
    void open();
    void back();
    void newLevel();
    void edit();
    void play();
    void duplicate();
    void rename();
    void remove();
    void confirmRemove();
    void cancelRemove();
    void exportLevel();
    void importLevel();
    void entryOk();
    void entryCancel();
    void prevPage();
    void nextPage();
    /// Selects the row'th row of the page shown.
    void selectRow(int row);

    // ---- what the panel shows (tests) ----
    const std::vector<CustomLevelInfo>& levels() const { return m_levels; }
    /// The selected level's id ("" when none).
    std::string selectedId() const;
    const std::string& status() const { return m_status; }
    int page() const { return m_page; }
    /// The rows shown on the page, in order.
    std::vector<MyLevelRow*> rows() const;

    /// Takes `file` in when the menu first shows (`ragfight --import FILE`), then opens MY LEVELS
    /// with the level selected, or with the problems that kept it out.
    static void importAtStart(const std::filesystem::path& file);
    /// Where EXPORT and IMPORT suggest a file: the player's home folder, else the data folder.
    static std::filesystem::path suggestedFolder();

private:
    enum class Entry { None, Rename, Export, Import };
    void refresh();
    void showPage();
    void setStatus(const std::string& text);
    void importFrom(const std::filesystem::path& file);
    void openEntry(Entry what, const std::string& title, const std::string& value);
    void openEditor(const std::string& id);
    const CustomLevelInfo* selected() const;

    std::vector<CustomLevelInfo> m_levels;
    std::vector<engine::Ref<engine::GameObject>> m_rows;
    std::string m_selected;
    std::string m_status;
    int m_page = 0;
    Entry m_entry = Entry::None;
    bool m_checkedStart = false;
};
