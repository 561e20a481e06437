/*
 * Shows the stored levels page by page and acts on the selected one. m_levels is a copy of the
 * store's list, the selection is remembered by id, and the visible rows are rebuilt from those
 * two. An action that succeeds in changing the store sets the status line, then calls refresh(),
 * which reads the store again, finds the selection's page and ends in showPage(). RENAME and the
 * desktop forms of EXPORT and IMPORT share one typed-line card: openEntry() records the request
 * and entryOk() carries it out. Dropped, uploaded and start-up files are collected in update() and
 * go through importFrom().
 */
#include "game/menu/MyLevelsPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/BrowserFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapePicture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/match/CustomLevelPlay.h"
#include "game/menu/LevelThumbnail.h"
#include "game/menu/MenuFlow.h"
#include "game/menu/MyLevelRow.h"
#include "game/menu/StartManager.h"
#include "game/services/AdsManager.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Outlives any one panel, because importAtStart() is static and may run before a panel exists. The
// first update() of a panel takes the path and clears it, so it is imported once.
std::optional<fs::path> g_importAtStart;

/// Thumbnails by level id, made again when the level was saved since.
struct CachedThumbnail {
    // Starts at -1 so that a new entry does not match a real edit time and its picture is made on
    // first use.
    int64_t editedAt = -1;
    std::vector<engine::PictureShape> shapes;
};
// The cache is shared by every panel and lasts for the whole run, so coming back to the menu does
// not read unchanged levels again for their pictures.
std::map<std::string, CachedThumbnail>& thumbnails() {
    static std::map<std::string, CachedThumbnail> cache;
    return cache;
}

// Always gives three characters: 2 stars make two filled and one hollow, 0 or less makes three
// hollow, and more than 3 still makes three filled.
std::string starsText(int stars) {
    std::string s;
    for (int i = 0; i < 3; ++i)
        s += i < stars ? "\xe2\x98\x85" : "\xe2\x98\x86"; // filled and hollow stars
    return s;
}

std::string editedText(int64_t seconds) {
    // Zero or a negative time counts as unknown and leaves the label blank instead of showing a
    // date around 1970.
    if (seconds <= 0) return "";
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char buf[64];
    std::strftime(buf, sizeof buf, "edited %d %b %Y, %H:%M", &local);
    return buf;
}

/// "~/x" with the home folder; anything else as typed.
fs::path expandHome(const std::string& typed) {
    // "~/a/b.json" with HOME set to /home/player becomes /home/player/a/b.json. Both leading
    // characters are cut, because joining a path with one that starts with a slash would drop the
    // home part. A lone "~", or "~name/x", is not expanded.
    if (typed.rfind("~/", 0) == 0)
        if (const char* home = std::getenv("HOME")) return fs::path(home) / typed.substr(2);
    return fs::path(typed);
}

/// The first few lines of a list of problems, for the status line; the rest are in the log.
std::string shortProblems(const std::string& lines) {
    std::string out;
    size_t start = 0;
    int shown = 0, left = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        // The last line may lack a newline; it then runs to the end of the text, and the step to
        // end + 1 finishes the loop. A closing newline does not count as one more line.
        if (end == std::string::npos) end = lines.size();
        // Two lines are kept and the others counted: five problems give the first two and "(3 more
        // in the log)".
        if (shown < 2) {
            out += (shown ? "\n" : "") + lines.substr(start, end - start);
            ++shown;
        } else {
            ++left;
        }
        start = end + 1;
    }
    if (left > 0) out += "\n(" + std::to_string(left) + " more in the log)";
    return out;
}

// The scene name is taken by value so that the coroutine holds its own copy across the wait; a
// reference could point at a string that is gone by the time it resumes.
engine::Routine playAfterFade(std::string scene) {
    co_await engine::waitRealSeconds(0.5f);
    MenuFlow::loadScene(scene);
}

} // namespace

