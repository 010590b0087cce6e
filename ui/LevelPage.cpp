#include "ui/LevelPage.h"

#include <algorithm>
#include <cmath>

#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "foundation/CoordinateSystem.h"
#include "foundation/Events.h"
#include "foundation/LayoutEntry.h"
#include "foundation/ScreenAdaptation.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "ui/FocusMark.h"
#include "ui/GameButton.h"
#include "ui/GameControl.h"
#include "ui/GameScoreScript.h"
#include "ui/SelectPointBase.h"

using platform::GameObject;
using platform::ObjectRef;
using platform::Vec3;

namespace {

// Whether a road point at (x, y) would lie on a thumb at (tx, ty): on its
// ring (56 units across), one of its three stars above it or its score
// below (the thumb template's places). A point 6 units across may touch.
bool CrowdsThumb(float x, float y, float tx, float ty) {
    const float dx = x - tx, dy = y - ty;
    if (dx * dx + dy * dy < 31 * 31) return true;
    constexpr float kStars[3][2] = {{-18, -30}, {0, -34}, {18, -30}};
    for (const auto& st : kStars) {
        const float sx = dx - st[0], sy = dy - st[1];
        if (sx * sx + sy * sy < 15 * 15) return true;
    }
    return std::fabs(dx) < 26 && dy > 30 && dy < 46;
}

// The thumb's place of a map entry ("X|Y|..."), when it has one.
bool ThumbPlace(std::string_view entry, float& x, float& y) {
    std::vector<LayoutPoint> points;
    ReadLayoutEntry(entry, points);
    if (points.empty()) return false;
    x = points[0].x;
    y = points[0].y;
    return true;
}

// The level the map centres on: the current level, or the last one once
// every level is complete (or the first while progress is unknown).
int CentreLevel() {
    // Kept at 1 or more so that the result is a valid level number even when no levels are
    // counted. With 48 levels, a current level of 49 gives 48.
    const int total = std::max(1, LevelConfig::total_level);
    if (LevelConfig::current_level < 1) return 1;
    return std::min(LevelConfig::current_level, total);
}

}  // namespace

// --- Creation

void LevelPage::Start() { CreationStep(); }

void LevelPage::CreationStep() {
    if (created_) return;
    created_ = true;
    if (flipPrev) flipPrev->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &LevelPage::PrevPageHandle));
    if (flipNext) flipNext->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &LevelPage::NextPageHandle));
    if (LevelMenu) LevelMenu->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &LevelPage::levelMenuHandle));
    // A sideways swipe anywhere on the map flips its page, as the arrows do
    // (the thumb or button it started on hears no release).
    engine().OnSwipe(objectRef(), [this](int direction) {
        if (direction > 0)
            NextPageHandle();
        else
            PrevPageHandle();
    });
    for (const ObjectRef& o : {RightTopObj, RightButtomObj, TopMenu, flipNext.Object()}) shift_.Add(o, 2);
    for (const ObjectRef& o : {flipPrev.Object(), LevelMenu.Object()}) shift_.Add(o, ScreenShift::kLeft);
    Adaptation();
    shift_.FollowScreen(*this);
    if (flipPrev) flipPrev->gameObject().SetActive(false);
    if (flipNext) flipNext->gameObject().SetActive(false);
    if (levelHighScore) levelHighScore->init();
}

void LevelPage::Adaptation() {
    shift_.Apply();
    // After a refit the shown page is built again for the new crop (not while
    // a flip or a walk runs; the next refit or visit catches up then).
    if (flipReady && roadParent && ScreenAdaptation::clip_width != builtClip_) flipPage("same");
}

// Works once per page object. If PrepareSlide has already built the map, the lists and objects are
// kept and only the held last step runs; otherwise the whole map is built here.
void LevelPage::OnInit(GameControl* game) {
    if (init) return;
    CreationStep();
    Control = game;
    init = true;
    PageName = "LevelPage";
    if (prepared_) {
        // Built during the slide: only what had to wait is left.
        if (walkHeld_) {
            walkHeld_ = false;
            FinishPageShown();
        }
        return;
    }
    if (game) {
        levels = game->levelList;
        map = game->levelMap;
    }
    Init();
}

void LevelPage::PrepareSlide(GameControl* game) {
    if (init || prepared_) return;
    CreationStep();
    // Must be set before Init, because Init reaches ChangePageComplete in the same call, and that
    // reads prepared_ to hold back the walk. flipReady therefore stays false until OnInit.
    prepared_ = true;
    Control = game;
    if (game) {
        levels = game->levelList;
        map = game->levelMap;
    }
    Init();
}

