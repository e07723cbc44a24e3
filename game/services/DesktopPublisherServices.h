// Publisher services for desktop builds, where there is no publisher: each call writes a log line,
// no ad is ever ready, and an interstitial request continues at once.
#pragma once

#include "game/services/IPublisherServices.h"

namespace sf {

class DesktopPublisherServices final : public IPublisherServices {
public:
    void StartLauncher() override;
    void SetUserId(std::string userId) override;
    void OpenMediationDebugger() override;
    void ShowInterstitial(std::string_view placement, std::function<void()> onClosed) override;
    bool IsInterstitialReady() const override;
};

}  // namespace sf
