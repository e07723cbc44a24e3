#include "game/services/DesktopPublisherServices.h"

#include "engine/core/Log.h"

namespace sf {

void DesktopPublisherServices::StartLauncher() { Log::Info("PublisherServices: StartLauncher"); }

void DesktopPublisherServices::SetUserId(std::string userId) { Log::InfoF("PublisherServices: SetUserId ", userId); }

void DesktopPublisherServices::OpenMediationDebugger() { Log::Info("PublisherServices: OpenMediationDebugger"); }

void DesktopPublisherServices::ShowInterstitial(std::string_view placement, std::function<void()> onClosed) {
    Log::InfoF("PublisherServices: ShowInterstitial \"", placement, "\" (nothing to show)");
    // Nothing is shown, so the ad is "closed" now; the caller's level change goes on.
    if (onClosed) onClosed();
}

bool DesktopPublisherServices::IsInterstitialReady() const {
    Log::Info("PublisherServices: IsInterstitialReady (no)");
    return false;
}

}  // namespace sf