void LevelPage::Init() {
    if (levelHighScore) levelHighScore->setNumber(GameData::getHighScore());
    GameObject& road = engine().templates().Instantiate(empty_link, &gameObject());
    road.SetName("roadParent");
    roadParent = road.ref();
    if (flipPrev) flipPrev->gameObject().SetActive(true);
    if (flipNext) flipNext->gameObject().SetActive(true);
    // The marker is a child of the road, so it slides along with the pages. It has to exist before
    // flipPage, which places it on a thumb.
    GameObject& icon = engine().templates().Instantiate(YouIcon_link, &road);
    YouIconObject = icon.GetRef<LevelIcon>();
    if (LevelIcon* you = YouIconObject.Get()) you->visible(false);
    flipPage("init");
}

// --- Pages

std::string LevelPage::getMapInfo(int level) const {
    // Levels are numbered from 1 straight through all pages. With pages of 12 and 10 entries,
    // level 15 gives "1|13|22": page index, first level, last level. A level on no page gives
    // index -1 with the last page's range.
    int total = 0;
    int first = 0, last = 0;
    for (size_t p = 0; p < map.size(); ++p) {
        first = total + 1;
        last = total + static_cast<int>(map[p].size());
        if (level >= first && level <= last)
            return std::to_string(p) + "|" + std::to_string(first) + "|" + std::to_string(last);
        total = last;
    }
    return "-1|" + std::to_string(first) + "|" + std::to_string(last);
}

std::string LevelPage::Get2AryObj(const std::vector<std::vector<std::string>>& tmpAry, int rowIndex, int colIndex) {
    if (rowIndex < 0 || rowIndex >= static_cast<int>(tmpAry.size())) return "";
    const auto& row = tmpAry[static_cast<size_t>(rowIndex)];
    // Rows may differ in length, so the column is checked against its own row.
    if (colIndex < 0 || colIndex >= static_cast<int>(row.size())) return "";
    return row[static_cast<size_t>(colIndex)];
}

void LevelPage::PlaceMarker(GameObject& thumb) {
    LevelIcon* you = YouIconObject.Get();
    if (!you) return;
    you->visible(true);
    const Vec3 p = thumb.position();
    // The 0.4 lift is the same as in the path built by FinishPageShown, so a walk begins where the
    // marker already stands.
    you->gameObject().SetPosition({p.x, p.y + 0.4f, 0});
}

void LevelPage::flipPage(const std::string& type) {
    GameObject* road = roadParent.Get();
    if (!road) return;
    GameObject& page = StartPage(*road);
    ChoosePage(type, page);
    PlaceBackground(type, *road, page);
    prevEnable = start_id > 1;
    nextEnable = end_id < LevelConfig::total_level;
    PlaceThumbs(page);
    if (flipPrev) flipPrev->gameObject().SetActive(prevEnable);
    if (flipNext) flipNext->gameObject().SetActive(nextEnable);
    LockPage(page);
    RefreshKeyFocus();
    ShowPage(type, *road);
}

// The shown page becomes the page being left; a new empty page takes its place.
GameObject& LevelPage::StartPage(GameObject& road) {
    beforepageObject = curentpageObject;
    BeforeSelectObj_ary = std::move(SelectObj_ary);
    SelectObj_ary.clear();
    GameObject& page = engine().templates().Instantiate(empty_link, &road);
    curentpageObject = page.ref();
    flipReady = false;
    return page;
}

// Which page: the next or the previous one beside the shown one (placed a
// slide away), the shown one again, or the one of the level the map centres on.
void LevelPage::ChoosePage(const std::string& type, GameObject& page) {
    const float W = ScreenAdaptation::SlideDistance();
    std::string info;
    if (type == "next") {
        page.SetPosition({W, 0, 0});
        info = getMapInfo(end_id + 1);
    } else if (type == "prev") {
        page.SetPosition({-W, 0, 0});
        info = getMapInfo(start_id - 1);
    } else if (type == "same") {
        info = getMapInfo(start_id);
    } else {
        info = getMapInfo(CentreLevel());
    }
    builtClip_ = ScreenAdaptation::clip_width;
    const auto parts = platform::Split(info, '|');
    map_id = start_id = end_id = -1;   // each stays -1 unless its field is a number
    platform::ParseWhole(parts[0], map_id);
    if (parts.size() > 1) platform::ParseWhole(parts[1], start_id);
    if (parts.size() > 2) platform::ParseWhole(parts[2], end_id);
}