void MyLevelsPanel::reflect(engine::Fields& f) {
    f("panel", panel);
    f("rowTemplate", rowTemplate);
    f("list", list);
    f("rowsPerPage", rowsPerPage);
    f("rowStep", rowStep);
    f("txtStatus", txtStatus);
    f("txtPage", txtPage);
    f("emptyHint", emptyHint);
    f("btnEdit", btnEdit);
    f("btnPlay", btnPlay);
    f("btnDuplicate", btnDuplicate);
    f("btnRename", btnRename);
    f("btnDelete", btnDelete);
    f("btnExport", btnExport);
    f("btnPrev", btnPrev);
    f("btnNext", btnNext);
    f("confirmCard", confirmCard);
    f("txtConfirm", txtConfirm);
    f("entryCard", entryCard);
    f("txtEntryTitle", txtEntryTitle);
    f("entryField", entryField);
    f("editorScene", editorScene);
    f("wallColor", wallColor);
    f("hazardColor", hazardColor);
    f("weaponColor", weaponColor);
    f("playerColor", playerColor);
    f("enemyColor", enemyColor);
    f("spawnColor", spawnColor);
    f.handler("open", &MyLevelsPanel::open);
    f.handler("back", &MyLevelsPanel::back);
    f.handler("newLevel", &MyLevelsPanel::newLevel);
    f.handler("edit", &MyLevelsPanel::edit);
    f.handler("play", &MyLevelsPanel::play);
    f.handler("duplicate", &MyLevelsPanel::duplicate);
    f.handler("rename", &MyLevelsPanel::rename);
    f.handler("remove", &MyLevelsPanel::remove);
    f.handler("confirmRemove", &MyLevelsPanel::confirmRemove);
    f.handler("cancelRemove", &MyLevelsPanel::cancelRemove);
    f.handler("exportLevel", &MyLevelsPanel::exportLevel);
    f.handler("importLevel", &MyLevelsPanel::importLevel);
    f.handler("entryOk", &MyLevelsPanel::entryOk);
    f.handler("entryCancel", &MyLevelsPanel::entryCancel);
    f.handler("prevPage", &MyLevelsPanel::prevPage);
    f.handler("nextPage", &MyLevelsPanel::nextPage);
    f.handler("selectRow", &MyLevelsPanel::selectRow);
}

// Hides the panel and both cards whatever state they were saved in. update() must still run while
// the panel is hidden, since it is what opens the panel for a returning player or a dropped file.
void MyLevelsPanel::awake() {
    Instance = engine::Ref<MyLevelsPanel>(this);
    if (engine::GameObject* p = panel.get()) p->setActive(false);
    if (engine::GameObject* c = confirmCard.get()) c->setActive(false);
    if (engine::GameObject* c = entryCard.get()) c->setActive(false);
}

void MyLevelsPanel::onDestroy() {
    // Cleared only if it still points here, so a panel that has already taken over Instance in its
    // own awake() is not forgotten when the older one goes.
    if (Instance.get() == this) Instance = {};
}

// Just stores the path; nothing is read or checked until a panel's first update(). A second call
// before then replaces the first.
void MyLevelsPanel::importAtStart(const fs::path& file) {
    g_importAtStart = file;
}

fs::path MyLevelsPanel::suggestedFolder() {
    // A HOME that is set but empty is treated like a missing one, so the data folder is suggested
    // instead.
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
    return CustomLevelStore::inDataFolder().folder();
}

void MyLevelsPanel::update() {
    if (!m_checkedStart) {
        // After every other start(): back from a level of one's own, or a file to take in.
        m_checkedStart = true;
        if (CustomLevelPlay::takeReturnToMyLevels()) open();
        if (g_importAtStart) {
            const fs::path file = *g_importAtStart;
            // Cleared before the import, so a file that fails is not tried again by the next
            // panel.
            g_importAtStart.reset();
            open();
            importFrom(file);
        }
    }
    // A file dropped onto the window anywhere in the menu comes in as a level.
    for (const std::string& file : engine::Input::instance().takeDroppedFiles()) {
        // Opened first, because open() only refreshes the list while importFrom() then selects the
        // new level and writes the status. With several files dropped together, each is imported
        // in turn and the status line ends on the outcome of the last.
        if (!panel || !panel->activeInHierarchy()) open();
        importFrom(file);
    }
}

