/*
 * Forwards the command to whichever publisher services are current at the call.
 */
#include "game/services/CustomConsoleCommands.h"

#include "game/services/IPublisherServices.h"

namespace sf {

void CustomConsoleCommands::OpenMediationDebugger() { IPublisherServices::Current().OpenMediationDebugger(); }

}  // namespace sf
