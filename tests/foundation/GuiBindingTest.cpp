// The interface binding helpers: labels and hide rules on the stores and the device, gauges, the alpha
// link, the message box, delayed object switches and the one-line scene helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/DisableMeshRenderer.h"
#include "foundation/DoMenu.h"
#include "foundation/DontDestroy.h"
#include "foundation/GUIDialog.h"
#include "foundation/GUIFillAmount.h"
#include "foundation/GUINastavText.h"
#include "foundation/GUIPruhlednostGetter.h"
#include "foundation/GUIPruhlednostSetter.h"
#include "foundation/GUISchovejKdyz.h"
#include "foundation/NastavObjekty.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/World.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "progress/EncryptedPrefs.h"
#include "support/Recorder.h"

using rltest::Frames;

namespace {

// The preference store, the device profile and the input are reached through static calls and
// shared by all tests in the process. They are therefore reset both before and after each test, so
// that no key, platform or touch carries over.
class GuiBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        rl::PreferenceStore::OpenInMemory();
        rl::DeviceProfile::Reset();
        rl::Input::Reset();
        // Ties the input's frame start to the world's frames, so that a touch fed between two
        // Frames calls is seen by the components in the next frame.
        w.inputHook = [] { rl::Input::BeginFrame(); };
    }
    void TearDown() override {
        rl::PreferenceStore::Close();
        rl::DeviceProfile::Reset();
        rl::Input::Reset();
    }
    rl::World w;
};

}  // namespace

// ---------------------------------------------------------------- GUINastavText

TEST_F(GuiBindingTest, NastavTextShowsThePlainOrTheProtectedValue) {
    // The three values differ, so the text shown tells which key it was read from.
    rl::PreferenceStore::SetInt("nastaveniCitlivost", 42);
    rl::EncryptedPrefs::SetInt("menaGold", 7);
    rl::EncryptedPrefs::SetFloat("support", 87.5f);

    // One label per case: the two keys, the type to read and the text expected after one frame.
    struct Case {
        const char* plain;
        const char* encrypted;
        rl::GUINastavText::TypPromenne typ;
        const char* want;
    };
    using Typ = rl::GUINastavText::TypPromenne;
    const Case cases[] = {
        {"nastaveniCitlivost", "", Typ::Int, "42"},
        {"nastaveniCitlivost", "menaGold", Typ::Int, "42"},  // the plain key wins
        {"", "menaGold", Typ::Int, "7"},
        {"", "support", Typ::Float, "87.5"},
        {"", "neverWritten", Typ::Float, "0"},
        {"", "", Typ::Int, "unchanged"},  // no key: the text stays
    };
    for (const Case& c : cases) {
        rl::SceneObject* o = w.CreateObject("text");
        auto* label = o->AddComponent<rl::TextLabel>();
        // A starting text that no stored value could produce tells a binding that wrote nothing
        // from one that wrote "0" for a key never written.
        label->text = "unchanged";
        auto* binding = o->AddComponent<rl::GUINastavText>();
        binding->plainPrefs = c.plain;
        binding->encryptedPrefs = c.encrypted;
        binding->typPromenne = c.typ;
        Frames(w, 1);  // first frame
        EXPECT_EQ(label->text, c.want) << c.plain << "|" << c.encrypted;
    }

    // Owners refresh after a change; without a label nothing happens.
    rl::SceneObject* o = w.CreateObject("bare");
    // The key holds 42, so the absent label is the one thing that keeps Nastav from showing a
    // value. The call must return quietly and leave nastavenyText unset.
    auto* bare = o->AddComponent<rl::GUINastavText>();
    bare->plainPrefs = "nastaveniCitlivost";
    bare->Nastav();
    EXPECT_FALSE(bare->nastavenyText);
}

// ---------------------------------------------------------------- GUISchovejKdyz

