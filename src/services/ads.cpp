/*
 * Plays rewarded videos through a panel in the scene and decides which banner strip is visible.
 * The two work in opposite directions: a video request travels from AdService through the provider
 * to SponsorPanel, whose finish sends the outcome back through report to the listeners, while the
 * house's showBanner just stores a state that HouseBannerStrip reads in its lateUpdate. A video
 * needs a SponsorPanel whose awake has run, since that is what hands the panel to HouseAds.
 */
#include "services/ads.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/store.h"

namespace sf {

// ---- the house provider -----------------------------------------------------------------------

bool HouseAds::rewardedVideoReady() const { return sponsor_ && !sponsor_->playing; }

void HouseAds::playRewardedVideo() {
    if (rewardedVideoReady()) sponsor_->Play();
}

void HouseAds::setSponsorPanel(SponsorPanel* panel) { sponsor_ = panel; }

void HouseAds::clear() {
    shown_ = false;
    placement_ = 0;
    sponsor_.reset();
}

// ---- the service ------------------------------------------------------------------------------

bool AdService::bannerAllowed() const { return engine().store().getInt(kBannerOffKey) != 1; }

// The stored key has the opposite sense, so allowed is written as 0 and forbidden as 1. Turning
// the banner off also drops the provider's shown state, so allowing it again shows nothing until
// the next showBanner.
void AdService::setBannerAllowed(bool allowed) {
    engine().store().setInt(kBannerOffKey, allowed ? 0 : 1);
    if (!allowed) hideBanner();
}

void AdService::showBanner(int placement) {
    if (bannerAllowed()) provider_->showBanner(placement);
}

void AdService::hideBanner() { provider_->hideBanner(); }

bool AdService::rewardedVideoAvailable() const { return provider_->rewardedVideoReady(); }

void AdService::showRewardedVideo() {
    if (rewardedVideoAvailable())
        provider_->playRewardedVideo();
    else
        report(RewardedVideoEvent::NotAvailable);
}

// Listeners that are gone are dropped first, then the event goes to those registered at this
// moment. One that a handler switches off during the walk still gets this event, and one switched
// on waits for the next.
void AdService::report(RewardedVideoEvent event) {
    std::erase_if(listeners_, [](const Ref<RewardedVideoListener>& l) { return !l; });
    // A handler may switch listeners on or off: walk a copy.
    const auto listeners = listeners_;
    for (const auto& l : listeners)
        if (l) l->handle(event);
}

void AdService::listen(RewardedVideoListener& l) {
    // Listening twice keeps one entry, so a reported event does not run a listener's calls twice.
    if (std::none_of(listeners_.begin(), listeners_.end(), [&](const auto& r) { return r.get() == &l; }))
        listeners_.emplace_back(&l);
}

void AdService::unlisten(RewardedVideoListener& l) {
    std::erase_if(listeners_, [&](const Ref<RewardedVideoListener>& r) { return !r || r.get() == &l; });
}

// The banner setting survives this, because it lives in the store and not here.
void AdService::clear() {
    house_.clear();
    listeners_.clear();
}

AdService& ads() {
    static AdService service;
    return service;
}

// ---- rewarded-video events --------------------------------------------------------------------

void RewardedVideoListener::start() {
    handle(ads().rewardedVideoAvailable() ? RewardedVideoEvent::Available : RewardedVideoEvent::NotAvailable);
}

void RewardedVideoListener::handle(RewardedVideoEvent event) const {
    const CallList* calls = nullptr;
    switch (event) {
        case RewardedVideoEvent::Available: calls = &onAvailable; break;
        case RewardedVideoEvent::NotAvailable: calls = &onNotAvailable; break;
        case RewardedVideoEvent::Completed: calls = &onCompleted; break;
        case RewardedVideoEvent::NotCompleted: calls = &onNotCompleted; break;
    }
    // The pointer is followed without a test, so a new event needs its own case above.
    for (const BoundCall& c : *calls) c.invoke();
}

void RewardedVideoListener::bind(Binder<RewardedVideoListener>& b) {
    using L = RewardedVideoListener;
    b.field("onAvailable", &L::onAvailable);
    b.field("onNotAvailable", &L::onNotAvailable);
    b.field("onCompleted", &L::onCompleted);
    b.field("onNotCompleted", &L::onNotCompleted);
    b.method("Watch", &L::Watch);
}

// ---- the sponsor panel ------------------------------------------------------------------------

void SponsorPanel::Play() {
    if (playing) return;
    playing = true;
    remaining = seconds;
    if (panel) panel->setActive(true);
    showCountdown();
}

void SponsorPanel::update() {
    if (!playing) return;
    remaining -= engine().time().unscaledDeltaTime;
    if (remaining <= 0)
        finish(RewardedVideoEvent::Completed);
    else
        showCountdown();
}

void SponsorPanel::Close() {
    if (playing) finish(RewardedVideoEvent::NotCompleted);
}

// The panel is put back to idle before the report, so a handler that asks for another video finds
// it ready and Play starts afresh.
void SponsorPanel::finish(RewardedVideoEvent outcome) {
    playing = false;
    remaining = 0;
    if (panel) panel->setActive(false);
    ads().report(outcome);
}

void SponsorPanel::showCountdown() {
    // Rounded up: 4.2 seconds left reads 5, and a running countdown does not reach 0 because
    // update finishes at that point.
    if (countdown) countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)));
}

void SponsorPanel::bind(Binder<SponsorPanel>& b) {
    using S = SponsorPanel;
    b.field("panel", &S::panel).required = true;
    b.field("countdown", &S::countdown);
    b.field("seconds", &S::seconds).range(0.5f, 60);
    b.field("remaining", &S::remaining);
    b.field("playing", &S::playing);
    b.method("Play", &S::Play);
    b.method("Close", &S::Close);
}

// ---- the house banner -------------------------------------------------------------------------

void HouseBannerStrip::lateUpdate() {
    const HouseAds& house = ads().house();
    // The setting is tested here too, so a change written straight to the store hides the strip at
    // the next pass.
    const bool show = house.bannerShown() && house.bannerPlacement() == placement && ads().bannerAllowed();
    if (strip && strip->activeSelf() != show) strip->setActive(show);
    if (!show || messages.empty()) return;
    shownFor_ += engine().time().unscaledDeltaTime;
    if (shownFor_ >= secondsPerMessage) {
        shownFor_ = 0;
        shownMessage = (shownMessage + 1) % static_cast<int>(messages.size());
    }
    // shownMessage is also a bound field, so its value may lie outside the list; with three
    // messages, 7 becomes 2.
    shownMessage = std::clamp(shownMessage, 0, static_cast<int>(messages.size()) - 1);
    if (message) message->text = messages[shownMessage];
}

void HouseBannerStrip::bind(Binder<HouseBannerStrip>& b) {
    using H = HouseBannerStrip;
    b.field("strip", &H::strip).required = true;
    b.field("message", &H::message);
    b.field("messages", &H::messages);
    b.field("placement", &H::placement);
    b.field("secondsPerMessage", &H::secondsPerMessage).range(0.5f, 600);
    b.field("shownMessage", &H::shownMessage);
}

}  // namespace sf
