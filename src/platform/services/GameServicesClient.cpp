/*
 * Keeps a non-owning override pointer, which Current consults on each call before falling back to
 * the local game service.
 */
#include "platform/services/GameServicesClient.h"

#include "platform/services/LocalGameService.h"

namespace rl {
namespace {
GameServicesClient* g_current = nullptr;
}

GameServicesClient& GameServicesClient::Current() {
    return g_current ? *g_current : LocalGameService::Instance();
}

void GameServicesClient::SetCurrent(GameServicesClient* client) {
    g_current = client;
}

}  // namespace rl