void MyLevelsPanel::open() {
    // The start menu's screens are hidden here one by one; back() relies on one_player() to bring
    // the menu back. Without a StartManager the panel still opens.
    if (StartManager* menu = StartManager::Instance.get())
        for (auto* p : {&menu->GUIContinue, &menu->GUIStart, &menu->GUISelect, &menu->GUISelectMode})
            if (engine::GameObject* g = p->get()) g->setActive(false);
    if (engine::GameObject* p = panel.get()) p->setActive(true);
    // The list and its buttons reach the bottom of the screen, where the banner would sit.
    AdsManager::hideBannerAd();
    // Reads the store on every opening, so levels saved in the editor since the last visit appear
    // with their new times and pictures.
    refresh();
}

void MyLevelsPanel::back() {
    if (engine::GameObject* p = panel.get()) p->setActive(false);
    if (StartManager* menu = StartManager::Instance.get()) menu->one_player();
}

void MyLevelsPanel::setStatus(const std::string& text) {
    // Kept apart from the label, so status() answers even when no label is bound.
    m_status = text;
    if (engine::Text* t = txtStatus.get()) t->text = text;
}

// The result points into m_levels. It stays valid until refresh() replaces that list, so callers
// finish using it before they refresh. Null means nothing is selected, or the selected id is no
// longer listed.
const CustomLevelInfo* MyLevelsPanel::selected() const {
    for (const CustomLevelInfo& l : m_levels)
        if (l.id == m_selected) return &l;
    return nullptr;
}

std::string MyLevelsPanel::selectedId() const {
    const CustomLevelInfo* l = selected();
    return l ? l->id : std::string();
}

void MyLevelsPanel::refresh() {
    m_levels = CustomLevelStore::inDataFolder().list();
    // A selection that still exists is kept; otherwise the first level takes its place, or an
    // empty id when there are no levels. After this line a list with levels in it always has a
    // selection.
    if (!selected()) m_selected = m_levels.empty() ? std::string() : m_levels.front().id;
    // The page that holds the selection.
    const int per = std::max(1, rowsPerPage);
    for (size_t i = 0; i < m_levels.size(); ++i)
        if (m_levels[i].id == m_selected) m_page = static_cast<int>(i) / per;
    // Rounds up: 9 levels at 4 per page give (9 + 3) / 4 = 3 pages. An empty list still has one
    // page, which keeps the clamp's range valid.
    const int pages = std::max(1, (static_cast<int>(m_levels.size()) + per - 1) / per);
    // Matters when the list has become empty: the loop above then finds no selection, and an old
    // page number is brought back to 0.
    m_page = std::clamp(m_page, 0, pages - 1);
    // Runs after the caller has set its own status, so without a data folder this message replaces
    // the action's.
    if (!CustomLevelStore::inDataFolder().hasFolder())
        setStatus("The game has no data folder: levels cannot be kept");
    showPage();
}

// Skips rows whose object is gone or has no MyLevelRow, so an index here matches the row on the
// page only while every copy carries that component.
std::vector<MyLevelRow*> MyLevelsPanel::rows() const {
    std::vector<MyLevelRow*> out;
    for (const auto& r : m_rows)
        if (engine::GameObject* g = r.get())
            if (MyLevelRow* row = g->getComponent<MyLevelRow>()) out.push_back(row);
    return out;
}