TEST_F(GuiBindingTest, SchovejKdyzChecksEachCondition) {
    using Platform = rl::DeviceProfile::Platform;
    using Typ = rl::GUISchovejKdyz::TypPromenne;
    // One rule setup and its expected outcome. The setup receives the fresh rule and an inactive
    // extra object that it may list in zobrazObjekt; it may also change the device or the stores,
    // which the loop resets before each case.
    struct Case {
        const char* name;
        std::function<void(rl::GUISchovejKdyz&, rl::SceneObject& extra)> setup;
        bool visible;              // the component's own object stays active
        bool extraShown = false;   // the object listed in zobrazObjekt (if any) was activated
        bool interactable = true;  // the button on the object
    };
    const auto offline = [] { rl::DeviceProfile::SetInternetReachable(false); };
    const auto on = [](Platform p) { rl::DeviceProfile::SetPlatform(p); };
    // Cases that set neither platform nor connection rely on the state after DeviceProfile::Reset,
    // which is Android and online. That is why "Android hides" names no platform and "iPhone rule
    // on Android" expects no effect.
    const Case cases[] = {
        {"offline hides",
         [&](auto& s, auto&) {
             s.neniInternet = true;
             offline();
         },
         false},
        {"online stays", [&](auto& s, auto&) { s.neniInternet = true; }, true},
        {"offline with objects to show stays",
         [&](auto& s, auto& e) {
             // A filled zobrazObjekt cancels the offline hiding, yet the listed object is not
             // activated either: both objects stay as they were.
             s.neniInternet = true;
             s.zobrazObjekt = {&e};
             offline();
         },
         true},
        {"offline disables the control",
         [&](auto& s, auto&) {
             // This flag acts on the button and not on the object: it stays visible but can no
             // longer be pressed.
             s.deaktivujKdyzNeniInternet = true;
             offline();
         },
         true, false, false},
        {"offline keeps the control with objects to show",
         [&](auto& s, auto& e) {
             // Here too a filled list switches the offline rule off, so the button stays usable.
             s.deaktivujKdyzNeniInternet = true;
             s.zobrazObjekt = {&e};
             offline();
         },
         true, false, true},
        {"iPhone hides",
         [&](auto& s, auto&) {
             s.jeToIphone = true;
             on(Platform::IPhone);
         },
         false},
        {"iPhone shows the others instead",
         [&](auto& s, auto& e) {
             // On iPhone a filled list turns hiding into showing: the listed object is activated
             // and the rule's own object stays active.
             s.jeToIphone = true;
             s.zobrazObjekt = {&e};
             on(Platform::IPhone);
         },
         true, true},
        {"iPhone rule on Android", [&](auto& s, auto&) { s.jeToIphone = true; }, true},
        {"Android hides", [&](auto& s, auto&) { s.jeToAndroid = true; }, false},
        {"Android with objects to show changes nothing",
         [&](auto& s, auto& e) {
             // Unlike the iPhone and web page rules, the Android rule with a filled list does
             // nothing at all: its own object is not hidden and the listed one is not activated.
             s.jeToAndroid = true;
             s.zobrazObjekt = {&e};
         },
         true, false},
        {"Android rule on iPhone",
         [&](auto& s, auto&) {
             s.jeToAndroid = true;
             on(Platform::IPhone);
         },
         true},
        {"web page shows the others",
         [&](auto& s, auto& e) {
             s.jeToWebPlayer = true;
             s.zobrazObjekt = {&e};
             on(Platform::WebPlayer);
         },
         true, true},
        {"web rule on the desktop",
         [&](auto& s, auto&) {
             s.jeToWebPlayer = true;
             on(Platform::Desktop);
         },
         true},
        {"plain zero hides (never written)",
         [](auto& s, auto&) {
             // A key that was never written reads as 0, so a counter that does not exist yet hides
             // the object just as a stored zero does.
             s.schovejKdyzJeNula = true;
             s.schovejKdyzJeNulaPromenna = "neverWritten";
         },
         false},
        {"plain non-zero stays",
         [](auto& s, auto&) {
             s.schovejKdyzJeNula = true;
             s.schovejKdyzJeNulaPromenna = "k";
             rl::PreferenceStore::SetInt("k", 3);
         },
         true},
        {"protected int zero hides",
         [](auto& s, auto&) {
             s.encryptedPrefs = true;
             s.schovejKdyzJeNula = true;
             s.schovejKdyzJeNulaPromenna = "k";
             rl::PreferenceStore::SetInt("k", 3);  // written past the protected store: reads as 0
         },
         false},
        {"protected float near zero hides",
         [](auto& s, auto&) {
             s.encryptedPrefs = true;
             s.typPromenne = Typ::Float;
             s.schovejKdyzJeNula = true;
             s.schovejKdyzJeNulaPromenna = "support";
             rl::EncryptedPrefs::SetFloat("support", 0.0f);
         },
         false},
        {"protected float stays",
         [](auto& s, auto&) {
             s.encryptedPrefs = true;
             s.typPromenne = Typ::Float;
             s.schovejKdyzJeNula = true;
             s.schovejKdyzJeNulaPromenna = "support";
             // 0.5 is chosen because it would become 0 if it were cut to an integer; the object
             // stays only when the value is read and compared as a float.
             rl::EncryptedPrefs::SetFloat("support", 0.5f);
         },
         true},
        {"not one hides (never written)",
         [](auto& s, auto&) {
             // The unwritten key reads as 0, and 0 is not 1, so the rule applies.
             s.schovejKdyzNeniJedna = true;
             s.schovejKdyzNeniJednaPromenna = "neverWritten";
         },
         false},
        {"not one hides 2",
         [](auto& s, auto&) {
             // Together with the case before, this covers both sides of one: 0 and 2 each hide the
             // object, so the test is for inequality and not for "less than one".
             s.schovejKdyzNeniJedna = true;
             s.schovejKdyzNeniJednaPromenna = "k";
             rl::PreferenceStore::SetInt("k", 2);
         },
         false},
        {"one stays under not-one",
         [](auto& s, auto&) {
             s.encryptedPrefs = true;
             s.schovejKdyzNeniJedna = true;
             s.schovejKdyzNeniJednaPromenna = "k";
             rl::EncryptedPrefs::SetInt("k", 1);
         },
         true},
        {"is one stays when never written",
         [](auto& s, auto&) {
             // Again the missing key counts as 0; since that is not 1, this rule leaves the object
             // alone.
             s.schovejKdyzJeJedna = true;
             s.schovejKdyzJeJednaPromenna = "neverWritten";
         },
         true},
        {"is one hides",
         [](auto& s, auto&) {
             s.schovejKdyzJeJedna = true;
             s.schovejKdyzJeJednaPromenna = "k";
             rl::PreferenceStore::SetInt("k", 1);
         },
         false},
    };
    for (const Case& c : cases) {
        // The reset comes before the setup, because several cases reuse the key "k" and some
        // change the platform. Without it the 3 or 2 written by one case would decide a later one.
        rl::PreferenceStore::DeleteAll();
        rl::DeviceProfile::Reset();
        rl::SceneObject* extra = w.CreateObject("extra");
        // The extra object starts inactive, so finding it active afterwards proves that the rule
        // switched it on.
        extra->SetActive(false);
        rl::SceneObject* o = w.CreateObject("hidden");
        auto* button = o->AddComponent<rl::Button>();
        auto* rule = o->AddComponent<rl::GUISchovejKdyz>();
        c.setup(*rule, *extra);
        // The check is called directly and no frame runs, so the automatic check on the first
        // frame plays no part in the results.
        rule->ProvedSchovejKdyz();
        EXPECT_EQ(o->activeSelf(), c.visible) << c.name;
        EXPECT_EQ(extra->activeSelf(), c.extraShown) << c.name;
        EXPECT_EQ(button->interactable, c.interactable) << c.name;
        EXPECT_FALSE(rule->provedeneno) << c.name;  // only the automatic check sets it
    }
}

