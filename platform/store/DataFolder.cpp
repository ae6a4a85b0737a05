/*
 * Picks the data folder, falling back to a relative path without SDL's.
 */
#include <SDL2/SDL.h>

#include "platform/store/DataFolder.h"

std::filesystem::path DataFolder::defaultPath() {
    char* path = SDL_GetPrefPath("Vortelle", "Vortelle");
    std::filesystem::path dir = path ? path : ".vortelle";
    SDL_free(path);
    return dir;
}