void MyLevelsPanel::showPage() {
    // Every call throws the old rows away and builds new ones, even for a mere change of
    // highlight, so pointers from rows() must not be kept across it.
    for (auto& r : m_rows)
        if (engine::GameObject* g = r.get()) engine::destroy(*g);
    m_rows.clear();
    const int per = std::max(1, rowsPerPage);
    const int pages = std::max(1, (static_cast<int>(m_levels.size()) + per - 1) / per);
    const ThumbnailColors colors{wallColor, hazardColor, weaponColor, playerColor, enemyColor, spawnColor};
    const CustomLevelStore store = CustomLevelStore::inDataFolder();
    engine::RectTransform* parent = list.get();
    // Without a template or a list no rows are made, but the hint, page number and buttons below
    // are still brought up to date.
    if (rowTemplate && parent) {
        for (int k = 0; k < per; ++k) {
            // Position in the whole list: on page 2 (the third) with 4 rows per page, row 1 is
            // level 2 * 4 + 1 = 9. The last page stops early when the levels run out.
            const size_t i = static_cast<size_t>(m_page * per + k);
            if (i >= m_levels.size()) break;
            const CustomLevelInfo& level = m_levels[i];
            engine::GameObject& go = engine::instantiate(*rowTemplate, &parent->gameObject().transform());
            go.setName("Row" + std::to_string(k));
            m_rows.emplace_back(&go);
            // Only the height is set and the template's own x is kept. Rows go downwards, so with
            // a step of 150 row 2 sits at -300.
            if (auto* rt = go.getComponent<engine::RectTransform>())
                rt->anchoredPosition = {rt->anchoredPosition.x, -rowStep * static_cast<float>(k)};
            MyLevelRow* row = go.getComponent<MyLevelRow>();
            if (!row) continue;
            if (engine::Text* t = row->txtName.get()) t->text = level.name;
            if (engine::Text* t = row->txtStars.get()) t->text = level.draft ? "DRAFT" : starsText(level.bestStars);
            if (engine::Text* t = row->txtEdited.get()) t->text = editedText(level.editedAt);
            if (engine::GameObject* h = row->highlight.get()) h->setActive(level.id == m_selected);
            if (engine::ShapePicture* pic = row->thumbnail.get()) {
                CachedThumbnail& cached = thumbnails()[level.id];
                // Loads the level file only when its edit time differs from the one the picture
                // was made for. If loading fails, an empty picture is stored under the same time,
                // so a broken file is not read again on every redraw.
                if (cached.editedAt != level.editedAt) {
                    std::string error;
                    const auto doc = store.load(level.id, error);
                    cached.shapes = doc ? levelThumbnail(*doc, colors) : std::vector<engine::PictureShape>{};
                    cached.editedAt = level.editedAt;
                }
                pic->shapes = cached.shapes;
            }
            if (engine::Button* b = row->button.get()) {
                // The listener holds a Ref and checks it, so a click that comes after the panel is
                // destroyed does nothing. It captures the row number, not the level, and
                // selectRow() turns that into a level using the current page.
                engine::Ref<MyLevelsPanel> self(this);
                b->onClick.addListener([self, k] {
                    if (MyLevelsPanel* p = self.get()) p->selectRow(k);
                });
            }
        }
    }
    if (engine::GameObject* e = emptyHint.get()) e->setActive(m_levels.empty());
    if (engine::Text* t = txtPage.get())
        t->text = m_levels.empty() ? "" : std::to_string(m_page + 1) + " / " + std::to_string(pages);
    const CustomLevelInfo* sel = selected();
    for (auto* b : {&btnEdit, &btnDuplicate, &btnRename, &btnDelete, &btnExport})
        if (engine::Button* button = b->get()) button->interactable = sel != nullptr;
    // A draft can be edited, copied or exported but not played; play() makes the same check for
    // calls that do not come through the button.
    if (engine::Button* b = btnPlay.get()) b->interactable = sel && !sel->draft;
    if (engine::Button* b = btnPrev.get()) b->interactable = m_page > 0;
    if (engine::Button* b = btnNext.get()) b->interactable = m_page + 1 < pages;
}

void MyLevelsPanel::selectRow(int row) {
    const size_t i = static_cast<size_t>(m_page * std::max(1, rowsPerPage) + row);
    // Negative rows need their own test: on page 1 with 4 per page, row -1 would give index 3, a
    // real level on the page before.
    if (row < 0 || i >= m_levels.size()) return;
    m_selected = m_levels[i].id;
    showPage();
}

void MyLevelsPanel::prevPage() {
    if (m_page == 0) return;
    --m_page;
    const size_t first = static_cast<size_t>(m_page * std::max(1, rowsPerPage));
    // The selection moves to the first level of the new page. If it stayed behind, the next
    // refresh() would jump back to the page that holds it.
    if (first < m_levels.size()) m_selected = m_levels[first].id;
    showPage();
}