// The page's background. During a flip the page being left keeps its own
// until the flip ends, so both pages slide whole.
void LevelPage::PlaceBackground(const std::string& type, GameObject& road, GameObject& page) {
    auto& templates = engine().templates();
    if (GameObject* older = beforeMapsObject_.Get()) scene().Destroy(older);
    beforeMapsObject_ = {};
    if (type == "next" || type == "prev")
        beforeMapsObject_ = mapsObject;
    else if (GameObject* old = mapsObject.Get())
        scene().Destroy(old);
    mapsObject = {};
    if (map_id >= 0 && map_id < static_cast<int>(MapBgs.size()) && templates.Has(MapBgs[static_cast<size_t>(map_id)])) {
        GameObject& bg = templates.Instantiate(MapBgs[static_cast<size_t>(map_id)], &road);
        bg.SetPosition(page.position());
        MoveBx(&bg, -ScreenAdaptation::clip_width);
        mapsObject = bg.ref();
    }
}

// The thumbs and road points of the page's levels from the layout entries,
// and the marker on the level the player is at.
void LevelPage::PlaceThumbs(GameObject& page) {
    const float clip = ScreenAdaptation::clip_width;
    auto& templates = engine().templates();
    const int centre = CentreLevel();
    if (map_id >= 0 && map_id < static_cast<int>(map.size())) {
        const auto& entries = map[static_cast<size_t>(map_id)];
        std::vector<LayoutPoint> points;
        for (size_t k = 0; k < entries.size(); ++k) {
            const int L = start_id + static_cast<int>(k);
            if (L > LevelConfig::total_level) break;
            const bool whole = ReadLayoutEntry(entries[k], points);
            bool lastLevel = false;
            for (size_t i = 0; i < points.size() && !lastLevel; ++i) {
                const bool thumb = i == 0;
                GameObject& o = templates.Instantiate(thumb ? selectThume_link : selectPoint_link, &page);
                Vec3 at = CoordinateSystem::DesignToScene(points[i].x, points[i].y);
                at.x -= clip;
                o.SetLocalPosition(at);
                SelectPointBase* item = o.GetComponent<SelectPointBase>();
                if (!item) {
                    scene().Destroy(&o);
                    continue;
                }
                item->Game = Control;
                SelectObj_ary.push_back(o.GetRef<SelectPointBase>());
                const int count = static_cast<int>(SelectObj_ary.size());
                if (!thumb) {
                    item->init(L + 1);
                    // A point under a thumb's ring, stars or score stays on
                    // the road (the marker walks by it) but is not drawn.
                    float tx = 0, ty = 0;
                    bool crowded = ThumbPlace(entries[k], tx, ty) && CrowdsThumb(points[i].x, points[i].y, tx, ty);
                    if (!crowded && k + 1 < entries.size() && ThumbPlace(entries[k + 1], tx, ty))
                        crowded = CrowdsThumb(points[i].x, points[i].y, tx, ty);
                    if (crowded)
                        if (auto* r = o.GetComponent<platform::SpriteRenderer>()) r->visible = false;
                    continue;
                }
                o.SetName(L - 1 < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(L - 1)] : std::to_string(L));
                item->init(L);
                // The marker.
                if (!faceShow) {
                    const int before = LevelConfig::before_level, current = LevelConfig::current_level;
                    if (before != -1 && L == before && current == L + 1 && start_id <= current && current <= end_id) {
                        faceShow = true;
                        before_pos = count;
                        PlaceMarker(o);
                    } else if (L == centre && !(before == L - 1 && start_id <= before && before <= end_id)) {
                        faceShow = true;
                        PlaceMarker(o);
                    }
                }
                if (L == centre) current_pos = count;
                lastLevel = L == LevelConfig::total_level;
            }
            if (!whole && !lastLevel)
                engine().log().Write("LevelPage: bad map entry for level " + std::to_string(L) + ": " + GameData::Quote(entries[k]));
        }
    }
}

// A lock over a page whose first level is still locked.
void LevelPage::LockPage(GameObject& page) {
    const float clip = ScreenAdaptation::clip_width;
    auto& templates = engine().templates();
    if (LevelConfig::unlock_level < start_id && templates.Has(PageLock_link)) {
        GameObject& lock = templates.Instantiate(PageLock_link, &page);
        lock.SetLocalPosition({0, 0, 0});
        const Vec3 p = lock.position();
        lock.SetPosition({p.x - clip, p.y, -2});
    }
}

