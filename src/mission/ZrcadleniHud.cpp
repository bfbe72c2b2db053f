/*
 * Mirrors the HUD for the left hand and puts it back when the setting changes. Each frame Zrcadli
 * reads the setting, then either walks the tree with Navstiv or undoes everything with Vrat. The
 * map zrcadlene_ records what is mirrored now, which keeps the repeated walk from flipping an
 * element twice.
 */
#include "mission/ZrcadleniHud.h"

#include <algorithm>

#include "enemies/GUISledujObjekt.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progress/Pristupnost.h"
#include "weapon/Ovladani.h"

namespace rl {

void ZrcadleniHud::ZrcadliPrvek(RectTransform& r) {
    const glm::vec2 mn = r.anchorMin(), mx = r.anchorMax(), p = r.pivot(), a = r.anchoredPosition();
    // The two ends change places so that the minimum stays below the maximum: anchors 0.8 to 1
    // become 0 to 0.2.
    r.SetAnchors({1 - mx.x, mn.y}, {1 - mn.x, mx.y});
    r.SetPivot({1 - p.x, p.y});
    r.SetAnchoredPosition({-a.x, a.y});
}

void ZrcadleniHud::OnStart() {
    Zrcadli();
}

void ZrcadleniHud::OnUpdate() {
    Zrcadli();
}

void ZrcadleniHud::Zrcadli() {
    zrcadleno = Pristupnost::LevaRuka();
    if (Ovladani* o = ovladani.Get()) o->levaRuka = zrcadleno;
    if (!zrcadleno) {
        Vrat();
        return;
    }
    for (Transform* child : transform().children()) Navstiv(child->gameObject());
}

namespace {
bool Obsahuje(const std::vector<Ref<SceneObject>>& list, const SceneObject& o) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& n) { return n == &o; });
}
}  // namespace

void ZrcadleniHud::Navstiv(SceneObject& o) {
    if (o.GetComponent<GUISledujObjekt>() || Obsahuje(nezrcadlit, o)) return;
    if (RectTransform* r = RectTransform::Find(o)) {
        auto [it, novy] = zrcadlene_.try_emplace(r, r);
        // A live entry is already mirrored, and a second pass would flip it back. A dead entry at
        // a reused address belongs to a new element, so it is replaced and mirrored.
        if (novy || !it->second) {
            it->second = r;
            ZrcadliPrvek(*r);
        }
    }
    if (Obsahuje(zachovatVnitrek, o)) return;
    for (Transform* child : o.transform().children()) Navstiv(child->gameObject());
}

// Mirroring is its own inverse, so one more pass restores each surviving element. Clearing the map
// makes further calls do nothing.
void ZrcadleniHud::Vrat() {
    for (auto& [adresa, r] : zrcadlene_)
        if (RectTransform* rt = r.Get()) ZrcadliPrvek(*rt);
    zrcadlene_.clear();
}

}  // namespace rl