void MyLevelsPanel::nextPage() {
    const size_t first = static_cast<size_t>((m_page + 1) * std::max(1, rowsPerPage));
    // The next page exists only if its first level does: with 8 levels at 4 per page, page 1 would
    // lead to index 8, so nothing happens.
    if (first >= m_levels.size()) return;
    ++m_page;
    m_selected = m_levels[first].id;
    showPage();
}

void MyLevelsPanel::openEditor(const std::string& id) {
    // Checked before the level is handed over, so a missing editor scene leaves no level waiting
    // in CustomLevelPlay.
    if (!engine::sceneManager().hasScene(editorScene)) {
        setStatus("The level editor is not in this game yet");
        return;
    }
    CustomLevelPlay::setLevelToEdit(id);
    MenuFlow::loadScene(editorScene);
}

void MyLevelsPanel::newLevel() {
    // An empty id stands for a new level; no stored level is involved, so this works with nothing
    // selected.
    openEditor("");
}

void MyLevelsPanel::edit() {
    if (const CustomLevelInfo* l = selected()) openEditor(l->id);
}

void MyLevelsPanel::play() {
    const CustomLevelInfo* l = selected();
    if (!l) return;
    if (l->draft) {
        setStatus("\"" + l->name + "\" is a draft: mend it in the editor to play it");
        return;
    }
    std::string error;
    // Hands the level over before any fade begins, so a level that cannot be played leaves the
    // player on this panel with the reason. The log gets the full list of problems, the status
    // line a shortened one.
    if (!CustomLevelPlay::chooseStored(l->id, error)) {
        engine::log::warn("My levels: {} cannot be played:\n{}", l->id, error);
        setStatus(shortProblems(error));
        return;
    }
    MenuFlow::stopMusic();
    if (StartManager* menu = StartManager::Instance.get()) menu->fade_LoadOut(0.5f);
    // The routine waits the same 0.5 seconds as the fade started above, so the scene changes once
    // the fade has had its time.
    startRoutine(playAfterFade(CustomLevelPlay::kSceneName));
}

void MyLevelsPanel::duplicate() {
    const CustomLevelInfo* l = selected();
    if (!l) return;
    std::string error;
    CustomLevelStore store = CustomLevelStore::inDataFolder();
    const auto id = store.duplicate(l->id, error);
    if (!id) {
        setStatus(shortProblems(error));
        return;
    }
    // Selecting the copy before refresh() makes the list turn to the page where the copy landed.
    m_selected = *id;
    setStatus("Copied to \"" + store.info(*id)->name + "\"");
    refresh();
}

void MyLevelsPanel::rename() {
    if (const CustomLevelInfo* l = selected()) openEntry(Entry::Rename, "NEW NAME", l->name);
}

// Deletes nothing: it only puts the question on screen. confirmRemove() does the work, on the
// level selected at that moment.
void MyLevelsPanel::remove() {
    const CustomLevelInfo* l = selected();
    if (!l) return;
    if (engine::Text* t = txtConfirm.get()) t->text = "Delete \"" + l->name + "\"? It cannot be brought back.";
    if (engine::GameObject* c = confirmCard.get()) c->setActive(true);
}

void MyLevelsPanel::confirmRemove() {
    if (engine::GameObject* c = confirmCard.get()) c->setActive(false);
    const CustomLevelInfo* l = selected();
    if (!l) return;
    const std::string name = l->name;
    std::string error;
    if (!CustomLevelStore::inDataFolder().remove(l->id, error)) {
        setStatus(shortProblems(error));
        return;
    }
    // With no selection left, refresh() falls back to the first level in the list, or to none if
    // this was the last one.
    m_selected.clear();
    setStatus("Deleted \"" + name + "\"");
    refresh();
}

void MyLevelsPanel::cancelRemove() {
    if (engine::GameObject* c = confirmCard.get()) c->setActive(false);
}

