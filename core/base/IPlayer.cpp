#include "core/base/IPlayer.h"

#include <QList>

namespace Vesk {

namespace {
// GUI thread only, as the players are.
QList<IPlayer*>& players()
{
    static QList<IPlayer*> list;
    return list;
}
} // namespace

void IPlayer::addThisToAppPlayer(IPlayer* player)
{
    if (player && !players().contains(player))
        players().append(player);
}

void IPlayer::removeThisFomePlayer(IPlayer* player)
{
    players().removeAll(player);
}

void IPlayer::puaseAllAppPlayers(IPlayer* starting)
{
    // A player stopped may unregister others; walk a copy and skip those gone.
    const QList<IPlayer*> all = players();
    for (IPlayer* player : all)
        if (player != starting && players().contains(player))
            player->stop();
}

} // namespace Vesk
