#pragma once

#include "platform/os/Export.h"

namespace Vesk {

// A media player of the program. Players register themselves so that the one
// that starts playing can stop all the others: only one plays at a time.
class VESK_EXPORT IPlayer
{
public:
    virtual ~IPlayer() = default;
    virtual void stop() = 0;

    static void addThisToAppPlayer(IPlayer* player);
    static void removeThisFomePlayer(IPlayer* player);
    // Stops every registered player but the one about to play.
    static void puaseAllAppPlayers(IPlayer* starting);
};

} // namespace Vesk
