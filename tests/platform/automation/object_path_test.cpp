// How scripts name objects: trailing names, sibling indexes, first match, and the suggestion when a
// path finds nothing.
#include <gtest/gtest.h>

#include "platform/automation/ObjectPath.h"
#include "platform/core/World.h"

namespace {

rl::ObjectPath P(std::string_view text) {
    std::string error;
    auto p = rl::ObjectPath::Parse(text, error);
    EXPECT_TRUE(p) << text << ": " << error;
    return p ? *p : rl::ObjectPath{};
}

// Canvas/MainPanel/{Fight, Card, Card, Card/Play}, Canvas/Settings(inactive)/Fight, Popup/MainPanel/Fight
struct Tree {
    rl::World world;
    rl::SceneObject* canvas = world.CreateObject("Canvas");
    rl::SceneObject* panel = world.CreateObject("MainPanel", canvas);
    rl::SceneObject* fight = world.CreateObject("Fight", panel);
    rl::SceneObject* card0 = world.CreateObject("Card", panel);
    rl::SceneObject* card1 = world.CreateObject("Card", panel);
    rl::SceneObject* card2 = world.CreateObject("Card", panel);
    rl::SceneObject* play2 = world.CreateObject("Play", card2);
    rl::SceneObject* settings = world.CreateObject("Settings", canvas);
    rl::SceneObject* hiddenFight = world.CreateObject("Fight", settings);
    rl::SceneObject* popup = world.CreateObject("Popup");
    rl::SceneObject* popupPanel = world.CreateObject("MainPanel", popup);
    rl::SceneObject* popupFight = world.CreateObject("Fight", popupPanel);
    Tree() { settings->SetActive(false); }
};

TEST(AutomationPath, MatchesTheEndOfActivePathsInHierarchyOrder) {
    Tree t;
    EXPECT_EQ(rl::FindActive(t.world, P("MainPanel/Fight")), t.fight);  // first of two matches
    EXPECT_EQ(rl::FindActive(t.world, P("Canvas/MainPanel/Fight")), t.fight);
    EXPECT_EQ(rl::FindActive(t.world, P("Popup/MainPanel/Fight")), t.popupFight);
    EXPECT_EQ(rl::FindActive(t.world, P("Settings/Fight")), nullptr);  // under an inactive object
    EXPECT_EQ(rl::FindAny(t.world, P("Settings/Fight")), t.hiddenFight);
    EXPECT_EQ(rl::FindActive(t.world, P("Panel/Fight")), nullptr);   // whole names only
    EXPECT_EQ(rl::FindActive(t.world, P("Canvas/Fight")), nullptr);  // names must be consecutive

    // Indexes count siblings of the same name; a plain name is any of them.
    EXPECT_EQ(rl::FindActive(t.world, P("Card")), t.card0);
    EXPECT_EQ(rl::FindActive(t.world, P("Card[1]")), t.card1);
    EXPECT_EQ(rl::FindActive(t.world, P("MainPanel/Card[2]/Play")), t.play2);
    EXPECT_EQ(rl::FindActive(t.world, P("Card[0]/Play")), nullptr);
    EXPECT_EQ(rl::FindActive(t.world, P("Card[3]")), nullptr);
    EXPECT_EQ(rl::FindActive(t.world, P("Card/Play")), t.play2);
    // Roots are siblings too.
    EXPECT_EQ(rl::FindActive(t.world, P("Popup[0]/MainPanel")), t.popupPanel);

    // An inactive sibling still counts, so an index names the same object whatever is shown.
    t.card0->SetActive(false);
    EXPECT_EQ(rl::FindActive(t.world, P("Card")), t.card1);
    EXPECT_EQ(rl::FindActive(t.world, P("Card[2]")), t.card2);
}

TEST(AutomationPath, IndexedPathsNameExactlyOneObject) {
    Tree t;
    EXPECT_EQ(rl::IndexedPath(*t.play2), "Canvas/MainPanel/Card[2]/Play");
    EXPECT_EQ(rl::IndexedPath(*t.card0), "Canvas/MainPanel/Card");
    EXPECT_EQ(rl::IndexedPath(*t.popupFight), "Popup/MainPanel/Fight");
    for (rl::SceneObject* o : {t.fight, t.card0, t.card1, t.card2, t.play2, t.popupFight})
        EXPECT_EQ(rl::FindActive(t.world, P(rl::IndexedPath(*o))), o) << rl::IndexedPath(*o);
}

TEST(AutomationPath, SuggestsTheNearestActivePath) {
    Tree t;
    EXPECT_EQ(rl::NearestActivePath(t.world, P("MainPanel/Figth")), "Canvas/MainPanel/Fight");
    EXPECT_EQ(rl::NearestActivePath(t.world, P("Popup/MainPanel/Fihgt")), "Popup/MainPanel/Fight");
    EXPECT_EQ(rl::NearestActivePath(t.world, P("Card[2]/Ply")), "Canvas/MainPanel/Card[2]/Play");
    EXPECT_NE(rl::NearestActivePath(t.world, P("Settngs")), "Canvas/Settings") << "only active objects";
    rl::World empty;
    EXPECT_EQ(rl::NearestActivePath(empty, P("Anything")), "");
    EXPECT_EQ(rl::EditDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(rl::EditDistance("", "abc"), 3u);
}

}  // namespace
