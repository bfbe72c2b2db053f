/*
 * Resolves the client afresh on each call, so a new override takes effect from the next Current().
 */
#include "platform/services/AdClient.h"

#include "platform/services/LocalAdClient.h"

namespace rl {
namespace {
AdClient* g_current = nullptr;
}

AdClient& AdClient::Current() {
    return g_current ? *g_current : LocalAdClient::Instance();
}

void AdClient::SetCurrent(AdClient* client) {
    g_current = client;
}

}  // namespace rl
