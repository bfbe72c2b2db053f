#pragma once
// The in-level interface, on the player object (single instance): the scope view, the objective line,
// the pause panel, both end screens, the next-mission panel and the loading panel. It pauses and resumes
// the level with its sounds, and carries the buttons of the pause panel and the end screen.
//
// The back key is handled by Engine alone (one press toggles the pause once), and not once the end of
// the mission has begun, so the end screens ignore it.
#include <array>
#include <vector>

#include "foundation/SingletonComponent.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Sprite.h"

namespace rl {

class Image;
class SoundSource;
class TextLabel;
class UIScale;
class UiGroup;

class IngameUI : public SingletonComponent<IngameUI> {
public:
    static constexpr float kTlumenoDb = -80.0f;     // the mixer's "volume" while muted
    static constexpr float kTutorialAlpha = 0.25f;  // the special buttons while the tutorial runs

    AudioMixerPtr audioMixer;                    // its exposed "volume" (dB) mutes and unmutes everything
    Ref<SceneObject> loadingPanel;               // shown before a scene change
    Ref<SceneObject> scopeImage;                 // the scope view
    Ref<SceneObject> scopePanel;                 // its panel: detection and warning icons, the pause button
    Ref<SceneObject> pauzaPanel;                 // the pause screen
    Ref<SceneObject> ublizeniSplash;             // the damage splash, switched on at the start
    Ref<SceneObject> ukolMisePanel;              // the objective line's panel
    Ref<TextLabel> ukolMiseText;                 // the objective line
    Ref<SceneObject> tutorialPanel;              // the tutorial's end screen
    Ref<SceneObject> tutorialUspesny;            // its success part
    Ref<SceneObject> tutorialNeuspesny;          // its failure part
    Ref<TextLabel> tutorialPopisek;              // its verdict
    Ref<TextLabel> textTutorialTlacitko;         // the caption of its button
    Ref<SceneObject> misePanel;                  // the mission's end screen
    Ref<SceneObject> miseUspesny;                // its success part
    Ref<SceneObject> miseNeuspesny;              // its failure part
    Ref<TextLabel> misePopisek;                  // its verdict
    Ref<TextLabel> misePocty;                    // kills per zone: head, limb, body
    Ref<TextLabel> miseBody;                     // points per zone, same order
    std::array<Ref<TextLabel>, 3> miseBonusy;    // the rewards: normal currency, gold, support strikes
    std::array<Ref<TextLabel>, 3> miseTotal;     // the new totals, same order
    Ref<Image> imageObtiznost;                   // shows one picture of imageHlavy
    std::vector<SpritePtr> imageHlavy;           // the pictures to draw from
    Ref<SceneObject> miseNovaPanel;              // the next-mission panel: a mission card, play and back
    Ref<UiGroup> _steadyButton;                  // the steady-aim (breath) button
    Ref<UiGroup> _termoButton;                   // the thermal button
    Ref<UiGroup> _homingButton;                  // the homing-shot button
    SoundClipPtr _victoryAudio;                  // played once at a won end
    SoundClipPtr _defeatAudio;                   // played once at a lost end
    Ref<UIScale> _zoomScale;                     // the tutorial's pulse on the zoom button
    Ref<UIScale> _fireNormalScale;               // the tutorial's pulse on the fire button
    std::vector<Ref<SoundSource>> audioSources;  // sources paused by PauseAudio, in order
    std::vector<float> audioSourcesTimes;        // s: the playback position of each, same order
    bool shownAdIngame = false;                  // a continue took the advert path in this level

    // Shows the scope view and the damage splash; dims the special buttons while the tutorial runs.
    void OnStart() override;

    // Buttons.
    // Toggles the pause (game-time scale 0 with the sounds paused and the scope panel hidden, or back to
    // 1 with the scope panel as it was); also the back key.
    void Pauza();
    // Leaves the level for the menu; nothing of the mission is paid.
    void Quit();
    // On the mission's end screen: the next-mission panel, or the menu when the sniper is dead. Every
    // second continue of a run takes the advert path.
    void Continue();
    // From the next-mission panel back to the end screen.
    void Back();

    // Pauses every playing sound source of the scene and remembers it with its position; with
    // shouldMute the mixer is silenced too.
    void PauseAudio(bool shouldMute);
    // Handlers of the advert controller's events while a continue is pending.
    void OnAdStarted();
    void OnAdEnded();

private:
    // Unmutes and resumes what PauseAudio paused, each at its remembered position.
    void ResumeAudio();
    void NastavHlasitost(float db);

    bool scopePanelPredPauzou_ = true;  // scopePanel was shown when the pause began
};

}  // namespace rl
