// [mission][MissionPlay] Mission cards: the extra-reward chance, cards shown together offering different
// missions and the repeat once every mission has been drawn, what a card shows, the health check of the
// menu and the start of the chosen mission; the debug label.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/AudioMaster.h"
#include "foundation/GUIDialog.h"
#include "mission/DebugJmenoMise.h"
#include "mission/Engine.h"
#include "mission/EnginePopisky.h"
#include "mission/IngameUI.h"
#include "mission/MissionManager.h"
#include "mission/MissionPlay.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "progress/Keys.h"
#include "progress/Menu.h"

namespace rltest {
namespace {

// A mission template with its rewards and objective.
rl::ObjectTemplate Mise(std::string name, int normal, int gold, int vrtulnik) {
    // The rewards are captured by value because the callback runs after Mise has returned. Their
    // order is normal, gold, vrtulnik, so Mise("B", 200, 3, 1) later shows +200, +3 and +1.
    return {name, [normal, gold, vrtulnik](rl::SceneObject& root) {
                auto* e = root.AddComponent<rl::Engine>();
                e->ukolMise = rl::Engine::UkolMise::ZabijVsechny;
                e->rewardNormal = normal;
                e->rewardGold = gold;
                e->rewardVrtulnik = vrtulnik;
                root.AddComponent<rl::EnginePopisky>();
            }};
}

// Runs the cards in a small world of its own instead of the real level. SetUp loads a hand-built
// Menu scene whose callback fills `manager` and `dialogText`, so neither can be used before that
// load. Tests then create cards, queue the random numbers and call Step, which is when a card
// draws its mission.
class MissionCards : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        rl::PreferenceStore::OpenInMemory();
        rl::Log::SetEnabled(true);
        // Level is registered without content. It only has to exist, so that starting a mission
        // can end in a real scene change.
        w.RegisterScene({"Level", 2, [](rl::World&) {}});
        w.RegisterScene(
            {"Menu", 1, [this](rl::World& world) {
                 rl::SceneObject* o = world.CreateObject("MissionManager");
                 o->tag = std::string(rl::MissionManager::kTag);
                 manager = o->AddComponent<rl::MissionManager>();
                 // The position in this list is what a queued mission draw refers to: 0 is A, 1 is
                 // B and 2 is C. Reordering the templates would change the meaning of the queued
                 // numbers in the tests below.
                 manager->mise = {Mise("A", 100, 0, 0), Mise("B", 200, 3, 1), Mise("C", 300, 0, 2)};
                 rl::SceneObject* d = world.CreateObject("GUIDialog");
                 auto* dialog = d->AddComponent<rl::GUIDialog>();
                 dialogText = world.CreateObject("dialogText", d)->AddComponent<rl::TextLabel>();
                 dialog->dialogText = dialogText;
                 rl::SceneObject* camera = world.CreateObject("Main Camera");
                 auto* menu = camera->AddComponent<rl::Menu>();
                 menu->misePanel = world.CreateObject("misePanel");
                 menu->loadingPanel = world.CreateObject("loadingPanel");
                 menu->loadingPanel->SetActive(false);
             }});
        w.LoadSceneNow("Menu");
        rl::PreferenceStore::SetInt(rl::Keys::TutorialIndex, -1);
        // Well above the 20 that PustMisi asks for, so health stands in the way only in the test
        // that lowers it.
        rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 100);
        Step();                     // the menu's first frame
        rl::Log::SetEnabled(true);  // which switched the log off
    }
    void TearDown() override {
        Reset();
        rl::PreferenceStore::Close();
    }
    // Called from both SetUp and TearDown because the random queues and the log switch are static
    // and outlive a fixture. A number left in the queue would otherwise be taken by the first draw
    // of the next test.
    static void Reset() {
        rl::Random::ClearQueues();
        rl::Log::SetEnabled(true);  // the menu switches the log off
    }

    // A card with its labels and reward objects, drawing on the next frame.
    rl::MissionPlay* Card(const std::string& name) {
        // The card does not draw here but on its first frame, so a test may queue its numbers
        // after this call as long as it does so before Step.
        rl::SceneObject* o = w.CreateObject(name, w.Find("misePanel"));
        auto* card = o->AddComponent<rl::MissionPlay>();
        // The object name doubles as the key by which a test finds the label again under the card.
        auto label = [&](const char* n) { return w.CreateObject(n, o)->AddComponent<rl::TextLabel>(); };
        card->textPopis = label("textPopis");
        card->imageNormal = w.CreateObject("imageNormal", o);
        card->textRewardNormal = label("textRewardNormal");
        card->imageGold = w.CreateObject("imageGold", o);
        card->textRewardGold = label("textRewardGold");
        card->imageVrtulnik = w.CreateObject("imageVrtulnik", o);
        card->textRewardVrtulnik = label("textRewardVrtulnik");
        return card;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) w.Step(1.0f / 60);
    }

    rl::World w;
    // Owned by the world. It is filled by the Menu scene's callback and is still read after the
    // Level scene has replaced the menu.
    rl::MissionManager* manager = nullptr;
    rl::Ref<rl::TextLabel> dialogText;
};

