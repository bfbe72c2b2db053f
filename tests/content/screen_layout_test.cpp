// [content][Layout] Every screen of the game, built from the real scenes at a desktop's 1280 x 720, at
// a phone's 2400 x 1080 and at a tablet's 1024 x 768: no text is cut (every line shown, no word broken,
// the letters inside their label's rectangle and on the screen), every icon is on the screen, and no two
// texts, nor a text and an icon, of one layer of the screen cover each other. A layer is a canvas, or a
// window that opens over it (a purchase panel, the message box); what something opaque drawn later
// covers does not show; the markers that follow enemies are checked on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/ScopeView.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyTarget.h"
#include "enemies/GUIDetekceIkonka.h"
#include "enemies/GUISledujObjekt.h"
#include "enemies/GUIZasahIkonka.h"
#include "foundation/GUIDialog.h"
#include "mission/MissionPlay.h"
#include "mission/ZrcadleniHud.h"
#include "platform/core/Clock.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Menu.h"
#include "progress/PridavaniPanel.h"
#include "progress/Pristupnost.h"
#include "progress/ShopObecny.h"
#include "progress/ShopSpolecne.h"
#include "support/LevelFixture.h"
#include "weapon/KartaVystrelu.h"
#include "weapon/Mireni.h"
#include "weapon/Ovladani.h"
#include "weapon/Strileni.h"
#include "weapon/Zoom.h"