// A flip slides the road to the new page (ChangePageComplete at its end);
// otherwise the page is shown at once.
void LevelPage::ShowPage(const std::string& type, GameObject& road) {
    const float W = ScreenAdaptation::SlideDistance();
    if (type == "next" || type == "prev") {
        platform::TweenArgs a;
        a.time = 0.5f;
        const Vec3 p = road.position();
        a.value = {type == "next" ? -W : W, p.y, p.z};
        a.onComplete.method = "ChangePageComplete";
        a.onComplete.target = objectRef();
        engine().tweens().MoveTo(roadParent, a);
    } else {
        ChangePageComplete();
    }
}

// --- Keys

GameObject* LevelPage::ThumbOf(int level) const {
    // Road points are given level numbers too; the cast lets only real thumbs match.
    for (const auto& item : SelectObj_ary)
        if (auto* thumb = dynamic_cast<LevelSelectThume*>(item.Get()); thumb && thumb->levelId == level)
            return &thumb->gameObject();
    return nullptr;
}

// Keeps the focus on an unlocked level of the page shown: the current level
// when it is on the page, else the last unlocked one.
void LevelPage::RefreshKeyFocus() {
    const int last = std::min(end_id, LevelConfig::unlock_level);
    if (keyLevel_ < start_id || keyLevel_ > last) {
        const int current = LevelConfig::current_level;
        // On a page of 13 to 22 with level 15 unlocked, a focus left on 3 moves to the current
        // level if that is 13 to 15, else to 15. A fully locked page gives -1, which leaves no
        // thumb to mark.
        keyLevel_ = current >= start_id && current <= last ? current : (last >= start_id ? last : -1);
    }
    FocusMark::Move(scene(), focusMark_, keyLevel_ > 0 ? ThumbOf(keyLevel_) : nullptr);
}

void LevelPage::TapButton(const platform::Ref<GameButton>& b) {
    if (GameButton* button = b.Get()) engine().Tap(button->gameObject());
}

void LevelPage::OnCommand(const GameCommand& c) {
    // An open popup takes every command, so the map beneath it does not react.
    if (PopupObj) {
        PageInterface::OnCommand(c);
        return;
    }
    // Kept to find out later whether a tap on a flip button really changed the page.
    const int page = map_id;
    switch (c.what) {
        case Command::Back:
            if (!c.repeat) TapButton(LevelMenu);
            return;
        case Command::PagePrev:
        case Command::PrevCannon: TapButton(flipPrev); return;
        case Command::PageNext:
        case Command::NextCannon: TapButton(flipNext); return;
        case Command::Confirm:
        case Command::Pause:
            // Repeats are dropped so that a held key taps the thumb once.
            if (!c.repeat && keyLevel_ > 0)
                if (GameObject* thumb = ThumbOf(keyLevel_)) engine().Tap(*thumb);
            return;
        case Command::Left:
        case Command::Up:
        case Command::Right:
        case Command::Down: break;
        default: return;
    }
    // During a flip or a walk the focus stays put, as it does on a page without an unlocked level.
    if (!flipReady || keyLevel_ <= 0) return;
    const int step = c.what == Command::Left || c.what == Command::Up ? -1 : 1;
    const int to = keyLevel_ + step;
    if (to < 1 || to > LevelConfig::unlock_level || to > LevelConfig::total_level) return;
    if (to > end_id || to < start_id) {
        // Over the page's edge: flip, and the focus lands on the level on the new page.
        TapButton(step > 0 ? flipNext : flipPrev);
        if (map_id != page) {
            // flipPage has already chosen a focus of its own, so this replaces it. Moving right
            // from 12 with 15 as the current level, the flip picks 15 and this puts the focus on
            // 13. If the tap did not flip, the old focus stays.
            keyLevel_ = to;
            RefreshKeyFocus();
        }
        return;
    }
    keyLevel_ = to;
    RefreshKeyFocus();
}

// --- Flips

void LevelPage::PrevPageHandle() {
    // The click is heard even when PrevPage then refuses to flip.
    PlayClick(0.5f);
    PrevPage();
}

void LevelPage::NextPageHandle() {
    PlayClick(0.5f);
    NextPage();
}

void LevelPage::PrevPage() {
    if (flipReady && prevEnable) flipPage("prev");
}

void LevelPage::NextPage() {
    if (flipReady && nextEnable) flipPage("next");
}

void LevelPage::levelMenuHandle() {
    PlayClick(0.5f);
    if (Control) Control->BackChangePage("menu");
}

