// Something a courier takes items from (a machine).
#pragma once

namespace sf {

class Resource;

class ISource {
public:
    virtual ~ISource() = default;
    /// True: `resource` is a finished item given up for good, already removed from the source's
    /// own bookkeeping. False: `resource` is null and nothing changed. `isPlayer` tells the
    /// character from an assistant.
    virtual bool TryGetResource(Resource*& resource, bool isPlayer) = 0;
};

}  // namespace sf
