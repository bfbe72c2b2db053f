/*
 * Simulates an advert service with timers and an in-game view. Initialize takes the configuration
 * through Loading to Loaded or Failed, and only in Loaded does Load start a timed load that may
 * make a slot ready. Show uses up a ready slot, opens an AdStandIn and turns its callbacks into
 * the reward and closing events. Slots are keyed by kind and placement together. Delayed work goes
 * through Later, which drops it once the client has been destroyed or reset.
 */
#include "platform/services/LocalAdClient.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ContentFolder.h"
#include "platform/device/JsonFile.h"
#include "platform/services/AdStandIn.h"
#include "platform/services/ServiceOverlay.h"
#include "platform/services/ServicePump.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace rl {
namespace {
using Json = nlohmann::json;

constexpr int kStandInSortingOrder = 31000;  // above the game-service views

std::string_view KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::SkippableVideo:
            return "skippable video";
        case AdKind::RewardedVideo:
            return "rewarded video";
    }
    return "advert";
}

// The stand-in's first lines: the program's name in capitals, then what it stands in for.
std::string StandInHeadline(AdKind kind, std::string_view placement) {
    std::string name = AppInfo::Get().name;
    // Converts ASCII letters only, whatever the locale; other bytes, such as those of UTF-8
    // sequences, pass unchanged.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return fmt::format("{}A stand-in for a {} ({})", name.empty() ? "" : name + "\n\n", KindName(kind),
                       placement);
}

}  // namespace

// Returns an empty text on success, which includes a file without an "ads" entry; fields that are
// absent keep the value `out` came with. A bad number or flag is noted and reading goes on, so the
// last such error is the one returned, while the checks from rewardAmount on return at once.
// Fields accepted before an error stay written in `out`.
std::string LocalAdClient::Settings::Load(const std::filesystem::path& file, Settings& out) {
    Json root;
    if (const JsonFileRead read = ReadJsonObject(file, root); !read.ok())
        return fmt::format(
            "{}: {}", file.string(),
            read.status == JsonFileRead::Status::Unreadable ? "cannot be read" : "not a JSON object");
    const auto it = root.find("ads");
    if (it == root.end()) return {};
    const Json& a = *it;
    if (!a.is_object()) return fmt::format("{}: \"ads\" must be an object", file.string());
    std::string error;
    // Seconds: from 0 to an hour.
    auto number = [&](const char* name, float& value, float min) {
        const auto f = a.find(name);
        if (f == a.end()) return;
        // The range test is negated as a whole so that a NaN, for which both comparisons are
        // false, would be rejected too.
        if (!f->is_number() || !(f->get<double>() >= min && f->get<double>() <= 3600)) {
            error = fmt::format("{}: ads.{} must be a number from {} to 3600", file.string(), name, min);
            return;
        }
        value = f->get<float>();
    };
    auto flag = [&](const char* name, bool& value) {
        const auto f = a.find(name);
        if (f == a.end()) return;
        if (!f->is_boolean()) {
            error = fmt::format("{}: ads.{} must be true or false", file.string(), name);
            return;
        }
        value = f->get<bool>();
    };
    number("configDelaySeconds", out.configDelaySeconds, 0);
    flag("configFails", out.configFails);
    number("loadSeconds", out.loadSeconds, 0);
    number("interstitialSeconds", out.interstitialSeconds, 0);
    number("skippableVideoSeconds", out.skippableVideoSeconds, 0);
    number("rewardedVideoSeconds", out.rewardedVideoSeconds, 0);
    flag("reloadAfterShow", out.reloadAfterShow);
    if (const auto f = a.find("rewardAmount"); f != a.end()) {
        // The range is checked in 64 bits before the value is narrowed to int.
        if (!f->is_number_integer() || f->get<std::int64_t>() < 0 || f->get<std::int64_t>() > 1'000'000)
            return fmt::format("{}: ads.rewardAmount must be a whole number from 0 to 1000000",
                               file.string());
        out.rewardAmount = f->get<int>();
    }
    if (const auto f = a.find("rewardName"); f != a.end()) {
        if (!f->is_string()) return fmt::format("{}: ads.rewardName must be a text", file.string());
        out.rewardName = f->get<std::string>();
    }
    if (const auto f = a.find("fill"); f != a.end()) {
        if (!f->is_object()) return fmt::format("{}: ads.fill must map placements to numbers", file.string());
        for (const auto& [placement, share] : f->items()) {
            if (!share.is_number() || !(share.get<double>() >= 0 && share.get<double>() <= 1))
                return fmt::format("{}: ads.fill.{} must be a number from 0 to 1", file.string(), placement);
            out.fill[placement] = share.get<float>();
        }
    }
    return error;
}