void LevelPage::ChangePageComplete() {
    // 1. The page left behind.
    for (auto& item : BeforeSelectObj_ary)
        if (SelectPointBase* s = item.Get()) s->Dispose();
    BeforeSelectObj_ary.clear();
    if (GameObject* old = beforepageObject.Get()) scene().Destroy(old);
    beforepageObject = {};
    if (GameObject* old = beforeMapsObject_.Get()) scene().Destroy(old);
    beforeMapsObject_ = {};

    // 2. Containers back to rest without moving the marker on screen.
    LevelIcon* you = YouIconObject.Get();
    // Read before the road moves back: the marker is the road's child and would jump by a whole
    // slide distance. Its place is set again once the containers are at rest.
    const Vec3 marker = you ? you->gameObject().position() : Vec3{};
    // (Relative to the page object, which is still beside the screen when
    // the map is shown for the slide in.)
    if (GameObject* road = roadParent.Get()) road->SetLocalPosition({0, 0, 0});
    if (GameObject* bg = mapsObject.Get()) bg->SetLocalPosition({-ScreenAdaptation::clip_width, 0, 0});
    if (GameObject* page = curentpageObject.Get()) page->SetLocalPosition({0, 0, 0});
    if (you && you->visible()) you->gameObject().SetPosition(marker);

    // 3.
    if (!faceShow && you) you->visible(false);

    // Shown for the slide in: the walk and the flips wait for OnInit.
    if (prepared_ && !init) {
        // flipReady is still false here, so the map cannot be flipped while it slides in.
        walkHeld_ = true;
        return;
    }
    FinishPageShown();
}

// Either starts the walk and leaves flipReady false for MoveYouIconComplete to set, or clears the
// marker state and opens the page for use at once.
void LevelPage::FinishPageShown() {
    LevelIcon* you = YouIconObject.Get();
    // 4. The walk to a newly unlocked level.
    if (before_pos != -1 && current_pos != -1 && faceShow && you && before_pos <= current_pos) {
        std::vector<Vec3> path;
        // Takes in both thumbs and the road points between them. With the thumbs at positions 7
        // and 10, the path has four points; an item that no longer exists is left out.
        for (int i = before_pos; i <= current_pos; ++i)
            if (SelectPointBase* s = SelectObj_ary[static_cast<size_t>(i - 1)].Get()) {
                const Vec3 p = s->gameObject().position();
                path.push_back({p.x, p.y + 0.4f, 0});
            }
        if (path.size() >= 2) {
            // The path is followed without an approach to its first point, so the marker is put
            // there beforehand.
            you->gameObject().SetPosition(path.front());
            platform::TweenArgs a;
            a.path = path;
            a.moveToPath = false;
            a.speed = 2;
            a.delay = 1;
            a.onStart.method = "MoveYouIconStart";
            a.onStart.target = objectRef();
            a.onComplete.method = "MoveYouIconComplete";
            a.onComplete.target = objectRef();
            engine().tweens().MovePath(you->objectRef(), a);
            return;
        }
    }
    // 5.
    before_pos = -1;
    current_pos = -1;
    faceShow = false;
    flipReady = true;
    RefreshKeyFocus();
}

// --- Marker walk

void LevelPage::MoveYouIconStart() {
    if (LevelIcon* you = YouIconObject.Get()) you->SetLightGone(true);
}

void LevelPage::MoveYouIconComplete() {
    before_pos = -1;
    current_pos = -1;
    faceShow = false;
    flipReady = true;
    if (LevelIcon* you = YouIconObject.Get()) you->SetLightGone(false);
    // Records the walk as done. If before_level stayed one behind, the next build of this page
    // would start the same walk again.
    LevelConfig::before_level = LevelConfig::current_level;
    RefreshKeyFocus();
}

// --- Clean-up

void LevelPage::Dispose() {
    // Both lists are cleared because the page being left still has its items if this happens
    // during a flip.
    for (auto* list : {&SelectObj_ary, &BeforeSelectObj_ary}) {
        for (auto& item : *list)
            if (SelectPointBase* s = item.Get()) s->Dispose();
        list->clear();
    }
    if (LevelIcon* you = YouIconObject.Get()) you->Dispose();
    YouIconObject = nullptr;
    // Names the same object and method as CreationStep did, since that pair identifies the
    // listener to remove.
    if (flipPrev) flipPrev->removeEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &LevelPage::PrevPageHandle));
    if (flipNext) flipNext->removeEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &LevelPage::NextPageHandle));
    shift_.StopFollowing(*this);
    PageInterface::Dispose();
}