namespace rltest {
namespace {

struct Size {
    int width, height;
};
// The shapes matter as much as the sizes: 16:9, 20:9 and 4:3, so a layout is tried both wider and
// narrower than the desktop's.
constexpr Size kSizes[] = {{1280, 720}, {2400, 1080}, {1024, 768}};

// Screen pixels; tiny overlaps from rounding do not count.
constexpr float kSlack = 1.5f;

// Walks from the object up to its root and puts each parent's name in front, which gives for
// example "Canvas/hlavniPanel/Fight". CheckScreen compares the ends of these paths, so renaming an
// object or moving it to another parent can break a check.
std::string PathOf(const rl::SceneObject& o) {
    std::string path = o.name;
    for (const rl::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// An element counts as shown when it is active, its own colour is not transparent, and no enabled
// UiGroup on it or above it has faded out. Each alpha is held against 0.01 by itself; the values
// are not multiplied together. A disabled group has no say.
bool Visible(const rl::Graphic& g) {
    if (!g.isActiveAndEnabled() || g.color.w <= 0.01f) return false;
    for (const rl::Transform* t = &g.transform(); t; t = t->parent())
        for (const rl::UiGroup* group : t->gameObject().GetComponents<rl::UiGroup>())
            if (group->enabled() && group->alpha <= 0.01f) return false;
    return true;
}

// The layer an element belongs to: the window it opens in, or its canvas.
const rl::SceneObject* LayerOf(const rl::SceneObject& o) {
    const rl::SceneObject* root = &o;
    // The walk begins at the element itself, so the graphic of a window belongs to that window's
    // layer. The nearest window upwards wins; if there is none, root has reached the topmost
    // ancestor by the end of the loop and stands for the canvas.
    for (const rl::Transform* t = &o.transform(); t; t = t->parent()) {
        const rl::SceneObject& a = t->gameObject();
        if (a.GetComponent<rl::PridavaniPanel>() || a.GetComponent<rl::GUIDialog>()) return &a;
        root = &a;
    }
    return root;
}

// Whether an element follows something in the world (an enemy's marker): it may lie over anything.
bool FollowsTheWorld(const rl::SceneObject& o) {
    // A following component that is switched off does not count. EnemyMarkersShowEveryKindWhole
    // relies on this: it disables the component so that the markers are held to the overlap rule
    // like anything else.
    for (const rl::Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* f = t->gameObject().GetComponent<rl::GUISledujObjekt>(); f && f->enabled())
            return true;
    return false;
}

// A rectangle of the element's local units (relative to its pivot) on the screen.
rl::UiRect ToScreen(const rl::RectTransform& rt, rl::UiRect local) {
    const rl::UiRect r = rt.rect();
    const auto c = rt.ScreenCorners();  // lower-left, upper-left, upper-right, lower-right
    auto at = [&](glm::vec2 p) {
        // The point as a fraction of the rectangle, 0 to 1 on both axes. With a lower corner of
        // (-100, -20) and a size of 200 x 40, the point (0, 0) becomes (0.5, 0.5). The tiny
        // minimum keeps an empty rectangle from dividing by zero.
        const glm::vec2 uv = (p - r.min()) / glm::max(r.size(), glm::vec2(1e-6f));
        // Goes from the lower-left corner along the bottom edge and the left edge, so the
        // position, scale and pivot of all the parents are already contained in the corners.
        return c[0] + uv.x * (c[3] - c[0]) + uv.y * (c[1] - c[0]);
    };
    // Two opposite corners are enough for an upright rectangle. A negative scale can swap them, so
    // the minimum and maximum are sorted out again before the size is taken.
    const glm::vec2 a = at(local.min()), b = at(local.max());
    const glm::vec2 mn = glm::min(a, b), mx = glm::max(a, b);
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

// The smallest rectangle around the letters, in the label's local units. The starting values are
// inverted so that the first quad replaces them; without quads they remain and the size is
// negative, which is why Collect skips an empty layout before it calls this.
rl::UiRect Bounds(const rl::TextLayout& layout) {
    glm::vec2 mn(1e9f), mx(-1e9f);
    for (const auto& q : layout.quads) {
        mn = glm::min(mn, q.min);
        mx = glm::max(mx, q.max);
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

// A positive slack widens the outer rectangle on all four sides. Collect passes 0 when it asks
// whether a cover hides something, because a strip left uncovered would still be seen.
bool Inside(const rl::UiRect& inner, const rl::UiRect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

// The shared part must exceed kSlack on both axes. Spans of 0 to 100 and 99 to 150 share 1 pixel
// and pass; 0 to 100 and 98 to 150 share 2 and count, if the heights meet as well. Rectangles that
// lie apart give a negative number.
bool Overlap(const rl::UiRect& a, const rl::UiRect& b) {
    return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > kSlack &&
           std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > kSlack;
}

// The first word that a wrapped layout breaks in the middle, if any: a line that ends where the text
// goes on without a space.
std::string BrokenWord(const rl::TextLabel& label, const rl::TextLayout& layout) {
    // The lines of a layout hold plain characters, so the source text is brought to the same form
    // first: the markup is parsed away and carriage returns are dropped. Otherwise a line that
    // spans a colour change could not be found in it.
    std::u32string text;
    for (const rl::TextRun& run : rl::ParseRichText(label.text, label.richText)) text += run.text;
    std::erase(text, U'\r');
    std::size_t at = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::u32string& line = layout.lines[i].text;
        // The search goes on from the end of the previous line. This steps over the spaces and
        // line ends lost at a wrap, and matches a word that occurs twice in the right order.
        at = text.find(line, at);
        // A line that is not in the source text cannot be placed, so it is not reported as broken.
        if (at == std::u32string::npos) return {};
        at += line.size();
        // Suppose "KILL OFFICER" is wrapped as "KILL OFFI" and "CER". After the first line at is
        // 9, and text[9] is 'C' rather than a space, so "KILL OFFI" is returned. The last line is
        // left out because no line follows that could continue its word.
        if (i + 1 < layout.lines.size() && at < text.size() && !line.empty() && text[at] != U' ' &&
            text[at] != U'\t' && text[at] != U'\n') {
            std::string out;
            // The result goes into a failure message as plain bytes, so characters beyond ASCII
            // are replaced by a question mark.
            for (char32_t c : line) out += c < 128 ? static_cast<char>(c) : '?';
            return out;
        }
    }
    return {};
}

// The order in which the interface draws its objects: canvas by canvas, each depth first.
std::vector<const rl::SceneObject*> DrawOrder() {
    // A later place in this list means drawn on top. Collect and CheckWindow both turn an object
    // into its index here to decide which of two elements covers the other.
    std::vector<const rl::SceneObject*> order;
    std::function<void(const rl::Transform&)> visit = [&](const rl::Transform& t) {
        // Returning here drops the whole subtree, since the children of an inactive object are not
        // shown either.
        if (!t.gameObject().activeInHierarchy()) return;
        order.push_back(&t.gameObject());
        for (const rl::Transform* c : t.children()) visit(*c);
    };
    for (const rl::Canvas* canvas : rl::UiSystem::Get().canvases()) visit(canvas->transform());
    return order;
}

// Starts at the parent, so an object is not its own ancestor. Callers that want to treat the
// object itself in the same way have to compare it separately, as CheckWindow does.
bool IsAncestor(const rl::SceneObject& a, const rl::SceneObject& of) {
    for (const rl::Transform* t = of.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// One element as CheckScreen compares it. The layer is used for its identity: elements with
// different pointers are not tested against each other. A floating element is excused from the
// overlap test, but it must still lie on the screen.
struct Shown {
    std::string path;
    rl::UiRect rect;  // screen pixels: the letters of a text, the rectangle of an icon
    bool text = false;
    const rl::SceneObject* layer = nullptr;
    bool floating = false;
};

// The fixture for all the layout tests. A test restarts the world, stores the settings it needs,
// opens the menu or a mission at one size, and brings up a screen. CheckScreen then judges the
// single texts and icons, while CheckWindow judges a window as a whole.
class ScreenLayout : public LevelFixture {
protected:
    // The screen size is static and outlives the test, so it is put back to 1280 x 720 for
    // whichever test runs next.
    void TearDown() override {
        LevelFixture::TearDown();
        rl::Screen::SetSize(1280, 720);
    }

    // The size is set before the first step, so the menu's first frame already runs at it and does
    // not have to adapt to a later change.
    void OpenMenu(Size size) {
        rl::Screen::SetSize(size.width, size.height);
        Step();  // the start scene goes on to the menu, as in the game
        ASSERT_EQ(world_->activeSceneName(), "Menu");
        Step(2);
    }
    // As in OpenMenu, the size comes first. The second of play afterwards lets the level run its
    // opening frames before anything on the HUD is measured.
    void OpenMission(Size size, const rl::ObjectTemplate& mission) {
        rl::Screen::SetSize(size.width, size.height);
        OpenLevel(mission);
        StepSeconds(1);
    }
    // Returns a value, and the ASSERT macros need a function that returns void. An unknown name is
    // therefore recorded with ADD_FAILURE, and an empty template goes back to the caller.
    rl::ObjectTemplate DataMission(std::string_view name) const {
        for (const rl::MissionEntry& m : data_->missions.mise)
            if (m.name == name) return rl::MissionTemplate(m);
        ADD_FAILURE() << "no mission " << name;
        return {};
    }

    // Presses a button through its component, without a pointer position. The result of Click() is
    // checked too, so a button that is there but does not accept the press fails the test. The
    // step afterwards lets the screen react before it is checked.
    void Click(std::string_view path) {
        rl::SceneObject* o = world_->Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_NE(o->GetComponent<rl::Button>(), nullptr) << path;
        EXPECT_TRUE(o->GetComponent<rl::Button>()->Click()) << path;
        Step();
    }

    // What the screen shows now: its texts and its icons, less those that something opaque drawn after
    // them hides (a control laid over another).
    std::vector<Shown> Collect() {
        // The rectangles read below come from the last layout, so it is brought up to date before
        // anything is measured.
        rl::UiSystem::Get().Layout();
        const std::vector<const rl::SceneObject*> order = DrawOrder();
        // An object missing from the order gets the index order.size(), which puts it after
        // everything that was drawn.
        auto drawnAt = [&](const rl::SceneObject& o) {
            return std::find(order.begin(), order.end(), &o) - order.begin();
        };
        struct Cover {
            const rl::SceneObject* object;
            std::ptrdiff_t at;
            rl::UiRect rect;
        };
        std::vector<Cover> covers;
        // A plain coloured image without a sprite fills its whole rectangle, so from an alpha of
        // 0.9 it is taken as opaque. An image with a sprite may have clear places, and is not
        // trusted to hide what is under it.
        for (rl::Image* image : world_->FindObjectsOfType<rl::Image>())
            if (Visible(*image) && !image->sprite && image->color.w >= 0.9f)
                covers.push_back({&image->gameObject(), drawnAt(image->gameObject()),
                                  image->rectTransform()->ScreenRect()});
        auto hidden = [&](const rl::SceneObject& o, const rl::UiRect& r) {
            const std::ptrdiff_t at = drawnAt(o);
            return std::any_of(covers.begin(), covers.end(), [&](const Cover& c) {
                // Something is hidden when a cover drawn later contains it completely. An icon at
                // place 12 under a cover at place 20 goes if it lies wholly inside; if it sticks
                // out by a pixel it stays in the list, and its overlaps are still reported.
                return c.at > at && !IsAncestor(*c.object, o) && Inside(r, c.rect, 0);
            });
        };
        // The scope's eyepiece and reticle are the view itself, under everything the HUD shows.
        std::vector<const rl::SceneObject*> view;
        for (const rl::ScopeView* v : world_->FindObjectsOfType<rl::ScopeView>()) {
            if (v->okular) view.push_back(&v->okular->gameObject());
            for (const auto& i : {v->vodorovne, v->svisle, v->tecka})
                if (i) view.push_back(&i->gameObject());
        }
        std::vector<Shown> out;
        for (rl::TextLabel* label : world_->FindObjectsOfType<rl::TextLabel>()) {
            if (!Visible(*label) || label->plainText().empty()) continue;
            const rl::TextLayout& layout = label->layout();
            if (layout.quads.empty()) continue;
            // Measured by the letters and not by the label's rectangle, so two labels may share
            // empty margins as long as their letters keep apart.
            const rl::UiRect r = ToScreen(*label->rectTransform(), Bounds(layout));
            if (r.width < 1 || r.height < 1) continue;  // scaled away (a marker between its shows)
            if (hidden(label->gameObject(), r)) continue;
            out.push_back({PathOf(label->gameObject()), r, true, LayerOf(label->gameObject()),
                           FollowsTheWorld(label->gameObject())});
        }
        for (rl::Image* image : world_->FindObjectsOfType<rl::Image>()) {
            // Images without a picture are the plain backgrounds. Listing them as icons would
            // report every text that stands on its own panel.
            if (!Visible(*image) || !image->sprite || !image->sprite->texture) continue;
            // Texts of the HUD lie over the eyepiece on purpose. If the view were listed as an
            // icon, the text-against-icon test would report them.
            if (std::find(view.begin(), view.end(), &image->gameObject()) != view.end()) continue;
            const rl::UiRect r = image->rectTransform()->ScreenRect();
            if (r.width < 1 || r.height < 1 || hidden(image->gameObject(), r)) continue;
            out.push_back({PathOf(image->gameObject()), r, false, LayerOf(image->gameObject()),
                           FollowsTheWorld(image->gameObject())});
        }
        return out;
    }

    // Checks every text and icon shown now; `screen` names the case in failures. `mustShow`: ends of
    // paths that the case is about, so that it cannot pass by showing nothing.
    void CheckScreen(const std::string& screen, std::initializer_list<std::string_view> mustShow = {}) {
        SCOPED_TRACE(screen + " at " + std::to_string(rl::Screen::width()) + "x" +
                     std::to_string(rl::Screen::height()));
        rl::UiSystem::Get().Layout();
        const rl::UiRect display{0, 0, static_cast<float>(rl::Screen::width()),
                                 static_cast<float>(rl::Screen::height())};
        int texts = 0;
        for (rl::TextLabel* label : world_->FindObjectsOfType<rl::TextLabel>()) {
            if (!Visible(*label) || label->plainText().empty()) continue;
            const rl::RectTransform* rt = label->rectTransform();
            // A label scaled down to less than a pixel cannot be read. It is passed over before
            // the count, so it does not help the check for "nothing shown" to succeed.
            if (rt->ScreenRect().width < 1) continue;
            ++texts;
            const std::string path = PathOf(label->gameObject());
            const rl::UiRect rect = rt->rect();
            const bool wrap = label->horizontalOverflow == rl::HorizontalWrapMode::Wrap;
            // The same text is laid out a second time in the same rectangle with the last argument
            // false. If the label's own layout has fewer lines than this one, some were cut off.
            const rl::TextLayout all = label->Layout(rect, wrap, false);
            const rl::TextLayout& shown = label->layout();
            EXPECT_EQ(shown.lines.size(), all.lines.size())
                << path << ": lines cut off \"" << label->text << "\"";
            // Looks at the full layout and not at the shown one, so a word broken in a line that
            // was cut off is reported as well.
            EXPECT_EQ(BrokenWord(*label, all), "") << path << ": a word broken in \"" << label->text << "\"";
            // This comparison is in the label's local units, where 2 is allowed. The next one
            // converts to screen pixels and uses kSlack, because a label can hold its letters and
            // still hang over the edge of the display.
            EXPECT_TRUE(Inside(Bounds(shown), rect, 2))
                << path << ": \"" << label->text << "\" spills out of its " << rect.width << " x "
                << rect.height;
            EXPECT_TRUE(Inside(ToScreen(*rt, Bounds(shown)), display, kSlack))
                << path << ": \"" << label->text << "\" is off the screen";
        }
        EXPECT_GT(texts, 0) << "nothing shown";
        const std::vector<Shown> shown = Collect();
        // An end matches whichever shown path finishes with it. A short one such as "/Ikona" is
        // satisfied by one icon of that name anywhere; a longer one such as
        // "vitrPanel/vitrSipkaText" ties the check to its panel.
        for (const std::string_view end : mustShow)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [&](const Shown& s) { return s.path.ends_with(end); }))
                << end << " is not shown";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The letters of the texts were held against the display in the loop above, so the
            // icons are what remains to be tested here.
            if (!shown[i].text)
                EXPECT_TRUE(Inside(shown[i].rect, display, kSlack)) << shown[i].path << " is off the screen";
            // Starting after i compares each pair once: 40 elements give 780 pairs.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Shown &a = shown[i], &b = shown[j];
                // Two icons may lie on each other, as a symbol on its frame does. A window may lie
                // over the canvas it opened on, which is why the layers must be equal before an
                // overlap counts.
                if (a.layer != b.layer || a.floating || b.floating || (!a.text && !b.text)) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.path << " and " << b.path << " overlap";
            }
        }
    }

    // A pause or end screen: the full-screen `panel` with its window "Okno". Every text, icon and control
    // of the panel lies inside the window; nothing drawn after the window lies over it; and no hint of
    // the tutorial shows with it.
    void CheckWindow(const std::string& screen, const rl::Ref<rl::SceneObject>& panel) {
        SCOPED_TRACE(screen + " at " + std::to_string(rl::Screen::width()) + "x" +
                     std::to_string(rl::Screen::height()));
        ASSERT_TRUE(panel && panel->activeInHierarchy()) << "not shown";
        rl::SceneObject* okno = panel->FindChild("Okno");
        ASSERT_NE(okno, nullptr);
        rl::UiSystem::Get().Layout();
        // The rectangle of "Okno" is the measure for both tests below: what belongs to the panel
        // must stay within it, and what is drawn later from elsewhere must stay out of it.
        const rl::UiRect window = rl::RectTransform::Of(*okno).ScreenRect();
        const std::vector<const rl::SceneObject*> order = DrawOrder();
        const auto drawnAt = [&](const rl::SceneObject& o) {
            return std::find(order.begin(), order.end(), &o) - order.begin();
        };
        int inside = 0;
        for (rl::Graphic* g : world_->FindObjectsOfType<rl::Graphic>()) {
            if (!Visible(*g)) continue;
            rl::SceneObject& o = g->gameObject();
            const rl::UiRect r = g->rectTransform()->ScreenRect();
            if (r.width < 1 || r.height < 1) continue;
            // The panel fills the screen and cannot lie inside its own window, so it is left out
            // here. The window's own graphic does pass through this branch and is counted with the
            // rest.
            if (&o != panel.Get() && IsAncestor(*panel, o)) {
                ++inside;
                EXPECT_TRUE(Inside(r, window, kSlack)) << PathOf(o) << " lies outside the window";
            } else if (&o != okno && !IsAncestor(*okno, o) && drawnAt(o) > drawnAt(*okno)) {
                // Reached by graphics outside the panel that are drawn later than the window.
                // Those drawn earlier lie underneath and may overlap it freely.
                EXPECT_FALSE(Overlap(r, window)) << PathOf(o) << " covers the window";
            }
        }
        // At least three graphics must have been found, so that an empty window does not pass for
        // a tidy one.
        EXPECT_GT(inside, 2);
        // Missions without a tutorial may have no such object, and then there is nothing to look
        // at. Where it exists, its direct children are the hints, and all of them must be
        // inactive.
        if (rl::SceneObject* hints = world_->Find("TutorialManager"))
            for (const rl::Transform* h : hints->transform().children())
                EXPECT_FALSE(h->gameObject().activeInHierarchy()) << "the hint " << PathOf(h->gameObject());
    }

    // The player's large text, as the options panel sets it.
    static void UseLargeText() {
        // Storing the setting does not change the labels by itself; the second call applies it.
        // The scale is static, so it stays in force after this world is gone, and
        // LargeTextKeepsEveryScreenWhole resets it at its end.
        rl::PreferenceStore::SetInt(rl::Keys::NastaveniText, 1);
        rl::Pristupnost::UplatniVelikostTextu();
    }

    // Every screen of the menu at every size.
    void CheckMenuScreens(bool large) {
        // The screens are visited in one run per size, in the order a player reaches them, because
        // most steps click a button that the previous screen offers. The balances and health are
        // stored before the menu opens, so its first frame finds them.
        for (const Size size : kSizes) {
            Restart();
            if (large) UseLargeText();
            // A player with large balances, some health to regain and the free gold still a day away, so
            // that the widest texts show.
            rl::EncryptedPrefs::SetInt(rl::Keys::MenaNormalni, 99999);
            rl::EncryptedPrefs::SetInt(rl::Keys::MenaGold, 9999);
            rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 42);
            rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty2, 57);
            // 86399 seconds are 23 hours, 59 minutes and 59 seconds, one second short of a day.
            // The time is stored as text, counted from the current clock, so the remaining time is
            // the same whenever the test runs.
            rl::EncryptedPrefs::SetString(rl::Keys::FreeGold, std::to_string(rl::Clock::UnixNow() + 86399));
            OpenMenu(size);
            rl::Menu& menu = *rl::Menu::Instance();
            CheckScreen("main panel",
                        {"textMenaNormalni", "ikonaMenaGold", "textFreeGold", "textCasHlavniho"});

            Click("Canvas/hlavniPanel/Fight");
            CheckScreen("upgrade panel");
            // Every item's purchase panel, open over the upgrade panel.
            for (rl::ShopObecny* item : world_->FindObjectsOfType<rl::ShopObecny>()) {
                item->ZobrazPridavaniPanelu(true);
                StepSeconds(0.3f);
                ASSERT_TRUE(item->pridavaniPanel) << item->gameObject().name << " opened no panel";
                CheckScreen("purchase panel of " + item->gameObject().name,
                            {"panelKupovani/textPopisek", "panelKupovani/ikonka"});
                // The panels are looked at one by one. This one is closed and given half a second
                // before the next item opens its own.
                item->ZobrazPridavaniPanelu(false);
                StepSeconds(0.5f);
            }
            for (const std::string_view text :
                 {rl::shop::kKupZbran, rl::shop::kNeniHotovo, rl::shop::kMaloPenez}) {
                rl::GUIDialog::Instance()->ZobrazDialog(text);
                Step();
                CheckScreen("message " + std::string(text), {"okno/dialogText"});
            }
            StepSeconds(3);

            Click("Canvas/upgradePanel/Zbrane");
            CheckScreen("weapons panel", {"KartaZbrane0/ikonka", "KartaZbrane1/cena", "koupeni/ikona"});
            Click("Canvas/shopSpodniLista/Zpet");
            Click("Canvas/upgradePanel/ShopZbran/chooseMissionButton");
            Step();
            CheckScreen("mission cards",
                        {"MissionCard0/obrazekMise", "MissionCard2/textPopis", "imageNormal/ikona"});
            // The longest description a mission can have, on every card.
            for (rl::MissionPlay* card : world_->FindObjectsOfType<rl::MissionPlay>())
                card->textPopis->text = "Kill only enemy OFFICER in time with wind";
            // No step is made after the texts were replaced. CheckScreen lays the interface out
            // itself, and a frame in between could give the cards their own descriptions back.
            CheckScreen("mission cards with long descriptions");
            // Too little health to play: the message with its coloured number.
            rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 5);
            Click("Canvas/misePanel/MissionCard0/PustMisi");
            CheckScreen("message: not enough health", {"okno/dialogText"});
            StepSeconds(3);

            // The remaining panels are switched by hand. The one before is switched off first: two
            // panels of the same canvas are one layer, and their texts would be reported as
            // overlapping.
            menu.misePanel->SetActive(false);
            menu.optionsPanel->SetActive(true);
            Step();
            CheckScreen("options");
            menu.optionsPanel->SetActive(false);
            menu.loadingPanel->SetActive(true);
            Step();
            CheckScreen("loading");
        }
    }

    // Follows one mission through its life at each size: the full HUD, the pause, the successful
    // end, the offer of the next mission and the loading panel. Each stage starts from the state
    // the one before left behind, so the order cannot be changed freely.
    void CheckLevelScreens(bool large) {
        // A mission with a time limit, wind and an officer to find: the most the HUD shows at once.
        for (const Size size : kSizes) {
            Restart();
            if (large) UseLargeText();
            OpenMission(size, DataMission("Mise 05"));
            auto* ui = player().GetComponent<rl::IngameUI>();
            ASSERT_NE(ui, nullptr);
            SCOPED_TRACE(objectiveText());
            // A headshot in a long streak, while the rifle reloads.
            auto* ovladani = player().GetComponent<rl::Ovladani>();
            ovladani->guiZasahIkonka->ZobrazIkonkuZasahu(rl::GUIZasahIkonka::TypZasahIkonka::Lebka,
                                                         "HEADSHOT", 150);
            // Written over the text that the call above may have set, to try a long line without
            // playing such a streak.
            ovladani->guiZasahIkonka->spodniText->text = "12 KILLS IN LINE";
            ovladani->nabijeniPanel->SetActive(true);
            StepSeconds(0.3f);
            CheckScreen("HUD",
                        {"ukolMiseText", "guiZasahIkonka/lebkaIkonka", "guiZasahIkonka/spodniText",
                         "vitrPanel/vitrSipkaText", "nabijeniPanel/Popisek", "SpustLeteckyUtok/Ikona"});
            ovladani->nabijeniPanel->SetActive(false);

            ui->Pauza();
            Step();
            CheckScreen("pause");
            // Pauza() works as a switch: the first call brought the pause screen up, and this one
            // takes it away, so that the mission is running again when it is ended below.
            ui->Pauza();
            Step();

            // The end screen is not there at once, so three seconds pass before it is checked.
            // Continue() then leads from misePanel to miseNovaPanel, which has half a second to
            // appear.
            engine().KonecHry(true);
            StepSeconds(3);
            ASSERT_TRUE(ui->misePanel->activeSelf());
            CheckScreen("mission complete",
                        {"miseUspesny", "misePopisek", "miseTotal0/Ikona", "imageObtiznost"});
            ui->Continue();
            StepSeconds(0.5f);
            ASSERT_TRUE(ui->miseNovaPanel->activeSelf());
            CheckScreen("next mission",
                        {"MissionCard/textPopis", "MissionCard/obrazekMise", "PustMisi/Popisek"});
            ui->miseNovaPanel->SetActive(false);
            ui->loadingPanel->SetActive(true);
            Step();
            CheckScreen("loading");
        }
    }
};

TEST_F(ScreenLayout, MenuScreens) {
    CheckMenuScreens(false);
}

TEST_F(ScreenLayout, LevelScreens) {
    CheckLevelScreens(false);
}

// The player's large text: every screen as whole as at the normal size, and the texts with room to
// grow larger by the whole step.
TEST_F(ScreenLayout, LargeTextKeepsEveryScreenWhole) {
    // The text scale is static and would carry over into later tests. A destructor puts it back to
    // 1 even when a failed ASSERT leaves the test early.
    struct Reset {
        ~Reset() { rl::TextLabel::SetTextScale(1); }
    } reset;
    CheckMenuScreens(true);
    CheckLevelScreens(true);

    // How much larger than its font size a label shows.
    const auto grown = [&](const rl::SceneObject* o) {
        const rl::TextLabel* l = o ? o->GetComponent<rl::TextLabel>() : nullptr;
        if (!l) {
            ADD_FAILURE() << "no such label";
            return 0.0f;
        }
        rl::UiSystem::Get().Layout();
        // The size the label really uses in its rectangle, divided by the size it was given: 20
        // shown as 25 would be 1.25. A label without enough room shows a smaller ratio than the
        // full step, so this finds texts that the rectangle holds back.
        return l->ShownFontSize(l->rectTransform()->rect()) / l->fontSize;
    };
    for (const Size size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Restart();
        UseLargeText();
        OpenMission(size, DataMission("Mise 05"));
        EXPECT_FLOAT_EQ(grown(world_->Find("ukolMiseText")), rl::Pristupnost::kVelkyText) << "the objective";
        EXPECT_FLOAT_EQ(grown(&player().GetComponent<rl::Zoom>()->fovText->gameObject()),
                        rl::Pristupnost::kVelkyText)
            << "the zoom";
        Restart();
        UseLargeText();
        OpenMenu(size);
        rl::Menu::Instance()->hlavniPanel->SetActive(false);
        rl::Menu::Instance()->optionsPanel->SetActive(true);
        Step();
        EXPECT_FLOAT_EQ(grown(world_->Find("Hudba")), rl::Pristupnost::kVelkyText) << "a caption";
        rl::SceneObject* toggle = world_->Find("PrepniVelikostTextu");
        ASSERT_NE(toggle, nullptr);
        EXPECT_FLOAT_EQ(grown(toggle->FindChild("Popisek")), rl::Pristupnost::kVelkyText) << "a toggle";
    }

    // The game started again: its first scene gives every label the stored size.
    for (const int stored : {1, 0}) {
        rl::PreferenceStore::SetInt(rl::Keys::NastaveniText, stored);
        // The scale is first set to something other than the expected result: 1 when the large
        // text is stored, 2 when it is not. The check after loading can therefore pass only if the
        // start scene applied the stored setting.
        rl::TextLabel::SetTextScale(stored ? 1 : 2);
        world_->LoadSceneNow("Init");
        EXPECT_FLOAT_EQ(rl::TextLabel::TextScale(), stored ? rl::Pristupnost::kVelkyText : 1) << stored;
    }
}

// Measures every rectangle of the HUD right-handed, switches the setting while the mission runs,
// and compares each one with its computed mirror image. Then it switches back and expects the
// first positions again.
TEST_F(ScreenLayout, LeftHandedHudIsTheMirrorImageOfTheRightHanded) {
    for (const Size size : kSizes) {
        Restart();
        OpenMission(size, DataMission("Mise 05"));
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        auto* ui = player().GetComponent<rl::IngameUI>();
        auto* ovladani = player().GetComponent<rl::Ovladani>();
        ovladani->guiZasahIkonka->ZobrazIkonkuZasahu(rl::GUIZasahIkonka::TypZasahIkonka::Lebka, "HEADSHOT",
                                                     150);
        StepSeconds(0.3f);
        rl::SceneObject* hud = world_->Find("HUD");
        ASSERT_NE(hud, nullptr);
        // Lists the rectangles below the HUD depth first, inactive ones included. An object
        // without a RectTransform is left out, but its children are still visited. The lists are
        // compared index by index, so the tree must keep its shape between calls; the size checks
        // guard that.
        const auto rects = [&] {
            rl::UiSystem::Get().Layout();
            std::vector<std::pair<const rl::RectTransform*, rl::UiRect>> out;
            std::function<void(const rl::Transform&)> visit = [&](const rl::Transform& t) {
                for (const rl::Transform* c : t.children()) {
                    if (const rl::RectTransform* r = rl::RectTransform::Find(c->gameObject()))
                        out.emplace_back(r, r->ScreenRect());
                    visit(*c);
                }
            };
            visit(hud->transform());
            return out;
        };
        const auto right = rects();
        const float w = static_cast<float>(size.width);

        rl::PreferenceStore::SetInt(rl::Keys::NastaveniLevaRuka, 1);
        Step();
        const auto left = rects();
        ASSERT_EQ(left.size(), right.size());
        // A panel kept whole moves its inside with it.
        const auto* zrcadleni = hud->GetComponent<rl::ZrcadleniHud>();
        ASSERT_NE(zrcadleni, nullptr);
        const auto shiftOfPanel = [&](const rl::SceneObject& o) -> std::optional<float> {
            for (const auto& panel : zrcadleni->zachovatVnitrek) {
                if (!panel || !IsAncestor(*panel, o)) continue;
                const rl::UiRect r = std::find_if(right.begin(), right.end(), [&](const auto& e) {
                                         return &e.first->gameObject() == panel.Get();
                                     })->second;
                // The mirrored panel begins at w - xMax, so everything in it moves by that minus
                // its old x. On a width of 1280, a panel from 20 to 220 goes to 1060, a shift of
                // 1040, and a text at 30 inside it goes to 1070. This needs the panel to be in
                // `right`, as a RectTransform below the HUD.
                return w - r.xMax() - r.x;
            }
            return std::nullopt;
        };
        for (std::size_t i = 0; i < left.size(); ++i) {
            const rl::SceneObject& o = left[i].first->gameObject();
            const bool view = IsAncestor(*ui->scopeImage, o);
            const rl::UiRect& r = right[i].second;
            // A mirror image keeps its height and width, and its right edge becomes the left one:
            // on a width of 1280, a button from 20 to 120 goes to 1160. Parts of the scope's view
            // are expected to stay where they were.
            rl::UiRect want = view ? r : rl::UiRect{w - r.xMax(), r.y, r.width, r.height};
            // Comes last because it overrides both cases above: inside a panel kept whole, the
            // contents are shifted and not mirrored, so that labels still stand before their
            // numbers. The panel itself is not its own ancestor and is mirrored as usual.
            if (const auto shift = shiftOfPanel(o)) want = {r.x + *shift, r.y, r.width, r.height};
            const rl::UiRect got = left[i].second;
            EXPECT_TRUE(std::abs(got.x - want.x) < kSlack && std::abs(got.y - want.y) < kSlack &&
                        std::abs(got.width - want.width) < kSlack)
                << PathOf(o) << (view ? " moved with the view" : " is not where its mirror image lies");
        }
        for (const char* control :
             {"VystrelNormalni", "VystrelRizeny", "buttonZoom", "buttonNadech", "buttonTermovize",
              "SpustLeteckyUtok", "HUD/scopePanel/Pauza", "sliderZoom"}) {
            rl::SceneObject* o = world_->Find(control);
            ASSERT_NE(o, nullptr) << control;
            // The right edge must lie in the left quarter of the screen: below 320 of 1280, 600 of
            // 2400 or 256 of 1024 pixels.
            EXPECT_LT(rl::RectTransform::Of(*o).ScreenRect().xMax(), 0.25f * w)
                << control << " is not on the left";
        }
        EXPECT_GT(rl::RectTransform::Of(*world_->Find("animatorZivotu")).ScreenRect().x, 0.7f * w)
            << "the team's health is not on the right";
        EXPECT_TRUE(ovladani->levaRuka) << "the look area stayed where the buttons now are";
        CheckScreen("left-handed HUD",
                    {"ukolMiseText", "guiZasahIkonka/lebkaIkonka", "vitrPanel/vitrSipkaText",
                     "buttonNadech/Ikona", "SpustLeteckyUtok/Ikona", "Sniper"});
        // The team's panel moves as a whole: its names still read before their numbers.
        EXPECT_LT(rl::RectTransform::Of(*world_->Find("HUD/animatorZivotu/Sniper")).ScreenRect().x,
                  rl::RectTransform::Of(*world_->Find("textZivotyHlavniho")).ScreenRect().x);

        // And back, at once.
        rl::PreferenceStore::SetInt(rl::Keys::NastaveniLevaRuka, 0);
        Step();
        const auto again = rects();
        ASSERT_EQ(again.size(), right.size());
        // Compares with the rectangles from before the first switch, so an error that builds up
        // with each switch would show here.
        for (std::size_t i = 0; i < again.size(); ++i)
            EXPECT_TRUE(std::abs(again[i].second.x - right[i].second.x) < kSlack)
                << PathOf(again[i].first->gameObject()) << " did not go back";
        EXPECT_FALSE(ovladani->levaRuka);
    }
}

// Covers the end screens that CheckLevelScreens does not reach: a lost mission and a finished
// tutorial. Each is played in a restarted world, since ending a mission leaves its end screen up.
TEST_F(ScreenLayout, EndScreensOfFailureAndOfTheTutorial) {
    for (const Size size : kSizes) {
        Restart();
        OpenMission(size, DataMission("Mise 07"));
        // The health is set to 0 before the mission is ended, so the failure screen appears in the
        // state of a player who was killed.
        rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 0);
        engine().KonecHry(false);
        StepSeconds(3);
        CheckScreen("mission failed", {"miseNeuspesny", "misePopisek"});

        Restart();
        // The index is stored before the mission opens and agrees with the tutorial mission opened
        // next, the first in the list.
        rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, 0);
        OpenMission(size, rl::MissionTemplate(data_->missions.miseTutorialy[0]));
        CheckScreen("tutorial HUD");
        engine().KonecHry(true);
        StepSeconds(3);
        CheckScreen("training complete", {"tutorialUspesny", "textTutorialTlacitko"});
    }
}

