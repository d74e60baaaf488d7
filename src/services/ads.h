#pragma once
// The ad service: a banner shown and hidden by placement index, and rewarded videos whose outcome
// arrives as one of four events. The one provider is the house's own and needs no network: the
// banner is a strip in the scene promoting the game's own modes, the "video" a sponsor panel in
// the scene with a countdown and a close button. Nothing is tracked and nothing identifies the
// player. A setting in the store turns the banner off.
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/widgets.h"

namespace sf {

enum class RewardedVideoEvent { Available, NotAvailable, Completed, NotCompleted };

// What a provider of banners and rewarded videos does; the service forwards to one of these.
class AdProvider {
public:
    virtual ~AdProvider() = default;
    virtual void showBanner(int placement) = 0;
    virtual void hideBanner() = 0;
    virtual bool rewardedVideoReady() const = 0;
    // Plays a video; its end is reported through AdService::report.
    virtual void playRewardedVideo() = 0;
};

class SponsorPanel;
class RewardedVideoListener;

// The house provider: banner state read by the strips in the scene; videos played by the scene's
// sponsor panel, when there is one.
class HouseAds : public AdProvider {
public:
    void showBanner(int placement) override { shown_ = true, placement_ = placement; }
    void hideBanner() override { shown_ = false; }
    bool rewardedVideoReady() const override;
    void playRewardedVideo() override;

    bool bannerShown() const { return shown_; }
    int bannerPlacement() const { return placement_; }
    void setSponsorPanel(SponsorPanel* panel);
    void clear();

private:
    bool shown_ = false;
    int placement_ = 0;
    Ref<SponsorPanel> sponsor_;
};

class AdService {
public:
    // The setting: 1 turns the banner off (absent or any other value: the banner may show).
    static constexpr std::string_view kBannerOffKey = "HouseAds.bannerOff";  // int

    void showBanner(int placement);  // nothing while the setting turns the banner off
    void hideBanner();
    bool bannerAllowed() const;
    void setBannerAllowed(bool allowed);

    bool rewardedVideoAvailable() const;
    // Plays a rewarded video, or reports NotAvailable when none can be played.
    void showRewardedVideo();
    // A provider's outcome, handed to every listening behaviour in the scene.
    void report(RewardedVideoEvent event);

    void listen(RewardedVideoListener& l);
    void unlisten(RewardedVideoListener& l);

    HouseAds& house() { return house_; }
    void clear();

private:
    HouseAds house_;
    AdProvider* provider_ = &house_;
    std::vector<Ref<RewardedVideoListener>> listeners_;
};

// The process's ad service.
AdService& ads();

// Hands the service's rewarded-video events to calls bound in the scene; on starting it reports
// whether a video can be watched now.
class RewardedVideoListener : public Behaviour {
public:
    CallList onAvailable, onNotAvailable, onCompleted, onNotCompleted;

    void onEnable() override { ads().listen(*this); }
    void onDisable() override { ads().unlisten(*this); }
    void start() override;
    void handle(RewardedVideoEvent event) const;
    // Asks the service for a video (bound to a "watch" button).
    void Watch() { ads().showRewardedVideo(); }

    static void bind(Binder<RewardedVideoListener>& b);
};

// The house "video": a sponsor panel promoting the game's modes, shown for `seconds` of real time
// (the game may stand still behind it). Watched to the end it reports Completed and closes; closed
// early it reports NotCompleted.
class SponsorPanel : public Behaviour {
public:
    Ref<GameObject> panel;
    Ref<Text> countdown;
    float seconds = 5;
    float remaining = 0;
    bool playing = false;

    void awake() override { ads().house().setSponsorPanel(this); }
    void update() override;
    void Play();
    void Close();

    static void bind(Binder<SponsorPanel>& b);

private:
    void finish(RewardedVideoEvent outcome);
    void showCountdown();
};

// The house banner: shows `strip` while the service's banner is shown at `placement`, turning
// through `messages` every `secondsPerMessage` seconds of real time.
class HouseBannerStrip : public Behaviour {
public:
    Ref<GameObject> strip;
    Ref<Text> message;
    std::vector<std::string> messages;
    int placement = 0;
    float secondsPerMessage = 4;
    int shownMessage = 0;

    void lateUpdate() override;

    static void bind(Binder<HouseBannerStrip>& b);

private:
    float shownFor_ = 0;
};

}  // namespace sf
