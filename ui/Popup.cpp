/*
 * Builds a popup as a stack of rows, one per usable request, top to bottom. init makes the rows
 * and adds up their heights in init_y, then lifts the stack, fits the backdrop and sets the key
 * targets, steps that need the final height or the finished row list. A tapped row button passes
 * its ButtonName to DoButtonHandle, which hides the popup under that name; WindowsOut hands the
 * type it receives to the page. The picture row's download answers later, so its callbacks first
 * test that the row still exists.
 */
#include "ui/Popup.h"

#include <cmath>

#include "flow/GameData.h"
#include "foundation/Events.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Touch.h"
#include "ui/GameButton.h"
#include "ui/PageInterface.h"

using platform::GameObject;
using platform::Params;

// Index: Rows, Picture download, Popup

// --- Rows

void PopupRow::Dispose() {
    // Cuts the link to the popup first, so a late tap on this row's button finds no popup and does
    // nothing.
    Popup_Root = nullptr;
    if (!gameObject().destroyed()) scene().Destroy(&gameObject());
}

// The index test stands before the template lookup because that lookup reads pictures[index]. A
// bad index or an unregistered template costs the row its picture, not its place in the stack.
void PopupRow::PlacePicture(const std::vector<std::string>& pictures, int index, float dx, float dy) {
    if (index < 0 || index >= static_cast<int>(pictures.size()) || !engine().templates().Has(pictures[index])) {
        engine().log().Write("Popup: row has no picture " + std::to_string(index));
        return;
    }
    GameObject& pic = engine().templates().Instantiate(pictures[index], &gameObject());
    const platform::Vec3 p = gameObject().position();
    pic.SetPosition({p.x + dx, p.y + dy, p.z});
}

void wintop::init(const Params& para) {
    // The 1.1 to the right cancels the 1.1 to the left that Popup::init later moves the whole row,
    // so the picture ends at the parent's x. The third of the height is cut to a whole number: a
    // height of 100 gives 33, and 33 * 4 / 200 puts the picture 0.66 down.
    PlacePicture(title, para.GetInt("title_id"), 1.1f, -static_cast<float>(static_cast<int>(height) / 3) * 4 / 200);
}

void wintopMess::init(const Params& para) {
    PlacePicture(message, para.GetInt("title_id"), 1.1f, -static_cast<float>(static_cast<int>(height) / 3) * 4 / 200);
}

void wincenterbutton::init(const Params& para) {
    ButtonName = para.GetString("ButtonName");
    // Half the row's height at 100 design units to one world unit: a height of 80 puts the title
    // 0.4 down, in the row's middle.
    PlacePicture(title, para.GetInt("title_id"), 1.1f, -height / 200);
    if (ButtonBG) ButtonBG->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &wincenterbutton::ButtonHandle));
}

void wincenterbutton::ButtonHandle() {
    // Popup::init sets Popup_Root before it calls the row's init, so the link is there as soon as
    // the button listens.
    if (Popup* root = Popup_Root.Get()) root->DoButtonHandle(ButtonName);
}

void winButtomButton::init(const Params& para) {
    ButtonName = para.GetString("ButtonName");
    PlacePicture(title, para.GetInt("title_id"), 1.1f, -height / 200);
    if (ButtonBG) ButtonBG->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction(this, &winButtomButton::ButtonHandle));
}

void winButtomButton::ButtonHandle() {
    if (Popup* root = Popup_Root.Get()) root->DoButtonHandle(ButtonName);
}

// --- Picture download

std::string winImageload::IconUrl() {
    static const char* kHex = "0123456789ABCDEF";
    std::string name;
    // Letters, digits, '-', '_' and '.' pass as they are, and other bytes become '%' and two hex
    // digits: a space, byte 0x20, becomes "%20". Reading bytes as unsigned keeps values above 127
    // valid for isalnum and for the table index.
    for (unsigned char c : GameData::tujian_icon) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
    }
    return GameData::ServerHost + GameData::image_Path + name + ".png";
}

void winImageload::init(const Params& para) {
    (void)para;
    // The row can be disposed before the wait or the download ends, so both callbacks hold this
    // reference instead of a bare pointer.
    platform::Ref<winImageload> self = SelfRef<winImageload>();
    // The request goes out from a routine, after the row is in place.
    engine().Wait(objectRef(), 0, [self] {
        winImageload* row = self.Get();
        if (!row) return;
        platform::PictureDownloader* downloader = row->engine().downloader();
        if (!downloader) {
            row->engine().log().Write("error :no picture downloader");
            return;
        }
        const std::string url = IconUrl();
        // The address is copied into the callback because the error line needs it after this
        // function has returned.
        downloader->Fetch(url, [self, url](const platform::Picture& picture) {
            winImageload* r = self.Get();
            if (!r) return;
            if (!picture.ok) {
                // The one line of a failed icon; the row keeps its own picture.
                r->engine().log().Write("error :" + picture.error + " (" + url + ")");
                return;
            }
            GameObject* images = r->Images.Get();
            auto* sr = images ? images->GetComponent<platform::SpriteRenderer>() : nullptr;
            if (!sr) return;
            sr->sortingLayer = "testwin";
            sr->texture = picture.texture;
            // Resets the texture area, since one chosen for the row's own picture need not fit the
            // downloaded one.
            sr->uv = {};
        });
    });
}