// The same Android rule is run with each automatic mode. The device is Android after SetUp, so a
// rule that runs hides its object, and provedeneno tells whether it ran.
TEST_F(GuiBindingTest, SchovejKdyzRunsByItselfOnCreationOrOnTheFirstFrame) {
    using Auto = rl::GUISchovejKdyz::AutoProvadeni;
    const auto make = [&](Auto when) {
        // The template's builder sets the fields before the creation step reads them. This is what
        // lets an OnCreate rule take effect inside Instantiate.
        rl::ObjectTemplate tmpl{"rule", [when](rl::SceneObject& root) {
                                    auto* rule = root.AddComponent<rl::GUISchovejKdyz>();
                                    rule->autoProvadeni = when;
                                    rule->jeToAndroid = true;
                                }};
        return w.Instantiate(tmpl);
    };
    rl::SceneObject* onCreate = make(Auto::OnCreate);
    rl::SceneObject* onFirstFrame = make(Auto::OnFirstFrame);
    rl::SceneObject* never = make(Auto::Vypnuto);
    // Checked before any frame: the OnCreate rule has already hidden its object, while the
    // first-frame rule is still waiting.
    EXPECT_FALSE(onCreate->activeSelf());
    EXPECT_TRUE(onCreate->GetComponent<rl::GUISchovejKdyz>()->provedeneno);
    EXPECT_TRUE(onFirstFrame->activeSelf());
    Frames(w, 1);
    EXPECT_FALSE(onFirstFrame->activeSelf());
    EXPECT_TRUE(onFirstFrame->GetComponent<rl::GUISchovejKdyz>()->provedeneno);
    EXPECT_TRUE(never->activeSelf());
    EXPECT_FALSE(never->GetComponent<rl::GUISchovejKdyz>()->provedeneno);
}

