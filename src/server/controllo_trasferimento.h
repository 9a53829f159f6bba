#pragma once
// The transfer control a window makes for a request of its own: an Inet, or what a test
// binds in its place (a scripted run time does not run the event loop an Inet needs, and
// a test world has no administration's services to ask).
#include <functional>
#include <memory>

namespace vordan {

namespace transfer {
class TransferControl;
}

using FabbricaControllo = std::function<std::unique_ptr<transfer::TransferControl>()>;

std::unique_ptr<transfer::TransferControl> NuovoControlloTrasferimento();

// Binds the maker of the controls; an empty one restores Inet.
void impostaFabbricaControllo(FabbricaControllo fabbrica);

}  // namespace vordan