// Brings up the pause and end screens of a tutorial, a won mission and a lost one, and gives each
// to CheckWindow. That check looks at the window as a whole, including what the rest of the HUD
// draws near it, which the layer rule of CheckScreen does not cover.
TEST_F(ScreenLayout, PauseAndEndScreensAreWholeAndUncovered) {
    for (const Size size : kSizes) {
        Restart();
        rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, 0);
        OpenMission(size, rl::MissionTemplate(data_->missions.miseTutorialy[0]));
        auto* ui = player().GetComponent<rl::IngameUI>();
        ui->Pauza();
        Step();
        CheckWindow("pause in the tutorial", ui->pauzaPanel);
        ui->Pauza();
        // The pause is lifted and a frame is run before the mission ends, so that the end screen
        // is not examined with the pause window still open.
        Step();
        engine().KonecHry(true);
        StepSeconds(3);
        CheckWindow("training complete", ui->tutorialPanel);

        Restart();
        rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, 0);
        OpenMission(size, rl::MissionTemplate(data_->missions.miseTutorialy[0]));
        engine().KonecHry(false);
        StepSeconds(3);
        CheckWindow("training failed", player().GetComponent<rl::IngameUI>()->tutorialPanel);

        Restart();
        OpenMission(size, DataMission("Mise 05"));
        // Fetched again because the restart and the new mission come with another player; the
        // earlier pointer belonged to the tutorial's.
        ui = player().GetComponent<rl::IngameUI>();
        ui->Pauza();
        Step();
        CheckWindow("pause", ui->pauzaPanel);
        ui->Pauza();
        Step();
        engine().KonecHry(true);
        StepSeconds(3);
        CheckWindow("mission complete", ui->misePanel);
        ui->Continue();
        StepSeconds(0.5f);
        CheckWindow("next mission", ui->miseNovaPanel);

        Restart();
        OpenMission(size, DataMission("Mise 07"));
        rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 0);
        engine().KonecHry(false);
        StepSeconds(3);
        CheckWindow("mission failed", player().GetComponent<rl::IngameUI>()->misePanel);
    }
}