// ---------------------------------------------------------------- GUIFillAmount, alpha link

TEST_F(GuiBindingTest, FillAmountEmptiesAndFillsOverItsTimes) {
    // The gauge starts full. Emptying over 2 s takes 120 frames of 1/60 s, so 60 frames leave one
    // half and 119 leave 1/120, which is still above zero.
    rl::SceneObject* o = w.CreateObject("gauge");
    auto* image = o->AddComponent<rl::Image>();
    auto* fill = o->AddComponent<rl::GUIFillAmount>();
    fill->image = image;

    fill->casVyprazdnovani = 2;
    fill->vyprazdnuj = true;
    fill->vyplnuj = true;  // emptying wins
    Frames(w, 60);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
    Frames(w, 59);
    EXPECT_GT(image->fillAmount(), 0.0f);
    EXPECT_TRUE(fill->vyprazdnuj);
    Frames(w, 1);  // 2 s
    // After 120 small subtractions rounding may leave a trace, hence the tolerance. The following
    // frame sets exactly 0 and clears the flag.
    EXPECT_LE(image->fillAmount(), 1e-5f);
    Frames(w, 1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_FALSE(fill->vyprazdnuj);

    // Then the filling that was asked for too; game time stands still while paused.
    fill->casVyplnovani = 0.5f;
    // The filling is already requested here, so with a time scale of 0 the ten frames show that it
    // advances by scaled game time and not by frames counted.
    w.SetTimeScale(0);
    Frames(w, 10);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    w.SetTimeScale(1);
    // 0.5 s is 30 frames; as with emptying, one further frame settles the exact end value and
    // clears the flag.
    Frames(w, 30);
    EXPECT_NEAR(image->fillAmount(), 1.0f, 1e-4f);
    Frames(w, 1);
    EXPECT_FALSE(fill->vyplnuj);
    EXPECT_EQ(image->fillAmount(), 1.0f);

    fill->casVyprazdnovani = 0;  // no time: empty at once
    fill->vyprazdnuj = true;
    Frames(w, 1);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_FALSE(fill->vyprazdnuj);

    // A value above the range ends at 1, so callers may pass an overshooting share.
    fill->SetFill(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

// One getter holds the alpha and the setter copies it into its image in each frame, so a change
// made between frames shows after the next one.
TEST_F(GuiBindingTest, PruhlednostSetterFollowsTheSharedAlpha) {
    auto* getter = w.CreateObject("ublizeniKraje")->AddComponent<rl::GUIPruhlednostGetter>();
    rl::SceneObject* o = w.CreateObject("edge");
    auto* image = o->AddComponent<rl::Image>();
    // Three different colour values show that the link writes the alpha alone and leaves red,
    // green and blue as they were.
    image->color = {0.2f, 0.4f, 0.6f, 1};
    auto* setter = o->AddComponent<rl::GUIPruhlednostSetter>();
    setter->pruhlednostGetter = getter;
    getter->alpha = 0.25f;
    Frames(w, 2);
    EXPECT_EQ(image->color, (glm::vec4{0.2f, 0.4f, 0.6f, 0.25f}));
    getter->alpha = 0.75f;
    Frames(w, 1);
    EXPECT_FLOAT_EQ(image->color.w, 0.75f);
}

// ---------------------------------------------------------------- GUIDialog

TEST_F(GuiBindingTest, DialogPlaysItsSoundShowsTheTextAndFiresItsTrigger) {
    rl::SceneObject* o = w.CreateObject("GUIDialog");
    auto* sound = o->AddComponent<rl::SoundSource>();
    sound->playOnAwake = false;
    // 500 samples at 1000 per second give half a second of sound.
    sound->clip = rl::SoundClip::Create("pop", 1, 1000, std::vector<float>(500, 0.1f));
    auto* animator = o->AddComponent<rl::Animator>();
    auto* label = w.CreateObject("dialogText", o)->AddComponent<rl::TextLabel>();
    auto* dialog = o->AddComponent<rl::GUIDialog>();
    dialog->dialogText = label;
    dialog->animator = animator;
    dialog->_myAudio = sound;

    // Going through Instance checks that the dialog registered itself when it was added, before
    // any frame. None runs before the checks either, so the text, the trigger and the sound all
    // come straight from the call.
    rl::GUIDialog::Instance()->ZobrazDialog("YOU DON`T HAVE ENOUGH GOLD");
    EXPECT_EQ(label->text, "YOU DON`T HAVE ENOUGH GOLD");
    EXPECT_TRUE(animator->IsTriggerSet("Zobraz"));
    EXPECT_TRUE(sound->isPlaying());

    // With its three references cleared the dialog must skip each missing part; the last call has
    // no result to check beyond returning normally.
    dialog->dialogText.Reset();
    dialog->animator.Reset();
    dialog->_myAudio.Reset();
    dialog->ZobrazDialog("nothing to show it with");  // every part missing: nothing happens
}

// ---------------------------------------------------------------- NastavObjekty

TEST_F(GuiBindingTest, NastavObjektyDeactivatesItsOwnObjectAfterTheDelay) {
    // No object and no name is listed, so the component acts on its own object.
    rl::ObjectTemplate tmpl{"panel", [](rl::SceneObject& root) {
                                auto* n = root.AddComponent<rl::NastavObjekty>();
                                n->provadeni = rl::NastavObjekty::Provadeni::OnFirstFrame;
                                n->nastaveni = rl::NastavObjekty::Nastav::Deaktivuj;
                                n->casProvedeni = 2;
                            }};
    rl::SceneObject* panel = w.Instantiate(tmpl);
    Frames(w, 1);  // the first frame: the 2 s start at 1/60 s
    // After 1 + 119 frames the clock stands at 120/60 = 2 s, but the delay began at 1/60 s, so
    // only 119/60 s of it have passed. The 121st frame completes the 2 s.
    Frames(w, 119);
    EXPECT_TRUE(panel->activeSelf());
    Frames(w, 1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(GuiBindingTest, NastavObjektyTargetsListedObjectsOrNamesOnCreation) {
    rl::SceneObject* a = w.CreateObject("A");
    rl::SceneObject* b = w.CreateObject("B");
    rl::SceneObject* listed = w.CreateObject("listed");
    // Starts inactive so that the activation can be seen.
    listed->SetActive(false);

    rl::ObjectTemplate byName{"byName", [](rl::SceneObject& root) {
                                  auto* n = root.AddComponent<rl::NastavObjekty>();
                                  n->provadeni = rl::NastavObjekty::Provadeni::OnCreate;
                                  n->nastaveni = rl::NastavObjekty::Nastav::Destroy;
                                  n->casProvedeni = 0.5f;
                                  // A name that finds no object is skipped: "missing" stands
                                  // between the two real ones to show that the search goes on to
                                  // "B".
                                  n->nastavJmeno = {"A", "missing", "B"};
                              }};
    rl::SceneObject* self = w.Instantiate(byName);
    rl::ObjectTemplate byList{"byList", [listed](rl::SceneObject& root) {
                                  auto* n = root.AddComponent<rl::NastavObjekty>();
                                  n->provadeni = rl::NastavObjekty::Provadeni::OnCreate;
                                  n->nastaveni = rl::NastavObjekty::Nastav::Aktivuj;
                                  n->nastavObjekt = {listed};
                                  n->nastavJmeno = {"A"};  // ignored: the list is given
                              }};
    w.Instantiate(byList);

    // References are taken before the objects are destroyed, because they turn false when their
    // object goes, whereas the plain pointers a and b could no longer be used.
    rl::Ref<rl::SceneObject> refA = a, refB = b, refSelf = self;
    Frames(w, 1);  // a zero delay still waits for the next frame
    EXPECT_TRUE(listed->activeSelf());
    EXPECT_TRUE(refA);
    // 1 + 29 frames are 0.5 s. The delay counts from the creation, before the first frame, so it
    // needs no extra frame as the first-frame mode does.
    Frames(w, 29);  // 0.5 s
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    // With names given, the component's own object is not a target and survives.
    EXPECT_TRUE(refSelf);
}

TEST_F(GuiBindingTest, NastavObjektyByTouchActsOnceAtTheFirstTouch) {
    rl::SceneObject* hint = w.CreateObject("hint");
    auto* n = hint->AddComponent<rl::NastavObjekty>();
    n->provadeni = rl::NastavObjekty::Provadeni::Dotykem;
    n->nastaveni = rl::NastavObjekty::Nastav::Deaktivuj;
    // Without a touch the component only waits, so the flag must still be false.
    Frames(w, 5);
    EXPECT_FALSE(n->volanoTouch);

    // The touch is fed first and picked up by the next frame. That frame sets the flag and starts
    // the delay; the object goes off one frame later.
    rl::Input::FeedTouchDown(0, {100, 100});
    Frames(w, 1);
    EXPECT_TRUE(n->volanoTouch);
    EXPECT_TRUE(hint->activeSelf());  // the action waits its (zero) delay
    Frames(w, 1);
    EXPECT_FALSE(hint->activeSelf());

    // The object is switched on again while the same finger is still down and moving. The flag set
    // by the first touch must keep the component from acting a second time.
    hint->SetActive(true);
    rl::Input::FeedTouchMove(0, {120, 100});
    Frames(w, 3);
    EXPECT_TRUE(hint->activeSelf()) << "only the first touch acts";
}

// ---------------------------------------------------------------- scene helpers

TEST_F(GuiBindingTest, SceneHelpersHideKeepAndLoadTheMenu) {
    bool menuBuilt = false;
    w.RegisterScene(
        {"Init", 0, [](rl::World& world) { world.CreateObject("DoMenu")->AddComponent<rl::DoMenu>(); }});
    w.RegisterScene({"Menu", 1, [&](rl::World&) { menuBuilt = true; }});
    // The first scene is loaded before the objects below are made, so they belong to it and would
    // go with it when the menu loads unless something keeps them.
    w.LoadSceneNow("Init");

    rl::SceneObject* kept = w.CreateObject("kept");
    kept->AddComponent<rl::DontDestroy>();
    rl::SceneObject* invisible = w.CreateObject("collider");
    // Kept by a direct call so that its renderer can still be examined after the scene change; the
    // other object depends on the DontDestroy component for the same effect.
    invisible->KeepAcrossScenes();
    rl::Ref<rl::MeshRenderer> renderer = invisible->AddComponent<rl::MeshRenderer>();
    invisible->AddComponent<rl::DisableMeshRenderer>();
    rl::Ref<rl::SceneObject> keptRef = kept;

    EXPECT_TRUE(renderer->enabled());
    Frames(w, 1);  // first frames: the renderer goes off, the menu loads at the end of the frame
    // Must hold before the renderer is used again, since the scene change would otherwise have
    // cleared the reference.
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(invisible->activeSelf());
    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(w.activeSceneName(), "Menu");
    EXPECT_TRUE(keptRef);
}
