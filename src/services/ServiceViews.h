#pragma once
// Opening the game service's own screens, shared by both platform helpers once they are signed in.
#include <string>
#include <string_view>
#include <vector>

namespace rl {

class GameServicesClient;

// `typ` is "skore" (the board `idTabulkySkore[indexTabulky]`), "skoreVsechna" (every board) or
// "achievmenty"; anything else opens nothing. `kdo` names the caller in the warning for a board that
// does not exist.
void OtevriPohledSluzby(GameServicesClient& client, std::string_view typ, int indexTabulky,
                        const std::vector<std::string>& idTabulkySkore, std::string_view kdo);

}  // namespace rl