// The shot's card and the note of a miss, with their widest texts, on the HUD of a mission: whole, and
// clear of the reticle (its lines and dot) and of every control.
TEST_F(ScreenLayout, TheShotCardAndTheMissNoteKeepClearOfTheReticleAndTheControls) {
    // For either hand: the left hand's buttons take the corner the right hand's card uses.
    for (const int levaRuka : {0, 1})
        for (const Size size : kSizes) {
            Restart();
            OpenMission(size, DataMission("Mise 05"));
            // Changed while the mission is already open. The HUD follows the setting within the
            // next step, so one frame is enough to get the left-handed layout.
            rl::PreferenceStore::SetInt(rl::Keys::NastaveniLevaRuka, levaRuka);
            Step();
            SCOPED_TRACE(levaRuka ? "left-handed" : "right-handed");
            auto* karta = player().GetComponent<rl::KartaVystrelu>();
            ASSERT_NE(karta, nullptr);
            // The first enemy's zone gives the calls below a real target and position. The texts
            // they produce are replaced afterwards, so the actual distance does not matter.
            const rl::EnemyTarget* zone = enemies()[0]->GetComponentInChildren<rl::EnemyTarget>();
            ASSERT_NE(zone, nullptr);
            const glm::vec3 muzzle = rl::Camera::main()->transform().position();
            // CheckScreen compares texts and icons, and leaves the reticle out. This looks at what
            // it cannot see: the panel's whole rectangle, margins included, against the lines of
            // the reticle and every active button.
            const auto checkClear = [&](const std::string& what, const rl::Ref<rl::SceneObject>& panel) {
                SCOPED_TRACE(what + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
                ASSERT_TRUE(panel && panel->activeInHierarchy());
                rl::UiSystem::Get().Layout();
                const rl::UiRect r = rl::RectTransform::Of(*panel).ScreenRect();
                for (const rl::ScopeView* v : world_->FindObjectsOfType<rl::ScopeView>())
                    for (const auto& line : {v->vodorovne, v->svisle, v->tecka})
                        if (line && line->isActiveAndEnabled())
                            EXPECT_FALSE(Overlap(r, line->rectTransform()->ScreenRect()))
                                << "covers the reticle's " << line->gameObject().name;
                int controls = 0;
                for (const rl::Button* b : world_->FindObjectsOfType<rl::Button>()) {
                    if (!b->isActiveAndEnabled()) continue;
                    ++controls;
                    EXPECT_FALSE(Overlap(r, rl::RectTransform::Of(b->gameObject()).ScreenRect()))
                        << "covers " << PathOf(b->gameObject());
                }
                // At least four buttons must have been compared, or a hidden HUD would let the
                // panel pass.
                EXPECT_GT(controls, 3);
            };

            // A body shot from far off in a strong wind, the breath not held.
            karta->Zamir();
            // The result is reported first and the texts are replaced after it, because this call
            // fills the card. Done the other way round, the wide texts would be overwritten.
            karta->Zabiti(zone->transform().position(), *zone);
            std::string& yards = karta->textVzdalenost->text;
            // Replaces the number and keeps the markup behind it: "412<i>m</i>" would become
            // "1999<i>m</i>". `yards` is a reference, so this changes the label itself. The text
            // must contain a '<', or substr throws.
            yards = "1999" + yards.substr(yards.find('<'));
            karta->textZona->text = "BODY SHOT";
            karta->textPokles->text = "188 MARKS";
            karta->textVitr->text = "9.9 MARKS";
            karta->textNadech->text = "NOT HELD";
            StepSeconds(0.5f);
            CheckScreen("shot card",
                        {"panelKarty/textVzdalenost", "panelKarty/textNadech", "panelKarty/lebka"});
            checkClear("shot card", karta->panelKarty);

            // A miss well over the first soldier's head, in cover.
            karta->Zamir();
            const glm::vec3 over = zone->transform().position() + glm::vec3(0, 3, 0);
            // The shot goes from the camera towards a point 3 units above the zone, so it passes
            // over the target. The direction is the plain difference of the two points, not
            // brought to length 1.
            karta->Minuti(muzzle, over - muzzle, zone->transform().position());
            karta->textPoznamkaNadpis->text = "HIT COVER";
            karta->textPoznamka->text = "12 MARKS HIGH RIGHT";
            StepSeconds(0.5f);
            CheckScreen("miss note", {"panelPoznamky/textPoznamka", "panelPoznamky/sipkaMinuti"});
            checkClear("miss note", karta->panelPoznamky);
            // Back to the right hand before the next round, which opens its mission first and sets
            // the hand afterwards.
            rl::PreferenceStore::SetInt(rl::Keys::NastaveniLevaRuka, 0);
        }
}

TEST_F(ScreenLayout, EnemyMarkersShowEveryKindWhole) {
    for (const Size size : kSizes) {
        Restart();
        OpenMission(size, DataMission("Mise 01"));
        auto* ui = player().GetComponent<rl::IngameUI>();
        auto* mireni = player().GetComponent<rl::Mireni>();
        auto* ovladani = player().GetComponent<rl::Ovladani>();
        // The markers in the middle of the screen, on their own.
        rl::SceneObject* icon =
            rl::Instantiate(mireni->detekceIkonka, {0, 0, 0}, {1, 0, 0, 0}, ui->scopePanel.Get());
        rl::SceneObject* warning =
            rl::Instantiate(ovladani->ikonkaVarovani, {0, 0, 0}, {1, 0, 0, 0}, ui->scopePanel.Get());
        // With its following component enabled, a marker would count as floating and be left out
        // of the overlap test. Switched off, it also keeps the position given to it below.
        for (rl::SceneObject* o : {icon, warning}) o->GetComponent<rl::GUISledujObjekt>()->SetEnabled(false);
        rl::RectTransform::Of(*icon).SetAnchoredPosition({0, 0});
        // 250 units below the first marker, so that the two do not lie on each other and cause an
        // overlap of the test's own making.
        rl::RectTransform::Of(*warning).SetAnchoredPosition({0, -250});
        Step();
        CheckScreen("detection in progress", {"detekcePanel/Ikona", "ikonkaVarovani/Trojuhelnik"});
        auto* detekce = icon->GetComponent<rl::GUIDetekceIkonka>();
        using T = rl::Enemy::TypEnemy;
        for (const T kind : {T::Obecny, T::A, T::B, T::C, T::D, T::Officer}) {
            detekce->ZobrazTypEnemyho(kind);
            Step();
            CheckScreen("kind " + std::string(rl::EnumName(kind)), {"/Text", "/Ikona"});
            // Every kind's object is switched off before the next is shown. They belong to one
            // marker and so to one layer, and two at once would be reported as covering each
            // other.
            for (auto* f : {&detekce->typNikdo, &detekce->typA, &detekce->typB, &detekce->typC,
                            &detekce->typD, &detekce->typOfficer})
                (*f)->SetActive(false);
        }
    }
}

}  // namespace
}  // namespace rltest