TEST(MissionCardChance, FallsTwoPercentPerCompletedMissionDownToFive) {
    // The rows follow 100 - 2 * completed, held between 5 and 100: 47 gives 6, 48 would give 4 and
    // is raised to 5, and -5 would give 110 and is cut to 100.
    const struct {
        int completed, chance;
    } cases[] = {{0, 100}, {10, 80}, {25, 50}, {47, 6}, {48, 5}, {60, 5}, {-5, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(rl::MissionPlay::SanceNaExtraReward(c.completed), c.chance) << c.completed;
}

TEST_F(MissionCards, TheExtraRewardHoldsForDrawsBelowTheChance) {
    // The draws sit on both sides of the limit. With 25 completed missions the chance is 50, so 49
    // keeps the reward and 50 cancels it.
    const struct {
        int completed, draw;
        bool holds;
        const char* line;
    } cases[] = {{0, 99, true, "Extra reward zustava. Sance na zobrazeni 100"},
                 {25, 49, true, "Extra reward zustava. Sance na zobrazeni 50"},
                 {25, 50, false, "Rusim extra reward. Sance na zobrazeni 50"},
                 {60, 4, true, "Extra reward zustava. Sance na zobrazeni 5"},
                 {60, 5, false, "Rusim extra reward. Sance na zobrazeni 5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        rl::EncryptedPrefs::SetInt(rl::Keys::PocetSplnenychMisi, c.completed);
        // With an earlier row's mission still listed, draw 0 would count as taken and the card
        // would draw again, using up the number meant for the extra reward.
        manager->vylosovanaMise.clear();
        // Starts from the opposite of the expected value, so a card that left the flag alone would
        // fail in both directions.
        manager->extraReward = !c.holds;
        rl::MissionPlay* card = Card("MissionCard0");
        rl::Random::QueueInt(0);       // the mission
        rl::Random::QueueInt(c.draw);  // the extra-reward draw
        rl::LogCapture log;
        Step();
        EXPECT_EQ(manager->extraReward, c.holds);
        EXPECT_TRUE(log.Contains(c.line));
        // Removes the card before the next row creates another one with the same name.
        w.Destroy(&card->gameObject());
        Step();
    }
}

TEST_F(MissionCards, CardsShownTogetherOfferDifferentMissionsAndRepeatOneAfterAThousandDraws) {
    // All four cards draw within the single Step below, in the order they are created here, so one
    // queue serves them in turn. A card takes numbers until it finds a mission not yet drawn, then
    // one more for the extra reward.
    rl::MissionPlay* cards[] = {Card("MissionCard0"), Card("MissionCard1"), Card("MissionCard2"),
                                Card("MissionCard3")};
    // Card 0 draws B; card 1 draws B again, then A; card 2 draws A, B, then C.
    for (int v : {1, 0, /**/ 1, 0, 0, /**/ 0, 1, 2, 0}) rl::Random::QueueInt(v);
    // Card 3: every mission has been drawn; 1,000 draws hit drawn ones, and the next one is taken.
    for (int i = 0; i < 1000; ++i) rl::Random::QueueInt(i % 3);
    // Draw 1,001 is accepted without looking at the list, which is why card 3 ends up with B a
    // second time.
    rl::Random::QueueInt(1);
    rl::Random::QueueInt(0);  // its extra-reward draw
    rl::LogCapture log;
    Step();
    EXPECT_EQ(cards[0]->vybranaMise.name, "B");
    EXPECT_EQ(cards[1]->vybranaMise.name, "A");
    EXPECT_EQ(cards[2]->vybranaMise.name, "C");
    EXPECT_EQ(cards[3]->vybranaMise.name, "B");
    EXPECT_EQ(log.Count("Nemuzu najit index"), 1);
    // The repeated mission is added as well, so the list holds four entries for three templates.
    ASSERT_EQ(manager->vylosovanaMise.size(), 4u);

    // What the card of B shows: every reward; A has only dog tags.
    auto text = [&](int card, const char* name) {
        return cards[card]
            ->gameObject()
            .transform()
            .Find(name)
            ->gameObject()
            .GetComponent<rl::TextLabel>()
            ->text;
    };
    EXPECT_EQ(text(0, "textRewardNormal"), "+200");
    EXPECT_EQ(text(0, "textRewardGold"), "+3");
    EXPECT_EQ(text(0, "textRewardVrtulnik"), "+1");
    EXPECT_EQ(text(0, "textPopis"), "Kill all enemies");
    EXPECT_TRUE(cards[0]->imageGold->activeSelf());
    EXPECT_EQ(text(1, "textRewardNormal"), "+100");
    // A was built with 0 gold and 0 vrtulnik, and a reward of 0 hides its image.
    EXPECT_FALSE(cards[1]->imageGold->activeSelf());
    EXPECT_FALSE(cards[1]->imageVrtulnik->activeSelf());
    EXPECT_TRUE(cards[1]->imageNormal->activeSelf());
    // Reading the templates made no mission in the scene.
    EXPECT_EQ(w.FindWithTag("Engine"), nullptr);
}

TEST_F(MissionCards, TheMenuWantsTwentyHealthBeforeAMissionStarts) {
    rl::MissionPlay* card = Card("MissionCard0");
    // Picks C. The extra-reward draw is left to the generator because nothing checked here depends
    // on it.
    rl::Random::QueueInt(2);
    Step();
    rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 19.5f);
    card->PustMisi();
    EXPECT_EQ(dialogText->text, "YOU NEED AT LEAST <color=red>20</color> LIFE");
    // A refused start must also leave nothing running, so a few frames pass before the scene is
    // checked.
    Step(3);
    EXPECT_EQ(w.activeSceneName(), "Menu");
    EXPECT_FALSE(manager->miseAktualni);

    // Exactly 20 is enough; the limit itself is allowed.
    rl::EncryptedPrefs::SetFloat(rl::Keys::Zivoty1, 20);
    card->PustMisi();
    EXPECT_EQ(manager->miseAktualni.name, "C");
    EXPECT_FALSE(rl::Menu::Instance()->misePanel->activeSelf());
    EXPECT_TRUE(rl::Menu::Instance()->loadingPanel->activeSelf());
    EXPECT_EQ(w.pendingSceneLoad(), std::nullopt) << "the routine on the mission manager waits a frame";
    // This one frame both resumes the waiting routine and completes the change to Level.
    Step();
    EXPECT_EQ(w.activeSceneName(), "Level");
    EXPECT_EQ(manager->miseAktualni.name, "C");
}

TEST_F(MissionCards, TheLevelEmptiesTheDrawnListAndDrawsAMissionWhenNoneIsCurrent) {
    // No card has started a mission, so miseAktualni is still empty and InitMissionManager has to
    // draw one itself.
    manager->vylosovanaMise = {manager->mise[0], manager->mise[1]};
    rl::Random::QueueInt(2);
    manager->InitMissionManager();
    EXPECT_TRUE(manager->vylosovanaMise.empty());
    EXPECT_EQ(manager->miseAktualni.name, "C");
    // Unlike the cards, which only read a template, this call builds the mission in the scene, as
    // an object named after its template.
    ASSERT_NE(w.FindWithTag("Engine"), nullptr);
    EXPECT_EQ(w.FindWithTag("Engine")->name, "C");
}

TEST_F(MissionCards, TheDebugLabelNamesTheCurrentMission) {
    manager->miseAktualni = manager->mise[1];
    rl::SceneObject* o = w.CreateObject("DebugJmenoMise");
    // The debug component writes to the label on its own object, so both are attached before the
    // first frame.
    auto* label = o->AddComponent<rl::TextLabel>();
    o->AddComponent<rl::DebugJmenoMise>();
    Step();
    EXPECT_EQ(label->text, "DEBUG | B");
}

}  // namespace
}  // namespace rltest