void MyLevelsPanel::exportLevel() {
    const CustomLevelInfo* l = selected();
    if (!l) return;
    // In a browser the export is finished here with the generated file name; elsewhere the card
    // opens with a suggested path and entryOk() does the writing.
    if (engine::BrowserFiles::available()) {
        // A web page has no folders to type: the level goes out as a download.
        std::string error;
        const auto text = CustomLevelStore::inDataFolder().exportText(l->id, error);
        const std::string file = CustomLevelStore::exportFileName(l->name);
        if (!text || !engine::BrowserFiles::offerDownload(file, *text))
            setStatus(text ? "The browser took no download" : shortProblems(error));
        else
            setStatus("\"" + l->name + "\" downloaded as " + file);
        return;
    }
    openEntry(Entry::Export, "EXPORT TO", (suggestedFolder() / CustomLevelStore::exportFileName(l->name)).string());
}

void MyLevelsPanel::importLevel() {
    if (engine::BrowserFiles::available()) {
        // The chosen file comes back as a dropped one, and is taken in by update().
        if (engine::BrowserFiles::chooseUpload(".json", static_cast<size_t>(CustomLevelStore::kMaxFileBytes) + 1))
            setStatus("Choose a level file to take in");
        return;
    }
    // Joining with an empty name leaves a separator at the end, such as /home/player/, so the
    // player can type the file name straight after it.
    openEntry(Entry::Import, "IMPORT FROM", (suggestedFolder() / "").string());
}

void MyLevelsPanel::openEntry(Entry what, const std::string& title, const std::string& value) {
    // Remembered until OK or cancel, since the same card and the same two buttons serve every
    // request.
    m_entry = what;
    if (engine::Text* t = txtEntryTitle.get()) t->text = title;
    if (engine::TextField* field = entryField.get()) field->setValue(value);
    if (engine::GameObject* c = entryCard.get()) c->setActive(true);
}

void MyLevelsPanel::entryCancel() {
    // Back to None, so an OK that arrives with no card open falls through entryOk() without doing
    // anything.
    m_entry = Entry::None;
    if (engine::GameObject* c = entryCard.get()) c->setActive(false);
}

void MyLevelsPanel::entryOk() {
    // The request and the typed text are read before entryCancel(), which resets m_entry. The card
    // therefore closes on every OK, also when the action then fails.
    const Entry what = m_entry;
    const std::string typed = entryField ? entryField->value() : std::string();
    entryCancel();
    CustomLevelStore store = CustomLevelStore::inDataFolder();
    std::string error;
    const CustomLevelInfo* l = selected();
    switch (what) {
    case Entry::Rename:
        if (!l) return;
        if (!store.rename(l->id, typed, error)) {
            setStatus(shortProblems(error));
            return;
        }
        setStatus("Renamed to \"" + store.info(l->id)->name + "\"");
        // Must follow the last use of l, which points into the list that refresh() replaces.
        refresh();
        return;
    case Entry::Export: {
        if (!l) return;
        const fs::path file = expandHome(typed);
        // A path ending in a slash has no file name: "~/" becomes the home folder and is turned
        // down here, just like an empty line.
        if (typed.empty() || file.filename().empty()) {
            setStatus("Type the file to export to, e.g. " + (suggestedFolder() / "level.json").string());
            return;
        }
        if (!store.exportTo(l->id, file, error)) {
            setStatus(shortProblems(error));
            return;
        }
        setStatus("Exported \"" + l->name + "\" to " + file.string());
        return;
    }
    case Entry::Import:
        // Needs no selection, so importing works from an empty list.
        importFrom(expandHome(typed));
        return;
    case Entry::None:
        return;
    }
}

void MyLevelsPanel::importFrom(const fs::path& file) {
    CustomLevelStore store = CustomLevelStore::inDataFolder();
    std::string error;
    const auto id = store.importFile(file, error);
    if (!id) {
        engine::log::warn("My levels: {} was not imported:\n{}", file.string(), error);
        setStatus(shortProblems(error));
        refresh();
        return;
    }
    // Selected before refresh(), so the list opens on the page of the imported level.
    m_selected = *id;
    setStatus("Imported \"" + store.info(*id)->name + "\" from " + file.string());
    refresh();
}

ENGINE_REGISTER_COMPONENT(MyLevelsPanel)