LocalAdClient& LocalAdClient::Instance() {
    // The static initialiser runs once, so the settings file is read on the first call and not
    // again. The client is never deleted, so its destructor does not run at exit.
    static LocalAdClient* client = [] {
        auto* c = new LocalAdClient();  // lives for the run
        Settings settings;
        if (std::string error = Settings::Load(ContentFolder::Path() / "settings.json", settings);
            !error.empty())
            Log::Error("the local ad client keeps its default settings: {}", error);
        c->Configure(settings);
        return c;
    }();
    return *client;
}

// Pending work holds this flag weakly and runs only while it exists and is true.
LocalAdClient::LocalAdClient() : alive_(std::make_shared<bool>(true)) {}

LocalAdClient::~LocalAdClient() {
    *alive_ = false;
    // The callbacks are cleared before Close, so closing the view raises no event from a client
    // that is going away.
    if (AdStandIn* s = standIn_.Get()) {
        s->onClosed = nullptr;
        s->onFinished = nullptr;
        s->Close();
    }
}

void LocalAdClient::ResetForTests() {
    *alive_ = false;
    // Work posted before the reset still refers to the old flag, now false, and is dropped; work
    // posted afterwards follows the new one. Settings and event listeners are kept.
    alive_ = std::make_shared<bool>(true);
    if (AdStandIn* s = standIn_.Get()) {
        s->onClosed = nullptr;
        s->onFinished = nullptr;
        s->Close();
    }
    standIn_.Reset();
    slots_.clear();
    config_ = ConfigState::NotStarted;
    paused_ = false;
    privacy_ = {};
}

// Callers capture a raw `this`, which is valid because the flag is checked before `fn` runs. A
// delay of 0 still goes through the pump rather than calling `fn` here.
void LocalAdClient::Later(float delay, std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    ServicePump::Post(
        [alive, fn = std::move(fn)] {
            const auto a = alive.lock();
            if (a && *a) fn();
        },
        delay);
}

void LocalAdClient::Initialize(const AdPrivacySettings& privacy) {
    privacy_ = privacy;
    // A call during loading updates the privacy settings but starts no second load, so one
    // configuration event is raised. After Loaded or Failed a call starts over, and Ready answers
    // false until the configuration is loaded again.
    if (config_ == ConfigState::Loading) return;
    config_ = ConfigState::Loading;
    Later(settings_.configDelaySeconds, [this] {
        if (settings_.configFails) {
            config_ = ConfigState::Failed;
            OnConfigFailToLoad.Invoke("the advert configuration could not be loaded");
        } else {
            // The state changes before the event is raised, so a listener can call Load straight
            // away.
            config_ = ConfigState::Loaded;
            OnConfigLoaded.Invoke();
        }
    });
}

float LocalAdClient::FillOf(const std::string& placement) const {
    const auto it = settings_.fill.find(placement);
    // A placement without an entry fills on every load.
    return it == settings_.fill.end() ? 1.0f : it->second;
}

float LocalAdClient::DurationOf(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial:
            return settings_.interstitialSeconds;
        case AdKind::SkippableVideo:
            return settings_.skippableVideoSeconds;
        case AdKind::RewardedVideo:
            return settings_.rewardedVideoSeconds;
    }
    return 0;
}

// Reports through Later on every path, so no availability event is raised inside this call. An
// advert that is already ready is announced again without a new load.
void LocalAdClient::Load(AdKind kind, const std::string& placement) {
    const AdEvent event{kind, placement};
    if (config_ != ConfigState::Loaded) {
        Later(0, [this, event] { OnAdNotAvailable.Invoke(event); });
        return;
    }
    // Creates the slot on the first load of this kind and placement.
    Slot& slot = slots_[{kind, placement}];
    if (slot.ready) {
        Later(0, [this, event] { OnAdAvailable.Invoke(event); });
        return;
    }
    if (slot.loading) return;  // the running load reports
    slot.loading = true;
    ++slot.loadsStarted;
    Later(settings_.loadSeconds, [this, event] {
        Slot& s = slots_[{event.kind, event.placement}];
        // Cleared before the events below, so a listener that asks again at once starts a new
        // load.
        s.loading = false;
        // Deterministic fill: each load adds its share; a load fills when a whole advert has gathered.
        s.credit += FillOf(event.placement);
        // With a share of 0.5 the credit goes 0.5, 1.0: the first load finds nothing, the second
        // fills and leaves 0. The limit is just under 1 because float shares may add up slightly
        // short, and the max keeps that shortfall from becoming negative credit.
        if (s.credit >= 0.9999f) {
            s.credit = std::max(0.0f, s.credit - 1.0f);
            s.ready = true;
            OnAdAvailable.Invoke(event);
        } else {
            OnAdNotAvailable.Invoke(event);
        }
    });
}

