// The desktop's data folder is an ordinary folder on disk: what was written is kept already.
#include "platform/store/DataFolder.h"

std::shared_future<bool> DataFolder::persist() {
    std::promise<bool> kept;
    kept.set_value(true);
    return kept.get_future().share();
}
