/*
 * Polls the caller's check from a coroutine and reports through a reference, which must outlive
 * the wait.
 */
#include "services/SignInWait.h"

#include "platform/core/Log.h"

namespace rl {

Routine CekejNaPrihlaseni(std::function<bool()> prihlasen, bool& prihlasenVcas) {
    prihlasenVcas = false;
    int pokusy = 0;
    while (!prihlasen()) {
        ++pokusy;
        co_await WaitRealSeconds{kCekaniNaPrihlaseni};
        // After the 40th failed look one last wait still runs, so giving up takes about 20 s.
        if (pokusy >= kPocetPokusu) {
            Log::Info("Nemohl jsem se dlouho prihlasit, prerusuji ...");
            co_return;
        }
    }
    prihlasenVcas = true;
}

}  // namespace rl