// --- Popup

void Popup::init(const std::vector<poppara>& popAry) {
    // Rows are placed from the parent's position, or from the origin when there is no parent.
    GameObject* parent = gameObject().parent();
    const platform::Vec3 P = parent ? parent->position() : platform::Vec3{};
    auto& templates = engine().templates();
    for (const poppara& req : popAry) {
        const std::string* link = nullptr;
        switch (req.type) {
            case 0: link = &wintop_link; break;
            case 1: link = &wintopMess_link; break;
            case 2: link = &wincenterbutton_link; break;
            case 3: link = &winButtomButton_link; break;
            case 4: link = &winImageload_link; break;
            // This continue belongs to the for loop: an unknown type makes no row and takes up no
            // height.
            default: continue;
        }
        if (!templates.Has(*link)) {
            engine().log().Write("Popup: row template '" + *link + "' is not registered");
            continue;
        }
        GameObject& o = templates.Instantiate(*link, &gameObject());
        PopupRow* row = o.GetComponent<PopupRow>();
        if (!row) {
            scene().Destroy(&o);
            continue;
        }
        // init_y is the height used so far. Starting from 0, rows of 60 and 80 stand at 0 and 0.6
        // below the parent, and a third would stand at 1.4.
        o.SetPosition({P.x, P.y - init_y / 100, P.z});
        init_y += row->height;
        if (req.type == 2 || req.type == 3 || req.type == 4) row->Popup_Root = SelfRef<Popup>();
        Params para{{"title_id", req.title_id}};
        if (req.type == 1 || req.type == 2 || req.type == 3) para.Set("ButtonName", req.ButtonName);
        row->init(para);
        ObjAry.push_back(o.GetRef<PopupRow>());
    }
    // The rows' buttons are live from here on, through the pop-in; the base
    // switches them off once one of them has started the pop-out.
    closeButtons_ = Buttons();
    // Half the stack's height, rounded up to a whole world unit: 290 gives 1.45 and so 2. The rows
    // are therefore not exactly centred, which FitBackdrop allows for.
    const float lift = std::ceil(init_y * 0.5f / 100);
    for (auto& r : ObjAry)
        if (r) {
            GameObject& o = r->gameObject();
            const platform::Vec3 p = o.position();
            o.SetPosition({p.x - 1.1f, p.y + lift, p.z});
        }
    FitBackdrop(lift);
    // Keys: the buttons top to bottom; Back taps the bottom one (close or later).
    std::vector<platform::ObjectRef> targets;
    // The list follows ObjAry, so its last entry is the lowest button.
    for (auto& b : closeButtons_) targets.push_back(b.Object());
    SetKeyTargets(targets, targets.empty() ? platform::ObjectRef{} : targets.back());
    // Comes last, so the base starts the window with its rows, buttons and keys in place.
    WindowsBase::init();
}

void Popup::FitBackdrop(float lift) {
    // The backdrop is made for the tall stacks (the rate and recommend
    // popups); a short one (the thanks note's three rows) gets the short
    // backdrop, centred on its rows, so no empty third hangs below them.
    constexpr float kShortStack = 160, kShortHeight = 190;   // design units
    auto* r = gameObject().GetComponent<platform::SpriteRenderer>();
    if (!r || r->texture != "popup_bg" || init_y <= 0 || init_y >= kShortStack) return;
    // With rows of 150 in total and a lift of 1 this is -100 + 75 = -25, which means the rows'
    // middle lies 25 above the popup's point.
    const float middle = -lift * 100 + init_y / 2;            // design units below the popup's point
    r->texture = "popup_bg_short";
    r->size.y = kShortHeight / 100;
    r->pivot.y = 0.5f - middle / kShortHeight;
    // The touch area takes the new height and centre too; in the example above its offset is 0.25
    // upward.
    if (auto* c = gameObject().GetComponent<platform::Collider2D>()) {
        c->size.y = r->size.y;
        c->offset.y = -middle / 100;
    }
}

std::vector<platform::Ref<GameButton>> Popup::Buttons() const {
    std::vector<platform::Ref<GameButton>> out;
    for (auto& r : ObjAry) {
        // A row that has gone gives a null pointer, which both casts turn into null, so it adds no
        // button.
        if (auto* b = dynamic_cast<wincenterbutton*>(r.Get())) out.push_back(b->ButtonBG);
        if (auto* b = dynamic_cast<winButtomButton*>(r.Get())) out.push_back(b->ButtonBG);
    }
    return out;
}

void Popup::WindowsIn() {}

void Popup::DoButtonHandle(const std::string& Name) { Hide(Name); }

void Popup::WindowsOut(const std::string& Type) {
    // The type decides what the page does next; without a page the popup closes with no reply.
    if (PageInterface* page = Game.Get()) page->PopUpCloseHandle(Type);
}

void Popup::Dispose() {
    for (auto& r : ObjAry)
        if (r) r->Dispose();
    // Emptied so that a repeated disposal finds no rows to dispose.
    ObjAry.clear();
    WindowsBase::Dispose();
}
