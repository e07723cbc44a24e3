// The publisher's services as the game sees them: launcher, user id, interstitial ads and the
// mediation debugger. The game reaches the one in use through Current().
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sf {

class IPublisherServices {
public:
    virtual ~IPublisherServices() = default;

    virtual void StartLauncher() = 0;
    virtual void SetUserId(std::string userId) = 0;
    virtual void OpenMediationDebugger() = 0;
    /// Shows an interstitial for `placement` if one is ready. `onClosed` must be called exactly
    /// once, when the ad closes or at once when none is shown: level changes wait on it.
    virtual void ShowInterstitial(std::string_view placement, std::function<void()> onClosed) = 0;
    virtual bool IsInterstitialReady() const = 0;

    /// The services in use; the desktop ones unless SetCurrent chose others.
    static IPublisherServices& Current();
    /// `services` must outlive its use; nullptr goes back to the desktop ones.
    static void SetCurrent(IPublisherServices* services);
};

}  // namespace sf