bool LocalAdClient::Ready(AdKind kind, const std::string& placement) const {
    // Uses find, so asking about an unknown placement adds no slot.
    const auto it = slots_.find({kind, placement});
    return config_ == ConfigState::Loaded && it != slots_.end() && it->second.ready;
}

int LocalAdClient::loadsStarted(AdKind kind, const std::string& placement) const {
    const auto it = slots_.find({kind, placement});
    return it == slots_.end() ? 0 : it->second.loadsStarted;
}

bool LocalAdClient::loading(AdKind kind, const std::string& placement) const {
    const auto it = slots_.find({kind, placement});
    return it != slots_.end() && it->second.loading;
}

AdStandIn* LocalAdClient::standIn() const {
    AdStandIn* s = standIn_.Get();
    // A view that has closed counts as none, even while the reference to it is still held.
    return s && !s->closed() ? s : nullptr;
}

void LocalAdClient::Show(AdKind kind, const std::string& placement) {
    const AdEvent event{kind, placement};
    if (standIn()) {
        Log::Warning("local ad client: a {} for {} was asked while another advert is on screen; ignored",
                     KindName(kind), placement);
        return;
    }
    if (!Ready(kind, placement) || !World::CurrentOrNull()) {
        Log::Warning("local ad client: no {} ready for {}", KindName(kind), placement);
        // Nothing is shown, but the closing event still follows, so a caller waiting for it can go
        // on.
        Later(0, [this, event] { OnAdClosed.Invoke(event); });
        return;
    }
    // One load pays for one showing: the slot is empty from here until another load fills it.
    slots_[{kind, placement}].ready = false;

    ServiceOverlay overlay = BuildServiceOverlay("AdStandIn", kStandInSortingOrder, {0, 0, 0, 1});
    overlay.title->text = "ADVERTISEMENT";
    overlay.body->alignment = TextAnchor::MiddleCenter;
    overlay.body->fontSize = 52;
    auto* standIn = overlay.root->AddComponent<AdStandIn>();
    standIn->headline = StandInHeadline(kind, placement);
    standIn->duration = DurationOf(kind);
    standIn->closableFromStart = kind != AdKind::RewardedVideo;
    standIn->rewarded = kind == AdKind::RewardedVideo;
    // An advert opened while the application is in the background starts with its countdown
    // standing.
    standIn->paused = paused_;
    standIn->body = overlay.body;
    standIn->close = overlay.close;
    if (kind == AdKind::RewardedVideo) {
        // Runs from the end of the countdown, so a rewarded video closed early with the back key
        // gives no reward.
        standIn->onFinished = [this, event] {
            AdReward reward;
            reward.amount = settings_.rewardAmount;
            reward.name = settings_.rewardName;
            reward.placement = event.placement;
            reward.isValid = true;
            OnRewardValidated.Invoke(reward);
        };
    }
    std::weak_ptr<bool> alive = alive_;
    // The view can outlive the client, so the flag is checked before `this` is touched.
    standIn->onClosed = [this, alive, event] {
        const auto a = alive.lock();
        if (!a || !*a) return;
        // Released before the event, so a listener may show the next advert from inside it.
        standIn_.Reset();
        OnAdClosed.Invoke(event);
        // Comes after the listeners; if one of them has already started this load, Load sees it
        // running and does nothing.
        if (settings_.reloadAfterShow) Load(event.kind, event.placement);
    };
    Ref<AdStandIn> ref = standIn;
    overlay.close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    // Must follow the assignments above: Begin reads the duration and draws the text and close
    // control from these fields.
    standIn->Begin();
    standIn_ = standIn;
}

void LocalAdClient::SetPaused(bool paused) {
    // Remembered as well as passed on, for adverts shown later.
    paused_ = paused;
    if (AdStandIn* s = standIn_.Get()) s->paused = paused;
}

}  // namespace rl
